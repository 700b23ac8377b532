#pragma once
// The software mixer behind every front end: it takes the requests the audio
// sources queued on the audio bus, keeps one voice per sound that is playing,
// and renders them at 44100 Hz stereo (the mono mix on both channels).
//
// Streamed clips (the music) are made while they play: each voice reads its
// clip's stream a block ahead of where it plays and keeps only that block.
//
// Volume, pitch and loop are read from the bus for every block, so a change made
// by the game is heard from the next block on. Voices start with a short fade-in
// and stop with a short fade-out; volume changes glide; a limiter and a soft
// clipper keep the sum inside [-1, 1].
//
// Not thread-safe: the owner serialises pump/mix (the desktop device holds the
// SDL audio lock around every call).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace pv::sound {

class Mixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  explicit Mixer(AudioBus& bus = audioBus(), int sampleRate = kSampleRate);

  // Applies the queued Play/Stop/OneShot requests.
  void pump();
  // Renders `frames` stereo frames (interleaved L, R) into `out`, replacing
  // what was there. Does not pump.
  void mix(float* out, int frames);
  // Pumps, then renders `seconds` of sound. Fractions of a frame carry over to
  // the next call, so 60 calls of 1/60 s give exactly one second. The buffer
  // is reused by the next call.
  const std::vector<float>& render(double seconds);

  int sampleRate() const { return rate_; }
  // Voices still sounding (fading ones included).
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  // Gain applied to the whole mix before the limiter.
  float masterGain = 1.0f;

 private:
  struct Voice {
    std::uint64_t source = 0;
    ClipPtr clip;
    // A streamed clip's samples in reach: [windowStart, windowStart + window.size()),
    // read from `stream` as the voice moves on; the window ends where the stream is.
    std::unique_ptr<SampleStream> stream;
    std::vector<float> window;
    long windowStart = 0;
    double pos = 0;   // in clip samples
    float scale = 1;  // one-shot volume scale
    bool oneShot = false;
    float gain = -1;  // glides toward the source volume; < 0 until the first block
    float fade = 0;   // start/stop envelope, 0..1
    bool stopping = false;
  };
  struct BlockState {
    float target = 0;
    double step = 1;
    bool loop = false;
  };

  void startVoice(std::uint64_t source, const ClipPtr& clip, float scale, bool oneShot);
  void stopVoices(std::uint64_t source, bool includeOneShots);
  // Adds the voice into mono; false once it has finished.
  bool mixVoice(Voice& v, const BlockState& s, float* mono, int frames);
  // Streams a streamed voice's window forward to cover `frames` output frames from v.pos.
  static void reach(Voice& v, double step, int frames);

  AudioBus& bus_;
  int rate_;
  std::vector<Voice> voices_;
  std::vector<float> mono_;
  std::vector<float> out_;
  std::vector<std::pair<std::uint64_t, AudioBus::SourceState>>
      states_;  // kept to spare the sound thread allocations
  double carry_ = 0;
  float limiterGain_ = 1;
  float fadeInStep_, fadeOutStep_, glide_, limiterRelease_, limiterAttack_;
};

// Appends what the mixer renders to a 16-bit PCM WAV file (--audio-out).
// The sound goes to a temporary file beside it; `close` writes the header's
// sizes and puts the file in place (the destructor too, ignoring a failure).
class WavRecorder {
 public:
  WavRecorder() = default;
  ~WavRecorder();
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  // Starts the file: ok (and recording), or why not.
  Result<> open(const std::filesystem::path& path, int sampleRate = Mixer::kSampleRate,
                int channels = Mixer::kChannels);
  bool isOpen() const { return file_.isOpen(); }
  // Renders `seconds` of the mixer and appends it; call once per game frame.
  void frame(Mixer& mixer, double seconds);
  // Appends interleaved samples (clamped to [-1, 1]).
  void write(const float* interleaved, std::size_t sampleCount);
  // Finishes the file: ok, or why it could not be written (then nothing is
  // left of it).
  Result<> close();
  std::uint64_t framesWritten() const { return channels_ > 0 ? samples_ / channels_ : 0; }

 private:
  void writeHeader(std::uint32_t dataBytes);
  fileio::OutputFile file_;
  int rate_ = Mixer::kSampleRate;
  int channels_ = Mixer::kChannels;
  std::uint64_t samples_ = 0;
};

}  // namespace pv::sound
