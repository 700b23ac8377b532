// Where the game keeps the save file without --data-dir (the XDG rules), and
// where it finds its art: the developer's override, else beside the binary
// (the build tree links the sources' assets there for the game and its
// tests). The installed layout is checked by tests/app/install.sh.

#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace pv {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Sets (or, for nullopt, unsets) a variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  void set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct DirCase {
  const char* name;
  std::optional<std::string> xdg, home;
  std::string expected;  // "" for none
};

TEST(DataDir, FollowsTheXdgRulesAndNeverFallsBackToTheCurrentFolder) {
  const DirCase cases[] = {
      {"XDG_DATA_HOME first", "/x/data", "/h", "/x/data/pawvale"},
      {"HOME without XDG_DATA_HOME", std::nullopt, "/h", "/h/.local/share/pawvale"},
      {"an empty XDG_DATA_HOME", "", "/h", "/h/.local/share/pawvale"},
      {"a relative XDG_DATA_HOME is ignored", "rel/data", "/h", "/h/.local/share/pawvale"},
      {"neither", std::nullopt, std::nullopt, ""},
      {"only a relative XDG_DATA_HOME", "rel/data", std::nullopt, ""},
      {"a relative HOME", std::nullopt, "h", ""},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Files::defaultDataDir().string(), c.expected);
    if (c.expected.empty()) {
      EXPECT_THROW(Files::dataDir(), std::runtime_error);
    }
  }
}

TEST(AssetsDir, TheEnvironmentOverridesTheFolderBesideTheBinary) {
  ScopedEnv env("PAWVALE_ASSETS", "/elsewhere/art");
  EXPECT_EQ(Files::assetsDir(), fs::path("/elsewhere/art"));
  env.set("");  // empty counts as unset
  EXPECT_NE(Files::assetsDir(), fs::path(""));
  EXPECT_NE(Files::assetsDir(), fs::path("/elsewhere/art"));
}

TEST(AssetsDir, ABuildFindsTheSourcesArtBesideItsBinaries) {
  ScopedEnv env("PAWVALE_ASSETS", std::nullopt);
  fs::path dir = Files::assetsDir();
  // The test binaries sit beside the game's, so they share its assets folder.
  EXPECT_EQ(dir, fs::path(PAWVALE_BINARY).parent_path() / "assets");
  const fs::path art = fs::path("sprites") / "cat_ginger_idle.svg";
  ASSERT_TRUE(fs::is_regular_file(dir / art)) << dir;
  EXPECT_EQ(readAll(dir / art), readAll(fs::path(PAWVALE_SOURCE_DIR) / "assets" / art));
}

}  // namespace
}  // namespace pv
