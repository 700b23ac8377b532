#pragma once
// The options every run shares, headless, in the window, a replay or a
// balance run alike.

#include "app/headless/run_options.h"
#include "platform/result.h"

namespace pv::headless {

// Applies the options every run shares, before anything else happens: the
// master seed, the log file, the data directory, the fixed clock, the local
// analytics; or why an option cannot be used.
Result<> applySharedOptions(const RunOptions& options);

}  // namespace pv::headless
