// --screenshot: the last frame drawn by the software renderer, as PNG.

#include "app/headless/run_options.h"
#include "app/render/screenshot.h"
#include "platform/engine.h"

namespace pv::headless {

bool writeScreenshot(const std::filesystem::path& png, std::string& error) {
  if (!Engine::exists()) {
    error = "no game to take a screenshot of";
    return false;
  }
  std::string why = render::writeScreenshot(Engine::current(), png);
  if (why.empty()) return true;
  error = "screenshot: " + why;
  return false;
}

}  // namespace pv::headless
