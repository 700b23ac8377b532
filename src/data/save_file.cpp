#include "data/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/files.h"

namespace pv::savefile {

namespace {
std::string why(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}
}  // namespace

std::string replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / (path.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return why("cannot create a temporary file");
  std::string error;
  if (!writeAll(fd, bytes.data(), bytes.size()))
    error = why("cannot write");
  else if (::fsync(fd) != 0)
    error = why("cannot flush to disk");
  if (::close(fd) != 0 && error.empty()) error = why("cannot close");
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = why("cannot rename over the old file");
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  // Make the rename itself durable. Some file systems cannot sync a folder;
  // the new file is in place either way.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  Files::notifyReplaced(path);
  return {};
}

std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  char buf[16384];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buf, buf + in.gcount());
    if (in.eof()) break;
  }
  if (in.bad()) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

std::filesystem::path damagedPath(const std::filesystem::path& path, DateTime now) {
  int y, mo, d, h, mi, s;
  now.toCivil(y, mo, d, h, mi, s);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", y, mo, d, h, mi, s);
  std::string base = path.filename().string() + ".damaged-" + stamp;
  std::filesystem::path candidate = path.parent_path() / base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
    candidate = path.parent_path() / (base + "-" + std::to_string(n));
  return candidate;
}

}  // namespace pv::savefile
