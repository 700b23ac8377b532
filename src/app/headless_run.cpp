#include "app/headless_run.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/headless/headless_game.h"
#include "app/headless/scene_dump.h"
#include "app/headless/script.h"
#include "app/replay/replay_run.h"
#include "platform/app.h"
#include "platform/audio.h"

namespace pv::headless {

namespace {
// How long an autoplay runs when no length is given.
constexpr double kAutoplaySeconds = 600;

// Without a mixer nothing else drains the sources' requests.
class DiscardSound : public FrameHook {
 public:
  void afterFrame(FrameContext&) override { audioBus().drain(); }
};

bool readFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return !in.bad();
}

void report(std::ostream& err, const RunOptions& o, const Script::Failure& f) {
  err << "pawvale: " << o.script.string() << ":" << f.line << ": " << f.text << ": " << f.why << "\n";
}
}  // namespace

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  Script script;
  if (!options.script.empty()) {
    std::string text;
    if (!readFile(options.script, text)) {
      err << "pawvale: cannot read the script " << options.script.string() << "\n";
      return 2;
    }
    Script::Failure failure;
    if (!Script::parse(text, script, failure).empty()) {
      report(err, options, failure);
      return 1;
    }
  }

  std::unique_ptr<replay::Recorder> recorder;
  if (!options.record.empty()) recorder = replay::startRecording(options, false);
  HeadlessGame game(options);
  std::optional<long long> budget;
  if (options.frames)
    budget = *options.frames;
  else if (options.seconds)
    budget = game.framesFor(*options.seconds);
  else if (options.script.empty())
    budget = options.autoplay ? game.framesFor(kAutoplaySeconds) : 1;
  game.setFrameBudget(budget);

  auto addPart = [&](HookFactory make) {
    std::string error;
    auto hook = make(options, error);
    if (!hook) err << "pawvale: " << (error.empty() ? "an optional part failed to start" : error) << "\n";
    game.addHook(std::move(hook));
    return error.empty();
  };
  if (!options.audioOut.empty()) {
    if (!addPart(makeAudioOut)) return 2;
  } else {
    game.addHook(std::make_unique<DiscardSound>());
  }
  if (options.autoplay && !addPart(makeAutoplay)) return 2;

  if (std::string e = game.start(); !e.empty()) {
    err << "pawvale: " << e << "\n";
    return 2;
  }

  int status = 0;
  if (!options.script.empty()) {
    Script::Failure failure;
    switch (script.run(game, failure)) {
      case Script::Outcome::Finished:
        break;
      case Script::Outcome::Failed:
        report(err, options, failure);
        status = 1;
        break;
      case Script::Outcome::Stopped:
        err << "pawvale: " << (Application::quitRequested() ? "the game quit" : "the run ended") << " after "
            << game.framesRun() << " frames, at line " << failure.line << " of " << options.script.string()
            << "\n";
        break;
    }
  }
  // The rest of the run's length, when one was given.
  if (status == 0 && budget)
    while (game.frame() == HeadlessGame::Frame::Ran) {
    }

  if (recorder) {
    std::string error;
    if (!replay::saveRecording(*recorder, game.engine(), options.record, error)) {
      err << "pawvale: " << error << "\n";
      status = status ? status : 1;
    }
  }
  if (!options.screenshot.empty()) {
    std::string error;
    if (!writeScreenshot(options.screenshot, error)) {
      err << "pawvale: " << (error.empty() ? "the screenshot failed" : error) << "\n";
      status = status ? status : 1;
    }
  }
  if (!options.dump.empty()) {
    std::string error;
    if (!writeSceneDump(game.engine(), options.dump, error)) {
      err << "pawvale: " << error << "\n";
      status = status ? status : 1;
    }
  }
  for (auto& hook : game.hooks())
    if (!hook->finish(out, err)) status = status ? status : 1;
  out.flush();
  return status;
}

}  // namespace pv::headless
