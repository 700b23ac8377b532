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
  if (DataController* data = DataController::instance) bestBefore_ = data->highScore;
  if (card) card->setActive(false);
}

std::string ResultsCard::nextUnlockLine(float& progress) const {
  progress = 1;
  const DataController* d = DataController::instance;
  if (!d) return "";
  struct Step {
    bool (*open)();
    int treats;
    const int* gamesAfterPrevious;
  };
  const Step steps[] = {{Utils::isFirstUnlocked, d->firstUnlockTreats, nullptr},
                        {Utils::isSecondUnlocked, d->secondUnlockTreats, &d->gamesAfterFirstUnlock},
                        {Utils::isThirdUnlocked, d->thirdUnlockTreats, &d->gamesAfterSecondUnlock},
                        {Utils::isFourthUnlocked, d->fourthUnlockTreats, &d->gamesAfterThirdUnlock},
                        {Utils::isFifthUnlocked, d->fifthUnlockTreats, &d->gamesAfterFourthUnlock},
                        {Utils::isSixthUnlocked, d->sixthUnlockTreats, &d->gamesAfterFifthUnlock},
                        {Utils::isSeventhUnlocked, d->seventhUnlockTreats, &d->gamesAfterSixthUnlock}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    if (s.open()) continue;
    std::string what = i < stepNames.size() ? stepNames[i] : "new items";
    if (d->totalTreats < s.treats) {
      progress = s.treats > 0 ? std::clamp(static_cast<float>(d->totalTreats) / s.treats, 0.0f, 1.0f) : 1;
      return "next: " + what + " at " + std::to_string(s.treats) + " lifetime treats";
    }
    int left = s.gamesAfterPrevious ? std::max(0, d->numGamesPerUnlock - *s.gamesAfterPrevious) : 0;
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
