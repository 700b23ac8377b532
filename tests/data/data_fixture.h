#pragma once
// A fresh data directory per test, and the start scene run up to "Menu".

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "content/start_scene.h"
#include "data/data_controller.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/folder_lock.h"

namespace pv::test {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline std::vector<std::uint8_t> nrbfFixture(const std::string& name) {
  return readBytes(std::filesystem::path(PAWVALE_SOURCE_DIR) / "tests" / "fixtures" / "nrbf" / name);
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir = std::filesystem::temp_directory_path() /
          ("pawvale-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Files::setDataDir(dir);
    // As the game does: this copy holds the folder, so it may tidy it.
    ASSERT_EQ(dataFolderLock::take(dir), FolderLock::Outcome::Held);
    Clock::setFixed(DateTime::fromCivil(2026, 6, 1, 12, 0, 0));
  }
  void TearDown() override {
    dataFolderLock::release();
    Clock::useRealClock();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dataFile() const { return dir / "data"; }

  // Runs the start scene for one frame, which loads the save and asks for
  // "Menu" (an empty scene here).
  void runStartScene(Engine& engine) {
    engine.registerScene(content::kStartScene, content::buildStartScene);
    engine.registerScene("Menu", [] {});
    engine.loadSceneNow(content::kStartScene);
    engine.step(1.0f / 60);
  }

  std::filesystem::path dir;
};

}  // namespace pv::test
