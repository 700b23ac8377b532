/*
 * Decides how sprites are drawn: their world size, the adjustments gathered from an object's
 * parents, and the animation frame of the moment. An Animator holds its state by name and the time
 * spent in it; advance picks the state, moves the time on and copies the resulting frame into the
 * SpriteRenderer of the same object.
 */
#include "platform/render.h"

#include <cmath>

namespace pv {

Vec2 SpriteRenderer::boundsSize() const {
  if (sprite.empty()) return {0, 0};
  Vec3 s = gameObject()->lossyScale();
  return {std::fabs(sprite.size.x * s.x), std::fabs(sprite.size.y * s.y)};
}

DrawAdjust DrawAdjust::composed(const GameObject& go) {
  DrawAdjust all;
  // Offsets add up, while scale, alpha and tint multiply: alpha 0.5 under a parent's 0.5 gives
  // 0.25. One hidden ancestor hides the whole branch.
  for (const GameObject* g = &go; g; g = g->parent()) {
    const DrawAdjust* a = g->getComponent<DrawAdjust>();
    if (!a || !a->enabled) continue;
    all.offset = all.offset + a->offset;
    all.scale = {all.scale.x * a->scale.x, all.scale.y * a->scale.y};
    all.alpha *= a->alpha;
    all.tint = {all.tint.r * a->tint.r, all.tint.g * a->tint.g, all.tint.b * a->tint.b,
                all.tint.a * a->tint.a};
    all.hidden = all.hidden || a->hidden;
  }
  return all;
}

bool DrawAdjust::changesAnything() const {
  return hidden || offset.x != 0 || offset.y != 0 || scale.x != 1 || scale.y != 1 || alpha != 1 ||
         !(tint == Color::white());
}

bool Animator::getBool(const std::string& name) const {
  auto it = flags_.find(name);
  return it != flags_.end() && it->second;
}

const Animator::State* Animator::find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::play(const std::string& state) {
  current_ = state;
  time_ = 0;
}

void Animator::advance(float dt) {
  if (current_.empty() && !states.empty()) current_ = states.front().name;
  // One transition per frame, the first that applies, in declaration order.
  for (auto& t : transitions) {
    // Skipping the current state keeps a "*" transition from restarting it every frame; a trigger
    // skipped this way stays set.
    if (t.to == current_ || (t.from != "*" && t.from != current_)) continue;
    bool fire = false;
    switch (t.when) {
      case Transition::When::Trigger:
        fire = triggers_.count(t.parameter) > 0;
        // A trigger is used up only by the transition that fires on it; otherwise it waits for a
        // later frame.
        if (fire) triggers_.erase(t.parameter);
        break;
      case Transition::When::FlagOn:
        fire = getBool(t.parameter);
        break;
      case Transition::When::FlagOff:
        fire = !getBool(t.parameter);
        break;
    }
    if (fire) {
      play(t.to);
      break;
    }
  }
  time_ += dt;
  if (auto* r = gameObject()->getComponent<SpriteRenderer>()) {
    Sprite f = currentFrame();
    // A state without frames leaves the last picture in place.
    if (!f.empty()) r->sprite = f;
  }
}

Sprite Animator::currentFrame() const {
  const State* s = find(current_);
  if (!s || s->frames.empty()) return {};
  int n = static_cast<int>(s->frames.size());
  int i = static_cast<int>(std::floor(time_ * s->framesPerSecond));
  // With 4 frames at 8 per second, 0.75 seconds gives 6: a loop shows frame 2, a single run holds
  // frame 3. Adding n keeps a negative index in range.
  i = s->loop ? ((i % n) + n) % n : (i < n ? (i < 0 ? 0 : i) : n - 1);
  return s->frames[static_cast<size_t>(i)];
}

}  // namespace pv
