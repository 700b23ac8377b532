/*
 * Moves its object to (-12, -10, 0) once x drops below -50.
 */
#include "world/reset_pickup.h"

namespace pv {

void ResetPickup::update() {
  if (gameObject()->position().x < -50) gameObject()->setPosition({-12, -10, 0});
}

}  // namespace pv
