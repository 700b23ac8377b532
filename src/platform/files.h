#pragma once
// The app's persistent data directory, and the folder of its art.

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

// The assets folder, found from where the game's binary is, so an installed
// tree can move: $PAWVALE_ASSETS when set (for developers), else "assets"
// beside the binary (the build tree), else "../share/pawvale/assets" from it
// (installed). When neither exists, the one beside the binary, so warnings
// about missing art name a sensible place. "/assets" in the web build.
std::filesystem::path assetsDir();

}  // namespace pv::Files
