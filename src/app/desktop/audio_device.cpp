#include "app/desktop/audio_device.h"

#include <cstring>

#include "platform/log.h"

namespace pv::desktop {

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::openDevice() {
  SDL_AudioSpec want{};
  want.freq = sound::Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = sound::Mixer::kChannels;
  want.samples = 512;  // about 12 ms a block
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the card wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  return device_ != 0;
}

bool AudioDevice::open() {
  if (isOpen()) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      ownsSubsystem_ = true;
    } else {
      Debug::log(std::string("Sound: no audio driver (") + SDL_GetError() + ")");
    }
  }
  if (SDL_WasInit(SDL_INIT_AUDIO) && openDevice()) {
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    silent_ = driver_ == "dummy" || driver_ == "disk";
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  // No sound card: the dummy driver keeps the mixer draining at real-time pace.
  Debug::log(std::string("Sound: no audio device (") + SDL_GetError() + "), playing silently");
  SDL_AudioQuit();
  if (SDL_AudioInit("dummy") == 0 && openDevice()) {
    driver_ = "dummy";
    silent_ = true;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  Debug::logWarning(std::string("Sound: even the silent audio driver failed (") + SDL_GetError() + ")");
  driver_.clear();
  silent_ = true;
  return false;
}

void AudioDevice::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (ownsSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
}

void AudioDevice::withMixer(const std::function<void(sound::Mixer&)>& f) {
  if (device_ == 0) {
    f(mixer_);
    return;
  }
  SDL_LockAudioDevice(device_);
  f(mixer_);
  SDL_UnlockAudioDevice(device_);
}

void AudioDevice::callback(void* user, Uint8* stream, int len) {
  // SDL holds the device lock around this call.
  auto* self = static_cast<AudioDevice*>(user);
  int frames = len / static_cast<int>(sizeof(float) * sound::Mixer::kChannels);
  self->mixer_.pump();
  self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
  // A byte count that is not a whole frame leaves a tail; keep it silent.
  int used = frames * static_cast<int>(sizeof(float) * sound::Mixer::kChannels);
  if (used < len) std::memset(stream + used, 0, static_cast<std::size_t>(len - used));
}

}  // namespace pv::desktop
