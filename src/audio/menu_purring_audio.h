#pragma once
// The main menu's background sound: a purring clip from the moment the menu
// starts, interrupted now and then by a meow, after which the purring starts
// again.

#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace pv {

class MenuPurringAudio : public Behaviour {
 public:
  std::vector<ClipPtr> clips;
  Ref<AudioSource> source;
  ClipPtr meowClip;
  int index = 0;
  int volumeFraction = 350;
  int meowProbability = 9998;

  const char* className() const override { return "MenuPurringAudio"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override;
  void update() override;

  Routine InterruptPurring();

 private:
  float purringVolume();
  // Bad scene data is reported once, not every frame.
  void reportOnce(const std::string& line);
  // Puts the purring clip at `index` into the source and plays it.
  void playPurring();

  SystemRandom rand{0};  // replaced by a clock-seeded one at start
  bool reported_ = false;
};

}  // namespace pv
