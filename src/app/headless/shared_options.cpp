/*
 * Hands a run's options to process-wide settings such as the seed, log file, data folder and
 * clock. It works from top to bottom and stops at the first option it cannot use, with the earlier
 * ones already in force. The data folder has to be settled before the analytics are made, because
 * their file path is asked of Files at that moment.
 */
#include "app/headless/shared_options.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "content/game_scene.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "platform/random.h"
#include "run_state/daily_run.h"

namespace pv::headless {

namespace fs = std::filesystem;

Result<> applySharedOptions(const RunOptions& o) {
  if (o.seed) Seeds::setMaster(*o.seed);
  if (!o.log.empty()) {
    // Opening for append tests that the file can be written without emptying a log that is already
    // there.
    std::ofstream probe(o.log, std::ios::app);
    if (!probe) return fail("--log: cannot write " + o.log.string());
    probe.close();
    Debug::setFile(o.log);
  }
  if (o.dataDir.empty() && Files::defaultDataDir().empty())
    return fail("no folder for the save file: HOME and XDG_DATA_HOME are not set (give --data-dir DIR)");
  if (!o.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    // The folder itself is tested rather than the result of creating it, so one that already
    // existed is accepted.
    if (!fs::is_directory(o.dataDir, ec))
      return fail("--data-dir: cannot use " + o.dataDir.string() + " as a folder");
    Files::setDataDir(o.dataDir);
  }
  if (!o.clock.empty()) {
    auto start = DateTime::parse(o.clock);
    if (!start) return fail("--clock: \"" + o.clock + "\" is not a date and time like 2026-06-01T12:00:00");
    Clock::setFixed(*start);
  }
  if (!o.daily.empty()) {
    auto day = daily::Day::parse(o.daily);
    if (!day) return fail("--daily: \"" + o.daily + "\" is not a day like 2027-01-04");
    daily::chooseDay(day);
    daily::startAtLaunch(true);
  }
  setAnalytics(std::make_shared<LocalAnalytics>(Files::dataPath("analytics.jsonl")));
  showFirstRunOpening(showsFirstRunOpening(o));
  if (o.headless) {
    // Never start a browser from a headless run: note the address instead.
    Application::setUrlOpener([](const std::string& url) { Debug::log("Would open " + url); });
    local::setInteractive(false);
  } else {
    local::setInteractive(true);
  }
  return {};
}

}  // namespace pv::headless
