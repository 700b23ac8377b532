#include "content/scenes.h"

#include "content/game_scene.h"
#include "content/menu_scene.h"
#include "content/placeholder_scenes.h"
#include "content/start_scene.h"
#include "menu/player_settings.h"
#include "platform/engine.h"

namespace pv::content {

void registerScenes(Engine& engine, const std::string& startScene) {
  // The keys and the text size of this computer, from the preferences.
  PlayerSettings::apply();
  engine.registerScene(kStartScene, buildStartScene);
  engine.registerScene("Menu", buildMenuScene);
  engine.registerScene("Game", buildGameScene);
  // Small scenes that prove the engine loop (tests and the window check).
  if (startScene == kPlaceholderScene || startScene == kSecondScene) registerPlaceholderScenes(engine);
}

std::string firstScene() { return kStartScene; }

}  // namespace pv::content
