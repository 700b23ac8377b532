/*
 * Reads a window's size from the X server itself instead of from SDL's record of it. The Xlib
 * calls are looked up at run time, and a failed step along the way yields nullopt.
 */
#include "app/desktop/window_geometry.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>

namespace pv::desktop {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using GetGeometry = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                            unsigned*);
using Sync = int (*)(Display*, int);

// SDL's X11 driver has Xlib loaded already; its functions are looked up
// there, so the game links nothing more.
template <class F>
F xlib(const char* name) {
  // RTLD_NOLOAD gives a handle only to a library already in the process. The static keeps the
  // first answer, even null, so the first call must come after SDL has an X11 window.
  static void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  void* symbol = lib ? dlsym(lib, name) : nullptr;
  F f = nullptr;
  if (symbol) std::memcpy(&f, &symbol, sizeof f);
  return f;
}

}  // namespace
#endif

std::optional<PixelSize> serverWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  auto geometry = xlib<GetGeometry>("XGetGeometry");
  auto sync = xlib<Sync>("XSync");
  if (!geometry || !sync) return std::nullopt;
  // Waits until the server has handled the requests sent so far, so a resize just asked for is
  // counted. The 0 leaves queued events for SDL.
  sync(info.info.x11.display, 0);
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
    return std::nullopt;
  return PixelSize{static_cast<int>(w), static_cast<int>(h)};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace pv::desktop
