#pragma once
// Every scene the app can load, and the one it starts with.

#include <string>

#include "platform/engine.h"

namespace pv::content {

// Registers the game's scenes (and the small test scenes) with the engine.
void registerScenes(Engine& engine);
// The scene the game starts at.
std::string firstScene();

}  // namespace pv::content
