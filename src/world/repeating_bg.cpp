#include "world/repeating_bg.h"

#include "platform/render.h"

namespace pv {

void RepeatingBg::start() {
  if (auto* renderer = gameObject()->getComponent<SpriteRenderer>())
    BGHorizontalLength = renderer->boundsSize().x;
}

void RepeatingBg::update() {
  Vec3 p = gameObject()->position();
  // Overlap the twin a little so that no seam shows.
  if (p.x < -BGHorizontalLength) gameObject()->setPosition({p.x + 2 * BGHorizontalLength - 0.02f, p.y, 0});
}

}  // namespace pv
