#pragma once
// Game time of the current frame.

namespace pv::Time {

// Frame time in seconds: real frame time × time scale.
float deltaTime();
float unscaledDeltaTime();
// Game time since the engine started (sum of deltaTime).
double time();
// Unscaled time since the engine started.
double realtimeSinceStartup();
float timeScale();
void setTimeScale(float s);
long long frameCount();

}  // namespace pv::Time
