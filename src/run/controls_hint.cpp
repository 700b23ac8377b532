/*
 * Shows how to change lanes until the player has made kMovesToLearn moves with the input device in
 * use. start() loads one count per device from the preferences, playerMoved() raises and saves
 * them, and update() detects swipes and keeps the hint's visibility and text current. Moves count
 * only while the run is moving.
 */
#include "run/controls_hint.h"

#include <cmath>

#include "data/preferences.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/navigation.h"
#include "run/game_control.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

// Follows the device last used, so the hint can come back when the player switches to one not yet
// learned.
int ControlsHint::moves() const { return moves_[static_cast<size_t>(Navigation::lastDevice())]; }

bool ControlsHint::runMoving() const {
  GameControl* run = GameControl::instance;
  TutorialHandler* tutorial = TutorialHandler::instance;
  if (!run || run->isPaused || run->died || run->gameOver) return false;
  return !(tutorial && tutorial->pauseForExplanation);
}

std::string ControlsHint::textFor(int device) {
  // Looks the binding up on each call, so the text follows the current keys; only the first key is
  // named, and "?" stands for none.
  auto key = [](Command c) {
    auto keys = Keys::keysFor(c);
    return keys.empty() ? std::string("?") : Keys::displayName(keys.front());
  };
  switch (static_cast<InputDevice>(device)) {
    case InputDevice::Touch:
      return "Swipe up or down to change lanes";
    case InputDevice::Keyboard:
      return "Press " + key(Command::Up) + " or " + key(Command::Down) + " to change lanes, Esc to pause";
    case InputDevice::Pad:
      return "Push the stick or the d-pad up or down to change lanes";
    case InputDevice::Mouse:
      break;
  }
  return "Click the arrows at the bottom to change lanes";
}

void ControlsHint::start() {
  Preferences& prefs = Preferences::shared();
  // Before the hint counted each way to play, one count stood for all of them.
  int before = static_cast<int>(prefs.getNumber(PreferenceKeys::controlsHintMoves, 0));
  nlohmann::json byInput = prefs.get(PreferenceKeys::controlsHintMovesByInput);
  for (size_t d = 0; d < moves_.size(); ++d) {
    const char* name = deviceName(static_cast<InputDevice>(d));
    // A missing or non-numeric entry falls back to the old single count.
    bool counted = byInput.is_object() && byInput.contains(name) && byInput[name].is_number();
    moves_[d] = counted ? static_cast<int>(byInput[name].get<double>()) : before;
  }
  if (hint) hint->setActive(moves() < kMovesToLearn && runMoving());
}

void ControlsHint::buttonPressed() {
  // Keys and pad work without the on-screen buttons, so these moves let the controls fade out.
  InputDevice d = Navigation::lastDevice();
  playerMoved(d == InputDevice::Keyboard || d == InputDevice::Pad);
}

void ControlsHint::playerMoved(bool needsNoButtons) {
  if (!runMoving()) return;
  GameControl* run = GameControl::instance;
  // Comes before the limit check, so the controls still fade once the hint is learned.
  if (needsNoButtons && run) run->fadeControlsOut();
  int& seen = moves_[static_cast<size_t>(Navigation::lastDevice())];
  // At the limit nothing more is counted or written to the preferences.
  if (seen >= kMovesToLearn) return;
  ++seen;
  nlohmann::json byInput = nlohmann::json::object();
  // Saves every device's count, including those start() took over from the single count.
  for (size_t d = 0; d < moves_.size(); ++d) byInput[deviceName(static_cast<InputDevice>(d))] = moves_[d];
  Preferences::shared().set(PreferenceKeys::controlsHintMovesByInput, byInput);
}

void ControlsHint::update() {
  // A swipe as the cat reads it: from above the bottom fifth, a twentieth of the screen or more.
  if (Input::touchCount() > 0) {
    Touch touch = Input::getTouch(0);
    if (touch.phase == TouchPhase::Began) {
      touchOrigin = touch.position;
    } else if (touch.phase == TouchPhase::Ended && touchOrigin.y >= 0) {
      int screenHeight = Screen::height();
      float dy = touch.position.y - touchOrigin.y;
      // On a screen 720 high, the swipe must start above 144 and cover more than 36 either way.
      if (touchOrigin.y > screenHeight / 5 && std::fabs(dy) > screenHeight / 20) playerMoved(true);
      // A negative y marks that no swipe is pending until the next Began.
      touchOrigin.y = -1;
    }
  }
  // Placed after the swipe handling, so swipes count even without a hint object.
  if (!hint) return;
  bool show = moves() < kMovesToLearn && runMoving();
  if (hint->activeSelf() != show) hint->setActive(show);
  if (show && hintText) hintText->text = textFor(static_cast<int>(Navigation::lastDevice()));
}

std::vector<std::pair<std::string, std::string>> ControlsHint::debugFields() const {
  return {{"moves", std::to_string(moves())}};
}

}  // namespace pv
