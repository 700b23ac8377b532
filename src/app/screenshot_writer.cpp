/*
 * Asks for the current engine only once one exists, then has the renderer draw it, prefixing a
 * failure's reason with "screenshot: ".
 */
#include "app/screenshot_writer.h"

#include "app/render/screenshot.h"
#include "platform/engine.h"

namespace pv::headless {

Result<> writeScreenshot(const std::filesystem::path& png) {
  if (!Engine::exists()) return fail("no game to take a screenshot of");
  if (auto written = render::writeScreenshot(Engine::current(), png); !written)
    return fail("screenshot: " + written.why());
  return {};
}

}  // namespace pv::headless
