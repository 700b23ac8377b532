/*
 * Builds the save notice as a holder that carries the SaveNoticeCard component and a card below it
 * that doubles as the dismiss button.
 */
#include "content/save_notice.h"

#include "content/ui_kit.h"
#include "menu/save_notice_card.h"

namespace pv {

using namespace ui;

GameObject* buildSaveNotice(GameObject* canvas) {
  GameObject* holder = makeGroup(canvas, "SaveNotice");
  Image* card = makePanel(holder, "SaveNoticeCard", {0, 230}, {1040, 150}, palette::buttonBad, 20);
  makePanel(card->gameObject(), "Fill", {0, 0}, {-8, -8}, palette::panelDark, 16, Anchor::stretch())
      ->raycastTarget = false;
  Text* text = makeText(card->gameObject(), "Text", "", {0, 8}, {-40, -36}, 24, palette::paper,
                        Text::Align::Center, Anchor::stretch());
  makeText(card->gameObject(), "Hint", "Tap to close", {-90, 16}, {160, 26}, 18, {1, 1, 1, 0.6f},
           Text::Align::Right, Anchor::bottomRight());
  Button* dismiss = card->gameObject()->addComponent<Button>();
  // Only the card is switched off, so the component, which sits on the holder, is not deactivated
  // along with what it shows.
  card->gameObject()->setActive(false);
  // The holder itself does not catch taps: only the card does, while shown.
  auto* notice = holder->addComponent<SaveNoticeCard>();
  notice->card = Ref<GameObject>(card->gameObject());
  notice->text = Ref<Text>(text);
  // The listener holds a Ref and tests it at each tap, so it does not depend on a raw pointer to
  // the component staying valid.
  Ref<SaveNoticeCard> noticeRef(notice);
  dismiss->addListener([noticeRef] {
    if (auto* n = noticeRef.get()) n->dismiss();
  });
  return holder;
}

}  // namespace pv
