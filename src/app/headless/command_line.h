#pragma once
// The command line of `pawvale` (kept stable: tests and tools rely on it).
//
//   pawvale [--data-dir DIR] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] [--log FILE]
//   pawvale --headless [--frames N | --seconds S] [--dt SECONDS] [--script FILE] [--autoplay]
//           [--dump FILE] [--screenshot FILE.png] [--audio-out FILE.wav] [--scene NAME] [...]
//   pawvale save show FILE | pawvale save check FILE | pawvale --help
//
// Exit status: 0; 1 when a script step fails; 2 for bad arguments.

#include <iosfwd>
#include <string>

#include "app/headless/run_options.h"

namespace pv::headless {

// Runs the app as the arguments ask. `out` and `err` stand for standard
// output and standard error.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Applies the options every run shares, before anything else happens: the
// master seed, the log file, the data directory, the fixed clock, the local
// analytics; or why an option cannot be used.
Result<> applySharedOptions(const RunOptions& options);

// True when a window can be opened (an X11 or Wayland display is set).
bool displayAvailable();

}  // namespace pv::headless
