#pragma once
// The controls hint of the first runs: one line at the bottom of the run that
// says how to change lanes with what the player holds (a swipe on a touch
// screen, the arrow buttons with a mouse, the keys on a keyboard, the stick on
// a pad). For each way to play it goes for good once the player has changed
// lanes that way a few times, so someone who starts with the mouse still
// learns the keys; the counts live in the preferences, not in the save file.
//
// It also tells the movement buttons when to fade: a swipe or a key shows
// that the player no longer needs them, a click on them does not.

#include <array>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class ControlsHint : public Behaviour {
 public:
  // Lane changes with one way to play after which its hint is never shown again.
  static constexpr int kMovesToLearn = 5;

  Ref<GameObject> hint;  // the pill, with its line of text
  Ref<Text> hintText;

  const char* className() const override { return "ControlsHint"; }
  void start() override;
  void update() override;
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // A movement button was pressed (by a click, a tap or a key).
  void buttonPressed();
  // The line for the input in use.
  static std::string textFor(int device);

 private:
  bool runMoving() const;
  void playerMoved(bool needsNoButtons);
  // Lane changes seen with the input in use.
  int moves() const;

  Vec2 touchOrigin{-1, -1};
  // Lane changes seen with each way to play (InputDevice order), as kept in the preferences.
  std::array<int, 4> moves_{};
};

}  // namespace pv
