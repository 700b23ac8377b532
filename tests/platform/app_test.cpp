// Opening a web page starts the system's opener and waits for it on the side:
// the game never waits, and no finished child is left as a zombie.

#include "platform/app.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/log.h"

namespace pv {
namespace {

TEST(OpenUrl, TheOpenerIsStartedWithTheAddressAndReapedWhenItEnds) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("pawvale-opener-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path seen = dir / "seen.txt";
  {
    std::ofstream opener(dir / "xdg-open");
    opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  Application::setUrlOpener(nullptr);

  Debug::Capture log;
  EXPECT_TRUE(Application::openURL("https://example.org/privacy"));
  setenv("PATH", oldPath.c_str(), 1);

  // The opener ran with the address as one argument; then no child is left.
  // (Looked at without collecting it, so the game's own wait is not raced.)
  bool gone = false;
  for (int i = 0; i < 300 && !gone; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    siginfo_t info{};
    gone = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
  }
  EXPECT_TRUE(gone) << "the opener is still a child of the game";
  std::ifstream in(seen);
  std::string arg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(arg, "https://example.org/privacy");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pv
