/*
 * Fills the results card while the run's game-over flag is set and hides it otherwise. start
 * remembers the best score from before the run, and lateUpdate then rereads the run and the saved
 * data every frame, so late changes to either still reach the card. The unlock line and its
 * progress bar come from one walk over the unlock steps.
 */
#include "run/results_card.h"

#include <algorithm>

#include "data/data_controller.h"
#include "data/utils.h"
#include "run/game_control.h"

namespace pv {

namespace {
void setText(const Ref<Text>& t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> ResultsCard::debugFields() const {
  return {{"bestBefore", std::to_string(bestBefore_)}};
}

void ResultsCard::start() {
  // Taken before the run can raise highScore; comparing with the live value later could miss a new
  // best.
  if (DataController* data = DataController::instance) bestBefore_ = data->highScore;
  if (card) card->setActive(false);
}

std::string ResultsCard::nextUnlockLine(float& progress) const {
  // A full bar is the result both without data and when no step is left.
  progress = 1;
  const DataController* d = DataController::instance;
  if (!d) return "";
  for (size_t i = 0; i < unlockSteps.size(); ++i) {
    const UnlockStep& s = unlockSteps[i];
    // The first step still locked decides the line; later ones are not looked at.
    if (Utils::isUnlocked(s.number)) continue;
    std::string what = i < stepNames.size() ? stepNames[i] : "new items";
    const int treats = d->*s.threshold;
    if (d->totalTreats < treats) {
      // With 75 of 150 treats the bar stands at 0.5.
      progress = treats > 0 ? std::clamp(static_cast<float>(d->totalTreats) / treats, 0.0f, 1.0f) : 1;
      return "next: " + what + " at " + std::to_string(treats) + " lifetime treats";
    }
    // The games still to finish while the step before is open (the first step needs none).
    int left = i > 0 ? std::max(0, d->numGamesPerUnlock - d->*unlockSteps[i - 1].gamesAfter) : 0;
    // The treats are already enough and only runs are lacking, so the bar stops just short of
    // full.
    progress = 0.95f;
    return "next: " + what + " after " + std::to_string(left) + (left == 1 ? " more run" : " more runs");
  }
  return "Every item is unlocked!";
}

void ResultsCard::lateUpdate() {
  GameControl* run = GameControl::instance;
  DataController* data = DataController::instance;
  bool over = run && run->gameOver;
  if (card && card->activeSelf() != over) card->setActive(over);
  if (!over || !data) return;
  setText(scoreValue, std::to_string(run->score));
  setText(bestValue, std::to_string(data->highScore));
  if (newBest) newBest->gameObject()->setActive(run->score > bestBefore_ && run->score > 0);
  std::string earned = "+";
  earned += std::to_string(run->score);
  setText(earnedValue, earned);
  setText(balanceValue, std::to_string(data->treats));
  float progress = 1;
  setText(nextUnlock, nextUnlockLine(progress));
  if (progressFill) progressFill->sizeDelta.x = progressWidth * progress;
}

}  // namespace pv
