/*
 * Draws one engine frame into a memory surface with SDL's software renderer, then hands the
 * surface over or saves it as a PNG. The public functions rely on render(), which reports failure
 * as a Result; the wrappers differ in whether they log that reason or return it. Whoever gets the
 * surface from render() has to free it.
 */
#include "app/render/screenshot.h"

#include <SDL_image.h>

#include <system_error>

#include "app/render/renderer.h"
#include "platform/log.h"

namespace pv::render {

namespace {
// The frame drawn on a new surface (the caller frees it), or why not.
Result<SDL_Surface*> render(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0)
    return fail("bad size " + std::to_string(width) + "x" + std::to_string(height));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return fail(std::string("no surface: ") + SDL_GetError());
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    SDL_FreeSurface(surface);
    return fail(std::string("no software renderer: ") + SDL_GetError());
  }
  {
    // The inner scope ends the Renderer before SDL_DestroyRenderer below: its caches hold textures
    // of that SDL renderer and must free them first.
    Renderer renderer(sdl);
    renderer.setDirectTarget([surface] { return surface; });
    renderer.draw(engine);
    SDL_RenderPresent(sdl);  // flushes the queued drawing into the surface
  }
  // The software renderer only borrowed the surface, so the pixels outlive it.
  SDL_DestroyRenderer(sdl);
  return surface;
}
}  // namespace

SDL_Surface* renderToSurface(Engine& engine, int width, int height) {
  auto drawn = render(engine, width, height);
  if (!drawn) {
    Debug::logError("Screenshot: " + drawn.why());
    return nullptr;
  }
  return *drawn;
}

Result<> writeScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
  auto drawn = render(engine, width, height);
  if (!drawn) return drawn.failure();
  SDL_Surface* s = *drawn;
  std::string why;
  std::error_code ec;
  // An error is left in ec unread: without the folder the save below fails and gives its own
  // message.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (IMG_SavePNG(s, file.string().c_str()) != 0)
    why = "couldn't write " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(s);
  if (!why.empty()) return fail(why);
  return {};
}

bool saveScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
  auto written = writeScreenshot(engine, file, width, height);
  if (!written) Debug::logError("Screenshot: " + written.why());
  return written.ok();
}

bool saveScreenshot(const std::filesystem::path& file, int width, int height) {
  // Engine::current() is asked for only once an engine is known to exist.
  if (!Engine::exists()) {
    Debug::logError("Screenshot: no engine");
    return false;
  }
  return saveScreenshot(Engine::current(), file, width, height);
}

}  // namespace pv::render
