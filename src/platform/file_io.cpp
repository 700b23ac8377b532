/*
 * Reads and writes whole files and tells failures as text. Reading looks at the path, opens it,
 * checks the open descriptor again and stops at a size limit. Writing a regular file fills a
 * temporary one beside it, which commit syncs and renames over the target, while pipes and devices
 * are written directly. The first write error is kept and later writes are skipped, so a caller
 * can write without checking and learn the outcome from commit. File names pass through printable
 * before they enter a message.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace pv::fileio {

namespace {
std::string named(const std::filesystem::path& file) { return printable(file.string()); }

ReadError errorOf(int code) {
  switch (code) {
    case ENOENT:
    // ENOTDIR means that a part of the path is not a folder, so nothing can exist below it.
    case ENOTDIR:
      return ReadError::Missing;
    case EACCES:
    case EPERM:
      return ReadError::Denied;
    case ELOOP:
      return ReadError::LinkLoop;
    default:
      return ReadError::Failed;
  }
}

std::string whyFor(ReadError error, int code, const std::filesystem::path& file) {
  switch (error) {
    case ReadError::Missing:
      return "no file " + named(file);
    case ReadError::Denied:
      return named(file) + ": permission denied";
    case ReadError::LinkLoop:
      return named(file) + ": a loop of symbolic links";
    default:
      return "cannot read " + named(file) + ": " + std::strerror(code);
  }
}

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a fifo";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string notPlain(const std::filesystem::path& file, mode_t mode) {
  if (S_ISDIR(mode)) return named(file) + " is a folder, not a file";
  return named(file) + " is not a plain file (" + kindOf(mode) + ")";
}

void set(ReadError* out, ReadError value) {
  if (out) *out = value;
}

// write may take fewer bytes than asked: of 5000 it may take 4096, and the next round offers the
// other 904. A call interrupted by a signal is repeated.
bool writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      // A result of 0 sets no errno, so one is supplied for the message built from it.
      errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

mode_t newFileMode() {
  // The mode a plain create would give: 0666 less the umask.
  mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 this gives 0644. It is needed because mkstemp creates its file as 0600,
  // which the finished file would otherwise keep.
  return 0666 & ~mask;
}
}  // namespace

ReadError lookAt(const std::filesystem::path& file, std::string* why) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    // Copied at once, because building the message may change errno.
    int code = errno;
    ReadError e = errorOf(code);
    if (why) *why = whyFor(e, code, file);
    return e;
  }
  if (!S_ISREG(st.st_mode)) {
    if (why) *why = notPlain(file, st.st_mode);
    return ReadError::NotPlainFile;
  }
  // Only a refusal is reported here. Should access fail for another reason, the open that follows
  // a read's look tells it.
  if (::access(file.c_str(), R_OK) != 0 && (errno == EACCES || errno == EPERM)) {
    if (why) *why = whyFor(ReadError::Denied, errno, file);
    return ReadError::Denied;
  }
  return ReadError::None;
}

// Uses a larger unit only when it divides evenly, so the text is exact: 2048 gives 2 KiB, while
// 1536 stays 1536 bytes.
std::string sizeText(std::uintmax_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

Result<std::string> readPlainFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                  ReadError* error) {
  set(error, ReadError::None);
  // Look before opening: opening a device can have effects of its own.
  std::string why;
  if (ReadError e = lookAt(file, &why); e != ReadError::None) {
    set(error, e);
    return fail(why);
  }
  // Without waiting: should a fifo have taken the file's place since, the
  // open does not hang on it, and the check below refuses it.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int code = errno;
    ReadError e = errorOf(code);
    set(error, e);
    return fail(whyFor(e, code, file));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    set(error, ReadError::NotPlainFile);
    return fail(notPlain(file, st.st_mode));
  }
  auto tooLarge = [&]() -> Result<std::string> {
    ::close(fd);
    set(error, ReadError::TooLarge);
    return fail(named(file) + " is larger than " + sizeText(maxBytes));
  };
  // Refuses by the known size before reading anything. The loop below still checks, as the size
  // may change.
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  // The file may grow while it is read: read one byte past the limit at most.
  char buf[16384];
  for (;;) {
    // With a limit of 100 and 100 bytes read, room is 1. End of file then accepts the content,
    // while one more byte makes 101 and is refused.
    std::uintmax_t room = maxBytes + 1 - bytes.size();
    ssize_t n = ::read(fd, buf, room < sizeof buf ? static_cast<std::size_t>(room) : sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      set(error, ReadError::Failed);
      return fail("cannot read " + named(file) + ": " + std::strerror(code));
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) return tooLarge();
  }
  ::close(fd);
  return bytes;
}

// After a successful commit there is no descriptor or temporary name left, so this does nothing.
// Otherwise it removes the unfinished file.
OutputFile::~OutputFile() { discard(); }

Result<> OutputFile::open(const std::filesystem::path& target) {
  // Lets one object be used for several files in turn: an output not yet committed is dropped.
  discard();
  target_ = target;
  error_.clear();
  size_ = 0;
  std::error_code ec;
  std::filesystem::path real = target;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(named(target) + " is a folder");
    if (!S_ISREG(st.st_mode)) {
      // A terminal, a pipe, /dev/stdout: written as it is.
      fd_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) return fail("cannot write " + named(target) + ": " + std::strerror(errno));
      return {};
    }
    // A link stays a link: the file it points to is replaced.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
      std::filesystem::path resolved = std::filesystem::canonical(target, ec);
      if (!ec) real = resolved;
    }
  }
  std::filesystem::path dir = real.parent_path();
  // A bare name such as out.txt has no parent path and belongs to the current folder.
  if (dir.empty()) dir = ".";
  // Placed in the target's own folder, because rename cannot move a file to another file system.
  temp_ = (dir / (real.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp writes the chosen letters over the Xs, so temp_ then holds the real name. An empty
  // temp_ is how the other methods recognise a target written in place.
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    int code = errno;
    temp_.clear();
    return fail("cannot write " + named(target) + ": " + std::strerror(code));
  }
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
  ::fchmod(fd_, newFileMode());
  // From now on the resolved path, so that commit's rename replaces the file a link points to and
  // not the link.
  target_ = real;
  return {};
}

void OutputFile::failed(const char* step) {
  // Keeps the first error, which is the cause of what follows. It reads errno, so it must be
  // called straight after the failing call.
  if (error_.empty()) error_ = std::string(step) + std::strerror(errno);
}

void OutputFile::write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

void OutputFile::write(const void* bytes, std::size_t size) {
  if (fd_ < 0 || !error_.empty() || size == 0) return;
  if (!temp_.empty()) {
    // pwrite does not move the descriptor's own position, so appending goes by size_. Plain and
    // positioned writes can then be mixed.
    writeAt(size_, bytes, size);
    return;
  }
  if (!writeAll(fd_, static_cast<const char*>(bytes), size)) failed("");
  size_ += size;
}

void OutputFile::writeAt(std::uint64_t offset, const void* bytes, std::size_t size) {
  // Positioned writes apply to the temporary file only, since a pipe or terminal has no offsets.
  if (fd_ < 0 || !error_.empty() || temp_.empty()) return;
  const char* p = static_cast<const char*>(bytes);
  std::size_t left = size;
  std::uint64_t at = offset;
  while (left > 0) {
    ssize_t w = ::pwrite(fd_, p, left, static_cast<off_t>(at));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      failed("");
      return;
    }
    p += w;
    left -= static_cast<std::size_t>(w);
    at += static_cast<std::uint64_t>(w);
  }
  // size_ is the farthest end reached. At 100, four bytes at offset 10 leave it alone, while four
  // at 98 raise it to 102.
  if (at > size_) size_ = at;
}

Result<> OutputFile::commit() {
  if (fd_ < 0) return fail("cannot write " + named(target_) + ": it was not opened");
  const bool inPlace = temp_.empty();
  // The content is synced before the rename, so that after a crash the target's name does not
  // stand for data that had not reached the disk.
  if (error_.empty() && !inPlace && ::fsync(fd_) != 0) failed("");
  // close can still report a write error, so it is checked before the rename. The descriptor is
  // given up either way.
  if (::close(fd_) != 0) failed("");
  fd_ = -1;
  if (error_.empty() && !inPlace && ::rename(temp_.c_str(), target_.c_str()) != 0) failed("");
  if (!error_.empty()) {
    std::string why = "cannot write " + named(target_) + ": " + error_;
    discard();
    return fail(why);
  }
  if (!inPlace) {
    // The temporary name no longer exists, and clearing it keeps discard from trying to unlink it.
    temp_.clear();
    // Make the rename itself durable where the file system can.
    std::filesystem::path dir = target_.parent_path();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return {};
}

// Can be called repeatedly. For a target written in place it only closes the descriptor, and bytes
// already written stay there.
void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

Result<> writeWholeFile(const std::filesystem::path& target, std::string_view bytes) {
  OutputFile out;
  if (auto opened = out.open(target); !opened) return opened;
  out.write(bytes);
  return out.commit();
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char hex[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // C1 controls, U+0080 to U+009F, are two bytes in UTF-8: C2 80 to C2 9F.
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else if (c1) {
      // Steps over the second byte as well, so C2 85 comes out as \xc2\x85 and its latter half is
      // not copied raw. Other UTF-8 passes unchanged.
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[++i]));
      out += "\\xc2";
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Counts characters, not bytes, and cuts only where a new one begins. With a limit of 3, abc stays
// whole and abcd becomes abc followed by three dots. The limit applies before escaping, so the
// result can be longer.
std::string shortened(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (chars == maxChars) return printable(text.substr(0, i)) + "...";
    ++chars;
  }
  return printable(text);
}

}  // namespace pv::fileio
