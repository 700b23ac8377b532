#pragma once
// Watching a replay from the game's own menu ("Watch a replay"): the front end
// ends the game's engine, plays the replay in a data folder of its own with
// the recorded seed, clock and answers, and then starts the game again where
// the player left it (the menu), with their own data, seeds and clock.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/replay/player.h"
#include "app/replay/replay_file.h"
#include "platform/random.h"

namespace pv {
class Analytics;
}

namespace pv::replay {

// What the menu asked for: a replay's bytes (read here for a file the player
// picked on a computer; handed over by the page's file picker).
struct WatchRequest {
  std::string name;   // for the player: the file's name
  std::string bytes;  // at most kMaxFileBytes
};
// Reads a replay file to watch (bounded); false when it cannot be read, with
// the reason as the status the records screen shows.
bool requestWatchOfFile(const std::filesystem::path& file);
void requestWatch(WatchRequest request);
bool watchRequested();
// When the pending request cannot be checked (damaged, no daily run, another
// version): drops it and says why; "" when it can be played.
std::string refusalOfRequest();
std::optional<WatchRequest> takeWatchRequest();

// The process set up to play a replay: start with begin() (no engine may be
// running), end by destroying it after the watching engine is gone.
class WatchSession {
 public:
  // The replay read and checked, its data folder made, the seeds, the clock
  // and the services set as recorded; or what the player is told instead.
  static std::unique_ptr<WatchSession> begin(const WatchRequest& request, std::string& refused);
  ~WatchSession();
  WatchSession(const WatchSession&) = delete;
  WatchSession& operator=(const WatchSession&) = delete;

  const Replay& replay() const { return replay_; }
  Player& player() { return *player_; }
  // After the last frame (or when the play-back left the recording): what the
  // player reads, "Checked: this run scores N" or why not.
  std::string verdict(const Engine& engine);
  // The verdict once the play-back ended; nothing when it was closed before.
  const std::optional<std::string>& verdictSoFar() const { return verdict_; }

 private:
  WatchSession() = default;

  Replay replay_;
  std::unique_ptr<Player> player_;
  std::filesystem::path folder_;
  std::filesystem::path dataDir_;
  Seeds::State seeds_;
  bool clockWasFixed_ = false;
  bool interactive_ = false;
  std::shared_ptr<Analytics> analytics_;
  std::optional<std::string> verdict_;
};

}  // namespace pv::replay
