#pragma once
// The window's size as the X server has it. SDL keeps its own idea of a
// window's size, and a full-screen request that no window manager carries out
// leaves that idea wrong: SDL takes the screen's size while the window stays
// as it was.

#include <SDL.h>

#include <optional>

namespace pv::desktop {

struct PixelSize {
  int w = 0, h = 0;
};

// Null when the window is not an X11 one or Xlib cannot be reached: then
// SDL's size is all there is.
std::optional<PixelSize> serverWindowSize(SDL_Window* window);

}  // namespace pv::desktop
