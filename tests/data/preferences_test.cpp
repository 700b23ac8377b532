/*
 * Checks that preferences set through the shared instance go to their own JSON file in the current
 * data folder and follow that folder when it changes, and that content which cannot be used gives
 * the caller's default. The instance outlives a single test, so a fresh read is forced by
 * switching the folder or by calling reload().
 */
#include "data/preferences.h"

#include <gtest/gtest.h>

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

TEST_F(PreferencesTest, ABrokenFileOrAWrongTypeGivesTheDefault) {
  struct Case {
    const char* content;
    bool warns;
  };
  for (Case c : {Case{"{not json", true}, Case{"[1, 2]", true}, Case{R"({"reducedMotion": "yes"})", false}}) {
    { std::ofstream(dir / "preferences.json") << c.content; }
    Preferences::shared().reload();
    // The capture opens after reload(), so the one warning expected has to come from the getBool
    // below.
    Debug::Capture log;
    EXPECT_TRUE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, true)) << c.content;
    EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1 : 0) << c.content;
  }
}

}  // namespace
}  // namespace pv::test
