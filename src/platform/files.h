#pragma once
// The app's persistent data directory.

#include <filesystem>

namespace pv::Files {

// --data-dir, else $XDG_DATA_HOME/pawvale, else ~/.local/share/pawvale. Created on first use.
std::filesystem::path dataDir();
void setDataDir(const std::filesystem::path& dir);
// Joins the data directory and a file name.
std::filesystem::path dataPath(const std::string& fileName);

}  // namespace pv::Files
