/*
 * Records a daily run while it is played and keeps the recording if it is the day's best. started
 * takes a snapshot of the state the run begins from and registers for input; onInput and onFrame
 * then add events, frame times and check hashes. finished only notes the score, and the next
 * onFrame closes the recording and writes it. There is one recording at a time, held in replay_,
 * and an empty replay_ makes the callbacks do nothing.
 */
#include "app/replay/daily_keeper.h"

#include <cmath>

#include "app/replay/recorder.h"
#include "data/preferences.h"
#include "data/records.h"
#include "menu/daily_menu.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "platform/navigation.h"

namespace pv::replay {

namespace {
DailyKeeper keeper;

// The score a kept replay of that day claims; -1 when there is none that reads.
int keptScore(const std::filesystem::path& file) {
  auto r = readFile(file);
  // -1 lies below a score of 0, so a first run that scores nothing can still be kept.
  return r && r->daily ? r->daily->score : -1;
}
}  // namespace

void DailyKeeper::install() { daily::setListener(&keeper); }

void DailyKeeper::started(const daily::Day& day) {
  // Drops a recording still under way, so a run begun again doesn't mix with the last one or
  // register the listener twice.
  stop();
  day_ = day;
  Replay r;
  r.game = gameVersion();
  r.seed = daily::seedFor(day);
  const Engine* engine = Engine::exists() ? &Engine::current() : nullptr;
  // Without an engine, or before it has a frame time, a sixtieth of a second stands in.
  float dt = engine && engine->deltaTime() > 0 ? engine->deltaTime() : 1.0f / 60.0f;
  // The play-back's clock reaches this frame's time after its two lead frames.
  r.clockTicks = Clock::now().ticks - static_cast<std::int64_t>(std::llround(kDailyLeadFrames * dt * 1e7));
  r.startScene = "";
  r.interactive = local::interactive();
  // Save, friends and preferences are taken now, before the run can change them, so that play-back
  // can begin from the same state.
  r.save = readBytes(Files::dataPath(kSaveFileName));
  r.friends = readBytes(Files::dataPath(kFriendsFileName));
  r.preferences = Preferences::shared().all();
  r.daily = DailyClaim{day.text(), 0};
  // The lead frames: the start scene's, then the menu's that starts the run
  // (this frame, whose end builds the run's scene).
  r.frames = 1;
  r.frameTimes.emplace_back(1, dt);
  // What the input stands at: the screen, the fingers and the way of playing.
  if (engine) {
    r.events.push_back(
        {0, "screen", {std::to_string(engine->screenWidth()), std::to_string(engine->screenHeight())}});
    // Four arguments per finger: id, phase, x and y, so two fingers give eight. Fingers already
    // down at the start would otherwise be unknown to the recording.
    Event touches{1, "touches", {}};
    for (const Touch& t : engine->touches()) {
      touches.args.push_back(std::to_string(t.fingerId));
      touches.args.push_back(std::to_string(static_cast<int>(t.phase)));
      touches.args.push_back(InputLog::number(t.position.x));
      touches.args.push_back(InputLog::number(t.position.y));
    }
    r.events.push_back(std::move(touches));
  }
  r.events.push_back({1, "device", {deviceName(Navigation::lastDevice())}});
  replay_ = std::move(r);
  ending_ = keep_ = false;
  InputLog::addListener(this);
}

void DailyKeeper::finished(const daily::Day& day, int score, bool bestOfDay) {
  // A result for another day, or with no recording under way, is ignored. Nothing is written yet
  // because the current frame still belongs to the run.
  if (!replay_ || !(day == day_)) return;
  replay_->daily->score = score;
  ending_ = true;
  keep_ = bestOfDay;
}

void DailyKeeper::abandoned() { stop(); }

void DailyKeeper::stop() {
  InputLog::removeListener(this);
  replay_.reset();
  ending_ = keep_ = false;
}

void DailyKeeper::onInput(const InputEvent& event) {
  if (!replay_ || replay_->events.size() >= kMaxEvents) return;
  // The event is stamped with the frame count reached so far, which onFrame advances.
  replay_->events.push_back({replay_->frames, event.kind, event.args});
}

void DailyKeeper::onFrame(Engine& engine, float dt) {
  if (!replay_) return;
  Replay& r = *replay_;
  ++r.frames;
  // Frame times are stored as runs: an entry holds from its frame until the next one. A steady
  // 1/60 that turns to 1/30 at frame 10 gives (1, 1/60) and (10, 1/30). The comparison is exact,
  // so even a tiny change is recorded.
  if (r.frameTimes.empty() || r.frameTimes.back().second != dt) r.frameTimes.emplace_back(r.frames, dt);
  if (r.frames % r.checkEvery == 0) r.checks.push_back(runHash(engine));
  if (!ending_) return;
  // The frame that banked the run has ended: the recording ends with it.
  r.endDump = runHash(engine);
  if (auto save = readBytes(Files::dataPath(kSaveFileName))) r.endSave = hashOf(*save);
  std::filesystem::path file = dailyshare::keptReplay(day_.text());
  // The score must beat the one on disk; on a tie the earlier replay stays. The file is read only
  // when the run was the best of its day.
  if (keep_ && r.daily->score > keptScore(file)) {
    if (auto written = writeFile(r, file); written) {
      Files::notifyReplaced(file);
      Debug::log("Daily run of " + day_.text() + ": " + std::to_string(r.daily->score) + ", kept as " +
                 file.string());
    } else {
      Debug::logWarning("Daily run not kept: " + written.why());
    }
    dailyshare::removeOldReplays(day_.number());
  }
  // Empties replay_, so r must not be used after this.
  stop();
}

std::string checkedMessage(const Replay& r) {
  return "Checked: this run scores " + std::to_string(r.daily ? r.daily->score : 0);
}

Result<Replay> readForChecking(const std::string& text, CheckResult& refused) {
  // Cleared first, so the message is empty when the replay is accepted.
  refused = CheckResult{};
  auto read = fromText(text);
  if (!read) {
    refused.message = "Not checked: the file is damaged or is no replay (" + read.why() + ").";
    return read.failure();
  }
  if (!read->daily) {
    refused.message = "Not checked: this replay is not of a daily run, so it claims no score.";
    return fail(refused.message);
  }
  // The versions must match exactly, since a recording holds inputs rather than results and other
  // rules could lead to another score.
  if (read->game != gameVersion()) {
    refused.message = "Not checked: this replay was made by version " + read->game +
                      " of the game and this is version " + gameVersion() + ", which may play it otherwise.";
    return fail(refused.message);
  }
  return read;
}

}  // namespace pv::replay
