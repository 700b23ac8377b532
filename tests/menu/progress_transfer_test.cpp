// Importing progress: a file is taken only when it loads as a save file, and
// the progress it replaces is kept aside, byte for byte; the settings offer
// the two buttons only where the front end can move files.

#include "menu/progress_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "content/progress_buttons.h"
#include "data/game_data.h"
#include "data/save_file.h"
#include "menu_fixture.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

// Runs progress imports on real files in a temporary folder, and the two settings buttons in a
// small scene. For the imports, saveWithTreats makes save bytes that can be told apart,
// savefile::replace puts one set in place, importSave brings in another, and the folder's contents
// and names are then compared exactly; a file that cannot be opened reads back as no bytes. The
// front end's callbacks and the status line are shared state behind setTransfer and setStatus, so
// the tests that set them also reset them. The callbacks are registered before the settings are
// built, because the buttons are added or left out during building.
std::vector<std::uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything but the two counts keeps its default, so two saves made here differ only through the
// number passed in.
std::vector<std::uint8_t> saveWithTreats(int treats) {
  GameData data;
  data.treats = treats;
  data.totalTreats = treats;
  return savedata::serialize(data);
}

class ProgressImport : public ::testing::Test {
 protected:
  // The test's name is part of the path, so tests of this fixture do not share a folder.
  // GoogleTest has already set current_test_info when the fixture is constructed, and dir must
  // stay declared before save, which is built from it.
  fs::path dir = fs::temp_directory_path() /
                 ("pawvale-import-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path save = dir / "data";
  // A fixed time makes the name of the kept-aside file predictable: this one gives the suffix
  // 20260304-050607.
  DateTime now = *DateTime::parse("2026-03-04T05:06:07");

  // Clears the folder first, since a run that broke off before its tear-down could have left files
  // that would show up in files().
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Directory iteration has no defined order, hence the sort before lists are compared.
  std::vector<fs::path> files() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ProgressImport, AGoodFileReplacesTheSaveAndTheOldOneIsKeptAside) {
  auto mine = saveWithTreats(120);
  auto theirs = saveWithTreats(4500);
  ASSERT_TRUE(savefile::replace(save, mine)) << "the save was not written";

  progress::ImportResult r = progress::importSave(theirs, save, now);

  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(fileBytes(save), theirs);
  EXPECT_EQ(r.keptAside, dir / "data.before-import-20260304-050607");
  EXPECT_EQ(fileBytes(r.keptAside), mine);
  // Equal bytes show that the file was copied; loading it shows that the copy is a usable save
  // with the imported count.
  Result<GameData> loaded = savedata::deserialize(fileBytes(save), GameData{});
  ASSERT_TRUE(loaded) << loaded.why();
  EXPECT_EQ(loaded->treats, 4500);

  // A second import in the same second keeps both earlier saves.
  progress::ImportResult again = progress::importSave(mine, save, now);
  EXPECT_TRUE(again.ok);
  // The time has not moved, so the plain name is taken and the suffix "-2" is added. This second
  // file holds theirs, which was the current save by then, while the first still belongs to mine.
  EXPECT_EQ(again.keptAside, dir / "data.before-import-20260304-050607-2");
  EXPECT_EQ(fileBytes(again.keptAside), theirs);
  EXPECT_EQ(fileBytes(save), mine);
}

TEST_F(ProgressImport, FilesThatDoNotLoadChangeNothing) {
  auto mine = saveWithTreats(120);
  ASSERT_TRUE(savefile::replace(save, mine)) << "the save was not written";
  auto good = saveWithTreats(9);
  std::vector<std::vector<std::uint8_t>> bad = {
      {},                                                                       // empty
      {'h', 'e', 'l', 'l', 'o'},                                                // not the format
      std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),  // cut short
  };
  // All three run against the same save, so a rejected file must leave it intact for the next one.
  // The folder listing also rules out a kept-aside copy or a temporary file left behind by a
  // refused import.
  for (const auto& bytes : bad) {
    progress::ImportResult r = progress::importSave(bytes, save, now);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(r.keptAside.empty());
    EXPECT_EQ(fileBytes(save), mine);
    EXPECT_EQ(files(), std::vector<fs::path>{"data"});
  }
}

// With nothing to replace there is nothing to keep aside, so an empty keptAside goes together with
// ok here, whereas for a refused file it goes with a failure.
TEST_F(ProgressImport, WithoutASaveTheFileIsSimplyTaken) {
  auto theirs = saveWithTreats(77);
  progress::ImportResult r = progress::importSave(theirs, save, now);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.keptAside.empty());
  EXPECT_EQ(fileBytes(save), theirs);
  EXPECT_EQ(files(), std::vector<fs::path>{"data"});
}

// A transfer without callbacks counts as none: transfer() is null before registration and again
// after the empty one. The first check depends on other tests having reset what they registered.
TEST(ProgressTransfer, OfferedOnlyWhenTheFrontEndCanMoveFiles) {
  EXPECT_EQ(progress::transfer(), nullptr);
  int exported = 0;
  progress::setTransfer({[&] { ++exported; }, [] {}});
  ASSERT_NE(progress::transfer(), nullptr);
  progress::transfer()->exportFile();
  EXPECT_EQ(exported, 1);
  progress::setTransfer({});
  EXPECT_EQ(progress::transfer(), nullptr);
}

class ProgressButtons : public MenuTest {
 protected:
  // The registered callbacks refer to counters local to a test body, which are gone by now, so
  // they are dropped before anything else is torn down.
  void TearDown() override {
    progress::setTransfer({});
    progress::setStatus("");
    MenuTest::TearDown();
  }
  void buildSettings() {
    begin([] {
      GameObject* canvas = ui::makeCanvas();
      GameObject* panel = ui::makeGroup(canvas, "SettingsPanel");
      content::addProgressTransfer(panel);
    });
  }
  std::string status() {
    GameObject* go = engine.find("Canvas/SettingsPanel/TransferStatus");
    return go ? go->getComponent<Text>()->text : "<none>";
  }
};

TEST_F(ProgressButtons, LeftOutWhereTheFrontEndCannotMoveFiles) {
  buildSettings();
  EXPECT_EQ(engine.find("ExportProgressButton"), nullptr);
  EXPECT_EQ(engine.find("ImportProgressButton"), nullptr);
  EXPECT_EQ(engine.find("TransferStatus"), nullptr);
}

TEST_F(ProgressButtons, EachButtonAsksTheFrontEndAndTheOutcomeIsShown) {
  int exports = 0, imports = 0;
  progress::setTransfer({[&] { ++exports; }, [&] { ++imports; }});
  buildSettings();
  ASSERT_NE(engine.find("Canvas/SettingsPanel/ExportProgressButton"), nullptr);
  EXPECT_EQ(status(), "");

  // The counts are read one frame after each press, and each press must raise its own counter
  // only.
  engine.find("ExportProgressButton")->getComponent<Button>()->pressFromPlayer();
  engine.step(1 / 60.f);
  EXPECT_EQ(exports, 1);
  EXPECT_EQ(imports, 0);
  engine.find("ImportProgressButton")->getComponent<Button>()->pressFromPlayer();
  engine.step(1 / 60.f);
  EXPECT_EQ(imports, 1);

  // The status is set from outside the scene; the text on the panel is expected to follow by the
  // next frame.
  progress::setStatus("That file is not Pawvale progress; nothing was changed.");
  engine.step(1 / 60.f);
  EXPECT_EQ(status(), "That file is not Pawvale progress; nothing was changed.");
}

}  // namespace
}  // namespace pv::test
