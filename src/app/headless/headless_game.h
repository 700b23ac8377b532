#pragma once
// The game without a window: the engine with the game's scenes, a fixed frame
// time, no video and no audio device. Input from scripts and hooks reaches it
// through a PlayerInput, delivered at the start of each frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/player_input.h"
#include "app/headless/run_options.h"
#include "platform/engine.h"

namespace pv::headless {

class HeadlessGame {
 public:
  // Registers the game's scenes; start() loads the first one.
  explicit HeadlessGame(const RunOptions& options);
  // Loads the start scene (options.startScene, or the game's first scene),
  // like the game does; or why it could not.
  Result<> start();
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& engine() { return *engine_; }
  PlayerInput& input() { return input_; }
  void addHook(std::unique_ptr<FrameHook> hook);
  const std::vector<std::unique_ptr<FrameHook>>& hooks() const { return hooks_; }

  // The run stops after this many frames (none: no limit).
  void setFrameBudget(std::optional<long long> frames) { budget_ = frames; }

  enum class Frame { Ran, Stopped, InputFailed };
  // One frame: hooks' beforeFrame, the frame's input, the engine's step, hooks'
  // afterFrame. Stopped (nothing run) once the budget is spent or a hook has
  // finished; InputFailed when queued input could not be delivered (see
  // inputFailure()).
  Frame frame();
  bool stopped() const;
  const std::optional<PlayerInput::Failure>& inputFailure() const { return inputFailure_; }

  double dt() const { return dt_; }
  long long framesRun() const { return frames_; }
  // Whole frames that make up `seconds` at this frame time.
  long long framesFor(double seconds) const;

 private:
  std::unique_ptr<Engine> engine_;
  std::string startScene_;
  PlayerInput input_;
  std::vector<std::unique_ptr<FrameHook>> hooks_;
  std::optional<long long> budget_;
  std::optional<PlayerInput::Failure> inputFailure_;
  double dt_;
  long long frames_ = 0;
  bool hookDone_ = false;
};

}  // namespace pv::headless
