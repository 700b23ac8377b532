// The menu's save-file notice card: failed saves told while the menu is open,
// one line with the latest reason, until the player taps the card away.

#include "menu/save_notice_card.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "menu_fixture.h"

namespace pv::test {
namespace {

class SaveNoticeCardTest : public MenuTest {
 protected:
  SaveNoticeCard* notice = nullptr;
  GameObject* card = nullptr;
  Text* text = nullptr;

  void beginCard() {
    begin([this] {
      makeData();
      GameObject* canvas = ui::makeCanvas();
      card = ui::makeGroup(canvas, "Card");
      text = ui::makeText(card, "Text", "", {0, 0}, {100, 40});
      card->setActive(false);
      notice = canvas->addComponent<SaveNoticeCard>();
      notice->card = Ref<GameObject>(card);
      notice->text = Ref<Text>(text);
    });
  }

  // One failed save (the data folder is a plain file), told on the next
  // frame; then a good save, so that the next failure is news again.
  void failOneSave() {
    std::ofstream(dataDir / "blocked") << "x";
    Files::setDataDir(dataDir / "blocked");
    data->saveToFile();
    engine.step(1 / 60.f);
    Files::setDataDir(dataDir);
    data->saveToFile();
    engine.step(1 / 60.f);
  }
};

constexpr const char* kFailed = "Progress could not be saved: its folder is missing.";

// Saves that fail again and again, with good ones in between, are one line.
TEST_F(SaveNoticeCardTest, FailedSavesAreOneLineHoweverManyFail) {
  beginCard();
  Debug::Capture quiet;
  EXPECT_FALSE(card->activeSelf());
  failOneSave();
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(text->text, kFailed);
  for (int i = 0; i < 20; ++i) failOneSave();
  EXPECT_EQ(text->text, kFailed);
}

// Other news stays on the card; the failure is one line, the latest, last.
TEST_F(SaveNoticeCardTest, OtherNewsStaysAndTheFailureLineMovesBelowIt) {
  beginCard();
  Debug::Capture quiet;
  failOneSave();
  // A folder turns up in the save file's place: it is moved aside, and told.
  std::filesystem::remove(dataDir / "data");
  std::filesystem::create_directories(dataDir / "data");
  data->saveToFile();
  engine.step(1 / 60.f);
  const std::string folder = text->text.substr(text->text.find('\n') + 1);
  EXPECT_EQ(folder.rfind("A folder was in the place of the save file.", 0), 0u) << text->text;
  failOneSave();
  EXPECT_EQ(text->text, folder + "\n" + kFailed);
  failOneSave();
  EXPECT_EQ(text->text, folder + "\n" + kFailed);
}

TEST_F(SaveNoticeCardTest, AfterATapTheNextNewsStandsAlone) {
  beginCard();
  Debug::Capture quiet;
  failOneSave();
  notice->dismiss();
  EXPECT_FALSE(card->activeSelf());
  engine.step(1 / 60.f);
  EXPECT_FALSE(card->activeSelf());  // what was told is not told again
  failOneSave();
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(text->text, kFailed);
}

}  // namespace
}  // namespace pv::test
