#include "app/replay/replay_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "app/headless/headless_game.h"
#include "app/headless/progress.h"
#include "app/headless/scene_dump.h"
#include "app/headless/shared_options.h"
#include "app/replay/daily_keeper.h"
#include "app/replay/player.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/local/local_services.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "run_state/daily_run.h"

namespace pv::replay {

namespace fs = std::filesystem;

void fixStartForRecording(headless::RunOptions& o) {
  // A seed or clock that was given stays; only what is left open is filled in, so that the replay
  // can name it.
  if (!o.seed) {
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    o.seed = static_cast<std::uint64_t>(now) & 0xFFFFFFFFu;
  }
  if (o.clock.empty()) {
    int y, mo, d, h, mi, s;
    // The civil fields hold whole seconds, so the clock text has no fraction for the recording to
    // lose.
    Clock::now().toCivil(y, mo, d, h, mi, s);
    o.clock = DateTime::fromCivil(y, mo, d, h, mi, s).toString();
  }
}

std::unique_ptr<Recorder> startRecording(const headless::RunOptions& o, bool interactive) {
  RecordStart start;
  start.seed = o.seed.value_or(0);
  if (auto clock = DateTime::parse(o.clock)) start.clockTicks = clock->ticks;
  start.startScene = o.startScene;
  start.interactive = interactive;
  start.firstRunOpening = headless::showsFirstRunOpening(o);
  return std::make_unique<Recorder>(start);
}

Result<> saveRecording(const Recorder& recorder, const Engine& engine, const fs::path& file) {
  return writeFile(recorder.replay(engine), file);
}

fs::path keptReplayName() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills our own struct instead of a shared one. Its years count from 1900 and its
  // months from 0, hence the additions below.
  localtime_r(&t, &local);
  char name[64];
  std::snprintf(name, sizeof name, "replay-%04d%02d%02d-%02d%02d%02d.json", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return Files::dataPath(name);
}

namespace {
// A folder of our own for the replay's data, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pawvale-replay-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X's in pattern itself. When it fails path_ stays
    // empty, which prepareDataFolder reports.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // With an error code remove_all reports failures there instead of throwing out of a
    // destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The replay's data lives in a folder of its own: an empty one the player
// names, or a temporary one; it starts with the recording's files. The exit
// code when it cannot.
std::optional<int> prepareDataFolder(headless::RunOptions& o, const TempDir& temp, const Replay& replay,
                                     std::ostream& err) {
  if (o.dataDir.empty()) {
    if (temp.path().empty()) {
      err << "pawvale: --replay: cannot make a temporary folder\n";
      return 2;
    }
    o.dataDir = temp.path();
  } else {
    std::error_code ec;
    if (fs::exists(o.dataDir, ec) && !fs::is_empty(o.dataDir, ec)) {
      err << "pawvale: --data-dir: a replay needs an empty folder (it writes its own save file there)\n";
      return 2;
    }
  }
  std::error_code ec;
  fs::create_directories(o.dataDir, ec);
  // Its own folder, like any copy of the game: held before anything is written.
  std::string taken;
  if (dataFolderLock::take(o.dataDir, &taken) == FolderLock::Outcome::Taken) {
    err << "pawvale: " << taken << "\n";
    return 2;
  }
  if (auto written = writeStartFiles(replay, o.dataDir); !written) {
    err << "pawvale: --replay: " << written.why() << "\n";
    return 2;
  }
  return std::nullopt;
}

// The phone layout the recorded run had before its first frame: its first
// scene was built in it.
void applyRecordedLayout(const Replay& replay) {
  for (const Event& e : replay.events)
    if (e.frame == 0 && e.kind == "layout" && e.args.size() == 1)
      UiLayout::setPointsPerUnit(static_cast<float>(std::strtod(e.args[0].c_str(), nullptr)));
}

// The run starts as the recorded one did: its seed, clock, scene, layout and
// services. The exit code when it cannot.
std::optional<int> startAsRecorded(headless::RunOptions& o, const Replay& replay, bool window,
                                   std::ostream& err) {
  o.headless = !window;
  o.seed = replay.seed;
  o.clock.clear();
  o.startScene = replay.startScene;
  o.firstRunOpening = replay.firstRunOpening;
  if (auto applied = headless::applySharedOptions(o); !applied) {
    err << "pawvale: " << applied.why() << "\n";
    return 2;
  }
  Clock::setFixed(DateTime{replay.clockTicks});
  local::setInteractive(replay.interactive);
  applyRecordedLayout(replay);
  if (replay.daily) {
    o.layoutScale = replay.daily->layoutScale;
    // Straight from the menu into the recorded day's run, as it was recorded.
    daily::chooseDay(daily::Day::parse(replay.daily->day));
    daily::startAtLaunch(true);
  }
  return std::nullopt;
}

// Plays the replay headless and checks its end; writes the screenshot and the
// dump when asked for.
int playBackHeadless(const headless::RunOptions& o, const Replay& replay, Player& player,
                     TakeScreenshot screenshot, std::ostream& out, std::ostream& err) {
  headless::HeadlessGame game(o);
  applyRecordedLayout(replay);
  if (auto started = game.start(); !started) {
    err << "pawvale: --replay: " << started.why() << "\n";
    return 2;
  }
  {
    // A long recording takes a while: a bar on a terminal.
    ProgressBar bar(replay.frames, "frames");
    while (!player.done()) {
      player.step(game.engine());
      audioBus().drain();
      if (player.frame() % 600 == 0) bar.update(player.frame());
    }
    bar.update(player.frame());
  }
  int status = 0;
  if (auto same = player.checkEnd(game.engine()); !same) {
    if (replay.daily)
      err << "pawvale: Not checked: " << same.why() << "\n";
    else
      err << "pawvale: " << same.why() << "\n";
    status = 1;
  }
  if (!o.screenshot.empty()) {
    if (auto written = screenshot(o.screenshot); !written) {
      err << "pawvale: " << written.why() << "\n";
      status = status ? status : 1;
    }
  }
  if (!o.dump.empty()) {
    if (auto written = headless::writeSceneDump(game.engine(), o.dump); !written) {
      err << "pawvale: " << written.why() << "\n";
      status = status ? status : 1;
    }
  }
  if (status == 0) out << "replay: " << player.frame() << " frames, the same as the recording\n";
  if (status == 0 && replay.daily) out << checkedMessage(replay) << "\n";
  return status;
}
}  // namespace

int runReplay(headless::RunOptions o, WatchInWindow watchReplay, TakeScreenshot screenshot, std::ostream& out,
              std::ostream& err) {
  const bool window = watchReplay != nullptr;
  auto read = readFile(o.replay);
  if (!read) {
    err << "pawvale: --replay: " << read.why() << "\n";
    return 2;
  }
  const Replay& replay = *read;
  if (replay.daily) {
    // A score is checked only by the game that played it, on the day it names.
    CheckResult refused;
    if (auto checkable = readForChecking(toText(replay), refused); !checkable) {
      err << "pawvale: " << refused.message << "\n";
      return 2;
    }
    if (!daily::Day::parse(replay.daily->day)) {
      err << "pawvale: Not checked: the file is damaged (its day " << replay.daily->day << " is no date).\n";
      return 2;
    }
  }
  if (replay.game != gameVersion())
    err << "pawvale: the replay was made by version " << replay.game << " of the game, this is "
        << gameVersion() << "; it may play differently\n";

  TempDir temp;
  if (auto failed = prepareDataFolder(o, temp, replay, err)) return *failed;
  if (auto failed = startAsRecorded(o, replay, window, err)) return *failed;

  Player player(replay);
  if (window) {
    int status = watchReplay(o, player);
    if (!player.error().empty()) {
      err << "pawvale: " << player.error() << "\n";
      return 1;
    }
    return status;
  }
  return playBackHeadless(o, replay, player, screenshot, out, err);
}

}  // namespace pv::replay
