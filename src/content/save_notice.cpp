#include "content/save_notice.h"

#include <string>

#include "content/ui_kit.h"
#include "data/data_controller.h"

namespace pv {

using namespace ui;

namespace {

// Takes what the data controller has to tell and shows it on the card. Every
// frame, so a save that fails while the menu is open is told at once.
class SaveNoticeCard : public Behaviour {
 public:
  Ref<GameObject> card;
  Ref<Text> text;
  const char* className() const override { return "SaveNoticeCard"; }
  void update() override {
    DataController* d = DataController::instance;
    if (!d || !card || !text) return;
    std::vector<std::string> notices = d->takeSaveNotices();
    if (notices.empty()) return;
    // Whatever the player has not dismissed yet stays above the news.
    std::string shown = card->activeSelf() ? text->text : std::string();
    for (const std::string& n : notices) shown += (shown.empty() ? "" : "\n") + n;
    text->text = shown;
    card->setActive(true);
  }
};

}  // namespace

GameObject* buildSaveNotice(GameObject* canvas) {
  GameObject* holder = makeGroup(canvas, "SaveNotice");
  Image* card = makePanel(holder, "SaveNoticeCard", {0, 230}, {1040, 150}, palette::buttonBad, 20);
  makePanel(card->gameObject(), "Fill", {0, 0}, {-8, -8}, palette::panelDark, 16, Anchor::stretch())
      ->raycastTarget = false;
  Text* text = makeText(card->gameObject(), "Text", "", {0, 8}, {-40, -36}, 24, palette::paper,
                        Text::Align::Center, Anchor::stretch());
  makeText(card->gameObject(), "Hint", "Tap to close", {-90, 16}, {160, 26}, 18, {1, 1, 1, 0.6f},
           Text::Align::Right, Anchor::bottomRight());
  Ref<GameObject> cardRef(card->gameObject());
  card->gameObject()->addComponent<Button>()->addListener([cardRef] {
    if (cardRef) cardRef->setActive(false);
  });
  card->gameObject()->setActive(false);
  // The holder itself does not catch taps: only the card does, while shown.
  auto* notice = holder->addComponent<SaveNoticeCard>();
  notice->card = cardRef;
  notice->text = Ref<Text>(text);
  return holder;
}

}  // namespace pv
