/*
 * Checks that user preferences reach preferences.json in the data folder and come back from it,
 * and that content which is broken, too deep or too large gives way to the defaults. All tests go
 * through the one shared Preferences object, so a test that rewrites the file by hand calls
 * reload() before it reads. The file is read at the first get after that, which is why each log
 * capture is opened before the get whose warnings it counts.
 */
#include "data/preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
  // The other folder has no preferences file, so the default must come back; true here would mean
  // values of the old folder were still held in memory.
  EXPECT_FALSE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, false));
  Files::setDataDir(dir);
  // The defaults passed here, false and 1.0, differ from the stored values, so a lost value cannot
  // pass for one read back.
  EXPECT_TRUE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, false));
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 1.25);
}

// Without --data-dir the folder comes from the environment; the values read
// follow it when it changes, as they follow --data-dir.
TEST_F(PreferencesTest, WithoutADataDirTheValuesFollowTheEnvironment) {
  // Copied into a string, since setenv may invalidate the pointer that getenv returned.
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  for (const char* folder : {"one", "two"}) {
    std::filesystem::create_directories(dir / folder / "pawvale");
    std::ofstream(dir / folder / "pawvale" / "preferences.json")
        << R"({"textScale": )" << (folder[0] == 'o' ? "1.5" : "2") << "}";
  }
  // An empty data dir stands for none given, which hands the choice of folder to the environment.
  Files::setDataDir("");
  ::setenv("XDG_DATA_HOME", (dir / "one").c_str(), 1);
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 1.5);
  ::setenv("XDG_DATA_HOME", (dir / "two").c_str(), 1);
  // No reload() comes between the two reads: the changed variable alone must cause the second file
  // to be read.
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 2.0);
  Files::setDataDir(dir);
  // The folder itself holds no preferences file, only its subfolders do, so this is the default
  // again.
  EXPECT_DOUBLE_EQ(Preferences::shared().getNumber(PreferenceKeys::textScale, 1.0), 1.0);
  if (oldXdg.empty())
    ::unsetenv("XDG_DATA_HOME");
  else
    ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST_F(PreferencesTest, ABrokenFileOrAWrongTypeGivesTheDefault) {
  struct Case {
    const char* content;
    // Content that is not a JSON object costs one warning; a single value of the wrong type falls
    // back silently.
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

// Only a file of ours is taken: bounded in size and depth. A file nested
// without end must not grow into a huge one at the next change.
TEST_F(PreferencesTest, AFileTooDeepOrTooLargeIsRefusedAndTheNextWriteIsSmall) {
  // Builds depth objects inside each other: nested(2) is {"a":{"a":1}}.
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"a\":";
    s += "1";
    s += std::string(static_cast<std::size_t>(depth), '}');
    return s;
  };
  struct Case {
    std::string content;
    const char* says;  // "" when it is taken
  };
  // 16 levels are the most allowed. The 10000 levels take 60001 bytes, still below 64 KiB, so
  // depth is what refuses them. Braces inside a string are not levels.
  for (const Case& c : {Case{nested(16), ""}, Case{nested(17), "nest deeper than 16 levels"},
                        Case{nested(10000), "nest deeper than 16 levels"},
                        Case{R"({"s": "{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"})", ""},
                        Case{"{\"big\": \"" + std::string(70000, 'x') + "\"}", "is larger than 64 KiB"}}) {
    { std::ofstream(dir / "preferences.json") << c.content; }
    Preferences::shared().reload();
    Debug::Capture log;
    const bool taken = !Preferences::shared().get("a").is_null() || !Preferences::shared().get("s").is_null();
    EXPECT_EQ(taken, std::string(c.says).empty()) << c.content.substr(0, 60);
    if (*c.says) {
      ASSERT_EQ(log.count(LogLevel::Warning), 1) << c.content.substr(0, 60);
      EXPECT_NE(log.lines()[0].text.find(c.says), std::string::npos) << log.lines()[0].text;
    }
    Preferences::shared().set(PreferenceKeys::reducedMotion, true);
    // A change writes all values held, so a refused file must leave nothing behind. The accepted
    // 16 levels take 97 bytes and stay below 200 with the new key.
    EXPECT_LT(std::filesystem::file_size(dir / "preferences.json"), 200u) << c.content.substr(0, 60);
  }
}

TEST_F(PreferencesTest, TheFileIsWrittenCompactly) {
  Preferences::shared().set(PreferenceKeys::reducedMotion, true);
  Preferences::shared().set(PreferenceKeys::keyBindings, nlohmann::json{{"up", {"i"}}});
  std::ifstream in(dir / "preferences.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The keys come out sorted, not in the order they were set, because nlohmann::json keeps its
  // objects in key order.
  EXPECT_EQ(text, R"({"keyBindings":{"up":["i"]},"reducedMotion":true})"
                  "\n");
}

TEST_F(PreferencesTest, PreferencesFromElsewhereAreCheckedLikeTheFile) {
  nlohmann::json deep = 1;
  for (int i = 0; i < 20; ++i) deep = nlohmann::json{{"k", std::move(deep)}};
  EXPECT_FALSE(Preferences::check(deep));
  EXPECT_FALSE(Preferences::check(nlohmann::json::array()));
  EXPECT_TRUE(Preferences::check(nlohmann::json{{"reducedMotion", true}}));
  Debug::Capture log;
  // Handing values over directly does not get round the depth limit: the 20 levels are refused
  // with one warning.
  Preferences::shared().replaceAll(deep);
  EXPECT_TRUE(Preferences::shared().all().empty());
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace pv::test
