/*
 * Replaces files whole through a temporary file and a rename, and helps around that: clearing
 * temporaries left by a killed run, naming files set aside and wording errors for the player.
 * replaceFile() follows links, writes, flushes and closes the temporary, keeps the old file
 * through keepCopy() if asked, and then renames; keepCopy() calls back into replaceFile() when it
 * has to copy. A failure travels as a Replaced with its step and errno, which plainReason() puts
 * into words. The names given to mkstemp() are the pattern isOurTemporary() looks for, so the two
 * must change together.
 */
#include "data/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/file_io.h"
#include "platform/files.h"

namespace pv::savefile {

namespace {
// Reads errno, so call it right after the step that failed, before another call can change it.
std::string why(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    // write() may take fewer bytes than asked: 600 of 1000 leaves 400 for the next turn. EINTR
    // means a signal came before any byte was written, so the same write is tried again.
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

// Makes `keep` hold what `from` holds now: a second name for the same file
// where the file system allows it (nothing to write, nothing to flush), else a
// copy. `keep` itself is only ever replaced whole.
Result<> keepCopy(const std::filesystem::path& from, const std::filesystem::path& keep) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(from, ec)) return {};  // nothing there yet
  std::filesystem::path dir = keep.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / (keep.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(why("cannot create a temporary file"));
  ::close(fd);
  // link() needs a free name, so the placeholder from mkstemp() is removed first. The second name
  // keeps the old bytes because replaceFile() never writes into the old file; it renames a new one
  // over it.
  if (::unlink(temp.c_str()) == 0 && ::link(from.c_str(), temp.c_str()) == 0) {
    if (::rename(temp.c_str(), keep.c_str()) == 0) return {};
    std::string error = why("cannot rename");
    ::unlink(temp.c_str());
    return fail(error);
  }
  ::unlink(temp.c_str());
  // Another file system, or one without hard links: copy the bytes.
  auto old = readAll(from);
  if (!old) return old.failure();
  return replaceFile(keep, *old).written;
}

bool isOurTemporary(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
}  // namespace

Replaced replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     const std::filesystem::path* keepOld) {
  // Renaming over the link itself would put a plain file in its place and leave the file it points
  // to unchanged.
  const std::filesystem::path target = followLinks(path);
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / (target.filename().string() + ".tmp-XXXXXX")).string();
  using Step = Replaced::Step;
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return {fail(why("cannot create a temporary file")), errno, {}, Step::create, dir};
  Replaced result;
  auto stepFailed = [&](const char* what, Step step) {
    // Keeps the first failure: after a failed write, a failing close() does not replace its
    // reason.
    if (result) result = {fail(why(what)), errno, {}, step, dir};
  };
  if (!writeAll(fd, bytes.data(), bytes.size()))
    stepFailed("cannot write", Step::write);
  else if (::fsync(fd) != 0)
    stepFailed("cannot flush to disk", Step::flush);
  if (::close(fd) != 0) stepFailed("cannot close", Step::close);
  // Done only once the new bytes are flushed and closed, so a failed write leaves the file kept by
  // an earlier save alone.
  if (result && keepOld)
    if (auto kept = keepCopy(target, *keepOld); !kept) result.warning = kept.why();
  if (result && ::rename(temp.c_str(), target.c_str()) != 0)
    stepFailed("cannot rename over the old file", Step::rename);
  if (!result) {
    ::unlink(temp.c_str());
    return result;
  }
  // Make the rename itself durable. Some file systems cannot sync a folder;
  // the new file is in place either way.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  Files::notifyReplaced(path);
  return result;
}

Result<> replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return replaceFile(path, bytes).written;
}

std::filesystem::path followLinks(const std::filesystem::path& path) {
  std::filesystem::path p = path;
  std::error_code ec;
  // The same bound on a chain of links as the system's own.
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec));
       ++hops) {
    std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    // A relative link counts from the link's own folder: /a/save pointing to ../b/save becomes
    // /a/../b/save.
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

// A save under way has a temporary of the same form, so this must not run during one.
int removeStaleTemporaries(const std::filesystem::path& path) {
  int removed = 0;
  std::vector<std::filesystem::path> places = {path};
  if (std::filesystem::path target = followLinks(path); target != path) places.push_back(target);
  for (const auto& place : places) {
    std::filesystem::path dir = place.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = place.filename().string() + ".tmp-";
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code sec;
      if (isOurTemporary(it->path().filename().string(), prefix) && it->is_regular_file(sec) &&
          !it->is_symlink(sec))
        stale.push_back(it->path());
    }
    for (const auto& f : stale)
      if (std::filesystem::remove(f, ec)) ++removed;
  }
  return removed;
}

int removeStaleOutputTemporaries(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The last mark counts: "replay-5.tmp-Ab12Cd" splits into the base "replay-5" and the six
    // characters that isOurTemporary() checks.
    const auto mark = name.rfind(".tmp-");
    if (mark == std::string::npos) continue;
    const std::string base = name.substr(0, mark);
    const bool output = base.rfind("screenshot-", 0) == 0 || base.rfind("replay-", 0) == 0;
    std::error_code sec;
    if (output && isOurTemporary(name, base + ".tmp-") && it->is_regular_file(sec) && !it->is_symlink(sec))
      stale.push_back(it->path());
  }
  for (const auto& f : stale)
    if (std::filesystem::remove(f, ec)) ++removed;
  return removed;
}

Result<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  auto text = fileio::readPlainFile(path, maxBytes);
  if (!text) return text.failure();
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool folderReadable(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only a refused permission answers false here; a missing folder gives true, so callers must
  // find its absence by other means.
  if (fd < 0) return errno != EACCES && errno != EPERM;
  ::close(fd);
  // Opening the folder showed that it can be listed; reaching the files in it needs the search
  // permission too.
  return ::access(dir.c_str(), X_OK) == 0;
}

std::filesystem::path asidePath(const std::filesystem::path& path, const std::string& why, DateTime now) {
  int y, mo, d, h, mi, s;
  now.toCivil(y, mo, d, h, mi, s);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", y, mo, d, h, mi, s);
  std::string base = path.filename().string() + "." + why + "-" + stamp;
  std::filesystem::path candidate = path.parent_path() / base;
  std::error_code ec;
  // Tries the plain name, then "-2", "-3" and so on. The name is only chosen, not reserved, so it
  // should be used right away.
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
    candidate = path.parent_path() / (base + "-" + std::to_string(n));
  return candidate;
}

std::filesystem::path damagedPath(const std::filesystem::path& path, DateTime now) {
  return asidePath(path, "damaged", now);
}

std::string plainReason(const Replaced& failed) {
  std::error_code ec;
  // rename() gives ENOENT for a missing source as well as for a missing folder; with the folder
  // still there, it is the temporary file that went.
  if (failed.step == Replaced::Step::rename && failed.code == ENOENT &&
      std::filesystem::is_directory(failed.folder, ec))
    return "the new file was removed before it could take the old one's place";
  return plainReason(failed.code);
}

std::string plainReason(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "the game may not write to its folder";
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
      return "a folder is in the way";
    case ENOENT:
    case ENOTDIR:
      return "its folder is missing";
    case EIO:
      return "the disk reported an error";
    default: {
      std::string s = std::strerror(code);
      // Lower case lets the text stand inside a sentence: "Too many open files" becomes "too many
      // open files".
      if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
      return s;
    }
  }
}

}  // namespace pv::savefile
