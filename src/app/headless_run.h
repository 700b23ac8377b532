#pragma once
// A whole headless run: the start scene, the script or the autoplay, then the
// dump, the screenshot and the reports.

#include <iosfwd>

#include "app/headless/run_options.h"

namespace pv::headless {

// Exit status: 0; 1 when a script step (or an optional part) failed, with the
// failing line and why on `err`; 2 when the run could not start as asked.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace pv::headless
