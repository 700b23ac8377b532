/*
 * Keeps the player's progress in memory for the whole run and carries it to and from the save
 * file, with a ".previous" copy beside it. start() makes the first instance the shared one, loads
 * the progress and only then opens the menu; later saves go through writeSaveFile(). Three flags
 * carry what loading found into saving: whether the file in place is good enough to become the
 * previous save, is damaged and still has to be moved, or cannot be read and must be left alone.
 * Messages for the player gather in a queue until takeSaveNotices() collects them.
 */
#include "data/data_controller.h"

#include <climits>
#include <system_error>
#include <utility>

#include "data/game_data.h"
#include "data/preferences.h"
#include "data/save_file.h"
#include "data/saved_fields.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/log.h"

namespace pv {

// Null until the first start(), and null again once that instance is destroyed.
DataController* DataController::instance = nullptr;

namespace {
// Both the start of the notice and the mark isSaveFailedNotice() knows it by, so the two stay in
// step when the wording changes.
const std::string saveFailedNotice = "Progress could not be saved: ";
}  // namespace

// These values are the fresh progress: when loading finds nothing to apply, they simply stay.
DataController::DataController() { savedfields::setStartValues(*this); }

DataController::~DataController() {
  // A duplicate that is destroyed must not clear the pointer to the first instance, hence the
  // comparison here and in onDestroy().
  if (instance == this) instance = nullptr;
}

// The first instance survives scene changes; one made later, when the start scene is loaded again,
// destroys its own object and neither reloads the file nor changes the scene. Loading finishes
// before the menu is asked for, so the menu can count on the progress being there.
void DataController::start() {
  if (instance == nullptr) {
    instance = this;
    if (gameObject()) dontDestroyOnLoad(gameObject());
    loadFromFile();
    SceneManager::loadScene("Menu");
  } else if (instance != this) {
    if (gameObject()) destroy(gameObject());
  }
}

void DataController::onDestroy() {
  if (instance == this) instance = nullptr;
}

std::vector<std::pair<std::string, std::string>> DataController::debugFields() const {
  return {
      {"treats", std::to_string(treats)},
      {"highScore", std::to_string(highScore)},
      {"totalTreats", std::to_string(totalTreats)},
      {"totalGamesPlayed", std::to_string(totalGamesPlayed)},
      {"selectedSkin", std::to_string(selectedSkin)},
      {"selectedBackground", std::to_string(selectedBackground)},
      {"userDifficulty", std::to_string(userDifficulty)},
      {"isFirstLaunch", isFirstLaunch ? "true" : "false"},
      {"isTutorialOver", isTutorialOver ? "true" : "false"},
  };
}

// Works through the cases in order: a file that cannot be read, no file, a good file, a damaged
// one. In the last three some progress ends up in memory, from the file, from the previous save or
// from the start values; in the first, saving is blocked as well.
void DataController::loadFromFile() {
  const std::filesystem::path path = Files::dataPath(gameDataFilename);
  const std::filesystem::path previous = Files::dataPath(gameDataFilename + ".previous");
  // Saves cut short by a kill leave their temporary files behind; while
  // another copy of the game runs they may be its saves in progress.
  if (dataFolderLock::mayTidy()) {
    savefile::removeStaleTemporaries(path);
    savefile::removeStaleTemporaries(previous);
    savefile::removeStaleTemporaries(Preferences::shared().path());
    savefile::removeStaleOutputTemporaries(path.parent_path());
  }

  // A file the game may not read may well be intact: it is left alone.
  std::string unreadable;
  // Must come before the test for a missing file: a denied file taken for a missing one would lead
  // to a fresh save being written in its place. Other states, such as no file at all, go on to the
  // cases below.
  if (auto state = fileio::lookAt(path, &unreadable); state == fileio::ReadError::Denied ||
                                                      state == fileio::ReadError::LinkLoop ||
                                                      state == fileio::ReadError::Failed) {
    leaveUnreadable(path, state, unreadable);
    return;
  }

  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target does not exist counts as
  // present here; the second half of the condition, where exists() follows the link, sends it down
  // the same path as a missing file.
  const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  if (!present || (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)) &&
                   !std::filesystem::exists(path, ec))) {
    // No file yet (or a link to a file still to be made). A previous save
    // without "data" is progress whose last save never reached the disk
    // (a full disk after a damaged file was moved aside, a file deleted by
    // hand): it is taken back rather than overwritten by a fresh start. A
    // progress reset deletes both files.
    fileio::ReadError previousError = fileio::ReadError::None;
    if (std::filesystem::exists(previous, ec)) {
      auto read = readSaveFile(previous, &previousError);
      if (!read &&
          (previousError == fileio::ReadError::Denied || previousError == fileio::ReadError::LinkLoop)) {
        // It may be intact: left where it is, and no save goes over it.
        leaveUnreadable(previous, previousError, read.why());
        return;
      }
      if (read) {
        // dataIsGood_ is not set on this path, because no good file stands at `path` yet; the save
        // below sets it once it has worked.
        apply(*read);
        Debug::logError("The game data file is missing; restored the progress from " +
                        previous.filename().string() + ".");
        saveNotices_.push_back(
            "Your save file was missing. Your progress was restored from the previous save.");
        writeSaveFile();
        return;
      }
      // Kept, so that the first save does not write over it.
      auto keptPrevious = keepAside(previous);
      Debug::logError("The game data file is missing and the previous one is damaged (" + read.why() + ")" +
                      (keptPrevious ? "; kept it as " + keptPrevious->filename().string() : std::string()) +
                      ".");
      if (keptPrevious)
        saveNotices_.push_back(
            "Your save file was missing and the previous save was damaged. The game started with fresh "
            "progress. The damaged file was kept as " +
            std::filesystem::absolute(*keptPrevious, ec).string() + ".");
    }
    // Writes the start values from the constructor. A failure is logged and queued for the player
    // by writeSaveFile() itself.
    if (writeSaveFile()) Debug::log("Created the game data file.");
    return;
  }

  fileio::ReadError readError = fileio::ReadError::None;
  auto loaded = readSaveFile(path, &readError);
  if (loaded) {
    apply(*loaded);
    // Allows the next save to keep this file as the previous one.
    dataIsGood_ = true;
    return;
  }
  const std::string why = loaded.why();
  // Access may have changed since the look above, so the read's own error is checked too. Damaged
  // contents leave the error at None and carry on to the recovery below.
  if (readError == fileio::ReadError::Denied || readError == fileio::ReadError::LinkLoop) {
    leaveUnreadable(path, readError, why);
    return;
  }

  // Damaged or unreadable: keep it, then fall back on the previous save.
  const auto kept = keepAside(path);
  const std::string whyNotKept = kept.why();
  std::optional<GameData> restored;
  if (std::filesystem::exists(previous, ec)) {
    fileio::ReadError previousError = fileio::ReadError::None;
    auto read = readSaveFile(previous, &previousError);
    if (read) restored = std::move(*read);
    if (!restored &&
        (previousError == fileio::ReadError::Denied || previousError == fileio::ReadError::LinkLoop)) {
      Debug::logError("The previous game data file cannot be read (" + read.why() + "); left it as it is.");
    } else if (!restored) {
      auto keptPrevious = keepAside(previous);
      Debug::logError("The previous game data file is damaged too (" + read.why() + ")" +
                      (keptPrevious ? "; kept it as " + keptPrevious->filename().string() : std::string()) +
                      ".");
    }
  }
  // Without a restored save the constructor's values stand, which is the fresh progress the
  // messages speak of.
  if (restored) apply(*restored);

  const std::string outcome =
      restored ? "restored the progress from " + previous.filename().string() : "started with fresh progress";
  const std::string told = restored ? "Your progress was restored from the previous save."
                                    : "The game started with fresh progress.";
  if (kept) {
    Debug::logError("The game data file is damaged (" + why + "); kept it as " + kept->filename().string() +
                    " and " + outcome + ".");
    const std::string where = std::filesystem::absolute(*kept, ec).string();
    // The rename moves a folder as readily as a file, so the kept item is checked to word the
    // notice. A link to a folder counts as a damaged file here, since the link is not followed.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(*kept, ec)))
      saveNotices_.push_back("A folder was in the place of your save file. " + told +
                             " The folder was kept as " + where + ".");
    else
      saveNotices_.push_back("Your saved progress was damaged. " + told + " The damaged file was kept as " +
                             where + ".");
    // Puts a sound file back at once. As dataIsGood_ has not been set on this path, the previous
    // save just read is not offered for replacement.
    writeSaveFile();
  } else {
    // Nothing is written over it: the next save tries to move it again.
    damagedInPlace_ = true;
    Debug::logError("The game data file is damaged (" + why + ") and could not be moved aside (" +
                    whyNotKept + "); " + outcome + ".");
    saveNotices_.push_back("Your saved progress was damaged and could not be moved aside (" + whyNotKept +
                           "). " + told);
  }
}

// Blocks saving through unreadableInPlace_, which makes writeSaveFile() give up before it touches
// the disk, and tells the player why. It also serves for an unreadable previous save when the main
// file is missing.
void DataController::leaveUnreadable(const std::filesystem::path& path, fileio::ReadError error,
                                     const std::string& why) {
  unreadableInPlace_ = true;
  std::error_code ec;
  const std::string where = std::filesystem::absolute(path, ec).string();
  const std::filesystem::path folder = path.parent_path();
  Debug::logError("The game data file cannot be read (" + why +
                  "); left it as it is and saves nothing over it.");
  // A denied file may be the fault of its folder; then the notice names the folder, since changing
  // the rights of the file alone would not help.
  if (error == fileio::ReadError::Denied && !savefile::folderReadable(folder)) {
    saveNotices_.push_back("The game may not read its data folder " +
                           std::filesystem::absolute(folder, ec).string() +
                           ", so your progress was not loaded. Nothing is saved there until it can.");
  } else if (error == fileio::ReadError::LinkLoop) {
    saveNotices_.push_back(
        "Your save file " + where +
        " is a loop of symbolic links. It was left as it is, and nothing is saved over it.");
  } else {
    saveNotices_.push_back("The game may not read your save file " + where +
                           ". It was left as it is, and nothing is saved over it.");
  }
}

// `error` tells the callers what kind of failure it was: trouble opening or reading is reported
// there by readPlainFile(), while bytes that deserialize() rejects leave no error kind, and the
// callers treat those as damage. A file above kMaxSaveBytes is not accepted.
Result<GameData> DataController::readSaveFile(const std::filesystem::path& path,
                                              fileio::ReadError* error) const {
  auto bytes = fileio::readPlainFile(path, savefile::kMaxSaveBytes, error);
  if (!bytes) return bytes.failure();
  // The catalogues' lengths tell the reader how many items the game takes.
  return savedata::deserialize(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                               makeGameData());
}

// Takes over loaded progress and then checks the two selections against the catalogues. With five
// skins a saved 4 stays, while 5 or -1 becomes 0. An empty catalogue has no first entry to fall
// back on, so the selection is then left as loaded.
void DataController::apply(const GameData& gameData) {
  savedfields::copyIn(gameData, *this);

  // The shops and the run index the catalogues with these; a selection the
  // catalogue no longer has falls back to the first entry.
  if (!skins.empty() && (selectedSkin < 0 || selectedSkin >= static_cast<int>(skins.size()))) {
    Debug::logWarning("The saved skin " + std::to_string(selectedSkin) +
                      " is not in the catalogue; using skin 0.");
    selectedSkin = 0;
  }
  if (!backgrounds.empty() &&
      (selectedBackground < 0 || selectedBackground >= static_cast<int>(backgrounds.size()))) {
    Debug::logWarning("The saved background " + std::to_string(selectedBackground) +
                      " is not in the catalogue; using background 0.");
    selectedBackground = 0;
  }
}

// Renames instead of copying, so on failure the item is still whole at `path` and the caller can
// try again. The time goes into the new name. Works for folders too.
Result<std::filesystem::path> DataController::keepAside(const std::filesystem::path& path) {
  const std::filesystem::path kept = savefile::damagedPath(path, Clock::now());
  std::error_code ec;
  std::filesystem::rename(path, kept, ec);
  if (ec) return fail(ec.message());
  return kept;
}

// Hands the queue over and leaves it empty, so a notice is delivered once. toldSaveFailed_ is
// untouched, so a repeated failure is not queued again just because its notice was collected.
std::vector<std::string> DataController::takeSaveNotices() { return std::exchange(saveNotices_, {}); }

bool DataController::isSaveFailedNotice(const std::string& notice) {
  return notice.starts_with(saveFailedNotice);
}

GameData DataController::makeGameData() const {
  GameData gameData;
  savedfields::copyOut(*this, gameData);
  return gameData;
}

// Drops the result; a caller that needs to know whether the save worked has to use
// writeSaveFile().
void DataController::saveToFile() { writeSaveFile(); }

// Returns true only when the new file is in place. The data is serialized first, so an error there
// leaves the disk as it was; after that, whatever blocks the path is dealt with, and only then is
// the file replaced.
bool DataController::writeSaveFile() {
  const std::filesystem::path path = Files::dataPath(gameDataFilename);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = savedata::serialize(makeGameData());
  } catch (const std::exception& e) {
    Debug::logError(std::string("Could not save the game data: ") + e.what());
    return false;
  }
  std::error_code ec;
  auto failed = [&](const std::string& error, const std::string& plain) {
    Debug::logError("Could not save the game data to " + path.string() + ": " + error);
    // One notice, with the latest reason: told again only when the reason
    // changes or after a save that worked.
    const std::string notice = saveFailedNotice + plain + ".";
    // A save that fails twice for the same reason is logged twice but queued once. When the reason
    // changes, an older failure notice still waiting is dropped, so the player reads only the
    // latest.
    if (notice != toldSaveFailed_) {
      std::erase_if(saveNotices_, isSaveFailedNotice);
      saveNotices_.push_back(notice);
    }
    toldSaveFailed_ = notice;
    return false;
  };
  if (unreadableInPlace_) {
    // The player was told at the start that nothing is saved over it.
    Debug::logError("Could not save the game data to " + path.string() +
                    ": the file there cannot be read and is left as it is");
    return false;
  }
  if (damagedInPlace_) {
    // Tried again at each save until it works. Until then the save fails rather than overwrite
    // what may still be rescued.
    if (auto kept = keepAside(path); !kept)
      return failed("the damaged file could not be moved aside (" + kept.why() + ")",
                    "the damaged save file is in the way");
    damagedInPlace_ = false;
  }
  // A folder in the file's place goes aside like a damaged file.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
    auto kept = keepAside(path);
    if (!kept)
      return failed("a folder is in the way and could not be moved aside (" + kept.why() + ")",
                    "a folder named " + gameDataFilename + " is in the way");
    Debug::logError("A folder was in the place of the game data file; kept it as " +
                    kept->filename().string() + ".");
    saveNotices_.push_back("A folder was in the place of the save file. It was kept as " +
                           std::filesystem::absolute(*kept, ec).string() + ".");
    // What stood at `path` was a folder, so there is no good file to pass on as the previous save.
    dataIsGood_ = false;
  }
  const std::filesystem::path previous = Files::dataPath(gameDataFilename + ".previous");
  // The previous path is passed only when the file being replaced is known to be good; otherwise a
  // bad file could take the place of a usable previous save.
  savefile::Replaced r = savefile::replaceFile(path, bytes, dataIsGood_ ? &previous : nullptr);
  if (!r) return failed(r.written.why(), savefile::plainReason(r));
  // The save itself has worked at this point; only the older copy could not be kept, so this is a
  // warning and not a failure.
  if (!r.warning.empty()) Debug::logWarning("Could not keep the previous game data file: " + r.warning);
  dataIsGood_ = true;
  // Forgets the last reason, so that the same trouble later on is told to the player anew.
  toldSaveFailed_.clear();
  return true;
}

// Adds in long long, where two ints cannot overflow, and clamps to the range of int: 2147483647 +
// 1 stays 2147483647 instead of overflowing, which is undefined for int. Negative sums stop at
// INT_MIN in the same way.
int saturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace pv
