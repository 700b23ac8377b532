/*
 * Keeps at most one replay waiting to be watched and, once it is begun, switches process-wide
 * state over to it. A request goes in as bytes, is dropped by refusalOfRequest if it cannot be
 * played, and leaves through takeWatchRequest; begin reads and checks the bytes again itself. It
 * saves the data folder, seeds, clock mode, services and analytics before replacing them, and the
 * destructor puts these back. player_ is set only after the switch, so it also tells the
 * destructor whether there is anything to put back.
 */
#include "app/replay/watch.h"

#include <stdlib.h>

#include <utility>

#include "app/replay/daily_keeper.h"
#include "app/replay/recorder.h"
#include "menu/daily_menu.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "run_state/daily_run.h"

namespace pv::replay {

namespace fs = std::filesystem;

namespace {
std::optional<WatchRequest> pending;
}  // namespace

bool requestWatchOfFile(const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  // ec is tested before the size is used: a failed file_size returns the largest number, which
  // would otherwise be reported as too large.
  if (ec || !fs::is_regular_file(file, ec)) {
    dailyshare::setStatus("Not checked: " + file.filename().string() + " cannot be read.");
    return false;
  }
  // Checked before reading, so a huge file is not loaded; requestWatch repeats the test for bytes
  // that come by another way.
  if (size > kMaxFileBytes) {
    dailyshare::setStatus("Not checked: " + file.filename().string() + " is too large to be a replay.");
    return false;
  }
  auto bytes = readBytes(file);
  if (!bytes) {
    dailyshare::setStatus("Not checked: " + file.filename().string() + " cannot be read.");
    return false;
  }
  requestWatch({file.filename().string(), std::move(*bytes)});
  return true;
}

void requestWatch(WatchRequest request) {
  if (request.bytes.size() > kMaxFileBytes) {
    dailyshare::setStatus("Not checked: " + request.name + " is too large to be a replay.");
    return;
  }
  pending = std::move(request);
}

bool watchRequested() { return pending.has_value(); }

std::string refusalOfRequest() {
  if (!pending) return "";
  CheckResult why;
  auto read = readForChecking(pending->bytes, why);
  std::string refused = read ? "" : why.message;
  if (read && !daily::Day::parse(read->daily->day))
    refused = "Not checked: the file is damaged (its day " + read->daily->day + " is no date).";
  if (!refused.empty()) pending.reset();
  return refused;
}

// exchange also empties pending; a plain move would leave it engaged, and watchRequested would go
// on saying yes.
std::optional<WatchRequest> takeWatchRequest() { return std::exchange(pending, std::nullopt); }

std::unique_ptr<WatchSession> WatchSession::begin(const WatchRequest& request, std::string& refused) {
  CheckResult why;
  auto read = readForChecking(request.bytes, why);
  if (!read) {
    refused = why.message;
    return nullptr;
  }
  if (!daily::Day::parse(read->daily->day)) {
    refused = "Not checked: the file is damaged (its day " + read->daily->day + " is no date).";
    return nullptr;
  }
  std::unique_ptr<WatchSession> s(new WatchSession);
  s->replay_ = std::move(*read);
#ifdef __EMSCRIPTEN__
  // The page is one player's alone: a folder of a fixed name in its memory.
  s->folder_ = "/tmp/pawvale-watch";
  std::error_code ec;
  fs::remove_all(s->folder_, ec);
  fs::create_directories(s->folder_, ec);
  if (ec) {
    refused = "The replay cannot be played: there is no room for its data.";
    return nullptr;
  }
#else
  std::string pattern = (fs::temp_directory_path() / "pawvale-watch-XXXXXX").string();
  // mkdtemp writes the real name over the X's in pattern, so folder_ is set only afterwards; on
  // failure it stays empty and the destructor removes nothing.
  if (!mkdtemp(pattern.data())) {
    refused = "The replay cannot be played: there is no room for its data.";
    return nullptr;
  }
  s->folder_ = pattern;
#endif
  if (auto written = writeStartFiles(s->replay_, s->folder_); !written) {
    refused = "The replay cannot be played: " + written.why();
    return nullptr;  // the destructor removes the folder and puts nothing back yet
  }
#ifdef __EMSCRIPTEN__
  for (const auto& entry : fs::directory_iterator(s->folder_, ec))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
#endif
  // What the player's own game goes on with afterwards.
  s->dataDir_ = Files::dataDir();
  s->seeds_ = Seeds::save();
  s->clockWasFixed_ = Clock::isFixed();
  s->interactive_ = local::interactive();
  s->analytics_ = sharedAnalytics();

  // From here on process-wide state changes while player_ is still null: returning nullptr before
  // it is made would leave the player's game on the replay's folder, seeds and clock.
  Files::setDataDir(s->folder_);
  Seeds::setMaster(s->replay_.seed);
  Clock::setFixed(DateTime{s->replay_.clockTicks});
  local::setInteractive(s->replay_.interactive);
  setAnalytics(std::make_shared<LocalAnalytics>(s->folder_ / "analytics.jsonl"));
  // Laid out as it was played (where a finger lands depends on it).
  UiLayout::setPointsPerUnit(s->replay_.daily->layoutScale);
  daily::chooseDay(daily::Day::parse(s->replay_.daily->day));
  daily::startAtLaunch(true);
  Application::clearQuit();
  s->player_ = std::make_unique<Player>(s->replay_);
  Debug::log("Watching " + request.name + ": the daily run of " + s->replay_.daily->day);
  return s;
}

WatchSession::~WatchSession() {
  if (player_) {
    daily::chooseDay(std::nullopt);
    daily::startAtLaunch(false);
    daily::cancel();
    Files::setDataDir(dataDir_);
    Seeds::restore(seeds_);
    // The player's clock goes on from now.
    Clock::useRealClock();
    // now() gives the real time only because useRealClock came first; otherwise the clock would be
    // fixed at the replay's time.
    if (clockWasFixed_) Clock::setFixed(Clock::now());
    local::setInteractive(interactive_);
    setAnalytics(analytics_);
    Application::clearQuit();
  }
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::string WatchSession::verdict(const Engine& engine) {
  // The first answer is kept, so later calls do not depend on where the engine has got to since.
  if (verdict_) return *verdict_;
  auto same = player_->checkEnd(engine);
  verdict_ = same ? checkedMessage(replay_) : "Not checked: " + same.why();
  Debug::log("Replay: " + *verdict_);
  return *verdict_;
}

}  // namespace pv::replay
