#pragma once
// The sound-effects player of a scene: a numbered set of effect clips that
// other behaviours and controls trigger by name, all on one audio source,
// each at the volume the settings give effects.

#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace pv {

struct Settings;

class SoundFX : public Behaviour {
 public:
  // By position: startGame, toggleOn, toggleOff, buySuccess, buyFailure,
  // catSoft, catHarsh.
  std::vector<ClipPtr> clips;
  Ref<AudioSource> audioSource;

  const char* className() const override { return "SoundFX"; }

  void startGame();
  void toggleOn();
  void toggleOff();
  void buySuccess();
  void buyFailure();
  void catSoft();
  void catHarsh();

  // The effects volume for these settings: volume / 300, 0.15 for a volume of
  // exactly 0, and 0 while effects are switched off. The sound-effects
  // switches use the same rule.
  static float effectVolume(float volume, bool enableSoundFX);

 private:
  void playEntry(int position, const char* operation);
  void setVolumeAndPlay();
};

}  // namespace pv
