#include "menu/progress_transfer.h"

#include <cstdio>
#include <system_error>

#include "data/game_data.h"
#include "data/save_file.h"
#include "platform/log.h"

namespace pv::progress {

namespace {
Transfer current;
bool offered = false;
std::string lastStatus;

std::filesystem::path asidePath(const std::filesystem::path& file, DateTime now) {
  int y, mo, d, h, mi, s;
  now.toCivil(y, mo, d, h, mi, s);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", y, mo, d, h, mi, s);
  std::string base = file.filename().string() + ".before-import-" + stamp;
  std::filesystem::path candidate = file.parent_path() / base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
    candidate = file.parent_path() / (base + "-" + std::to_string(n));
  return candidate;
}
}  // namespace

void setTransfer(Transfer transfer) {
  offered = transfer.exportFile && transfer.importFile;
  current = std::move(transfer);
}

const Transfer* transfer() { return offered ? &current : nullptr; }

ImportResult importSave(std::span<const std::uint8_t> bytes, const std::filesystem::path& saveFile,
                        DateTime now) {
  ImportResult result;
  GameData checked;
  try {
    savedata::deserialize(bytes, checked);
  } catch (const DamagedSave& e) {
    result.message = "That file is not Pawvale progress; nothing was changed.";
    Debug::logWarning(std::string("Import refused: ") + e.what());
    return result;
  }

  std::error_code ec;
  if (std::filesystem::exists(saveFile, ec)) {
    std::filesystem::path aside = asidePath(saveFile, now);
    std::filesystem::copy_file(saveFile, aside, ec);
    if (ec) {
      result.message = "Could not keep the current progress aside; nothing was changed.";
      Debug::logError("Import: cannot copy " + saveFile.string() + " to " + aside.string() + ": " +
                      ec.message());
      return result;
    }
    result.keptAside = aside;
  }
  if (std::string error = savefile::replace(saveFile, bytes); !error.empty()) {
    result.message = "Could not write the imported progress; nothing was changed.";
    Debug::logError("Import: " + error);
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
