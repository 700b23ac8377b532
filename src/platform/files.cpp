#include "platform/files.h"

#include <cstdlib>
#include <system_error>

namespace pv::Files {

namespace {
std::filesystem::path chosen;
std::function<void(const std::filesystem::path&)> replaced;
}  // namespace

std::filesystem::path dataDir() {
  std::filesystem::path dir = chosen;
  if (dir.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      dir = std::filesystem::path(xdg) / "pawvale";
    else if (const char* home = std::getenv("HOME"); home && *home)
      dir = std::filesystem::path(home) / ".local" / "share" / "pawvale";
    else
      dir = std::filesystem::current_path() / "pawvale-data";
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

void setDataDir(const std::filesystem::path& dir) { chosen = dir; }

std::filesystem::path dataPath(const std::string& fileName) { return dataDir() / fileName; }

void setReplacedHandler(std::function<void(const std::filesystem::path&)> handler) {
  replaced = std::move(handler);
}

void notifyReplaced(const std::filesystem::path& file) {
  if (replaced) replaced(file);
}

}  // namespace pv::Files
