// Where the game finds its art: the developer's override, else beside the
// binary (the build tree links the sources' assets there for the game and its
// tests). The installed layout is checked by tests/app/install.sh.

#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

// Sets or clears PAWVALE_ASSETS for one test and puts it back afterwards.
class AssetsOverride {
 public:
  AssetsOverride() {
    const char* v = std::getenv("PAWVALE_ASSETS");
    had_ = v != nullptr;
    if (had_) saved_ = v;
  }
  ~AssetsOverride() {
    if (had_)
      setenv("PAWVALE_ASSETS", saved_.c_str(), 1);
    else
      unsetenv("PAWVALE_ASSETS");
  }
  void set(const char* value) { setenv("PAWVALE_ASSETS", value, 1); }
  void clear() { unsetenv("PAWVALE_ASSETS"); }

 private:
  bool had_ = false;
  std::string saved_;
};

TEST(AssetsDir, TheEnvironmentOverridesTheFolderBesideTheBinary) {
  AssetsOverride env;
  env.set("/elsewhere/art");
  EXPECT_EQ(Files::assetsDir(), fs::path("/elsewhere/art"));
  env.set("");  // empty counts as unset
  EXPECT_NE(Files::assetsDir(), fs::path(""));
  EXPECT_NE(Files::assetsDir(), fs::path("/elsewhere/art"));
}

TEST(AssetsDir, ABuildFindsTheSourcesArtBesideItsBinaries) {
  AssetsOverride env;
  env.clear();
  fs::path dir = Files::assetsDir();
  // The test binaries sit beside the game's, so they share its assets folder.
  EXPECT_EQ(dir, fs::path(PAWVALE_BINARY).parent_path() / "assets");
  const fs::path art = fs::path("sprites") / "cat_ginger_idle.svg";
  ASSERT_TRUE(fs::is_regular_file(dir / art)) << dir;
  EXPECT_EQ(readAll(dir / art), readAll(fs::path(PAWVALE_SOURCE_DIR) / "assets" / art));
}

}  // namespace
}  // namespace pv
