#include "content/progress_buttons.h"

#include "content/ui_kit.h"
#include "menu/progress_transfer.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace pv::content {

namespace {

// Shows the outcome of the last import.
class TransferStatus : public Behaviour {
 public:
  void update() override {
    Text* text = gameObject()->getComponent<Text>();
    if (text && text->text != progress::status()) text->text = progress::status();
  }
  const char* className() const override { return "TransferStatus"; }
};

}  // namespace

void addProgressTransfer(GameObject* panel) {
  if (!progress::transfer()) return;
  using namespace ui;
  // Beside the reset and privacy buttons, one at each end of their row.
  Button* exportButton = makeButton(panel, "ExportProgressButton", "Export progress", {-530, -290}, {200, 64},
                                    palette::buttonAlt, 22);
  Button* importButton = makeButton(panel, "ImportProgressButton", "Import progress", {530, -290}, {200, 64},
                                    palette::buttonAlt, 22);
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
