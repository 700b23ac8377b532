/*
 * Turns a collider's size and offset into a world box; fabs keeps min from passing max when a
 * scale is negative.
 */
#include "platform/physics.h"

#include <cmath>

namespace pv {

void Collider2D::bounds(Vec2& min, Vec2& max) const {
  const GameObject* go = gameObject();
  Vec3 p = go->position();
  Vec3 s = go->lossyScale();
  float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
  float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
  min = {cx - hw, cy - hh};
  max = {cx + hw, cy + hh};
}

}  // namespace pv
