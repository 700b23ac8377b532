#pragma once
// Game controllers through SDL's game-controller layer: opened as they are
// plugged in, closed as they go, and their buttons and stick turned into the
// game's commands (d-pad and left stick up and down, A confirm, B back,
// Start pause).

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/navigation.h"

namespace pv::desktop {

class GamePads {
 public:
  GamePads() = default;
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Looks at one event: plugging in and out, and the command it gives, if any.
  std::optional<Command> handle(const SDL_Event& e);
  int open() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    int stick = 0;  // where the stick was last seen: -1 up, 0 middle, 1 down
  };
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace pv::desktop
