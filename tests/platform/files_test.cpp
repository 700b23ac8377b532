// Where the save file goes without --data-dir: the XDG rules.

#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pv {
namespace {

// Sets (or, for nullopt, unsets) a variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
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

}  // namespace
}  // namespace pv
