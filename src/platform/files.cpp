#include "platform/files.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace pv::Files {

namespace {
std::filesystem::path chosen;
std::function<void(const std::filesystem::path&)> replaced;

// An environment variable that is set to an absolute path.
std::filesystem::path absoluteFrom(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::filesystem::path p(value);
  return p.is_absolute() ? p : std::filesystem::path();
}
}  // namespace

std::filesystem::path defaultDataDir() {
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  if (auto xdg = absoluteFrom("XDG_DATA_HOME"); !xdg.empty()) return xdg / "pawvale";
  if (auto home = absoluteFrom("HOME"); !home.empty()) return home / ".local" / "share" / "pawvale";
  return {};
}

std::filesystem::path dataDir() {
  std::filesystem::path dir = chosen;
  if (dir.empty()) dir = defaultDataDir();
  // Never the current folder by accident: the front end asks for --data-dir
  // before it gets here.
  if (dir.empty()) throw std::runtime_error("no data folder: neither HOME nor XDG_DATA_HOME is set");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

void setDataDir(const std::filesystem::path& dir) { chosen = dir; }

bool isDataDir(const std::filesystem::path& dir) {
  if (!chosen.empty()) return chosen.native() == dir.native();
  std::filesystem::path fallback = defaultDataDir();
  return !fallback.empty() && fallback.native() == dir.native();
}

std::filesystem::path dataPath(const std::string& fileName) { return dataDir() / fileName; }

void setReplacedHandler(std::function<void(const std::filesystem::path&)> handler) {
  replaced = std::move(handler);
}

void notifyReplaced(const std::filesystem::path& file) {
  if (replaced) replaced(file);
}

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
