#pragma once
// Playing without a pointer: the commands of the keyboard and the game pad,
// and the focus they move over the controls.
//
// A command reaches only what a player could touch: a control that is active,
// interactable and not covered by anything that catches the pointer (a panel,
// a backdrop). A modal notice or dialog over the run therefore takes the keys
// the way it takes the clicks, and nothing behind it reacts.
//
// Every front end (the window, the web page, scripts) hands its keys and pad
// buttons in through Keys::press and Navigation::input, and both end in
// Navigation::input, so a recorder of the player's input has one place to listen.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace pv {

class Engine;

enum class Command { Up, Down, Left, Right, Next, Previous, Confirm, Back, Pause };
const char* commandName(Command c);
std::optional<Command> commandNamed(const std::string& name);

// What the player holds: the controls hint and the focus ring follow it.
enum class InputDevice { Touch, Mouse, Keyboard, Pad };
const char* deviceName(InputDevice d);  // "touch", "mouse", "keyboard", "pad"
std::optional<InputDevice> deviceNamed(const std::string& name);

// Marks a panel that answers Confirm and Back; of several shown at once the
// one drawn last (on top) gets them.
//
// A dialog (a question over the game: the continue offer, a confirmation, a
// stand-in's purchase) keeps the run's lane keys out: in it Up and Down do not
// move the focus (Left, Right and Tab do), and for keys and pads its main
// button (confirm) has the focus when it opens. A panel that comes up under a
// playing hand (the continue offer, game over) also lets the run's keys (the
// lanes, pause and Esc) do nothing for `runKeyGrace` seconds of real time, so a
// key held or pressed just before it came up answers nothing.
class DialogKeys : public Behaviour {
 public:
  // Pressed by Enter, Space or the pad's A when no control has the focus.
  Ref<GameObject> confirm;
  // Pressed by Esc or the pad's B.
  Ref<GameObject> back;
  // The panel closes on a tap anywhere: Confirm and Back tap it.
  bool tapCloses = false;
  // Every command taps it (a card that any key closes).
  bool anyCommandTaps = false;
  bool dialog = false;
  float runKeyGrace = 0;

  const char* className() const override { return "DialogKeys"; }
  void lateUpdate() override;
  // True until the panel has been up for runKeyGrace seconds.
  bool justOpened() const;

 private:
  long long seenFrame_ = -2;
  double openedAt_ = 0;
};

namespace Navigation {
// A command from a player's key or pad: notes the device, then performs it.
// Every key (Keys::press) and pad button of every front end and script comes
// through here.
std::string input(Engine& engine, Command command, InputDevice device);
// Carries out one command; returns what it did for the log ("" when nothing answered).
std::string perform(Engine& engine, Command command);

// The control with the keyboard focus (null when none; a pointer press clears it).
GameObject* focused();
void setFocused(GameObject* go);
// The option highlighted in an open drop-down list (-1 when none).
int focusedOption();

// The controls the focus moves over now: usable and uncovered, top to bottom, left to right.
std::vector<GameObject*> focusable();
// Active, interactable and not covered by anything that catches the pointer.
bool reachable(GameObject* go);
// Presses a button by name when it is reachable; false when there was nothing to press.
bool pressIfReachable(Engine& engine, const std::string& name);

// The run's keys wait: the panel on top came up a moment ago (DialogKeys::runKeyGrace).
bool runKeysHeldBack();
// The panel on top is a dialog (DialogKeys::dialog).
bool inDialog();

InputDevice lastDevice();
void noteDevice(InputDevice device);
// Whether the player has keys or a pad: help about them is shown only then.
// True from the start where one is taken for granted (a computer); a
// touch-only phone says false at start, and a key or a pad makes it true.
bool keysSeen();
void setKeysSeen(bool seen);
}  // namespace Navigation

}  // namespace pv
