#include "content/scenes.h"

#include "content/game_scene.h"
#include "content/menu_scene.h"
#include "content/placeholder_scenes.h"
#include "content/start_scene.h"

namespace pv::content {

void registerScenes(Engine& engine) {
  engine.registerScene(kStartScene, buildStartScene);
  engine.registerScene("Menu", buildMenuScene);
  engine.registerScene("Game", buildGameScene);
  // Small scenes that prove the engine loop (tests and the window check).
  registerPlaceholderScenes(engine);
}

std::string firstScene() { return kStartScene; }

}  // namespace pv::content
