/*
 * Ties the player's saved progress to what the running scene explains. Starting announces at most
 * one unlock step and raises pauseForExplanation, which the item pool and the scrolling objects
 * read through the static instance to stand still. Each frame then checks the treats threshold,
 * moves the arrow's blink on and waits for the tap that lowers the flag. Progress flags are saved
 * as soon as they change.
 */
#include "tutorial/tutorial_handler.h"

#include "audio/sound_fx.h"
#include "data/data_controller.h"
#include "data/item_kinds.h"
#include "data/unlock_steps.h"
#include "data/utils.h"
#include "platform/analytics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace pv {

TutorialHandler* TutorialHandler::instance = nullptr;

namespace {

DataController& progress() {
  if (!DataController::instance) throw MissingObject("TutorialHandler: no DataController");
  return *DataController::instance;
}

std::string flag(bool b) { return b ? "true" : "false"; }

Image& imageOf(GameObject& go) {
  if (Image* img = go.getComponent<Image>()) return *img;
  throw MissingObject(go.path() + " has no image");
}

}  // namespace

TutorialHandler::~TutorialHandler() {
  // A duplicate being destroyed must not clear the pointer while it names another handler.
  if (instance == this) instance = nullptr;
}

std::vector<std::pair<std::string, std::string>> TutorialHandler::debugFields() const {
  return {{"pauseForExplanation", flag(pauseForExplanation)},
          {"scoreToEndTutorial", std::to_string(scoreToEndTutorial)},
          {"arrowToPauseAlphaSign", std::to_string(arrowToPauseAlphaSign)}};
}

void TutorialHandler::start() {
  if (!instance) {
    instance = this;
  } else if (instance != this) {
    destroy(gameObject());
  }

  DataController& data = progress();
  if (data.showArrowToPause) arrowToPause->setActive(true);

  // The first step that is open and not yet announced; one notice per run.
  for (const UnlockStep& step : unlockSteps) {
    // A reference into the saved data, so setting shown below marks the step in DataController
    // itself.
    bool& shown = data.*step.shown;
    if (!Utils::isUnlocked(step.number) || shown) continue;
    newItemBG->setActive(true);
    pauseForExplanation = true;
    newItemsUnlocked->setActive(true);
    showPictures(step.number);
    // Marked and saved as the notice goes up, not at the tap, so quitting with it open does not
    // bring it back.
    shown = true;
    data.saveToFile();
    return;
  }
}

// The kinds of the step in the notice's slots, in table order; a slot without
// a kind stays see-through.
void TutorialHandler::showPictures(int step) {
  // The slots end the loop, not the kinds: with 2 kinds and 4 slots, slots 0 and 1 turn white, 2
  // and 3 see-through, and the failed find of "Image (4)" returns.
  std::vector<const ItemKind*> kinds = itemsBroughtBy(step);
  for (size_t i = 0;; ++i) {
    std::string slot = i == 0 ? "Image" : "Image (" + std::to_string(i) + ")";
    GameObject* found = newItemsUnlocked->find(slot);
    if (!found) {
      if (i == 0) throw MissingObject(newItemsUnlocked->path() + " has no child \"Image\"");
      if (i < kinds.size())
        Debug::logError("TutorialHandler: the notice has " + std::to_string(i) + " pictures for the " +
                        std::to_string(kinds.size()) + " new kinds of step " + std::to_string(step));
      return;
    }
    Image& image = imageOf(*found);
    if (i < kinds.size()) {
      auto picture = itemPictures.find(kinds[i]->name);
      if (picture != itemPictures.end()) image.sprite = picture->second;
      image.color = Color::white();
    } else {
      image.color.a = 0;
    }
  }
}

void TutorialHandler::update() {
  DataController& data = progress();

  if (!data.isTutorialOver && data.totalTreats >= scoreToEndTutorial) {
    data.isTutorialOver = true;
    data.saveToFile();
    analytics().logEvent(AnalyticsNames::tutorialComplete, {});
  }

  if (data.showArrowToPause) {
    Image& arrow = imageOf(*arrowToPause);
    Color c = arrow.color;
    // The sign turns at the ends and holds in between. At 2 per second a fade takes half a second;
    // alpha can pass 0 or 1 by one frame's step, hence <= and >=.
    if (c.a <= 0) {
      arrowToPauseAlphaSign = 1;
    } else if (c.a >= 1) {
      arrowToPauseAlphaSign = -1;
    }
    c.a += 2 * Time::deltaTime() * static_cast<float>(arrowToPauseAlphaSign);
    arrow.color = c;
  }

  // tapped comes last because it also calls the sound-effects player, which should not happen for
  // touches while no notice is up.
  if (pauseForExplanation && newItemsUnlocked->activeSelf() && tapped()) {
    newItemBG->setActive(false);
    pauseForExplanation = false;
    newItemsUnlocked->setActive(false);
  }
}

bool TutorialHandler::tapped() {
  if (Input::touchCount() == 0 || Input::getTouch(0).phase != TouchPhase::Began) return false;
  if (SoundFX* fx = soundFX.get()) {
    fx->toggleOn();
  } else {
    Debug::logError("TutorialHandler: no sound-effects player for the closing tap");
  }
  return true;
}

void TutorialHandler::onDestroy() {
  if (instance == this) instance = nullptr;
}

// Repeated calls return early without another save. The cleared flag stops the blink in update and
// keeps start from showing the arrow again.
void TutorialHandler::stopShowingArrowToPause() {
  DataController& data = progress();
  if (!data.showArrowToPause) return;
  data.showArrowToPause = false;
  data.saveToFile();
  arrowToPause->setActive(false);
}

}  // namespace pv
