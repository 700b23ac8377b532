#pragma once
// One copy of the game per data folder. A copy that runs holds an advisory
// lock on "pawvale.lock" in its data folder for as long as it runs; a second
// copy finds it taken and stops before it reads or writes anything there.
// The system drops the lock when the process ends, however it ends, so a
// crash leaves nothing to clean up.

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace pv {

class FolderLock {
 public:
  static constexpr const char* kFileName = "pawvale.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  enum class Outcome {
    Held,      // this copy holds the folder
    Taken,     // another copy holds it
    Unlocked,  // no lock could be made (a read-only folder, say): no copy can hold it
  };

  // Takes the lock of `folder` without waiting. Taken: `why` says that the
  // game is already open with that folder, in one line.
  Outcome take(const std::filesystem::path& folder, std::string* why = nullptr);
  bool held() const { return fd_ >= 0; }
  void release();

  // The message of a copy that finds the folder taken.
  static std::string alreadyOpen(const std::filesystem::path& folder);

 private:
  int fd_ = -1;
};

// The lock this process holds on its data folder, if any: the data folder's
// own tidying (removing what killed saves left behind) waits for it.
namespace dataFolderLock {
// Takes the data folder's lock for the rest of the process (the front end
// does this once the folder is known). Taken means another copy has it.
FolderLock::Outcome take(const std::filesystem::path& folder, std::string* why = nullptr);
bool held();
void release();
// Whether the data folder may be tidied: this copy holds its lock. The web
// page keeps its files in the browser's storage of its own profile, which the
// page itself guards.
bool mayTidy();
}  // namespace dataFolderLock

}  // namespace pv
