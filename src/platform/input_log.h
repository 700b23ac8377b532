#pragma once
// Every piece of input that reaches the game from outside a frame passes one
// of the calls that open an InputLog::Entry: touches, pointer presses on the
// UI, clicks and value changes of controls, keys, focus, the screen size and
// the outside services' answers. A listener (the replay recorder) sees each
// outermost entry once: the click a touch makes on a button, or the store's
// answer a dialog button gives, happens inside the touch's entry and is not
// seen again. Nothing the game does inside a frame is input.

#include <string>
#include <vector>

namespace pv {

class Engine;

struct InputEvent {
  std::string kind;               // "touches", "pointer", "press", "key", "store", ...
  std::vector<std::string> args;  // in the words the replay file uses
};

class InputListener {
 public:
  virtual ~InputListener() = default;
  // Input for the frame about to run.
  virtual void onInput(const InputEvent& event) = 0;
  // The end of a frame of `dt` real seconds (after its deferred work).
  virtual void onFrame(Engine& engine, float dt) = 0;
};

namespace InputLog {
// One listener at a time; null stops listening.
void setListener(InputListener* listener);
InputListener* listener();
// Listeners beside that one, told after it (a recording of one run inside
// the recording of the session).
void addListener(InputListener* listener);
void removeListener(InputListener* listener);

// Opened where input enters; the listener hears it when it is the outermost
// entry and no frame is running.
class Entry {
 public:
  Entry(const char* kind, std::vector<std::string> args);
  ~Entry();
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
};

// Held by the engine while it runs a frame: nothing inside is input.
class InsideFrame {
 public:
  InsideFrame();
  ~InsideFrame();
  InsideFrame(const InsideFrame&) = delete;
  InsideFrame& operator=(const InsideFrame&) = delete;
};

void frameEnded(Engine& engine, float dt);
// True when the listener would hear an entry opened now (saves building its words).
bool listening();

// Numbers in words that read back exactly (floats and doubles alike).
std::string number(double v);
}  // namespace InputLog

}  // namespace pv
