#pragma once
// The game's side of the page's script (page/index.html): storage, files for
// the player, and what the page shows around the canvas.

#include <filesystem>
#include <string>

namespace pv::web {

namespace page {

// The save file's folder: IndexedDB through emscripten's IDBFS.
inline constexpr const char* kDataDir = "/pawvale";

// Mounts kDataDir and starts copying it in from IndexedDB.
void mountStorage();
// True once the copy is in (or failed: the game then starts with fresh progress).
bool storageReady();
// Copies kDataDir out to IndexedDB; called after every save. Copies never
// overlap: one asked for while another runs follows it.
void persist();

// Hands `file` to the player as a download named "data".
void exportSave(const std::filesystem::path& file);
// Opens the browser's file picker; the chosen file comes back through
// pv_import_progress, and the page reloads when it was taken.
void pickSaveToImport();

// Hands `file` to the player as a download named `name`.
void downloadFile(const std::filesystem::path& file, const std::string& name);
// Opens the browser's file picker for a replay to watch; the chosen file
// comes back through pv_watch_replay.
void pickReplayToWatch();

// A query parameter of the page's address ("" when absent).
std::string option(const char* name);

void started();
void sceneChanged(const std::string& scene);
// The menu's first frame has been drawn.
void firstMenuFrame();
// The game quit (the age question declined, the progress reset).
void closed();
// A replay watched to its end: what the check found.
void replayChecked(const std::string& verdict);
void failed(const std::string& why);

}  // namespace page

// The game with its window, started once the storage is in.
void startLiveGame();

}  // namespace pv::web
