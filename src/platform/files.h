#pragma once
// The app's persistent data directory, and the folder of its art.

#include <filesystem>
#include <functional>
#include <string>

namespace pv::Files {

// --data-dir, else $XDG_DATA_HOME/pawvale, else ~/.local/share/pawvale. Created on first use.
// Throws std::runtime_error when there is none of them.
std::filesystem::path dataDir();
// $XDG_DATA_HOME/pawvale, else $HOME/.local/share/pawvale (each only when
// absolute); empty when neither is set.
std::filesystem::path defaultDataDir();
void setDataDir(const std::filesystem::path& dir);
// Whether dataDir() would give `dir` now. It makes no folder and touches no
// disk, so readers can ask it every frame whether what they read still holds.
bool isDataDir(const std::filesystem::path& dir);
// Joins the data directory and a file name.
std::filesystem::path dataPath(const std::string& fileName);

// Told after a file of the data directory has been replaced. The web page
// copies its files to the browser's storage then; elsewhere nothing listens.
void setReplacedHandler(std::function<void(const std::filesystem::path&)> handler);
void notifyReplaced(const std::filesystem::path& file);

// The assets folder, found from where the game's binary is, so an installed
// tree can move: $PAWVALE_ASSETS when set (for developers), else "assets"
// beside the binary (the build tree), else "../share/pawvale/assets" from it
// (installed). When neither exists, the one beside the binary, so warnings
// about missing art name a sensible place. "/assets" in the web build.
std::filesystem::path assetsDir();

}  // namespace pv::Files
