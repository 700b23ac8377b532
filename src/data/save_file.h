#pragma once
// Reading and replacing the save file on disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/result.h"

namespace pv::savefile {

struct Replaced {
  // The steps of a replacement, in order.
  enum class Step { create, write, flush, close, rename };

  Result<> written;              // ok, or why the file was not replaced
  int code = 0;                  // the errno of the step that failed
  std::string warning;           // the old file could not be kept (the save went on)
  Step step = Step::create;      // the step that failed
  std::filesystem::path folder;  // where the temporary file was made
  explicit operator bool() const { return written.ok(); }
};

// Replaces `path` by `bytes` so that a crash or power cut at any moment leaves
// either the old file or the new one: the bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary file is renamed over
// `path`. A `path` that is a symbolic link stays one: the file it points to is
// replaced, in that file's own folder. With `keepOld`, the file being replaced
// is first kept under that name (the old bytes, never a half-written file); if
// that fails the save still goes on. On failure the old file is untouched.
Replaced replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     const std::filesystem::path* keepOld = nullptr);
// The same, when the caller needs no more than whether it worked and why not.
Result<> replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The file a path names once symbolic links are followed (the path itself
// when it is no link). A link to a missing file gives the missing file.
std::filesystem::path followLinks(const std::filesystem::path& path);

// Removes the temporary files that saves of `path` left behind when the game
// was killed mid-save ("<name>.tmp-XXXXXX", regular files only), beside
// `path` and beside the file it links to. Returns how many went.
int removeStaleTemporaries(const std::filesystem::path& path);

// The removal of what an interrupted write of a kept output left in the data
// folder (screenshots and replays: "screenshot-*.tmp-XXXXXX",
// "replay-*.tmp-XXXXXX"). Returns how many went.
int removeStaleOutputTemporaries(const std::filesystem::path& folder);

// The largest save file the game reads: far beyond what play can make (a few
// KiB, a week's invites of 500 friends included), small enough to read whole.
inline constexpr std::uintmax_t kMaxSaveBytes = 16u << 20;

// The whole file, or why it cannot be read: a regular file only, of at most
// `maxBytes` (platform/file_io.h).
Result<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path,
                                          std::uintmax_t maxBytes = kMaxSaveBytes);

// Whether the game may look into `folder` (list it and open what is in it).
bool folderReadable(const std::filesystem::path& folder);

// Where a damaged save is kept: "<name>.damaged-YYYYMMDD-HHMMSS" beside it
// (with "-2", "-3", ... when that name is taken).
std::filesystem::path damagedPath(const std::filesystem::path& path, DateTime now);
// The same for any reason a file is kept aside: "<name>.<why>-YYYYMMDD-HHMMSS[-N]".
std::filesystem::path asidePath(const std::filesystem::path& path, const std::string& why, DateTime now);

// A failure's errno in plain words for the player ("the disk is full").
std::string plainReason(int code);
// Why a replacement failed, in plain words: the errno of its step, except
// that a new file gone before its rename (something else removed it) is not
// a missing folder.
std::string plainReason(const Replaced& failed);

}  // namespace pv::savefile
