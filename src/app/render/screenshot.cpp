/*
 * Draws one frame of an engine into a memory surface through SDL's software renderer, then hands
 * the surface over or encodes it as a PNG. Both paths share the same render step, which reports
 * failure as a Result: renderToSurface and saveScreenshot turn that into a log line, while
 * writeScreenshot passes it on. The PNG goes through a custom SDL stream into a string, and
 * folders and file are touched only once encoding has succeeded.
 */
#include "app/render/screenshot.h"

#include <SDL_image.h>

#include <cstring>
#include <string>
#include <system_error>

#include "app/render/renderer.h"
#include "platform/engine.h"
#include "platform/file_io.h"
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
    // The inner block ends the Renderer's life before the SDL renderer it was given is destroyed
    // below.
    Renderer renderer(sdl);
    renderer.setDirectTarget([surface] { return surface; });
    renderer.draw(engine);
    SDL_RenderPresent(sdl);  // flushes the queued drawing into the surface
  }
  // A software renderer does not own its target surface, so the picture outlives this call and
  // passes to the caller.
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

namespace {
// An SDL stream that appends what is written to `bytes` (and may seek back).
struct Sink {
  std::string* bytes;
  // The next write position in bytes. A seek may put it past the end; the next write then grows
  // the string to reach it.
  Sint64 at = 0;
};

SDL_RWops* memorySink(std::string& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The Sink lives until the stream's close deletes it. It points at the caller's string, which
  // must outlive the stream.
  rw->hidden.unknown.data1 = new Sink{&bytes};
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return static_cast<Sint64>(static_cast<Sink*>(c->hidden.unknown.data1)->bytes->size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    auto* k = static_cast<Sink*>(c->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? k->at
                                          : static_cast<Sint64>(k->bytes->size());
    if (base + offset < 0) return -1;
    k->at = base + offset;
    return k->at;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    auto* k = static_cast<Sink*>(c->hidden.unknown.data1);
    const size_t len = size * n;
    const auto at = static_cast<size_t>(k->at);
    // Grows but never shrinks, so writing over earlier bytes keeps what follows them. With 10
    // bytes held, 4 bytes written at 8 make it 12 long, and 4 written at 2 leave it at 10.
    if (k->bytes->size() < at + len) k->bytes->resize(at + len);
    std::memcpy(k->bytes->data() + at, p, len);
    k->at += static_cast<Sint64>(len);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    delete static_cast<Sink*>(c->hidden.unknown.data1);
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}
}  // namespace

Result<> writeScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
  auto drawn = render(engine, width, height);
  if (!drawn) return drawn.failure();
  SDL_Surface* s = *drawn;
  // The PNG is made in memory and written in one go, so a full disk leaves
  // no broken picture behind.
  std::string png;
  SDL_RWops* sink = memorySink(png);
  // The last argument makes the save close the stream, which also frees the Sink. Without a stream
  // the save is skipped.
  const bool encoded = sink && IMG_SavePNG_RW(s, sink, 1) == 0;
  SDL_FreeSurface(s);
  if (!encoded)
    return fail("couldn't make the PNG of " + fileio::printable(file.string()) + ": " + IMG_GetError());
  std::error_code ec;
  // The error code keeps a failure here from throwing. It is not looked at: the result returned is
  // that of the write.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return fileio::writeWholeFile(file, png);
}

bool saveScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
  auto written = writeScreenshot(engine, file, width, height);
  if (!written) Debug::logError("Screenshot: " + written.why());
  return written.ok();
}

bool saveScreenshot(const std::filesystem::path& file, int width, int height) {
  if (!Engine::exists()) {
    Debug::logError("Screenshot: no engine");
    return false;
  }
  return saveScreenshot(Engine::current(), file, width, height);
}

}  // namespace pv::render
