/*
 * Plays a scene's sound effects, each chosen by its fixed position in clips. The named triggers go
 * through playEntry, which checks the clip and the source, and then setVolumeAndPlay, which reads
 * the settings anew for every effect, so a changed volume counts from the next one. The order of
 * clips must match the positions used by the triggers.
 */
#include "audio/sound_fx.h"

#include <string>

#include "data/data_controller.h"
#include "platform/log.h"

namespace pv {

void SoundFX::startGame() { playEntry(0, "startGame"); }
void SoundFX::toggleOn() { playEntry(1, "toggleOn"); }
void SoundFX::toggleOff() { playEntry(2, "toggleOff"); }
void SoundFX::buySuccess() { playEntry(3, "buySuccess"); }
void SoundFX::buyFailure() { playEntry(4, "buyFailure"); }
void SoundFX::catSoft() { playEntry(5, "catSoft"); }
void SoundFX::catHarsh() { playEntry(6, "catHarsh"); }

float SoundFX::effectVolume(float volume, bool enableSoundFX) {
  // The switch is tested before the volume, so effects that are off stay at 0 even when the volume
  // is 0. With effects on, a volume of 30 gives 0.1.
  if (!enableSoundFX) return 0.0f;
  // A volume of 0 still lets effects be heard a little.
  return volume == 0.0f ? 0.15f : volume / 300.0f;
}

void SoundFX::playEntry(int position, const char* operation) {
  if (position >= static_cast<int>(clips.size())) {
    Debug::logError(std::string("SoundFX.") + operation + ": no effect clip at position " +
                    std::to_string(position));
    return;
  }
  AudioSource* source = audioSource.get();
  if (!source) {
    Debug::logError(std::string("SoundFX.") + operation + ": no audio source");
    return;
  }
  // setVolumeAndPlay takes the clip from the source, so it has to be set first.
  source->clip = clips[static_cast<std::size_t>(position)];
  setVolumeAndPlay();
}

void SoundFX::setVolumeAndPlay() {
  DataController* data = DataController::instance;
  if (!data || !data->settings) {
    Debug::logError("SoundFX: no settings to take the effects volume from");
    return;
  }
  AudioSource& source = *audioSource;
  source.setVolume(effectVolume(data->settings->volume, data->settings->enableSoundFX));
  source.playOneShot(source.clip);
}

}  // namespace pv
