#pragma once
// `pawvale save show FILE` and `pawvale save check FILE`: the save file as
// JSON, and whether the game would load it.

#include <filesystem>
#include <ostream>

namespace pv::headless {

// Prints every GameData member as JSON, in the file's order: dates as local
// times, dictionaries as objects in slot order, the catalogue arrays as
// arrays of objects. 0, or 1 (with the reason on `err`) when the file does
// not load.
int saveShow(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// 0 if the file loads as the game would load it (with the game's warnings on
// `out`), else 1 and why on `err`.
int saveCheck(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace pv::headless
