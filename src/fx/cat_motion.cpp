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
  for (GameObject* cue : {wrapCueTop.get(), wrapCueBottom.get()}) {
    if (!cue) continue;
    cue->setActive(true);
    // The arrows point the way the cat went.
    cue->localScale.y = upward ? std::fabs(cue->localScale.y) : -std::fabs(cue->localScale.y);
    Vec3 p = cue->localPosition;
    cue->localPosition = {cat->gameObject()->position().x, p.y, p.z};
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
