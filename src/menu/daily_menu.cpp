/*
 * Finds, prunes and hands out the replay files of daily runs, and drives the home screen's daily
 * entry and the records screen. RecordsScreen rewrites its texts from the shared records on every
 * update, while its share and watch actions find files through the dailyshare functions. Hooks
 * given to setSharing decide how files reach the player; a missing share hook is replaced by a
 * copy into the downloads folder. Outcomes travel back as one status string, which update displays
 * when it changes. Without a file picker, watching takes two steps: watch fills offered_, then
 * watchRow indexes into it.
 */
#include "menu/daily_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "data/data_controller.h"
#include "data/records.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "run_state/daily_run.h"

namespace pv::dailyshare {

namespace fs = std::filesystem;

namespace {
Sharing current;
std::string statusText;
// At most this many files of a folder are looked at for replays.
constexpr size_t kMaxScanned = 2000;

// Searching backwards from position 0 can match only at the start, so rfind serves as a prefix
// test.
bool isDailyName(const std::string& name, const char* prefix) {
  return name.rfind(prefix, 0) == 0 && name.size() > 5 && name.ends_with(".json");
}

// Copies a file through a temporary beside the target, renamed into place.
std::string copyInto(const fs::path& file, const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // An error here needs no test of its own: copy_file sets ec afresh and fails if the folder is
  // missing.
  fs::create_directories(folder, ec);
  fs::path target = folder / name;
  // A copy that fails halfway leaves an earlier target untouched. The .part ending also fails the
  // .json test in isDailyName, so a leftover is never listed as a replay.
  fs::path temp = folder / (name + ".part");
  fs::copy_file(file, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return "The replay could not be saved in " + folder.string() + ".";
  }
  return "Saved as " + target.string() + ": send it to a friend, who can watch it in \"Watch a replay\".";
}
}  // namespace

fs::path keptReplay(const std::string& dayText) { return Files::dataPath("daily-" + dayText + ".json"); }

// A negative score is written as 0, which keeps a second hyphen out of the name.
std::string sharedName(const std::string& dayText, int score) {
  return "pawvale-daily-" + dayText + "-" + std::to_string(std::max(0, score)) + ".json";
}

std::vector<fs::path> keptReplays() {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(Files::dataDir(), ec), end;
  // A folder that cannot be read, or an error midway, ends the scan and keeps what was found so
  // far.
  for (size_t n = 0; !ec && it != end && n < kMaxScanned; it.increment(ec), ++n) {
    std::string name = it->path().filename().string();
    // The exact length, 21 characters, leaves room for nothing but the date between "daily-" and
    // ".json". Callers rely on this when they cut the day out with substr(6, 10) without checking
    // again.
    if (name.size() == std::string("daily-2027-01-04.json").size() && isDailyName(name, "daily-") &&
        daily::Day::parse(name.substr(6, 10)))
      out.push_back(it->path());
  }
  // All paths share one folder and the dates are zero-padded, year first, so descending path order
  // is newest day first.
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a > b; });
  return out;
}

void removeOldReplays(long long newestDay) {
  for (const fs::path& p : keptReplays()) {
    auto day = daily::Day::parse(p.filename().string().substr(6, 10));
    // With kDailyDays at 30 and newestDay at 100, days up to 70 are removed and 71 to 100 stay.
    if (day && day->number() <= newestDay - static_cast<long long>(Records::kDailyDays)) {
      std::error_code ec;
      fs::remove(p, ec);
      Files::notifyReplaced(p);
    }
  }
}

void setSharing(Sharing s) { current = std::move(s); }

// The default is installed on first use, and again if setSharing replaces the hooks with a set
// that has no share. It looks up the downloads folder at each share, not once when installed.
const Sharing& sharing() {
  if (!current.share)
    current.share = [](const fs::path& file, const std::string& name) {
      return copyInto(file, downloadsFolder(), name);
    };
  return current;
}

fs::path downloadsFolder() {
  std::error_code ec;
  // Empty and relative values are passed over. The folder need not exist yet, since copyInto
  // creates it, whereas ~/Downloads below counts only if it is already there.
  if (const char* d = std::getenv("XDG_DOWNLOAD_DIR"); d && *d && fs::path(d).is_absolute()) return d;
  if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute()) {
    fs::path downloads = fs::path(home) / "Downloads";
    if (fs::is_directory(downloads, ec)) return downloads;
  }
  return Files::dataDir();
}

std::vector<fs::path> replaysToWatch(size_t limit) {
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  // A file whose time cannot be read gets the minimum file time and so sorts last.
  for (const fs::path& p : keptReplays()) found.emplace_back(fs::last_write_time(p, ec), p);
  fs::path downloads = downloadsFolder();
  if (downloads != Files::dataDir()) {
    fs::directory_iterator it(downloads, ec), end;
    for (size_t n = 0; !ec && it != end && n < kMaxScanned; it.increment(ec), ++n) {
      std::error_code e2;
      if (isDailyName(it->path().filename().string(), "pawvale-daily-") && it->is_regular_file(e2))
        found.emplace_back(fs::last_write_time(it->path(), e2), it->path());
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<fs::path> out;
  for (auto& f : found)
    if (out.size() < limit) out.push_back(f.second);
  return out;
}

const std::string& status() { return statusText; }
void setStatus(std::string text) { statusText = std::move(text); }

}  // namespace pv::dailyshare

namespace pv {

namespace {
// Fractions are cut off and negative times count as 0. For example, 3725 gives "1 h 2 min", 125
// gives "2 min 5 s" and 59.9 gives "59 s".
std::string wholeTime(double seconds) {
  long long s = static_cast<long long>(std::max(0.0, seconds));
  long long h = s / 3600, m = s / 60 % 60;
  if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
  if (m > 0) return std::to_string(m) + " min " + std::to_string(s % 60) + " s";
  return std::to_string(s) + " s";
}

std::string days(int n) { return std::to_string(n) + (n == 1 ? " day" : " days"); }

long long todayNumber() { return daily::dayToPlay().number(); }
}  // namespace

void DailyEntry::start() {
  const DataController* data = DataController::instance;
  if (data && data->isFirstLaunch) {
    if (dailyButton) dailyButton->setActive(false);
    if (recordsButton) recordsButton->setActive(false);
  }
  // The launch request is only noted here; the first update acts on it.
  launch_ = daily::takeStartAtLaunch();
}

void DailyEntry::update() {
  // The flag is dropped before the scene load is asked for, so a further update cannot start the
  // run twice.
  if (launch_) {
    // --daily: straight into the run, as if the button had been pressed.
    launch_ = false;
    startDaily();
    return;
  }
  if (dailyCaption) {
    // A negative result means no run that day; 0 is a real score and shows as "Today: 0".
    int best = records::bestOfDay(records::shared(), todayNumber());
    dailyCaption->text = best >= 0 ? "Today: " + std::to_string(best) : "";
  }
}

void DailyEntry::startDaily() {
  // The day has to be requested before the load, so that it is already set when the Game scene
  // comes up.
  daily::request(daily::dayToPlay());
  SceneManager::loadScene("Game");
}

std::vector<std::pair<std::string, std::string>> RecordsScreen::debugFields() const {
  return {{"offered", std::to_string(offered_.size())}};
}

void RecordsScreen::update() {
  refresh();
  // The status outlives this object, so a newly created screen shows the last message again. An
  // empty status at the start leaves the text as it was.
  if (message && dailyshare::status() != shownStatus_) {
    shownStatus_ = dailyshare::status();
    message->text = shownStatus_;
  }
}

void RecordsScreen::refresh() {
  const Records& r = records::shared();
  // Refreshing happens every frame, so an empty result must leave the earlier notice standing
  // instead of wiping it.
  if (std::string n = records::takeNotice(); !n.empty() && notice) notice->text = n;
  if (runs) runs->text = "Runs played: " + std::to_string(r.runsPlayed);
  if (time) time->text = "Time played: " + wholeTime(r.secondsPlayed);
  for (size_t i = 0; i < best.size(); ++i) {
    // Splits the flat index into row and column: with 3 spawn modes, i = 5 is difficulty 1, mode
    // 2.
    size_t d = i / Records::kSpawnModes, m = i % Records::kSpawnModes;
    if (best[i] && d < Records::kDifficulties) best[i]->text = std::to_string(r.best[d][m]);
  }
  auto countOf = [](const std::map<std::string, long long>& m, const std::string& tag) {
    auto it = m.find(tag);
    return it == m.end() ? 0LL : it->second;
  };
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i < caught.size() && caught[i]) caught[i]->text = std::to_string(countOf(r.caught, kinds[i]));
    if (i < lost.size() && lost[i]) lost[i]->text = std::to_string(countOf(r.livesLost, kinds[i]));
  }
  long long today = todayNumber();
  int shownStreak = records::streakOn(r, today);
  if (streak)
    streak->text = "Streak: " + days(shownStreak) + "   Best streak: " + days(r.bestStreak) +
                   "   Daily runs: " + std::to_string(r.dailyRuns);
  // Starting at 1 keeps the division below from dividing by zero when there are no scores or only
  // zeros.
  int top = 1;
  for (const auto& d : r.dailyBests) top = std::max(top, d.score);
  for (size_t i = 0; i < bars.size(); ++i) {
    // The last bar is today: with 30 bars, i = 0 is 29 days ago and i = 29 is today.
    long long day = today - static_cast<long long>(bars.size() - 1 - i);
    int score = records::bestOfDay(r, day);
    // Heights are relative to the best daily score. With barHeight 150 and top 600, a score of 300
    // gives 75, while 5 would give 1.25 and is raised to 3 to stay visible. A score of 0 has no
    // bar but keeps its "0" label, unlike a day without a run.
    if (bars[i])
      bars[i]->sizeDelta.y = score > 0 ? std::max(3.0f, barHeight * static_cast<float>(score) / top) : 0;
    if (i < barLabels.size() && barLabels[i]) barLabels[i]->text = score >= 0 ? std::to_string(score) : "";
  }
  if (dailyBest) {
    int t = records::bestOfDay(r, today);
    dailyBest->text = t >= 0 ? "Today's best: " + std::to_string(t) : "No daily run today yet";
  }
  if (shareButton) shareButton->interactable = !dailyshare::keptReplays().empty();
}

void RecordsScreen::askClear() {
  if (confirmation) confirmation->setActive(true);
}

void RecordsScreen::keepRecords() {
  if (confirmation) confirmation->setActive(false);
}

void RecordsScreen::clearRecords() {
  records::clear();
  dailyshare::setStatus("Your records are cleared. Your progress and treats are as they were.");
  if (confirmation) confirmation->setActive(false);
}

void RecordsScreen::share() {
  auto kept = dailyshare::keptReplays();
  std::string todayText = daily::dayToPlay().text();
  std::filesystem::path pick;
  for (const auto& p : kept)
    if (p.filename().string() == "daily-" + todayText + ".json") pick = p;
  // keptReplays sorts newest first, so the front is the newest day.
  if (pick.empty() && !kept.empty()) pick = kept.front();
  if (pick.empty()) {
    dailyshare::setStatus("Play a daily run first: its best run is kept to share.");
    return;
  }
  std::string dayText = pick.filename().string().substr(6, 10);
  // The score in the file name comes from the records, not from the replay itself; a day the
  // records do not hold gives 0.
  int score = 0;
  if (auto day = daily::Day::parse(dayText))
    score = std::max(0, records::bestOfDay(records::shared(), day->number()));
  dailyshare::setStatus(dailyshare::sharing().share(pick, dailyshare::sharedName(dayText, score)));
}

void RecordsScreen::watch() {
  const auto& s = dailyshare::sharing();
  if (s.pickToWatch) {
    s.pickToWatch();
    return;
  }
  // The limit is the number of rows, so row i always stands for offered_[i] and no file is listed
  // without a row.
  offered_ = dailyshare::replaysToWatch(pickerRows.size());
  for (size_t i = 0; i < pickerRows.size(); ++i) {
    if (!pickerRows[i]) continue;
    GameObject* row = pickerRows[i]->gameObject();
    row->setActive(i < offered_.size());
    if (i < offered_.size())
      if (GameObject* label = row->find("Text"))
        if (Text* t = label->getComponent<Text>()) t->text = offered_[i].filename().string();
  }
  if (pickerEmpty)
    pickerEmpty->text = offered_.empty()
                            ? "No replays found. Put a replay file in " +
                                  dailyshare::downloadsFolder().string() + ", or drop it on the window."
                            : "";
  if (picker) picker->setActive(true);
}

void RecordsScreen::watchRow(int row) {
  // Rows beyond the offered files are hidden, but an index outside the list is still ignored,
  // including one that arrives before watch has filled it.
  if (row < 0 || static_cast<size_t>(row) >= offered_.size()) return;
  std::filesystem::path file = offered_[static_cast<size_t>(row)];
  closePicker();
  const auto& s = dailyshare::sharing();
  if (s.watch)
    s.watch(file);
  else
    dailyshare::setStatus("Replays are watched in the game's window (or with pawvale --replay FILE).");
}

void RecordsScreen::closePicker() {
  if (picker) picker->setActive(false);
}

}  // namespace pv
