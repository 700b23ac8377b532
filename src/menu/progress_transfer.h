#pragma once
// Moving progress between devices: "Export progress" hands the save file
// "data" to the player as it is; "Import progress" takes a file the player
// picks, checks it the way the game loads any save file, keeps the current
// one aside and puts the new one in its place. The same file moves between
// the desktop game and the web page.
//
// Only front ends that can hand files to the player (the web page: a download
// and a file picker) offer the two buttons; they register themselves here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/object.h"

namespace pv::progress {

struct Transfer {
  std::function<void()> exportFile;  // gives the player the save file
  std::function<void()> importFile;  // asks for a file; the answer comes back through importSave
};

// The front end's way of moving files; none by default.
void setTransfer(Transfer transfer);
// Null when this front end offers no transfer (the buttons are then left out).
const Transfer* transfer();

struct ImportResult {
  bool ok = false;
  std::string message;              // for the player: what happened
  std::filesystem::path keptAside;  // where the replaced save went (empty when there was none)
};

// Checks `bytes` as a save file (the loader of the game and of `save check`);
// if it loads, copies the current `saveFile` to "<name>.before-import-YYYYMMDD-HHMMSS"
// beside it (with "-2", "-3", ... when taken) and writes `bytes` in its place.
// A file that does not load changes nothing.
ImportResult importSave(std::span<const std::uint8_t> bytes, const std::filesystem::path& saveFile,
                        DateTime now);

// The last outcome, shown in the settings until the next one.
const std::string& status();
void setStatus(std::string text);

}  // namespace pv::progress

namespace pv {

// Shows the outcome of the last import in the text on its object.
class TransferStatus : public Behaviour {
 public:
  void update() override;
  const char* className() const override { return "TransferStatus"; }
};

}  // namespace pv
