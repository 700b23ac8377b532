#include "platform/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_io.h"

namespace pv {

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::string FolderLock::alreadyOpen(const std::filesystem::path& folder) {
  return "the game is already open with the data folder " + fileio::printable(folder.string()) +
         "; close that copy first";
}

FolderLock::Outcome FolderLock::take(const std::filesystem::path& folder, std::string* why) {
  release();
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW: a link in the lock's place is not followed out of the folder.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return Outcome::Unlocked;
  // A lock of the open file itself (not of the process), so that two opens in
  // one process exclude each other too, and a child process started with
  // exec does not inherit it.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  constexpr int kSetLock = F_OFD_SETLK;
#else
  constexpr int kSetLock = F_SETLK;
#endif
  if (::fcntl(fd, kSetLock, &lock) == 0) {
    fd_ = fd;
    return Outcome::Held;
  }
  const int code = errno;
  ::close(fd);
  if (code == EAGAIN || code == EACCES) {
    if (why) *why = alreadyOpen(folder);
    return Outcome::Taken;
  }
  return Outcome::Unlocked;  // a file system without locks
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace dataFolderLock {
namespace {
FolderLock& theLock() {
  static FolderLock lock;
  return lock;
}
}  // namespace

FolderLock::Outcome take(const std::filesystem::path& folder, std::string* why) {
  return theLock().take(folder, why);
}
bool held() { return theLock().held(); }
void release() { theLock().release(); }
bool mayTidy() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return held();
#endif
}
}  // namespace dataFolderLock

}  // namespace pv
