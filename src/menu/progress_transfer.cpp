/*
 * Holds the front end's export and import functions and does the file work of an import.
 * importSave checks the bytes, copies the old save aside and only then replaces it. It does not
 * set the status itself: its message reaches TransferStatus only when a caller passes it to
 * setStatus.
 */
#include "menu/progress_transfer.h"

#include <system_error>

#include "data/game_data.h"
#include "data/save_file.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace pv::progress {

namespace {
Transfer current;
bool offered = false;
std::string lastStatus;
}  // namespace

void setTransfer(Transfer transfer) {
  // Both functions are needed for a transfer to count as offered, and they must be tested before
  // the move empties the argument.
  offered = transfer.exportFile && transfer.importFile;
  current = std::move(transfer);
}

const Transfer* transfer() { return offered ? &current : nullptr; }

ImportResult importSave(std::span<const std::uint8_t> bytes, const std::filesystem::path& saveFile,
                        DateTime now) {
  ImportResult result;
  // The decoded data serves only as a check; the bytes themselves are what gets written.
  if (Result<GameData> checked = savedata::deserialize(bytes, GameData{}); !checked) {
    result.message = "That file is not Pawvale progress; nothing was changed.";
    Debug::logWarning("Import refused: " + checked.why());
    return result;
  }

  std::error_code ec;
  if (std::filesystem::exists(saveFile, ec)) {
    std::filesystem::path aside = savefile::asidePath(saveFile, "before-import", now);
    // A copy rather than a rename keeps the current save in place if a later step fails.
    std::filesystem::copy_file(saveFile, aside, ec);
    if (ec) {
      result.message = "Could not keep the current progress aside; nothing was changed.";
      Debug::logError("Import: cannot copy " + saveFile.string() + " to " + aside.string() + ": " +
                      ec.message());
      return result;
    }
    result.keptAside = aside;
  }
  if (Result<> written = savefile::replace(saveFile, bytes); !written) {
    result.message = "Could not write the imported progress; nothing was changed.";
    Debug::logError("Import: " + written.why());
    return result;
  }
  result.ok = true;
  result.message = "Progress imported.";
  Debug::log("Imported progress into " + saveFile.string() +
             (result.keptAside.empty() ? std::string() : "; the old one is " + result.keptAside.string()));
  return result;
}

const std::string& status() { return lastStatus; }
void setStatus(std::string text) { lastStatus = std::move(text); }

}  // namespace pv::progress

namespace pv {

void TransferStatus::update() {
  Text* text = gameObject()->getComponent<Text>();
  // The text is assigned only when it differs, so an unchanged status costs one comparison per
  // update.
  if (text && text->text != progress::status()) text->text = progress::status();
}

}  // namespace pv
