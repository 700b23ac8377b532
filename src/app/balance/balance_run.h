#pragma once
// `pawvale balance ...`: plays many autoplay runs per setting, one process
// per job, and writes the balance report.
//
// One process per job because the engine keeps process-wide state: the
// engine in use, the master seed and its counter, the data directory, the log,
// the UI pointer, the sound bus, the local services and the game's shared
// instances. A player is one child process of this same binary
// (`pawvale balance-player ...`, not for people), which writes a JSON line
// per finished run to a pipe.

#include <iosfwd>

namespace pv::balance {

// argv[0] is "balance" (or "balance-player"). Exit status 0, 1 when a player
// failed, 2 for bad arguments.
int runBalance(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
int runBalancePlayer(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace pv::balance
