#pragma once
// The app's persistent data directory.

#include <filesystem>
#include <functional>

namespace pv::Files {

// --data-dir, else $XDG_DATA_HOME/pawvale, else ~/.local/share/pawvale. Created on first use.
std::filesystem::path dataDir();
void setDataDir(const std::filesystem::path& dir);
// Joins the data directory and a file name.
std::filesystem::path dataPath(const std::string& fileName);

// Told after a file of the data directory has been replaced. The web page
// copies its files to the browser's storage then; elsewhere nothing listens.
void setReplacedHandler(std::function<void(const std::filesystem::path&)> handler);
void notifyReplaced(const std::filesystem::path& file);

}  // namespace pv::Files
