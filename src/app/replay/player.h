#pragma once
// Plays a replay back: before each frame it gives the engine the input the
// recording had there, runs the frame with the recorded frame time and
// compares the scene with the recording's hash every second. The first
// difference stops it, naming the frame.

#include <filesystem>
#include <string>

#include "app/replay/replay_file.h"

namespace pv {
class Engine;
}

namespace pv::replay {

class Player {
 public:
  explicit Player(const Replay& replay) : replay_(replay) {}

  bool done() const { return frame_ >= replay_.frames || !error_.empty(); }
  long long frame() const { return frame_; }
  // Runs the next frame; when the run leaves the recording, error() says why
  // and the player is done.
  void step(Engine& engine);
  // After the last frame: ok when the scene and the save file are those of
  // the recording, else what differs.
  Result<> checkEnd(const Engine& engine);
  // Why the run left the recording; "" while it follows it.
  const std::string& error() const { return error_; }

 private:
  // One input event, as the player gave it; or why it could not be given.
  Result<> apply(Engine& engine, const Event& e);

  const Replay& replay_;
  long long frame_ = 0;
  size_t nextEvent_ = 0;
  size_t nextTime_ = 0;
  float dt_ = 1.0f / 60.0f;
  std::string error_;
};

// Writes the replay's start files into `dir` (an empty folder).
Result<> writeStartFiles(const Replay& replay, const std::filesystem::path& dir);

}  // namespace pv::replay
