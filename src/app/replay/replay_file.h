#pragma once
// A replay: everything a run needs to be played again exactly. The game's
// state at the start (seed, clock, save file, preferences, friend list), the
// time of every frame, every piece of input with the frame it came before,
// a hash of the scene every second and of the scene and the save at the end.
// The format is described in docs/replay-format.md.
//
// A replay file is untrusted: it may come with a bug report. Reading checks
// sizes, the format version and every event's words before anything runs,
// and nothing in the file names a file or a folder.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace pv {
class Engine;
}

namespace pv::replay {

inline constexpr int kFormatVersion = 1;
// The version of the game that writes replays.
const char* gameVersion();

struct Event {
  long long frame = 0;  // frames run before it arrives (0: before the first frame)
  std::string kind;
  std::vector<std::string> args;
};

// A daily run's replay: the day it was played for and the score it claims.
// Its hashes are of the run's own scene (runHash), not of the whole dump, as
// the recording starts from the middle of a session.
struct DailyClaim {
  std::string day;  // "YYYY-MM-DD"
  int score = 0;
};

struct Replay {
  std::string game;  // the version of the game that recorded it
  std::uint64_t seed = 0;
  std::int64_t clockTicks = 0;   // the clock at the start
  std::string startScene;        // "" for the game's first scene
  bool interactive = false;      // the services asked through dialogs (the window)
  bool firstRunOpening = false;  // a new player's first run opened with its card (absent in older files: no)
  std::optional<std::string> save;  // the save file's bytes at the start (none: a new player)
  nlohmann::json preferences = nlohmann::json::object();
  std::optional<std::string> friends;  // friends.txt at the start

  long long frames = 0;
  // From frame `first` on (1 = the first frame), each frame takes `dt` seconds.
  std::vector<std::pair<long long, float>> frameTimes;
  std::vector<Event> events;
  long long checkEvery = 60;           // frames between two scene hashes
  std::vector<std::string> checks;     // after frame checkEvery, 2 × checkEvery, ...
  std::string endDump;                 // hash of the scene dump after the last frame
  std::optional<std::string> endSave;  // hash of the save file after the last frame
  std::optional<DailyClaim> daily;     // a daily run's
};

// The text of a replay file (JSON).
std::string toText(const Replay& r);
// Reads a replay file's text; one line that says why not when it is damaged,
// too large, of another format version or has an event the game does not know.
Result<Replay> fromText(const std::string& text);
Result<Replay> readFile(const std::filesystem::path& file);
Result<> writeFile(const Replay& r, const std::filesystem::path& file);

// The hash of the scene a check keeps: of the scene dump as compact JSON.
std::string sceneHash(const Engine& engine);
// The hash of the active scene's own objects (the kept-alive ones, the game
// time and the frame count left out): what a daily run's checks keep, the
// same whether the run was played after a long session or on its own.
std::string runHash(const Engine& engine);
// The hash a replay's checks use: runHash for a daily run's, else sceneHash.
std::string checkHash(const Replay& r, const Engine& engine);

// Hash of some bytes as 16 hex digits (FNV-1a, 64 bits): enough to notice a
// difference, not a protection against forgery.
std::string hashOf(const std::string& bytes);

std::string base64Encode(const std::string& bytes);
bool base64Decode(const std::string& text, std::string& bytes);

// Checks an event's words (what the player can apply): well formed, or why not.
Result<> checkEvent(const Event& e);

// Upper bounds on what a replay may hold.
inline constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
inline constexpr long long kMaxFrames = 1'000'000'000;
inline constexpr size_t kMaxEvents = 4'000'000;
inline constexpr size_t kMaxArgs = 64;
inline constexpr size_t kMaxWordBytes = 1024;
inline constexpr size_t kMaxStartFileBytes = 16u << 20;

}  // namespace pv::replay
