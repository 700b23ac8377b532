#pragma once
// How the cat's moves and hurts look: a lane change slides over a tenth of a
// second, a wrap from the top lane to the bottom one (or back) shows arrows on
// both lanes and slides in from beyond the edge, and a hit makes the cat
// flinch (a shake of a few pixels) and flash red once. Drawn only: the cat's
// position, its trigger area and its colour stay exactly as the game sets them.

#include "platform/object.h"
#include "platform/ref.h"

namespace pv {

class Cat;

class CatMotion : public Behaviour {
 public:
  Ref<Cat> cat;
  // The arrows of a wrap, on the top and bottom lane's side.
  Ref<GameObject> wrapCueTop, wrapCueBottom;

  static constexpr float slideSeconds = 0.1f;
  static constexpr float shakeSeconds = 0.25f;
  static constexpr float shakeWidth = 0.08f;  // world units (about 5 pixels at 720p)
  static constexpr float flashSeconds = 0.12f;
  static constexpr float wrapCueSeconds = 0.4f;
  static constexpr float wrapCueLift = 0.3f;    // past the lane it left, toward the edge
  static constexpr float wrapCueBelow = 1.25f;  // under the bottom lane, at the edge
  static constexpr float wrapCueBeside = 1.6f;  // right of the cat in the top lane

  const char* className() const override { return "CatMotion"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void lateUpdate() override;

 private:
  void showWrapCue(bool upward);

  bool seen_ = false;
  float lastY_ = 0;
  int lastHP_ = 0;
  float slideFrom_ = 0;
  float slideTime_ = 1e9f;
  float shakeTime_ = 1e9f;
  float flashTime_ = 1e9f;
  float wrapTime_ = 1e9f;
};

}  // namespace pv
