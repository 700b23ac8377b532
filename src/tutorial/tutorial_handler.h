#pragma once
// The tutorial of the "Game" scene: ends the tutorial period at a lifetime
// treats threshold, announces each newly opened unlock step once with a notice
// that holds the run until a tap, and blinks an arrow toward the pause button.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"

namespace pv {

class SoundFX;

class TutorialHandler : public Behaviour {
 public:
  TutorialHandler() = default;
  ~TutorialHandler() override;

  static TutorialHandler* instance;

  // The new-items notice is up: the run stands still.
  bool pauseForExplanation = false;
  Ref<SoundFX> soundFX;
  Ref<GameObject> newItemBG;
  Ref<GameObject> newItemsUnlocked;
  // Every item picture by its kind's name; the notice shows those of the kinds
  // a step brings (itemsBroughtBy), in the slots "Image", "Image (1)", ...
  std::map<std::string, Sprite> itemPictures;
  // Lifetime treats that end the tutorial period; the scene sets it.
  int scoreToEndTutorial = 0;
  Ref<GameObject> arrowToPause;
  int arrowToPauseAlphaSign = 0;

  const char* className() const override { return "TutorialHandler"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override;
  void update() override;
  void onDestroy() override;

  void stopShowingArrowToPause();

 private:
  void showPictures(int step);
  // A touch that began this frame (the closing tap of the notice).
  bool tapped();
};

}  // namespace pv
