#include "fx/cat_motion.h"

#include <cmath>
#include <numbers>

#include "cat/cat.h"
#include "fx/motion.h"
#include "platform/time.h"

namespace pv {

std::vector<std::pair<std::string, std::string>> CatMotion::debugFields() const {
  return {{"sliding", slideTime_ < slideSeconds ? "true" : "false"},
          {"flinching", shakeTime_ < shakeSeconds ? "true" : "false"}};
}

void CatMotion::showWrapCue(bool upward) {
  wrapTime_ = 0;
  // One arrow on the lane the cat left, where it was; one where it came in:
  // at the bottom edge, or beside it in the top lane (the status bars cover
  // the top edge). Both point the way it went.
  float d = cat->verticalMoveDistance;
  float x = cat->gameObject()->position().x;
  GameObject* left = upward ? wrapCueTop.get() : wrapCueBottom.get();
  GameObject* came = upward ? wrapCueBottom.get() : wrapCueTop.get();
  float edge = upward ? 2 * d : -2 * d;
  if (left) left->localPosition = {x, edge + (upward ? wrapCueLift : -wrapCueLift), 0};
  if (came)
    came->localPosition = upward ? Vec3{x, -2 * d - wrapCueBelow, 0} : Vec3{x + wrapCueBeside, 2 * d, 0};
  for (GameObject* cue : {left, came}) {
    if (!cue) continue;
    cue->setActive(true);
    cue->localScale.y = upward ? std::fabs(cue->localScale.y) : -std::fabs(cue->localScale.y);
  }
}

void CatMotion::lateUpdate() {
  if (!cat) return;
  GameObject& body = *cat->gameObject();
  float dt = Time::deltaTime();
  float y = body.position().y;
  int hp = cat->getHP();
  if (!seen_) {
    seen_ = true;
    lastY_ = y;
    lastHP_ = hp;
  }
  bool reduced = fx::reducedMotion();

  if (y != lastY_) {
    float d = cat->verticalMoveDistance;
    float dy = y - lastY_;
    // A wrap: from one edge lane straight to the other.
    if (std::fabs(lastY_) > 1.5f * d && std::fabs(y) > 1.5f * d && lastY_ * y < 0) {
      // The cat went on past the edge and comes in from the other one.
      bool upward = dy < 0;
      slideFrom_ = upward ? -d : d;
      showWrapCue(upward);
    } else {
      slideFrom_ = -dy;
    }
    slideTime_ = 0;
    lastY_ = y;
  }
  if (hp < lastHP_) {
    shakeTime_ = 0;
    if (flashTime_ >= fx::minFlashInterval) flashTime_ = 0;
  }
  lastHP_ = hp;

  DrawAdjust& adjust = fx::adjustOf(body);
  adjust.offset = {};
  if (!reduced && slideTime_ < slideSeconds)
    adjust.offset.y = slideFrom_ * (1 - fx::easeOut(slideTime_ / slideSeconds));
  if (!reduced && shakeTime_ < shakeSeconds) {
    float fade = 1 - shakeTime_ / shakeSeconds;
    adjust.offset.x = shakeWidth * fade * std::sin(shakeTime_ * 2 * std::numbers::pi_v<float> * 16);
  }
  // One steady red flash per hit: a fixed tint, so its picture is made once.
  adjust.tint = flashTime_ < flashSeconds ? Color{1, 0.45f, 0.45f, 1} : Color::white();

  float cue = wrapTime_ < wrapCueSeconds ? 1 - wrapTime_ / wrapCueSeconds : 0;
  for (GameObject* c : {wrapCueTop.get(), wrapCueBottom.get()}) {
    if (!c) continue;
    if (cue <= 0) {
      if (c->activeSelf()) c->setActive(false);
      continue;
    }
    fx::adjustOf(*c).alpha = cue;
  }

  slideTime_ += dt;
  shakeTime_ += dt;
  flashTime_ += dt;
  wrapTime_ += dt;
}

}  // namespace pv
