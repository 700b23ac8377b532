#pragma once
// The first run's opening: on a player's very first run (the run that starts
// while the save still says first launch), before any item can reach the cat,
// a card holds the run the way the new-items notice does. It shows the three
// backings with one real item each and what to do with it ("catch",
// "careful", "dodge"), and how to change lanes with what the player holds.
// One tap, click, key or pad button goes on. The front end decides whether it
// is shown at all (scripts, replays of older recordings and the autoplay play
// the first run without it).

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class SoundFX;
class TutorialHandler;

class FirstRunOpening : public Behaviour {
 public:
  // Whether front ends show the opening (the window and the page do).
  static void setShown(bool shown);
  static bool shown();

  Ref<GameObject> card;  // the backdrop with the card on it; it takes every tap and key
  Ref<Text> controls;    // how to change lanes with the input in use
  Ref<Text> goOn;        // how to go on
  Ref<TutorialHandler> tutorial;
  Ref<SoundFX> soundFX;
  // Real seconds after it comes up in which a tap does not go on: the tap or
  // click on Play may still be on its way (a phone's browser sends a mouse
  // click after the touch).
  float settleTime = 0.4f;

  const char* className() const override { return "FirstRunOpening"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  // The first-launch flag is read here, before the run controller's start clears it.
  void awake() override;
  void start() override;
  void update() override;

  bool showing() const { return showing_; }
  // The go-on line for the input in use.
  static std::string goOnFor(int device);

 private:
  void close();

  bool firstLaunch_ = false;
  bool showing_ = false;
  double shownAt_ = 0;
};

}  // namespace pv
