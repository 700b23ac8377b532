/*
 * Forwards touch and screen-size queries to the current engine at each call and keeps no state, so
 * a newly created engine answers at once.
 */
#include "platform/input.h"

#include "platform/engine.h"

namespace pv {

int Input::touchCount() { return static_cast<int>(Engine::current().touches().size()); }

Touch Input::getTouch(int i) {
  auto& t = Engine::current().touches();
  if (i < 0 || i >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(i)];
}

int Screen::width() { return Engine::current().screenWidth(); }
int Screen::height() { return Engine::current().screenHeight(); }

}  // namespace pv
