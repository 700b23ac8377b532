#include "fx/pickup_bursts.h"

#include "fx/hud_pulse.h"
#include "fx/motion.h"
#include "platform/time.h"

namespace pv {

namespace {
// Parked items wait on the row of the parking spot (−12, −10), left of the
// screen, and may drift further left from there.
bool parked(Vec3 p) { return p.y == -10 && p.x <= -12; }
// Where an item is in play: on the screen, right of where idle items begin.
bool inPlay(Vec3 p) { return p.x > -11 && p.x < 11.5f && !parked(p); }
}  // namespace

std::vector<std::pair<std::string, std::string>> PickupBursts::debugFields() const {
  return {{"taken", std::to_string(taken_)}};
}

void PickupBursts::burstAt(Vec3 where, const Sprite& art) {
  if (fx::reducedMotion() || bursts.empty()) return;
  // The idle one, else the oldest.
  size_t pick = 0;
  for (size_t i = 0; i < bursts.size(); ++i) {
    if (!bursts[i]) continue;
    if (!bursts[i]->activeSelf()) {
      pick = i;
      break;
    }
    if (age_[i] > age_[pick]) pick = i;
  }
  GameObject* b = bursts[pick].get();
  if (!b) return;
  b->setActive(true);
  b->setPosition(where);
  if (auto* r = b->getComponent<SpriteRenderer>()) r->sprite = art;
  age_[pick] = 0;
}

void PickupBursts::lateUpdate() {
  age_.resize(bursts.size(), 1e9f);
  for (Watched& w : items) {
    if (!w.item) continue;
    Vec3 now = w.item->position();
    if (inPlay(w.last) && parked(now)) {
      ++taken_;
      burstAt(w.last, w.burst);
      if (pulse) pulse->pulse(treatsCounter);
    }
    w.last = now;
  }
  float dt = Time::deltaTime();
  for (size_t i = 0; i < bursts.size(); ++i) {
    GameObject* b = bursts[i].get();
    if (!b || !b->activeSelf()) continue;
    float t = age_[i] / seconds;
    if (t >= 1) {
      b->setActive(false);
      continue;
    }
    float s = 0.6f + 0.9f * fx::easeOut(t);
    b->localScale = {s, s, 1};
    if (auto* r = b->getComponent<SpriteRenderer>()) r->color.a = 1 - t;
    age_[i] += dt;
  }
}

}  // namespace pv
