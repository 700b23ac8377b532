#pragma once
// The desktop sound output: an SDL audio device whose callback pulls the mix
// from a Mixer. Without a usable sound card it falls back to SDL's "dummy"
// driver and the game plays silently; opening never fails the game.

#include <SDL.h>

#include <functional>
#include <string>

#include "app/sound/mixer.h"

namespace pv::desktop {

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts the sound: the system's device, else the dummy driver. True when a
  // device runs (even a silent one); false only if not even that opened.
  bool open();
  void close();

  bool isOpen() const { return device_ != 0; }
  // True when the output goes nowhere (dummy driver or no device).
  bool isSilent() const { return silent_; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...), empty when none.
  const std::string& driver() const { return driver_; }

  // Runs `f` on the mixer while the callback is held off; every change of the
  // mixer's state from the game thread goes through here.
  void withMixer(const std::function<void(sound::Mixer&)>& f);

 private:
  static void callback(void* user, Uint8* stream, int len);
  bool openDevice();

  sound::Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_ = false;
  bool silent_ = true;
  std::string driver_;
};

}  // namespace pv::desktop
