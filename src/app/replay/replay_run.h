#pragma once
// --record and --replay on the command line.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/headless/run_options.h"
#include "app/replay/recorder.h"
#include "platform/result.h"

namespace pv::replay {

class Player;

// A recorded run needs a seed and a fixed clock: without --seed and --clock
// the run takes them from the real clock now (so it still plays differently
// every time) and keeps them in the replay.
void fixStartForRecording(headless::RunOptions& options);
// Starts recording (after the shared options are applied).
std::unique_ptr<Recorder> startRecording(const headless::RunOptions& options, bool interactive);
// Writes what the recorder holds, ending with the engine's state now.
Result<> saveRecording(const Recorder& recorder, const Engine& engine, const std::filesystem::path& file);
// The data folder's file name for a replay kept now (the window's F9).
std::filesystem::path keptReplayName();

// Plays a replay in the window for the player to watch (the desktop front
// end's); returns the exit status.
using WatchInWindow = int (*)(const headless::RunOptions& options, Player& player);
// Draws the last frame to a PNG file (--screenshot), or says why it could not.
using TakeScreenshot = Result<> (*)(const std::filesystem::path& png);
// --replay FILE: plays it headless (or, given `watch`, in the window) and
// checks it ends as the recording did; `screenshot` draws the end for
// --screenshot. 0 when it ends the same, 1 when it differs, 2 for a bad file
// or arguments.
int runReplay(headless::RunOptions options, WatchInWindow watch, TakeScreenshot screenshot, std::ostream& out,
              std::ostream& err);

}  // namespace pv::replay
