#pragma once
// The results of a run, on a card beside the game-over texts: the score, the
// best score (with "New best!" when this run set it), the treats earned and the
// new balance, and how far the next unlock step is. It reads what the run's
// game-over bookkeeping wrote and changes nothing.

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class ResultsCard : public Behaviour {
 public:
  Ref<GameObject> card;  // shown with the game-over panel
  Ref<Text> scoreValue, bestValue, newBest, earnedValue, balanceValue, nextUnlock;
  Ref<RectTransform> progressFill;
  float progressWidth = 300;
  // What each unlock step brings, first to seventh, as the card names it.
  std::vector<std::string> stepNames;

  const char* className() const override { return "ResultsCard"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void start() override;
  void lateUpdate() override;

  // "next: Score boost at 150 lifetime treats", or what else stands in the way.
  std::string nextUnlockLine(float& progress) const;

 private:
  int bestBefore_ = 0;
};

}  // namespace pv
