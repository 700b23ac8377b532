/*
 * Synthesizes notes, chords and drum hits from sines, saws, pulses and noise, and measures and
 * levels finished buffers. startNote and startChord choose a Voice and tell how many samples it
 * lasts; renderNote and renderChord run that voice once over its whole length and add it to a
 * buffer. A voice can also be run in blocks, but it keeps phases, filters and decays between
 * calls, so the blocks must follow each other without gaps or repeats. Noise comes from a seed the
 * caller passes, so a sound can be made again exactly. Levelling rests on loudness(), whose result
 * of -70 or less means silence.
 */
#include "content/synth.h"

#include <algorithm>

namespace pv::sounds::synth {

namespace {
constexpr int kTableSize = 4096;

// Built on the first call and kept for the whole process. Entry 4096 closes the turn where entry 0
// began, so a lookup between two neighbours can read one past 4095 without wrapping.
const std::array<float, kTableSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return t;
  }();
  return table;
}

// Rounds down and turns a negative time into 0: 0.5 s at 22050 gives 11025 samples.
long samplesFor(double seconds, int rate) { return std::max(0L, static_cast<long>(seconds * rate)); }

// Writes into dst[at + i], growing the buffer when the note runs past its end.
float* reserve(std::vector<float>& dst, long at, long n) {
  // New samples are zero, so callers can add to them at once. The returned pointer holds only
  // until the vector grows again.
  if (at < 0) at = 0;
  if (static_cast<long>(dst.size()) < at + n) dst.resize(static_cast<std::size_t>(at + n), 0.0f);
  return dst.data() + at;
}

}  // namespace

// Filled in while this file's globals are initialised, so initialisers of globals in other files
// must not rely on it: it may still be null then.
const float* const kSineTable = sineTable().data();

// Dividing by a0 makes the leading feedback coefficient 1, so it need not be stored. The sums stay
// in double and are narrowed only here.
void Biquad::set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
  b0 = static_cast<float>(nb0 / a0);
  b1 = static_cast<float>(nb1 / a0);
  b2 = static_cast<float>(nb2 / a0);
  a1 = static_cast<float>(na1 / a0);
  a2 = static_cast<float>(na2 / a0);
}

void Biquad::lowpass(double hz, double q, double rate) {
  // The corner is held below half the sample rate, where the formulas stop making sense: 30000 Hz
  // asked for at a rate of 44100 becomes 21609 Hz. The two filters below do the same.
  double w = kTwoPi * std::min(hz, rate * 0.49) / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::highpass(double hz, double q, double rate) {
  double w = kTwoPi * std::min(hz, rate * 0.49) / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
  set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

// The gain at the centre frequency is 1 whatever q is; a higher q only narrows the band around it,
// so moving q does not change the peak level.
void Biquad::bandpass(double hz, double q, double rate) {
  double w = kTwoPi * std::min(hz, rate * 0.49) / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
  set(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

// The delay lengths belong to 44100 Hz and are scaled so that echo times stay the same at other
// rates; at 22050 the first comb has 558 samples instead of 1116. A rate below 100 would leave the
// shorter allpass without samples, and process() reads every buffer without checking.
Reverb::Reverb(int rate, float roomSize, float damping) : feedback_(roomSize), damp_(damping) {
  const int combLengths[4] = {1116, 1188, 1277, 1356};
  const int allpassLengths[2] = {556, 441};
  double scale = rate / 44100.0;
  for (int i = 0; i < 4; ++i) combs_[i].buf.assign(static_cast<std::size_t>(combLengths[i] * scale), 0.0f);
  for (int i = 0; i < 2; ++i)
    allpasses_[i].buf.assign(static_cast<std::size_t>(allpassLengths[i] * scale), 0.0f);
}

// Four combs run side by side on the input, their average passes through two allpasses in series.
// Each comb is read before it is written, so the result holds only delayed sound; the dry input
// has to be mixed in by the caller.
float Reverb::process(float x) {
  float sum = 0;
  for (Comb& c : combs_) {
    float y = c.buf[c.i];
    // A one-pole lowpass inside the loop: each repeat comes back duller as damp_ grows, and at 0
    // the echo passes unchanged. It does not weaken a steady signal, so feedback_ must stay below
    // 1 for the echoes to die away.
    c.store = y * (1 - damp_) + c.store * damp_;
    c.buf[c.i] = x + c.store * feedback_;
    if (++c.i == c.buf.size()) c.i = 0;
    sum += y;
  }
  sum *= 0.25f;
  for (Allpass& a : allpasses_) {
    float b = a.buf[a.i];
    float y = b - sum;
    a.buf[a.i] = sum + b * 0.5f;
    if (++a.i == a.buf.size()) a.i = 0;
    sum = y;
  }
  return sum;
}

// A negative position drops the whole sound rather than clipping its start. src must not be the
// same vector as dst, because growing dst would change src during the loop.
void addInto(std::vector<float>& dst, long at, const std::vector<float>& src, float gain) {
  if (at < 0) return;
  float* d = reserve(dst, at, static_cast<long>(src.size()));
  for (std::size_t i = 0; i < src.size(); ++i) d[i] += src[i] * gain;
}

namespace {
// The two-stage "K" weighting of loudness meters (a high shelf for the head,
// a high-pass for the low end), from its analog prototype so it fits any rate.
void kWeighting(Biquad& shelf, Biquad& highpass, double rate) {
  {
    double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent pre-warps the corner for the bilinear transform, so the curve keeps its place in
    // Hz at 22050 as at 44100. The coefficients are divided by a0 here already, so Biquad::set is
    // not needed.
    double k = std::tan(3.141592653589793 * f0 / rate), vh = std::pow(10.0, gainDb / 20.0),
           vb = std::pow(vh, 0.4996667741545416), a0 = 1 + k / q + k * k;
    shelf.b0 = static_cast<float>((vh + vb * k / q + k * k) / a0);
    shelf.b1 = static_cast<float>(2 * (k * k - vh) / a0);
    shelf.b2 = static_cast<float>((vh - vb * k / q + k * k) / a0);
    shelf.a1 = static_cast<float>(2 * (k * k - 1) / a0);
    shelf.a2 = static_cast<float>((1 - k / q + k * k) / a0);
  }
  {
    double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(3.141592653589793 * f0 / rate), a0 = 1 + k / q + k * k;
    // These three add up to 0, so a constant offset in the clip adds nothing to its loudness once
    // the filter has settled.
    highpass.b0 = 1;
    highpass.b1 = -2;
    highpass.b2 = 1;
    highpass.a1 = static_cast<float>(2 * (k * k - 1) / a0);
    highpass.a2 = static_cast<float>((1 - k / q + k * k) / a0);
  }
}

// The floor keeps the logarithm finite: a mean square of 0 gives about -120.7 instead of minus
// infinity.
double lufsOf(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-12)); }
}  // namespace

// Weights the signal, sums its energy in steps of 100 ms, averages these over sliding blocks and
// then leaves out the quiet blocks through two gates. Expects one channel.
float loudness(const std::vector<float>& s, int rate) {
  if (s.empty() || rate <= 0) return -70.0f;
  Biquad shelf, hp;
  kWeighting(shelf, hp, rate);
  // Energy of every 100 ms; a block is four of them (400 ms, overlapping by 300).
  const std::size_t hop = static_cast<std::size_t>(rate) / 10;
  std::vector<double> hops;
  double acc = 0;
  std::size_t inHop = 0;
  for (float x : s) {
    float y = hp.process(shelf.process(x));
    acc += static_cast<double>(y) * y;
    // A last step that is not full stays in acc and counts only for short clips. At 44100, a clip
    // of 1.05 s gives 10 steps and 7 blocks, and its final 50 ms are left out.
    if (++inHop == hop) {
      hops.push_back(acc);
      acc = 0;
      inHop = 0;
    }
  }
  std::vector<double> blocks;
  for (std::size_t i = 0; i + 4 <= hops.size(); ++i)
    blocks.push_back((hops[i] + hops[i + 1] + hops[i + 2] + hops[i + 3]) / static_cast<double>(4 * hop));
  // No gate applies here, so a silent short clip comes out near -120.7, not at -70. That is why
  // callers test for -70 or less and not for equality.
  if (blocks.empty()) {
    // Shorter than a block: the plain mean square.
    double sum = acc;
    for (double h : hops) sum += h;
    return static_cast<float>(lufsOf(sum / static_cast<double>(s.size())));
  }
  // Gates: absolute at -70, then 10 below the level of what passed.
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double b : blocks)
      if (lufsOf(b) > gate) {
        sum += b;
        ++n;
      }
    // 0 can stand for "nothing passed", since a block must have energy to get over a gate.
    return n > 0 ? sum / n : 0.0;
  };
  double ungated = gatedMean(-70.0);
  if (ungated <= 0) return -70.0f;
  // With half the blocks at -20 and half at -50 the first mean is about -23, so the gate lies at
  // -33 and the result is -20: long pauses do not make a clip count as quieter.
  double gated = gatedMean(std::max(-70.0, lufsOf(ungated) - 10.0));
  return static_cast<float>(gated > 0 ? lufsOf(gated) : -70.0);
}

// Gives the plain factor without a ceiling, so peaks may pass 1. A clip at -24 with a target of
// -18 needs 6 dB, a factor of about 2. Silence gets 1, or its noise would be blown up.
float normalisingGain(const std::vector<float>& s, int rate, float targetLufs) {
  float l = loudness(s, rate);
  if (l <= -70.0f) return 1.0f;
  return std::pow(10.0f, (targetLufs - l) / 20.0f);
}

void normalise(std::vector<float>& s, int rate, float targetLufs, float ceiling) {
  float l = loudness(s, rate);
  if (l <= -70.0f) return;
  float g = std::pow(10.0f, (targetLufs - l) / 20.0f);
  // The same factor as in normalisingGain, but each sample also goes through normalised() with the
  // ceiling.
  for (float& x : s) x = normalised(x, g, ceiling);
}

void fadeEnds(std::vector<float>& s, int rate, double seconds) {
  // Half the clip is the most a fade may take, so the two never overlap: 100 samples with a fade
  // of 441 give 50 at each end. For fewer than two samples n is 0 and the division is never
  // reached.
  long n = std::min(static_cast<long>(s.size()) / 2, samplesFor(seconds, rate));
  for (long i = 0; i < n; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(n);
    s[static_cast<std::size_t>(i)] *= g;
    s[s.size() - 1 - static_cast<std::size_t>(i)] *= g;
  }
}

// --- instruments ---

namespace {

// Exponential decays as running products: one multiply a sample instead of exp().
struct Decay {
  float value = 1, k = 1;
  // seconds is the time to fall to 1/e, about 37 percent, not to silence. next() returns the value
  // before it shrinks, so the first sample gets exactly 1.
  Decay(double seconds, int rate) : k(static_cast<float>(std::exp(-1.0 / (seconds * rate)))) {}
  float next() {
    float v = value;
    value *= k;
    return v;
  }
};

// The release after the key goes up, as a running product.
struct Release {
  long holdSamples;
  Decay decay;
  Release(double hold, double seconds, int rate)
      : holdSamples(static_cast<long>(hold * rate)), decay(seconds, rate) {}
  // i only decides whether the key is still down; the fall itself moves on by one step a call. It
  // must therefore be called once for each sample, in order.
  float at(long i) { return i < holdSamples ? 1.0f : decay.next(); }
};

// Each instrument is a voice: its set-up in the constructor, its sound in
// run(), which continues where the last call stopped, so a note sounds the
// same rendered whole or a block at a time.

class EPiano final : public Voice {
 public:
  // The bright partial at 14 times the pitch is left out when it would reach 0.45 of the rate; at
  // 44100 it sounds only for notes below 1417.5 Hz. Higher notes die sooner: 262 Hz decays over
  // 1.4 s, 1048 Hz over 0.7 s.
  EPiano(int rate, double hold, double hz, float vel)
      : dt_(hz / rate),
        tine_(hz * 14 < rate * 0.45),
        tineEnd_(static_cast<long>(0.1 * rate)),
        attack_(std::max(1L, static_cast<long>(0.002 * rate))),
        brightness_(0.3, rate),
        body_(std::clamp(1.4 * std::sqrt(262.0 / hz), 0.5, 2.5), rate),
        tineDecay_(0.015, rate),
        release_(hold, 0.12, rate),
        depth_(static_cast<float>((0.6 + 0.4 * vel) / kTwoPi)),
        vel_(vel) {}
  // As in the other voices, out points at the sample numbered from, not at the start of the note,
  // and to is exclusive. The sound is added to what is there.
  void run(float* out, long from, long to) override {
    for (long i = from; i < to; ++i) {
      float index = (1.6f * brightness_.next() + 0.25f) * depth_;
      // The sine bends its own phase. The bend shrinks with brightness_, so the note starts bright
      // and turns mellow. Phases count in turns, hence the division by kTwoPi in depth_.
      float s = sine(ph_ + index * sine(ph_));
      // After 0.1 s this partial has fallen to about a thousandth, so stopping it there saves work
      // without a step that could be heard.
      if (tine_ && i < tineEnd_) s += 0.10f * sine(ph_ * 14) * tineDecay_.next();
      float env = (i < attack_ ? static_cast<float>(i) / static_cast<float>(attack_) : 1.0f) * body_.next() *
                  release_.at(i);
      out[i - from] += s * env * vel_;
      ph_ += dt_;
      if (ph_ >= 1) ph_ -= 1;
    }
  }

 private:
  double dt_, ph_ = 0;
  bool tine_;
  long tineEnd_, attack_;
  Decay brightness_, body_, tineDecay_;
  Release release_;
  float depth_, vel_;
};

class MusicBox final : public Voice {
 public:
  MusicBox(int rate, double hold, double hz, float vel)
      : dt_(hz / rate),
        attack_(std::max(1L, static_cast<long>(0.001 * rate))),
        brightness_(0.08, rate),
        second_(0.4, rate),
        body_(0.9, rate),
        release_(hold, 0.4, rate),
        vel_(vel) {}
  void run(float* out, long from, long to) override {
    const float inv = static_cast<float>(1.0 / kTwoPi);
    for (long i = from; i < to; ++i) {
      float index = (1.8f * brightness_.next() + 0.15f) * inv;
      // Here the modulator runs at four times the pitch, which puts the overtones further apart
      // than in EPiano and gives the bell-like start.
      float s = sine(ph_ + index * sine(ph_ * 4));
      s += 0.25f * sine(ph_ * 2) * second_.next();
      float env = (i < attack_ ? static_cast<float>(i) / static_cast<float>(attack_) : 1.0f) * body_.next() *
                  release_.at(i);
      out[i - from] += s * env * vel_ * 0.8f;
      ph_ += dt_;
      if (ph_ >= 1) ph_ -= 1;
    }
  }

 private:
  double dt_, ph_ = 0;
  long attack_;
  Decay brightness_, second_, body_;
  Release release_;
  float vel_;
};

// Karplus-Strong string with an allpass for the fractional part of the delay,
// so every note is in tune.
class Pluck final : public Voice {
 public:
  Pluck(int rate, double hold, double hz, float vel, Rng& rng) : vel_(vel) {
    double d = rate / hz;
    // One trip round the loop must last d samples: len from the buffer, half a sample from the
    // averaging in run(), the rest from the allpass. For 441 Hz at 44100, d is 100, len 99 and
    // frac 0.5. Taking off 0.6 keeps frac between 0.1 and 1.1, where the allpass is stable.
    long len = static_cast<long>(std::floor(d - 0.6));
    if (len < 2) return;  // too high to sound
    double frac = d - len - 0.5;
    c_ = static_cast<float>((1 - frac) / (1 + frac));
    // Loss per trip round the loop for a ring of about 1.6 s (faster once released).
    rho_ = static_cast<float>(std::pow(10.0, -3.0 / (1.6 * hz)));
    // The loop is passed hz times a second, so 0.15 * hz trips multiply to a thousandth, a fall of
    // 60 dB in 0.15 s. At 200 Hz that is 30 trips of about 0.79 each.
    rhoReleased_ = static_cast<float>(std::pow(10.0, -3.0 / (0.15 * hz)));
    buf_.resize(static_cast<std::size_t>(len));
    OnePole soft;
    soft.setCutoff(std::min(hz * 7.0, rate * 0.45), rate);
    float mean = 0;
    for (float& b : buf_) mean += (b = soft.lowpass(rng.noise()));
    // Averaging neighbours does not weaken a constant offset, so one left in the noise would go
    // round with the note and fade only through the loss factor.
    mean /= static_cast<float>(len);
    for (float& b : buf_) b -= mean;
    holdSamples_ = static_cast<long>(hold * rate);
  }
  void run(float* out, long from, long to) override {
    // The constructor leaves the buffer empty for a note too high for the loop, and such a voice
    // stays silent.
    if (buf_.empty()) return;
    for (long i = from; i < to; ++i) {
      float y = buf_[k_];
      float avg = 0.5f * (y + prev_);
      prev_ = y;
      // Delays by the fraction of a sample worked out in the constructor without changing the
      // level, so tuning does not affect how long the string rings.
      float ap = c_ * avg + apX_ - c_ * apY_;
      apX_ = avg;
      apY_ = ap;
      buf_[k_] = ap * (i < holdSamples_ ? rho_ : rhoReleased_);
      if (++k_ == buf_.size()) k_ = 0;
      out[i - from] += y * vel_ * 0.9f;
    }
  }

 private:
  std::vector<float> buf_;
  float vel_, c_ = 0, rho_ = 0, rhoReleased_ = 0;
  float prev_ = 0, apX_ = 0, apY_ = 0;
  long holdSamples_ = 0;
  std::size_t k_ = 0;
};

// Holds a whole chord in one voice: each note is a pair of saws, and all notes share one pair of
// filters and one envelope. The sum is not divided by the number of notes, so fuller chords are
// louder.
class Pad final : public Voice {
 public:
  Pad(int rate, double hold, const std::vector<double>& hz, float vel, bool warm, Rng& rng)
      : env_(rate, hold, warm ? 0.7 : 0.35, 0.5, 0.85f, warm ? 1.2 : 0.8), gain_(vel * 0.6f), warm_(warm) {
    // Without notes there is no lowest one to take the cutoff from; run() then finds no
    // oscillators and adds nothing.
    if (hz.empty()) return;
    // Seven cents up and seven down: 440 Hz becomes about 441.8 and 438.2, and the two beat slowly
    // against each other. The random starting phases keep the saws from lining up at the first
    // sample.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    for (double f : hz) {
      dtA_.push_back(static_cast<float>(f * detune / rate));
      dtB_.push_back(static_cast<float>(f / detune / rate));
      phA_.push_back(rng.uniform());
      phB_.push_back(rng.uniform());
    }
    double lowest = *std::min_element(hz.begin(), hz.end());
    // The cutoff follows the lowest note up to a limit. For 220 Hz it is 880 when warm and 1320
    // otherwise; for 300 Hz both limits apply, 900 and 1600.
    double cutoff = warm ? std::min(900.0, lowest * 4) : std::min(1600.0, lowest * 6);
    f1_.setCutoff(cutoff, rate);
    f2_.setCutoff(cutoff, rate);
  }
  void run(float* out, long from, long to) override {
    const std::size_t voices = dtA_.size();
    if (voices == 0) return;
    for (long i = from; i < to; ++i) {
      float s = 0;
      for (std::size_t k = 0; k < voices; ++k) {
        float v = 0.5f * (sawAtF(phA_[k], dtA_[k]) + sawAtF(phB_[k], dtB_[k]));
        if (warm_) v = 0.6f * v + 0.4f * sine(phA_[k]);
        s += v;
        phA_[k] += dtA_[k];
        if (phA_[k] >= 1.0f) phA_[k] -= 1.0f;
        phB_[k] += dtB_[k];
        if (phB_[k] >= 1.0f) phB_[k] -= 1.0f;
      }
      out[i - from] += f2_.lowpass(f1_.lowpass(s)) * env_.next() * gain_;
    }
  }

 private:
  std::vector<float> dtA_, dtB_, phA_, phB_;
  OnePole f1_, f2_;
  Envelope env_;
  float gain_;
  bool warm_;
};

class Flute final : public Voice {
 public:
  // The generator is copied, so the breath noise runs on from block to block and does not depend
  // on what the caller draws later.
  Flute(int rate, double hold, double hz, float vel, const Rng& rng)
      : rate_(rate), hz_(hz), vel_(vel), rng_(rng), envelope_(rate, hold, 0.05, 0.3, 0.8f, 0.12) {
    breath_.setCutoff(2500, rate);
  }
  void run(float* out, long from, long to) override {
    for (long i = from; i < to; ++i) {
      double t = static_cast<double>(i) / rate_;
      // No vibrato for the first quarter second, then it grows over 0.3 s to 0.4 percent. At 0.4 s
      // it is half way, so a note of 440 Hz swings by 0.88 Hz.
      double depth = t < 0.25 ? 0.0 : std::min(1.0, (t - 0.25) / 0.3) * 0.004;
      double f = hz_ * (1.0 + depth * sine(lfo_));
      float s = sine(ph_) + 0.12f * sine(ph_ * 2) + 0.04f * sine(ph_ * 3);
      s += 0.05f * breath_.lowpass(rng_.noise());
      float env = envelope_.next();
      out[i - from] += s * env * vel_ * 0.7f;
      ph_ += f / rate_;
      if (ph_ >= 1) ph_ -= 1;
      lfo_ += 5.0 / rate_;
    }
  }

 private:
  int rate_;
  double hz_, ph_ = 0, lfo_ = 0;
  float vel_;
  Rng rng_;
  OnePole breath_;
  Envelope envelope_;
};

class Lead final : public Voice {
 public:
  // The bright form uses a narrower pulse, a faster vibrato that sets in sooner, and a higher
  // cutoff; the second filter lies half as high again as the first.
  Lead(int rate, double hold, double hz, float vel, bool bright)
      : rate_(rate),
        hz_(hz),
        vel_(vel),
        duty_(bright ? 0.25 : 0.5),
        vibDelay_(bright ? 0.15 : 0.25),
        vibRate_(bright ? 6.0 : 5.5),
        envelope_(bright ? Envelope(rate, hold, 0.005, 0.15, 0.6f, 0.06)
                         : Envelope(rate, hold, 0.012, 0.2, 0.7f, 0.09)) {
    double cutoff = bright ? std::min(4000.0, rate * 0.4) : 2000.0;
    f1_.setCutoff(cutoff, rate);
    f2_.setCutoff(cutoff * 1.5, rate);
  }
  void run(float* out, long from, long to) override {
    for (long i = from; i < to; ++i) {
      double t = static_cast<double>(i) / rate_;
      double depth = t < vibDelay_ ? 0.0 : std::min(1.0, (t - vibDelay_) / 0.2) * 0.0035;
      double f = hz_ * (1.0 + depth * sine(lfo_));
      double dt = f / rate_;
      float s = f2_.lowpass(f1_.lowpass(pulseAt(ph_, dt, duty_)));
      float env = envelope_.next();
      out[i - from] += s * env * vel_ * 0.45f;
      // The phase adds up the wobbling frequency step by step. Computing it from t and f directly
      // would make it jump whenever f changes.
      ph_ += dt;
      if (ph_ >= 1) ph_ -= 1;
      lfo_ += vibRate_ / rate_;
    }
  }

 private:
  int rate_;
  double hz_, ph_ = 0, lfo_ = 0;
  float vel_;
  double duty_, vibDelay_, vibRate_;
  OnePole f1_, f2_;
  Envelope envelope_;
};

class Bass final : public Voice {
 public:
  Bass(int rate, double hold, double hz, float vel, Instrument kind)
      : rate_(rate),
        dt_(hz / rate),
        vel_(vel),
        kind_(kind),
        envelope_(kind == Instrument::SineBass    ? Envelope(rate, hold, 0.008, 0.4, 0.6f, 0.08)
                  : kind == Instrument::PluckBass ? Envelope(rate, hold, 0.003, 0.18, 0.35f, 0.04)
                                                  : Envelope(rate, hold, 0.004, 0.25, 0.65f, 0.05)) {}
  void run(float* out, long from, long to) override {
    for (long i = from; i < to; ++i) {
      double t = static_cast<double>(i) / rate_;
      float s;
      float env;
      if (kind_ == Instrument::SineBass) {
        s = sine(ph_) + 0.25f * sine(ph_ * 2);
        env = envelope_.next();
      } else {
        // The cutoff is renewed every 16 samples to save the exponential. Counting by i, not from
        // the start of the block, puts the changes at the same samples however the note is cut up,
        // and sample 0 always sets the filters before their first use.
        if ((i & 15) == 0) {
          double top = kind_ == Instrument::PluckBass ? 1600.0 : 900.0;
          double bottom = kind_ == Instrument::PluckBass ? 350.0 : 260.0;
          // The filter closes while the note sounds. PluckBass starts at 1600 Hz and is down to
          // about 810 after 0.06 s on its way to 350; SynthBass goes from 900 towards 260 more
          // slowly.
          double c = bottom + (top - bottom) * std::exp(-t / (kind_ == Instrument::PluckBass ? 0.06 : 0.15));
          f1_.setCutoff(c, rate_);
          f2_.setCutoff(c, rate_);
        }
        float osc = kind_ == Instrument::PluckBass ? pulseAt(ph_, dt_, 0.5) * 0.7f : sawAt(ph_, dt_);
        // The sine bypasses the filters, so the fundamental keeps its weight once they have
        // closed.
        s = f2_.lowpass(f1_.lowpass(osc)) + 0.5f * sine(ph_);
        env = envelope_.next();
      }
      out[i - from] += s * env * vel_ * 0.8f;
      ph_ += dt_;
      if (ph_ >= 1) ph_ -= 1;
    }
  }

 private:
  int rate_;
  double ph_ = 0, dt_;
  float vel_;
  Instrument kind_;
  OnePole f1_, f2_;
  Envelope envelope_;
};

class Organ final : public Voice {
 public:
  // The fourth harmonic is dropped from 0.45 of the rate upwards, which at 44100 means notes from
  // about 4961 Hz.
  Organ(int rate, double hold, double hz, float vel)
      : dt_(hz / rate),
        fourth_(hz * 4 < rate * 0.45),
        vel_(vel),
        envelope_(rate, hold, 0.004, 0.1, 0.55f, 0.05) {}
  void run(float* out, long from, long to) override {
    for (long i = from; i < to; ++i) {
      float s =
          sine(ph_) + 0.6f * sine(ph_ * 2) + 0.3f * sine(ph_ * 3) + (fourth_ ? 0.15f * sine(ph_ * 4) : 0.0f);
      float env = envelope_.next();
      out[i - from] += s * env * vel_ * 0.35f;
      ph_ += dt_;
      if (ph_ >= 1) ph_ -= 1;
    }
  }

 private:
  double ph_ = 0, dt_;
  bool fourth_;
  float vel_;
  Envelope envelope_;
};

double ringAfterRelease(Instrument inst) {
  switch (inst) {
    case Instrument::EPiano:
      return 0.7;
    case Instrument::MusicBox:
      return 1.6;
    case Instrument::Pluck:
      return 0.5;
    case Instrument::Pad:
      return 0.9;
    case Instrument::WarmPad:
      return 1.3;
    case Instrument::Flute:
      return 0.15;
    case Instrument::SoftLead:
      return 0.12;
    case Instrument::BrightLead:
      return 0.08;
    case Instrument::SineBass:
      return 0.1;
    case Instrument::SynthBass:
      return 0.07;
    case Instrument::PluckBass:
      return 0.05;
    case Instrument::Organ:
      return 0.07;
  }
  return 0.2;
}

}  // namespace

Sound startChord(int rate, Instrument inst, double hold, const std::vector<int>& midis, float velocity,
                 std::uint32_t seed) {
  // An empty Sound, with a null voice, is the answer for other instruments, for no notes and for
  // no hold time; callers test the voice before running it.
  if (inst != Instrument::Pad && inst != Instrument::WarmPad) return {};
  if (hold <= 0 || midis.empty()) return {};
  std::vector<double> hz;
  for (int m : midis) hz.push_back(midiToHz(m));
  Rng rng(seed);
  return {std::make_unique<Pad>(rate, hold, hz, velocity, inst == Instrument::WarmPad, rng),
          samplesFor(hold + ringAfterRelease(inst), rate)};
}

Sound startNote(int rate, Instrument inst, double hold, double midi, float velocity, std::uint32_t seed) {
  if (hold <= 0) return {};
  double hz = midiToHz(midi);
  // Pitches this near half the sample rate give an empty Sound; at 44100 the limit is 19845 Hz.
  if (hz >= rate * 0.45) return {};
  double total = hold + ringAfterRelease(inst);
  if (inst == Instrument::EPiano || inst == Instrument::MusicBox || inst == Instrument::Pluck)
    total = std::min(total, hold + 3.0);
  long n = samplesFor(total, rate);
  // Used by Pluck, the pads and Flute; for the other instruments the seed makes no difference.
  Rng rng(seed);
  std::unique_ptr<Voice> v;
  switch (inst) {
    case Instrument::EPiano:
      v = std::make_unique<EPiano>(rate, hold, hz, velocity);
      break;
    case Instrument::MusicBox:
      v = std::make_unique<MusicBox>(rate, hold, hz, velocity);
      break;
    case Instrument::Pluck:
      v = std::make_unique<Pluck>(rate, hold, hz, velocity, rng);
      break;
    case Instrument::Pad:
      v = std::make_unique<Pad>(rate, hold, std::vector<double>{hz}, velocity, false, rng);
      break;
    case Instrument::WarmPad:
      v = std::make_unique<Pad>(rate, hold, std::vector<double>{hz}, velocity, true, rng);
      break;
    case Instrument::Flute:
      v = std::make_unique<Flute>(rate, hold, hz, velocity, rng);
      break;
    case Instrument::SoftLead:
      v = std::make_unique<Lead>(rate, hold, hz, velocity, false);
      break;
    case Instrument::BrightLead:
      v = std::make_unique<Lead>(rate, hold, hz, velocity, true);
      break;
    case Instrument::SineBass:
    case Instrument::SynthBass:
    case Instrument::PluckBass:
      v = std::make_unique<Bass>(rate, hold, hz, velocity, inst);
      break;
    case Instrument::Organ:
      v = std::make_unique<Organ>(rate, hold, hz, velocity);
      break;
  }
  return {std::move(v), n};
}

void renderChord(std::vector<float>& out, int rate, Instrument inst, long at, double hold,
                 const std::vector<int>& midis, float velocity, std::uint32_t seed) {
  if (inst != Instrument::Pad && inst != Instrument::WarmPad) {
    // Each note gets its own seed, the first the one passed in, so that plucked strings in a chord
    // do not start from the same noise.
    for (std::size_t k = 0; k < midis.size(); ++k)
      renderNote(out, rate, inst, at, hold, midis[k], velocity, seed + static_cast<std::uint32_t>(k) * 7919u);
    return;
  }
  if (at < 0) return;
  Sound s = startChord(rate, inst, hold, midis, velocity, seed);
  if (s.voice) s.voice->run(reserve(out, at, s.length), 0, s.length);
}

void renderNote(std::vector<float>& out, int rate, Instrument inst, long at, double hold, double midi,
                float velocity, std::uint32_t seed) {
  if (at < 0) return;
  Sound s = startNote(rate, inst, hold, midi, velocity, seed);
  // The buffer is grown to the full length before the voice runs, so the pointer stays valid
  // throughout. With an empty Sound the buffer is left as it was.
  if (s.voice) s.voice->run(reserve(out, at, s.length), 0, s.length);
}

// Returns the hit in a buffer of its own, unlike renderNote; addInto can place it in a mix.
std::vector<float> renderDrum(Drum d, int rate, std::uint32_t seed) {
  Rng rng(seed);
  auto make = [&](double seconds) {
    return std::vector<float>(static_cast<std::size_t>(samplesFor(seconds, rate)), 0.0f);
  };
  std::vector<float> out;
  switch (d) {
    case Drum::Kick:
    case Drum::SoftKick: {
      bool soft = d == Drum::SoftKick;
      out = make(0.4);
      double ph = 0;
      for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // The drop in pitch makes the thump: the hard kick falls from 141 Hz towards 46, the soft
        // one from 97 towards 42.
        double f = soft ? 42 + 55 * std::exp(-t / 0.05) : 46 + 95 * std::exp(-t / 0.035);
        float s = sine(ph) * static_cast<float>(std::exp(-t / (soft ? 0.2 : 0.17)));
        if (!soft) s += 0.25f * rng.noise() * static_cast<float>(std::exp(-t / 0.003));
        // The short rise starts the hit at 0, which avoids a click of its own.
        out[i] = s * static_cast<float>(std::min(1.0, t / 0.0015)) * (soft ? 0.75f : 1.0f);
        ph += f / rate;
      }
      break;
    }
    case Drum::Snare: {
      out = make(0.3);
      Biquad bp;
      bp.bandpass(1900, 0.7, rate);
      double ph = 0;
      for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        float tone = 0.45f * sine(ph) * static_cast<float>(std::exp(-t / 0.045));
        float noise = 1.1f * bp.process(rng.noise()) * static_cast<float>(std::exp(-t / 0.1));
        out[i] = (tone + noise) * static_cast<float>(std::min(1.0, t / 0.001));
        ph += (180 + 40 * std::exp(-t / 0.02)) / rate;
      }
      break;
    }
    case Drum::Clap: {
      out = make(0.35);
      Biquad bp;
      bp.bandpass(1300, 1.2, rate);
      for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double env = 0;
        // Three bursts of 10 ms start 11 ms apart, with silence between them, like hands not quite
        // together. The longer tail sets in at 30 ms, inside the third burst, and the louder of
        // the two counts.
        for (double start : {0.0, 0.011, 0.022})
          if (t >= start && t < start + 0.01) env = std::max(env, std::exp(-(t - start) / 0.003));
        if (t >= 0.03) env = std::max(env, 0.8 * std::exp(-(t - 0.03) / 0.08));
        out[i] = 1.6f * bp.process(rng.noise()) * static_cast<float>(env);
      }
      break;
    }
    case Drum::HatClosed:
    case Drum::HatOpen: {
      bool open = d == Drum::HatOpen;
      out = make(open ? 0.45 : 0.09);
      Biquad hp;
      // The limit keeps the corner well inside the range of low rates: 7000 Hz at 44100, but 6615
      // at 22050.
      hp.highpass(std::min(7000.0, rate * 0.3), 0.8, rate);
      for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        out[i] = 0.8f * hp.process(rng.noise()) * static_cast<float>(std::exp(-t / (open ? 0.13 : 0.018)));
      }
      break;
    }
    case Drum::Shaker: {
      out = make(0.12);
      Biquad bp;
      bp.bandpass(std::min(5500.0, rate * 0.3), 1.0, rate);
      for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // Both halves meet at 1 after 12 ms, so the swell turns into the decay without a step.
        double env = t < 0.012 ? t / 0.012 : std::exp(-(t - 0.012) / 0.035);
        out[i] = 0.9f * bp.process(rng.noise()) * static_cast<float>(env);
      }
      break;
    }
    case Drum::Rim: {
      out = make(0.07);
      // Phases of two tones that are not in a simple ratio, which sounds like wood rather than a
      // note. They are not wrapped, since 0.07 s takes them through little more than a hundred
      // turns.
      double a = 0, b = 0;
      for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        float s =
            0.6f * sine(a) + 0.4f * sine(b) + 0.2f * rng.noise() * static_cast<float>(std::exp(-t / 0.002));
        out[i] = s * static_cast<float>(std::exp(-t / 0.012));
        a += 820.0 / rate;
        b += std::min(1750.0, rate * 0.4) / rate;
      }
      break;
    }
    case Drum::Crash: {
      out = make(1.8);
      Biquad hp;
      hp.highpass(std::min(4500.0, rate * 0.3), 0.7, rate);
      for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        out[i] = 0.7f * hp.process(rng.noise()) *
                 static_cast<float>(std::exp(-t / 0.55) * std::min(1.0, t / 0.002));
      }
      break;
    }
  }
  return out;
}

}  // namespace pv::sounds::synth
