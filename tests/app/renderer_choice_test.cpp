/*
 * Checks softwareOpenGlReason against a table of environments, video drivers and device
 * directories, expecting either the reason to give up on accelerated OpenGL or an empty string.
 * Each row passes its own environment lookup and a temporary directory in place of /dev, so
 * neither the machine's GPU nor its variables affect the answer.
 */
#include "app/desktop/renderer_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace pv::desktop {
namespace {

// A /dev of our own: empty, or with the device nodes named.
class FakeDevices {
 public:
  // The counter gives each instance its own directory, and clearing it first drops whatever an
  // earlier run left there. A node is an ordinary file whose parent directories are made first, so
  // dri/card0 works.
  explicit FakeDevices(const std::vector<std::string>& nodes) {
    static int n = 0;
    root_ = std::filesystem::temp_directory_path() / ("pawvale-devices-" + std::to_string(++n));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    for (const std::string& node : nodes) {
      std::filesystem::create_directories((root_ / node).parent_path());
      std::ofstream(root_ / node).put('\n');
    }
  }
  ~FakeDevices() { std::filesystem::remove_all(root_); }
  const std::filesystem::path& path() const { return root_; }

 private:
  std::filesystem::path root_;
};

TEST(RendererChoice, SoftwareOpenGlIsToldWithoutAContext) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string video;
    std::vector<std::string> devices;
    std::string reason;  // "" when an accelerated renderer is worth trying
  };
  // Near misses matter here: LIBGL_ALWAYS_SOFTWARE counts at 1 but not at 0, and dri/by-path alone
  // is no GPU although dri exists.
  const std::vector<Case> cases{
      {{}, "x11", {"dri/card0", "dri/renderD128"}, ""},
      {{}, "wayland", {"nvidia0"}, ""},
      {{}, "x11", {}, "no GPU device"},
      {{}, "x11", {"dri/by-path"}, "no GPU device"},
      {{{"LIBGL_ALWAYS_SOFTWARE", "1"}}, "x11", {"dri/renderD128"}, "LIBGL_ALWAYS_SOFTWARE is set"},
      {{{"LIBGL_ALWAYS_SOFTWARE", "0"}}, "x11", {"dri/renderD128"}, ""},
      {{{"GALLIUM_DRIVER", "llvmpipe"}}, "x11", {"dri/renderD128"}, "GALLIUM_DRIVER is llvmpipe"},
      {{{"GALLIUM_DRIVER", "radeonsi"}}, "x11", {"dri/renderD128"}, ""},
      {{}, "offscreen", {"dri/renderD128"}, "the offscreen video driver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.video << " with " << c.devices.size() << " device nodes");
    FakeDevices devices(c.devices);
    // A missing name yields null, as getenv does.
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(softwareOpenGlReason(env, c.video, devices.path()), c.reason);
  }
}

}  // namespace
}  // namespace pv::desktop
