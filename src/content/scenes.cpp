#include "content/scenes.h"

#include "content/placeholder_scenes.h"

namespace pv::content {

void registerScenes(Engine& engine) { registerPlaceholderScenes(engine); }

std::string firstScene() { return kPlaceholderScene; }

}  // namespace pv::content
