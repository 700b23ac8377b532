/*
 * Opens and closes SDL game controllers as they come and go, and turns each event into at most one
 * command. Open pads sit in a map keyed by SDL's instance id, which removal and stick events look
 * up; button events become commands without it. The left stick's vertical axis gives one command
 * per push, using the state kept beside each pad.
 */
#include "app/desktop/game_pads.h"

#include <string>

#include "platform/log.h"

namespace pv::desktop {

namespace {
// The stick counts as pushed past half way and as back in the middle below a
// quarter, so a stick held near the edge does not chatter.
constexpr int kPushed = 16384;
// A stick going 17000, 12000, 8000 gives one Down at 17000, stays pushed at 12000 and is free for
// the next push at 8000.
constexpr int kReleased = 8192;
}  // namespace

GamePads::~GamePads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

std::optional<Command> GamePads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index, while the removal and axis events carry an instance id, so
      // the id is asked of the opened controller.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        Debug::logWarning(std::string("Couldn't open the game controller: ") + SDL_GetError());
        return std::nullopt;
      }
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      // Opening a pad twice returns the same controller with its reference count raised, so the
      // close only drops the extra reference.
      if (pads_.count(id)) {
        SDL_GameControllerClose(c);  // already open (SDL reports pads present at start again)
        return std::nullopt;
      }
      pads_[id] = Pad{c, 0};
      const char* name = SDL_GameControllerName(c);
      Debug::log(std::string("Game controller connected: ") + (name ? name : "unnamed"));
      return std::nullopt;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return std::nullopt;
      SDL_GameControllerClose(it->second.controller);
      pads_.erase(it);
      Debug::log("Game controller disconnected");
      return std::nullopt;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          return Command::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          return Command::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          return Command::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          return Command::Right;
        case SDL_CONTROLLER_BUTTON_A:
          return Command::Confirm;
        case SDL_CONTROLLER_BUTTON_B:
          return Command::Back;
        case SDL_CONTROLLER_BUTTON_START:
          return Command::Pause;
        default:
          return std::nullopt;
      }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end()) return std::nullopt;
      int& stick = it->second.stick;
      int v = e.caxis.value;
      // SDL's vertical axis grows downward.
      if (stick == 0 && v <= -kPushed) {
        stick = -1;
        return Command::Up;
      }
      if (stick == 0 && v >= kPushed) {
        stick = 1;
        return Command::Down;
      }
      if (stick != 0 && v > -kReleased && v < kReleased) stick = 0;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace pv::desktop
