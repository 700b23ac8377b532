#pragma once
// A player's input, queued and delivered at the start of the frames to come,
// the way the front end delivers it: presses and value changes go to the
// controls as a player's (their bound operations run), touches go to the
// engine's touch list and to the UI pointer.
//
// Each queued action carries the script line it came from (0 for input a hook
// queued), so a failed delivery can say which line it was.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/result.h"

namespace pv {
class Engine;
class GameObject;
}  // namespace pv

namespace pv::headless {

// Finds a control for a player: a path from a root or a bare name unique
// among active objects; or why not, when it is missing or ambiguous.
Result<GameObject*> findForPlayer(Engine& engine, const std::string& nameOrPath);
// Whether a player can use the object's control of the kind named: ok, or
// what stops them (missing control, inactive, not interactable).
Result<> usableByPlayer(GameObject* go, const char* kind);

class PlayerInput {
 public:
  struct Failure {
    int line = 0;
    std::string why;
  };

  // A click on a button: fails when it or a parent is inactive, or it is not interactable.
  void press(const std::string& nameOrPath, int line = 0);
  void toggle(const std::string& nameOrPath, bool on, int line = 0);
  void slider(const std::string& nameOrPath, float value, int line = 0);
  void dropdown(const std::string& nameOrPath, int index, int line = 0);
  // A key by its name ("up", "escape", "i"), as the window hands it in.
  void key(const std::string& name, int line = 0);
  // A command straight from the keyboard's shortcuts ("key pause") or a game pad.
  void command(Command command, InputDevice device, int line = 0);
  // Touches in pixels of the game view, y up from the bottom edge.
  // A tap begins on one frame and ends on the next.
  void tap(Vec2 px, int line = 0);
  void touch(TouchPhase phase, Vec2 px, int line = 0);
  // Begins mid-screen and ends a quarter of the screen higher (up) or lower
  // two frames later.
  void swipe(bool up, int line = 0);
  // Any other answer at the start of the next frame (the outside services'
  // stand-ins); `call` says whether it worked.
  void call(std::function<Result<>()> call, int line = 0);

  // Delivers the input of the frame about to run. Stops at the first failure
  // of a script line (input a hook queued only logs a warning when it misses).
  std::optional<Failure> deliver(Engine& engine);
  // True while input waits for a frame.
  bool pending() const { return !frames_.empty(); }

 private:
  struct TouchEvent {
    TouchPhase phase;
    Vec2 px;          // absolute pixels, or
    bool fromMiddle;  // a swipe's offsets from the middle of the screen
    float quarters;   // ... in quarters of the screen height
  };
  struct Action {
    int line = 0;
    std::function<Result<>(Engine&)> run;
    std::optional<TouchEvent> touch;
  };
  using Frame = std::vector<Action>;

  void add(Action a);
  void addTouches(std::vector<TouchEvent> events, int line);
  void deliverTouch(Engine& engine, const TouchEvent& t);

  std::deque<Frame> frames_;
  // A finger held down between frames is reported as stationary.
  bool held_ = false;
  Vec2 heldAt_;
};

}  // namespace pv::headless
