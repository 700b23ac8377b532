#pragma once
// Every scene the app can load, and the one it starts with.

#include <string>

namespace pv {
class Engine;
}

namespace pv::content {

// Registers the game's scenes with the engine. The small test scenes join them
// only when `startScene` (the developer option --scene) names one of them.
void registerScenes(Engine& engine, const std::string& startScene = {});
// The scene the game starts at.
std::string firstScene();

}  // namespace pv::content
