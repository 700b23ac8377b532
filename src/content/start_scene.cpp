/*
 * Creates the "DataController" object, adds its component and at once applies the catalogue to
 * that same component.
 */
#include "content/start_scene.h"

#include "content/catalogue.h"
#include "data/data_controller.h"
#include "platform/object.h"

namespace pv::content {

void buildStartScene() {
  GameObject* go = createObject("DataController");
  auto* data = go->addComponent<DataController>();
  catalogue::applyCatalogue(*data);
}

}  // namespace pv::content
