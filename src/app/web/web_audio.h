#pragma once
// The page's sound output: the mixer's blocks played by an AudioWorklet, on
// the browser's audio thread. The main thread mixes a little ahead each
// animation frame (the worklet says how far it has played); browsers without
// AudioWorklet get SDL's output (a ScriptProcessorNode) instead.

#include <string>
#include <vector>

#include "app/desktop/audio_device.h"
#include "app/sound/mixer.h"

namespace pv::web {

class WebAudio {
 public:
  WebAudio() = default;
  ~WebAudio() { close(); }
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  void open();
  void close();
  // Mixes what the worklet will need until the next animation frames.
  void frame();
  // "worklet", SDL's driver name, or "none".
  std::string driver() const;

 private:
  bool worklet_ = false;
  int ahead_ = 0;    // frames mixed ahead of the worklet
  int silent_ = 0;   // the worklet's frames of silence so far
  double last_ = 0;  // ms, the last frame()
  sound::Mixer mixer_;
  std::vector<float> block_;
  desktop::AudioDevice fallback_;
};

}  // namespace pv::web
