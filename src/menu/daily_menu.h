#pragma once
// The home screen's daily run and the personal records screen.
//
// "Daily run" (shown once the first run is over, like Shop and Settings)
// starts a normal run seeded from the day's date. The records screen shows
// data/records.h, clears it after asking, and shares or watches the replay of
// a day's best daily run: "Share" hands the replay file to the player (the
// downloads folder on a computer, a download in the page) and "Watch a
// replay" plays one back and checks its score. How files reach the player is
// the front end's business; it registers itself here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv::dailyshare {

// The kept replay of a day's best daily run, in the data directory.
std::filesystem::path keptReplay(const std::string& dayText);
// The name a shared replay goes by: "pawvale-daily-2027-01-04-1234.json".
std::string sharedName(const std::string& dayText, int score);
// The replays the daily runs keep, newest day first; the oldest beyond 30
// days are removed.
std::vector<std::filesystem::path> keptReplays();
void removeOldReplays(long long newestDay);

struct Sharing {
  // Hands `file` to the player as `name`; returns what to tell them.
  std::function<std::string(const std::filesystem::path& file, const std::string& name)> share;
  // Asks the player for a replay to watch (a file picker), when the front
  // end has one; otherwise the records screen lists the replays it finds.
  std::function<void()> pickToWatch;
  // Plays a replay file back (the front end's watcher); null where there is none.
  std::function<void(const std::filesystem::path& file)> watch;
};
// Without a front end's own: share copies into the downloads folder.
void setSharing(Sharing sharing);
const Sharing& sharing();

// The folder shared files go to: $XDG_DOWNLOAD_DIR, else ~/Downloads when it
// exists, else the data directory.
std::filesystem::path downloadsFolder();
// The replays "Watch a replay" offers on a computer: the kept ones and the
// daily replays in the downloads folder, newest first, at most `limit`.
std::vector<std::filesystem::path> replaysToWatch(size_t limit);

// What the records screen says after a share or a watch (until the next).
const std::string& status();
void setStatus(std::string text);

}  // namespace pv::dailyshare

namespace pv {

// On the home screen: the "Daily run" and "Records" buttons, hidden on the
// first launch; --daily starts the run as soon as the menu is up.
class DailyEntry : public Behaviour {
 public:
  Ref<GameObject> dailyButton, recordsButton;
  Ref<Text> dailyCaption;  // "Today: 1234" under the button once played

  const char* className() const override { return "DailyEntry"; }
  void start() override;
  void update() override;
  // The daily run of today (or the day --daily chose).
  void startDaily();

 private:
  bool launch_ = false;
};

// The records screen: fills its texts from the records whenever it is shown.
class RecordsScreen : public Behaviour {
 public:
  Ref<Text> runs, time, notice, message, streak, dailyBest;
  std::vector<Ref<Text>> best;           // difficulty × spawn mode, row by row
  std::vector<Ref<Text>> caught, lost;   // one per item kind, in kinds()'s order
  std::vector<std::string> kinds;        // item tags of those
  std::vector<Ref<RectTransform>> bars;  // the last 30 days, oldest first
  std::vector<Ref<Text>> barLabels;
  float barHeight = 150;
  Ref<Button> shareButton;
  Ref<GameObject> confirmation;  // "Clear your records?"
  Ref<GameObject> picker;        // the replays to watch, where there is no file picker
  std::vector<Ref<Button>> pickerRows;
  Ref<Text> pickerEmpty;

  const char* className() const override { return "RecordsScreen"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void update() override;

  void refresh();
  void askClear();
  void clearRecords();
  void keepRecords();
  // Today's best replay, else the newest kept one.
  void share();
  void watch();
  void watchRow(int row);
  void closePicker();

 private:
  std::vector<std::filesystem::path> offered_;
  std::string shownStatus_;
};

}  // namespace pv
