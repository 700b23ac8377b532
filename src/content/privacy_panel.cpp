#include "content/privacy_panel.h"

#include "content/ui_kit.h"
#include "platform/files.h"

namespace pv {

namespace {

using namespace ui;

constexpr Color kScreen{0.17f, 0.13f, 0.26f, 1};

// Writes the statement with the data folder of this run when the panel shows.
class PrivacyStatement : public Behaviour {
 public:
  Ref<Text> statement;
  const char* className() const override { return "PrivacyStatement"; }
  void start() override {
    if (statement) statement->text = privacyStatement(Files::dataDir());
  }
};

}  // namespace

std::string privacyStatement(const std::filesystem::path& dataDir) {
  return "Pawvale sends nothing anywhere. It has no accounts and no online services: the store, the videos "
         "and the friend invites are stand-ins that run on this computer, and nothing is charged.\n\n"
         "What it keeps, in " +
         dataDir.string() +
         ":\n"
         "- data: your progress (treats, high score, skins, backgrounds, upgrades, unlocked items, the "
         "game's "
         "settings, your answer to the age question, and the friends you invited this week with the date)\n"
         "- preferences.json: the preferences of this computer (keys, text size, hints already seen)\n"
         "- analytics.jsonl: a log of what you did in the game (runs, screens, purchases, videos, invites), "
         "read by no one but you\n"
         "- a damaged save file, when there was one, kept aside so that it can be looked at\n"
         "- the screenshots you take with F12\n\n"
         "Reset progress (in the settings) removes data; delete the folder to remove everything.";
}

GameObject* buildPrivacyPanel(GameObject* canvas) {
  GameObject* panel = makePanel(canvas, "PrivacyPanel", {0, 0}, {1280, 720}, kScreen, 0)->gameObject();
  makeText(panel, "Title", "Privacy", {0, 318}, {700, 70}, 50, palette::paper)->bold = true;
  GameObject* card = makePanel(panel, "Card", {0, -30}, {1180, 580}, palette::panel)->gameObject();
  Text* text = makeText(card, "PrivacyText", "", {0, 0}, {-60, -50}, 24, palette::ink, Text::Align::Left,
                        Anchor::stretch());
  text->verticalAlignment = Text::VAlign::Top;
  panel->addComponent<PrivacyStatement>()->statement = Ref<Text>(text);
  Button* back =
      makeButton(panel, "PrivacyBackButton", "Back", {-545, 318}, {170, 62}, palette::buttonAlt, 28);
  dialogKeys(panel, nullptr, back);
  panel->setActive(false);
  return panel;
}

}  // namespace pv
