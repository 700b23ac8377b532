#pragma once
// What the command line asks of a run, and the front ends that serve it: the
// autoplay, the audio out, the screenshot and the window.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"

namespace pv {
class Engine;
}

namespace pv::headless {

class PlayerInput;

struct RunOptions {
  bool headless = false;
  std::optional<long long> frames;  // --frames
  std::optional<double> seconds;    // --seconds
  double dt = 1.0 / 60.0;           // --dt, the fixed frame time of headless runs
  std::filesystem::path script;     // --script (empty: none)
  bool autoplay = false;            // --autoplay
  // --first-run-opening; unset: the window shows it, headless runs do not (a
  // replay sets it as recorded).
  std::optional<bool> firstRunOpening;
  std::filesystem::path dump;         // --dump, written when the run ends
  std::filesystem::path screenshot;   // --screenshot, the last frame as PNG
  std::filesystem::path audioOut;     // --audio-out, the whole run as WAV
  std::filesystem::path dataDir;      // --data-dir
  std::optional<std::uint64_t> seed;  // --seed
  std::string clock;                  // --clock YYYY-MM-DDTHH:MM:SS
  std::filesystem::path log;          // --log
  std::string startScene;             // --scene (developer option; empty: the game's first scene)
  std::filesystem::path record;       // --record, the run's replay
  std::filesystem::path replay;       // --replay, a replay to play back
  std::string daily;                  // --daily YYYY-MM-DD: straight into that day's daily run
  // --layout: "phone" or "desktop"; empty: the window follows its size on the
  // screen, a headless run is laid out for a desktop.
  std::string layout;
};

// Whether a new player's first run opens with the card of the items and the
// controls: in the window, and headless only when asked.
inline bool showsFirstRunOpening(const RunOptions& o) { return o.firstRunOpening.value_or(!o.headless); }

// The points per canvas unit a run's --layout asks for (0: the desktop
// layout), or nullopt when the window should measure itself.
std::optional<float> layoutPointsPerUnit(const RunOptions& options);

// What a hook sees every frame.
struct FrameContext {
  Engine& engine;
  // Input for the frame being run; what a hook queues in beforeFrame is
  // delivered in this very frame, like a player's touch.
  PlayerInput& input;
  // The frame's duration in seconds (unscaled, the fixed --dt).
  double dt;
  // Frames run so far (0 before the first frame).
  long long frame;
};

// A part that takes part in every frame of a headless run.
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  // Start of a frame, before its input is delivered and the engine steps.
  virtual void beforeFrame(FrameContext& ctx) { (void)ctx; }
  // After the engine's step: the frame as a player would see and hear it.
  virtual void afterFrame(FrameContext& ctx) { (void)ctx; }
  // True ends the run after the current frame (e.g. the autoplay is done).
  virtual bool finished() const { return false; }
  // End of the run: a report on `out` (standard output). Return false, with one
  // line on `err`, when the part failed (the run then exits with 1).
  virtual bool finish(std::ostream& out, std::ostream& err) {
    (void)out;
    (void)err;
    return true;
  }
};

// Makes a hook for a run, or says in one line for standard error why it
// cannot (the run then exits with 2).
using HookFactory = Result<std::unique_ptr<FrameHook>> (*)(const RunOptions& options);

// --autoplay (autoplay.cpp): plays the game; its finish() prints the result.
Result<std::unique_ptr<FrameHook>> makeAutoplay(const RunOptions& options);
// --audio-out (audio_out.cpp): fed every frame with the frame's duration.
Result<std::unique_ptr<FrameHook>> makeAudioOut(const RunOptions& options);

}  // namespace pv::headless
