#include "content/progress_buttons.h"

#include "content/ui_kit.h"
#include "menu/progress_transfer.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace pv::content {

void addProgressTransfer(GameObject* panel) {
  if (!progress::transfer()) return;
  using namespace ui;
  // In the top right corner, across the title bar from the back button.
  // A phone's larger letters need wider buttons (the title leaves room).
  const bool phone = UiLayout::phone();
  const Vec2 size = phone ? Vec2{210, 70} : Vec2{140, 62};
  Button* exportButton = makeButton(panel, "ExportProgressButton", "Export progress",
                                    {phone ? 312.0f : 422.0f, 318}, size, palette::buttonAlt, 20);
  Button* importButton = makeButton(panel, "ImportProgressButton", "Import progress",
                                    {phone ? 527.0f : 568.0f, 318}, size, palette::buttonAlt, 20);
  exportButton->addListener([] {
    if (auto* t = progress::transfer()) t->exportFile();
  });
  importButton->addListener([] {
    if (auto* t = progress::transfer()) t->importFile();
  });
  Text* status =
      makeText(panel, "TransferStatus", progress::status(), {0, -236}, {1200, 34}, 22, palette::paper);
  status->gameObject()->addComponent<TransferStatus>();
}

}  // namespace pv::content
