#pragma once
// --screenshot: the current frame of Engine::current() drawn by the software
// renderer to a PNG file, after the last frame. It lives above the headless
// front end, so the headless runs, replays and balance players need no
// renderer (and no SDL) unless a picture is asked for.

#include <filesystem>

#include "platform/result.h"

namespace pv::headless {

// Or why it could not.
Result<> writeScreenshot(const std::filesystem::path& png);

}  // namespace pv::headless
