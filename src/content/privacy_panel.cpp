/*
 * Builds the privacy screen as a hidden panel under the given canvas and returns it. The label
 * starts empty and is handed to a PrivacyStatement component, whose pages a further button turns
 * on phones.
 */
#include "content/privacy_panel.h"

#include "content/ui_kit.h"
#include "menu/privacy_statement.h"

namespace pv {

namespace {

using namespace ui;

constexpr Color kScreen{0.17f, 0.13f, 0.26f, 1};

}  // namespace

GameObject* buildPrivacyPanel(GameObject* canvas) {
  GameObject* panel = makePanel(canvas, "PrivacyPanel", {0, 0}, {1280, 720}, kScreen, 0)->gameObject();
  makeText(panel, "Title", "Privacy", {0, 318}, {700, 70}, 50, palette::paper)->bold = true;
  GameObject* card = makePanel(panel, "Card", {0, -30}, {1180, 580}, palette::panel)->gameObject();
  Text* text = makeText(card, "PrivacyText", "", {0, 0}, {-60, -50}, 24, palette::ink, Text::Align::Left,
                        Anchor::stretch());
  text->verticalAlignment = Text::VAlign::Top;
  auto* statement = panel->addComponent<PrivacyStatement>();
  statement->statement = Ref<Text>(text);
  if (UiLayout::phone()) {
    // The larger text of a phone takes two pages.
    Button* more = makeButton(panel, "PrivacyPageButton", "More", {545, 318}, {170, 62}, palette::button, 28);
    Ref<PrivacyStatement> s(statement);
    more->addListener([s] { s->turnPage(); });
    // Assigned only in the phone layout, so PrivacyStatement has to work without a page button
    // elsewhere.
    statement->pageButton = Ref<Button>(more);
  }
  Button* back =
      makeButton(panel, "PrivacyBackButton", "Back", {-545, 318}, {170, 62}, palette::buttonAlt, 28);
  dialogKeys(panel, nullptr, back);
  // Switched off once everything is in place; whoever holds the returned object has to activate it
  // to show the screen.
  panel->setActive(false);
  return panel;
}

}  // namespace pv
