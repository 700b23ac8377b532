#pragma once
// The app's persistent data directory.

#include <filesystem>
#include <string>

namespace pv::Files {

// --data-dir, else $XDG_DATA_HOME/pawvale, else ~/.local/share/pawvale. Created on first use.
// Throws std::runtime_error when there is none of them.
std::filesystem::path dataDir();
// $XDG_DATA_HOME/pawvale, else $HOME/.local/share/pawvale (each only when
// absolute); empty when neither is set.
std::filesystem::path defaultDataDir();
void setDataDir(const std::filesystem::path& dir);
// Joins the data directory and a file name.
std::filesystem::path dataPath(const std::string& fileName);

}  // namespace pv::Files
