#include "platform/files.h"

#include <cstdlib>
#include <system_error>

namespace pv::Files {

namespace {
std::filesystem::path chosen;
}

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

std::filesystem::path assetsDir() {
  if (const char* env = std::getenv("PAWVALE_ASSETS"); env && *env) return env;
#ifdef __EMSCRIPTEN__
  return "/assets";  // packed into the page's virtual file system
#else
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec) / "assets";
  std::filesystem::path beside = exe.parent_path() / "assets";
  std::filesystem::path installed =
      (exe.parent_path() / ".." / "share" / "pawvale" / "assets").lexically_normal();
  for (const auto& dir : {beside, installed})
    if (std::filesystem::is_directory(dir, ec)) return dir;
  return beside;
#endif
}

}  // namespace pv::Files
