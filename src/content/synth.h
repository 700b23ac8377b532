#pragma once
// Small synthesis kit behind the game's sounds and music: oscillators, filters,
// envelopes, a reverb and a few instruments that render notes into a buffer.
// Everything is deterministic: the same call gives the same samples.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace pv::sounds::synth {

constexpr double kTwoPi = 6.283185307179586;

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// xorshift32; cheap and repeatable.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t bits() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [0, 1).
  float uniform() { return static_cast<float>(bits() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [-1, 1).
  float noise() { return uniform() * 2.0f - 1.0f; }
  // Uniform integer in [0, n).
  int below(int n) { return n > 0 ? static_cast<int>(bits() % static_cast<std::uint32_t>(n)) : 0; }

 private:
  std::uint32_t s_;
};

// Sine by table lookup; phase in cycles.
extern const float* const kSineTable;  // 4097 entries, one cycle
inline float sine(double phase) {
  // The integer wrap does the modulo; good for |phase| < 2^31 cycles.
  auto p = static_cast<std::uint32_t>(static_cast<std::int64_t>(phase * 4294967296.0));
  std::uint32_t i = p >> 20;
  float f = static_cast<float>(p & 0xFFFFFu) * (1.0f / 1048576.0f);
  return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * f;
}

// Band-limited sawtooth in [-1, 1]; phase in [0, 1), dt = frequency / rate.
inline float polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}
inline float sawAt(double phase, double dt) {
  return static_cast<float>(2.0 * phase - 1.0) - polyBlep(phase, dt);
}
// The same in single precision, for the many-voiced pads.
inline float sawAtF(float t, float dt) {
  float v = 2.0f * t - 1.0f;
  if (t < dt) {
    t /= dt;
    v -= t + t - t * t - 1.0f;
  } else if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    v -= t * t + t + t + 1.0f;
  }
  return v;
}
// Band-limited pulse with the given duty cycle.
inline float pulseAt(double phase, double dt, double duty) {
  double p2 = phase + (1.0 - duty);
  if (p2 >= 1.0) p2 -= 1.0;
  return sawAt(phase, dt) - sawAt(p2, dt);  // zero mean for any duty
}

struct OnePole {
  float a = 1, z = 0;
  void setCutoff(double hz, double rate) { a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate)); }
  float lowpass(float x) { return z += a * (x - z); }
  float highpass(float x) { return x - lowpass(x); }
};

struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void lowpass(double hz, double q, double rate);
  void highpass(double hz, double q, double rate);
  // Peak gain 0 dB.
  void bandpass(double hz, double q, double rate);
  float process(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
};

// A small mono room (parallel combs into allpasses).
class Reverb {
 public:
  Reverb(int rate, float roomSize, float damping);
  float process(float x);

 private:
  struct Comb {
    std::vector<float> buf;
    std::size_t i = 0;
    float store = 0;
  };
  struct Allpass {
    std::vector<float> buf;
    std::size_t i = 0;
  };
  std::array<Comb, 4> combs_;
  std::array<Allpass, 2> allpasses_;
  float feedback_, damp_;
};

// Attack-decay-sustain-release level, one sample at a time, of a note held for
// `hold` seconds; linear segments.
class Envelope {
 public:
  Envelope(int rate, double hold, double a, double d, float s, double r)
      : hold_(static_cast<long>(hold * rate)),
        aInc_(1.0f / static_cast<float>(std::max(1.0, a * rate))),
        dInc_((1.0f - s) / static_cast<float>(std::max(1.0, d * rate))),
        s_(s),
        rSamples_(static_cast<float>(std::max(1.0, r * rate))) {}
  float next() {
    if (i_++ == hold_) {
      stage_ = 3;
      rInc_ = level_ / rSamples_;
    }
    switch (stage_) {
      case 0:
        level_ += aInc_;
        if (level_ >= 1.0f) {
          level_ = 1.0f;
          stage_ = 1;
        }
        break;
      case 1:
        level_ -= dInc_;
        if (level_ <= s_) {
          level_ = s_;
          stage_ = 2;
        }
        break;
      case 2:
        break;
      default:
        level_ = level_ > rInc_ ? level_ - rInc_ : 0.0f;
        break;
    }
    return level_;
  }

 private:
  long i_ = 0, hold_;
  float level_ = 0, aInc_, dInc_, s_, rSamples_, rInc_ = 0;
  int stage_ = 0;
};

// Adds `src` into `dst` starting at sample `at`, scaled by `gain`.
void addInto(std::vector<float>& dst, long at, const std::vector<float>& src, float gain);

// Scales to the given loudness (in LUFS) and bends the peaks under `ceiling`.
void normalise(std::vector<float>& s, int rate, float targetLufs, float ceiling = 0.95f);
// The gain normalise() applies, and what it makes of one sample with it.
float normalisingGain(const std::vector<float>& s, int rate, float targetLufs);
inline float normalised(float x, float gain, float ceiling = 0.95f) {
  const float knee = ceiling * 0.8f;
  float y = x * gain;
  float a = std::fabs(y);
  if (a > knee) y = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), y);
  return y;
}
// Integrated loudness in LUFS: K-weighted, 400 ms blocks, gated at -70 and at
// 10 below the ungated level, as loudness meters measure it.
float loudness(const std::vector<float>& s, int rate);
// Short fades at both ends so a clip never starts or ends on a step.
void fadeEnds(std::vector<float>& s, int rate, double seconds = 0.004);

// Instruments. Each adds one note to `out` starting at sample `at`; `hold` is
// how long the key is held in seconds (the note may ring on after it).
enum class Instrument {
  EPiano,      // FM electric piano
  MusicBox,    // FM bell
  Pluck,       // plucked string
  Pad,         // detuned saws through a soft filter
  WarmPad,     // gentler pad for the calm pieces
  Flute,       // sine lead with breath and delayed vibrato
  SoftLead,    // filtered square
  BrightLead,  // narrow pulse
  SineBass,    // round bass
  SynthBass,   // filtered saw bass
  PluckBass,   // short punchy bass
  Organ,       // short chord stabs
};
void renderNote(std::vector<float>& out, int rate, Instrument inst, long at, double hold, double midi,
                float velocity, std::uint32_t seed);

// One note as it sounds, rendered a stretch at a time: run(out, from, to) adds
// samples [from, to) of the note into out[0, to - from). Calls come in order
// and continue each other, so a note rendered in blocks is the same note.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual void run(float* out, long from, long to) = 0;
};
// A voice and how many samples it sounds; no voice for a note that is silent.
struct Sound {
  std::unique_ptr<Voice> voice;
  long length = 0;
};
// The note renderNote() would add, as a voice.
Sound startNote(int rate, Instrument inst, double hold, double midi, float velocity, std::uint32_t seed);
// The pad chord renderChord() would add (one voice for the whole chord); no
// voice for other instruments, which play a chord as separate notes.
Sound startChord(int rate, Instrument inst, double hold, const std::vector<int>& midis, float velocity,
                 std::uint32_t seed);
// Several notes struck together. Pads share one filter and envelope for the
// whole chord (cheaper, and the same sound since the filter is linear).
void renderChord(std::vector<float>& out, int rate, Instrument inst, long at, double hold,
                 const std::vector<int>& midis, float velocity, std::uint32_t seed);

// Drum hits, rendered once and copied for every hit.
enum class Drum { Kick, SoftKick, Snare, Clap, HatClosed, HatOpen, Shaker, Rim, Crash };
std::vector<float> renderDrum(Drum d, int rate, std::uint32_t seed);

}  // namespace pv::sounds::synth
