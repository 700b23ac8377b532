#include "app/render/screenshot.h"

#include <SDL_image.h>

#include <system_error>

#include "app/render/renderer.h"
#include "platform/log.h"

namespace pv::render {

SDL_Surface* renderToSurface(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::logError("Screenshot: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Debug::logError(std::string("Screenshot: no surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    Debug::logError(std::string("Screenshot: no software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  {
    Renderer renderer(sdl);
    renderer.draw(engine);
    SDL_RenderPresent(sdl);  // flushes the queued drawing into the surface
  }
  SDL_DestroyRenderer(sdl);
  return surface;
}

bool saveScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
  SDL_Surface* s = renderToSurface(engine, width, height);
  if (!s) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) Debug::logError("Screenshot: couldn't write " + file.string() + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool saveScreenshot(const std::filesystem::path& file, int width, int height) {
  if (!Engine::exists()) {
    Debug::logError("Screenshot: no engine");
    return false;
  }
  return saveScreenshot(Engine::current(), file, width, height);
}

}  // namespace pv::render
