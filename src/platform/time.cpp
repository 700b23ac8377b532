/*
 * Forwards each game-time call to the current Engine, so no clock or time scale is kept here and
 * the functions need a current engine.
 */
#include "platform/time.h"

#include "platform/engine.h"

namespace pv::Time {

float deltaTime() { return Engine::current().deltaTime(); }
float unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
double time() { return Engine::current().time(); }
double realtimeSinceStartup() { return Engine::current().realtime(); }
float timeScale() { return Engine::current().timeScale(); }
void setTimeScale(float s) { Engine::current().setTimeScale(s); }
long long frameCount() { return Engine::current().frameCount(); }

}  // namespace pv::Time
