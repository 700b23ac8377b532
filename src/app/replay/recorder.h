#pragma once
// Records a run as it is played: listens to the input log from the start of
// the run, keeps the time of every frame and a hash of the scene every second.
// The replay so far can be taken at any moment (the window's F9 does).

#include <filesystem>
#include <string>

#include "app/replay/replay_file.h"
#include "platform/input_log.h"

namespace pv {
class Engine;
}

namespace pv::replay {

struct RecordStart {
  std::uint64_t seed = 0;
  std::int64_t clockTicks = 0;
  std::string startScene;
  bool interactive = false;
  bool firstRunOpening = false;
};

class Recorder : public InputListener {
 public:
  // Takes the start files from the data directory now and starts listening.
  explicit Recorder(const RecordStart& start);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void onInput(const InputEvent& event) override;
  void onFrame(Engine& engine, float dt) override;

  // The replay of the run so far, ending with the engine's state now.
  Replay replay(const Engine& engine) const;
  long long frames() const { return replay_.frames; }

 private:
  Replay replay_;
};

// The save file and the friend list of the data directory (their names there).
inline constexpr const char* kSaveFileName = "data";
inline constexpr const char* kFriendsFileName = "friends.txt";
inline constexpr const char* kPreferencesFileName = "preferences.json";
// A file's bytes, or nothing when it is not there.
std::optional<std::string> readBytes(const std::filesystem::path& file);

}  // namespace pv::replay
