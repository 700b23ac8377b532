#pragma once
// Reading and replacing the save file on disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace pv::savefile {

// Replaces `path` by `bytes` so that a crash or power cut at any moment leaves
// either the old file or the new one: the bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary file is renamed over
// `path`. Returns an empty string on success, else why it failed (the old file
// is then untouched).
std::string replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The whole file, or nullopt with `error` set.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path, std::string& error);

// Where a damaged save is kept: "<name>.damaged-YYYYMMDD-HHMMSS" beside it
// (with "-2", "-3", ... when that name is taken).
std::filesystem::path damagedPath(const std::filesystem::path& path, DateTime now);

}  // namespace pv::savefile
