#include "data/preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "data/data_fixture.h"
#include "platform/log.h"

namespace pv::test {
namespace {

class PreferencesTest : public DataDirTest {};

TEST_F(PreferencesTest, AValueSetIsThereAfterTheFileIsReadAgain) {
  Preferences::shared().set(PreferenceKeys::reducedMotion, true);
  Preferences::shared().set(PreferenceKeys::textScale, 1.25);
  ASSERT_TRUE(std::filesystem::exists(dir / "preferences.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));  // never in the save file

  // Point at another folder and back: the file is read afresh.
  auto other = dir / "other";
  std::filesystem::create_directories(other);
  Files::setDataDir(other);
  EXPECT_FALSE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, false));
  Files::setDataDir(dir);
  EXPECT_TRUE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, false));
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 1.25);
}

// Without --data-dir the folder comes from the environment; the values read
// follow it when it changes, as they follow --data-dir.
TEST_F(PreferencesTest, WithoutADataDirTheValuesFollowTheEnvironment) {
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  for (const char* folder : {"one", "two"}) {
    std::filesystem::create_directories(dir / folder / "pawvale");
    std::ofstream(dir / folder / "pawvale" / "preferences.json")
        << R"({"textScale": )" << (folder[0] == 'o' ? "1.5" : "2") << "}";
  }
  Files::setDataDir("");
  ::setenv("XDG_DATA_HOME", (dir / "one").c_str(), 1);
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 1.5);
  ::setenv("XDG_DATA_HOME", (dir / "two").c_str(), 1);
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 2.0);
  Files::setDataDir(dir);
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 1.0);
  if (oldXdg.empty())
    ::unsetenv("XDG_DATA_HOME");
  else
    ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST_F(PreferencesTest, ABrokenFileOrAWrongTypeGivesTheDefault) {
  struct Case {
    const char* content;
    bool warns;
  };
  for (Case c : {Case{"{not json", true}, Case{"[1, 2]", true}, Case{R"({"reducedMotion": "yes"})", false}}) {
    { std::ofstream(dir / "preferences.json") << c.content; }
    Preferences::shared().reload();
    Debug::Capture log;
    EXPECT_TRUE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, true)) << c.content;
    EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1 : 0) << c.content;
  }
}

}  // namespace
}  // namespace pv::test
