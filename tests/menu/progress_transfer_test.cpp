// Importing progress: a file is taken only when it loads as a save file, and
// the progress it replaces is kept aside, byte for byte.

#include "menu/progress_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/game_data.h"
#include "data/save_file.h"

namespace pv::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> saveWithTreats(int treats) {
  GameData data;
  data.treats = treats;
  data.totalTreats = treats;
  return savedata::serialize(data);
}

class ProgressImport : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("pawvale-import-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path save = dir / "data";
  DateTime now = *DateTime::parse("2026-03-04T05:06:07");

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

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
  ASSERT_EQ(savefile::replace(save, mine), "");

  progress::ImportResult r = progress::importSave(theirs, save, now);

  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(fileBytes(save), theirs);
  EXPECT_EQ(r.keptAside, dir / "data.before-import-20260304-050607");
  EXPECT_EQ(fileBytes(r.keptAside), mine);
  GameData loaded;
  savedata::deserialize(fileBytes(save), loaded);
  EXPECT_EQ(loaded.treats, 4500);

  // A second import in the same second keeps both earlier saves.
  progress::ImportResult again = progress::importSave(mine, save, now);
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.keptAside, dir / "data.before-import-20260304-050607-2");
  EXPECT_EQ(fileBytes(again.keptAside), theirs);
  EXPECT_EQ(fileBytes(save), mine);
}

TEST_F(ProgressImport, FilesThatDoNotLoadChangeNothing) {
  auto mine = saveWithTreats(120);
  ASSERT_EQ(savefile::replace(save, mine), "");
  auto good = saveWithTreats(9);
  std::vector<std::vector<std::uint8_t>> bad = {
      {},                                                                       // empty
      {'h', 'e', 'l', 'l', 'o'},                                                // not the format
      std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),  // cut short
  };
  for (const auto& bytes : bad) {
    progress::ImportResult r = progress::importSave(bytes, save, now);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(r.keptAside.empty());
    EXPECT_EQ(fileBytes(save), mine);
    EXPECT_EQ(files(), std::vector<fs::path>{"data"});
  }
}

TEST_F(ProgressImport, WithoutASaveTheFileIsSimplyTaken) {
  auto theirs = saveWithTreats(77);
  progress::ImportResult r = progress::importSave(theirs, save, now);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.keptAside.empty());
  EXPECT_EQ(fileBytes(save), theirs);
  EXPECT_EQ(files(), std::vector<fs::path>{"data"});
}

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

}  // namespace
}  // namespace pv::test
