/*
 * Holds a player's first run behind a card until a tap. awake copies the first-launch flag, start
 * combines it with the front end's switch and sets the tutorial's pauseForExplanation, update
 * matches both text lines to the last input device, and close lifts the hold.
 */
#include "run/first_run_opening.h"

#include "audio/sound_fx.h"
#include "data/data_controller.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/time.h"
#include "run/controls_hint.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

namespace {
bool shownByFrontEnd = false;
}  // namespace

void FirstRunOpening::setShown(bool shown) { shownByFrontEnd = shown; }
bool FirstRunOpening::shown() { return shownByFrontEnd; }

std::vector<std::pair<std::string, std::string>> FirstRunOpening::debugFields() const {
  return {{"showing", showing_ ? "true" : "false"}};
}

std::string FirstRunOpening::goOnFor(int device) {
  switch (static_cast<InputDevice>(device)) {
    case InputDevice::Touch:
      return "Tap to start";
    case InputDevice::Keyboard:
      return "Press a key to start";
    case InputDevice::Pad:
      return "Press A to start";
    case InputDevice::Mouse:
      break;
  }
  // Outside the switch, so a device number with no case still gets a line.
  return "Click to start";
}

void FirstRunOpening::awake() {
  firstLaunch_ = DataController::instance && DataController::instance->isFirstLaunch;
}

void FirstRunOpening::start() {
  showing_ = shownByFrontEnd && firstLaunch_;
  if (card) card->setActive(showing_);
  if (!showing_) return;
  // Held as the new-items notice holds the run: nothing spawns, scrolls or moves.
  if (TutorialHandler* t = tutorial.get()) t->pauseForExplanation = true;
  shownAt_ = Time::realtimeSinceStartup();
  // Fills both lines before the card's first frame.
  update();
}

void FirstRunOpening::update() {
  if (!showing_) return;
  int device = static_cast<int>(Navigation::lastDevice());
  std::string how = ControlsHint::textFor(device), next = goOnFor(device);
  if (controls && controls->text != how) controls->text = how;
  if (goOn && goOn->text != next) goOn->text = next;
  // With settleTime 0.4, a touch that began 0.3 s after the card came up is ignored, and the
  // player has to tap again.
  bool settled = Time::realtimeSinceStartup() - shownAt_ >= settleTime;
  if (settled && Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Began) close();
}

void FirstRunOpening::close() {
  showing_ = false;
  if (card) card->setActive(false);
  if (TutorialHandler* t = tutorial.get()) t->pauseForExplanation = false;
  if (SoundFX* fx = soundFX.get()) fx->toggleOn();
}

}  // namespace pv
