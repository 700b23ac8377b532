#include "app/headless_run.h"

#include <optional>
#include <ostream>

#include "app/headless/headless_game.h"
#include "app/headless/scene_dump.h"
#include "app/headless/script.h"
#include "app/replay/replay_run.h"
#include "app/screenshot_writer.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/file_io.h"

namespace pv::headless {

namespace {
// How long an autoplay runs when no length is given.
constexpr double kAutoplaySeconds = 600;

// Without a mixer nothing else drains the sources' requests.
class DiscardSound : public FrameHook {
 public:
  void afterFrame(FrameContext&) override { audioBus().drain(); }
};

// The longest script read: hours of steps, far beyond any test's.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;
// A script line as the messages quote it, at most this many characters.
constexpr std::size_t kMaxEchoedChars = 200;

void report(std::ostream& err, const RunOptions& o, const Script::Failure& f) {
  err << "pawvale: " << fileio::printable(o.script.string()) << ":" << f.line << ": "
      << fileio::shortened(f.text, kMaxEchoedChars) << ": " << fileio::shortened(f.why, 3 * kMaxEchoedChars)
      << "\n";
}

// Reads and parses the script, if one is named; the exit code when it cannot.
std::optional<int> loadScript(const RunOptions& options, Script& script, std::ostream& err) {
  if (options.script.empty()) return std::nullopt;
  auto text = fileio::readPlainFile(options.script, kMaxScriptBytes);
  if (!text) {
    err << "pawvale: cannot read the script: " << text.why() << "\n";
    return 2;
  }
  Script::Failure failure;
  if (!Script::parse(*text, script, failure)) {
    report(err, options, failure);
    return 1;
  }
  return std::nullopt;
}

// The run's length in frames: as given, else the autoplay's default or one
// frame; none when a script alone says how long the run is.
std::optional<long long> frameBudget(const RunOptions& options, const HeadlessGame& game) {
  std::optional<long long> budget;
  if (options.frames)
    budget = *options.frames;
  else if (options.seconds)
    budget = game.framesFor(*options.seconds);
  else if (options.script.empty())
    budget = options.autoplay ? game.framesFor(kAutoplaySeconds) : 1;
  return budget;
}

// The optional parts: the sound recorder (or a drain for the sound) and the
// autoplay. False, and why, when one cannot start.
bool addParts(HeadlessGame& game, const RunOptions& options, std::ostream& err) {
  auto addPart = [&](HookFactory make) {
    auto hook = make(options);
    if (!hook) {
      err << "pawvale: " << (hook.why().empty() ? "an optional part failed to start" : hook.why()) << "\n";
      return false;
    }
    game.addHook(std::move(hook).value());
    return true;
  };
  if (!options.audioOut.empty()) {
    if (!addPart(makeAudioOut)) return false;
  } else {
    game.addHook(std::make_unique<DiscardSound>());
  }
  if (options.autoplay && !addPart(makeAutoplay)) return false;
  return true;
}

// Plays the script through; 1 when a step of it failed.
int playScript(Script& script, HeadlessGame& game, const RunOptions& options, std::ostream& err) {
  Script::Failure failure;
  switch (script.run(game, failure)) {
    case Script::Outcome::Finished:
      break;
    case Script::Outcome::Failed:
      report(err, options, failure);
      return 1;
    case Script::Outcome::Stopped:
      err << "pawvale: " << (Application::quitRequested() ? "the game quit" : "the run ended") << " after "
          << game.framesRun() << " frames, at line " << failure.line << " of "
          << fileio::printable(options.script.string()) << "\n";
      break;
  }
  return 0;
}

// Keeps what the run was asked to leave behind: the replay, the screenshot,
// the dump and each part's own output. The run's status, or 1 when one of
// them failed after a good run.
int writeOutputs(const replay::Recorder* recorder, HeadlessGame& game, const RunOptions& options, int status,
                 std::ostream& out, std::ostream& err) {
  if (recorder) {
    if (auto saved = replay::saveRecording(*recorder, game.engine(), options.record); !saved) {
      err << "pawvale: " << saved.why() << "\n";
      status = status ? status : 1;
    }
  }
  if (!options.screenshot.empty()) {
    if (auto written = writeScreenshot(options.screenshot); !written) {
      err << "pawvale: " << (written.why().empty() ? "the screenshot failed" : written.why()) << "\n";
      status = status ? status : 1;
    }
  }
  if (!options.dump.empty()) {
    if (auto written = writeSceneDump(game.engine(), options.dump); !written) {
      err << "pawvale: " << written.why() << "\n";
      status = status ? status : 1;
    }
  }
  for (auto& hook : game.hooks())
    if (!hook->finish(out, err)) status = status ? status : 1;
  out.flush();
  return status;
}
}  // namespace

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  Script script;
  if (auto failed = loadScript(options, script, err)) return *failed;

  std::unique_ptr<replay::Recorder> recorder;
  if (!options.record.empty()) recorder = replay::startRecording(options, false);
  HeadlessGame game(options);
  std::optional<long long> budget = frameBudget(options, game);
  game.setFrameBudget(budget);
  if (!addParts(game, options, err)) return 2;

  if (auto started = game.start(); !started) {
    err << "pawvale: " << started.why() << "\n";
    return 2;
  }

  int status = 0;
  if (!options.script.empty()) status = playScript(script, game, options, err);
  // The rest of the run's length, when one was given.
  if (status == 0 && budget)
    while (game.frame() == HeadlessGame::Frame::Ran) {
    }
  return writeOutputs(recorder.get(), game, options, status, out, err);
}

}  // namespace pv::headless
