#pragma once
// Reading and writing the files the game and its tools take from and leave
// to the outside world, so that a file that is not what it seems cannot hang,
// flood or fool them.
//
// Reading takes only a plain (regular) file, opened without waiting (a fifo
// or a device is refused, not waited on), and never more than a limit the
// caller sets. Writing goes to a temporary file beside the target that is
// renamed over it only once every byte is on disk, so a full disk or a kill
// leaves the old file or none, never half of one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace pv::fileio {

// Why a file could not be read, for callers that act on the reason.
enum class ReadError {
  None,
  Missing,       // no such file (or a link to nothing)
  Denied,        // the game may not read it (or its folder)
  NotPlainFile,  // a folder, a fifo, a device, a socket
  TooLarge,      // larger than the caller's limit
  LinkLoop,      // symbolic links that lead round in a circle
  Failed,        // anything else the system reports
};

// The whole of a regular file of at most `maxBytes`, or one line that says
// why not (naming the file). `error`, when given, gets the reason.
Result<std::string> readPlainFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                  ReadError* error = nullptr);

// What a file is, without opening it: Missing, LinkLoop or Failed when it
// cannot be looked at, NotPlainFile when it is something else than a regular
// file (links followed), Denied when it or its folder may not be read, None
// when it is a regular file the game may read.
ReadError lookAt(const std::filesystem::path& file, std::string* why = nullptr);

// "1 MiB", "64 KiB": a limit as the messages give it.
std::string sizeText(std::uintmax_t bytes);

// A file being written. The bytes go to "<name>.tmp-XXXXXX" beside the
// target; `commit` flushes it to the disk and renames it over the target.
// A write that fails is remembered and reported by `commit`; whatever is not
// committed is removed. A target that exists and is no regular file (a
// terminal, /dev/stdout, a pipe) is written in place instead, each write
// checked, since it cannot be replaced.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts writing `target`: the temporary file is made, or why not.
  Result<> open(const std::filesystem::path& target);
  bool isOpen() const { return fd_ >= 0; }
  // Appends bytes (after the bytes written so far).
  void write(std::string_view bytes);
  void write(const void* bytes, std::size_t size);
  // Writes over bytes already written, from `offset` (a header that is known
  // only at the end). Not for a target written in place.
  void writeAt(std::uint64_t offset, const void* bytes, std::size_t size);
  // Puts the file in place: ok, or one line that says why not (and then
  // nothing is left of it).
  Result<> commit();
  // Stops and removes what was written.
  void discard();

  const std::filesystem::path& target() const { return target_; }

 private:
  void failed(const char* step);
  std::filesystem::path target_;
  std::string temp_;  // empty when written in place
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string error_;
};

// The whole of `bytes` as `target`, through an OutputFile.
Result<> writeWholeFile(const std::filesystem::path& target, std::string_view bytes);

// `text` with every control character (and DEL) written as \xNN, so a line
// that quotes a file stays one line and cannot steer a terminal.
std::string printable(std::string_view text);

// At most `maxChars` characters of UTF-8 `text` (never half a character),
// with "..." when something was cut, then made printable.
std::string shortened(std::string_view text, std::size_t maxChars);

}  // namespace pv::fileio
