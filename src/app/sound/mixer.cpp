/*
 * Turns the bus's queued commands into voices, sums them into one mono block, limits it and writes
 * it to two equal channels; the recorder stores such blocks as 16-bit WAV. render applies the
 * commands first, then mix advances each voice through mixVoice. A stopped voice is only marked,
 * and mixVoice fades it out and returns false once it can be erased. Streamed clips are read
 * forward through a sliding window, whole clips straight from memory. The recorder has to be
 * opened before it writes, and close fills in the sizes in its header.
 */
#include "app/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pv::sound {

namespace {
constexpr float kFadeInSeconds = 0.002f;
constexpr float kFadeOutSeconds = 0.008f;
constexpr float kEndRampSeconds = 0.004f;
constexpr float kGlideSeconds = 0.010f;
constexpr float kLimiterThreshold = 0.9f;
constexpr float kLimiterAttackSeconds = 0.001f;
constexpr float kLimiterReleaseSeconds = 0.150f;
constexpr float kSoftKnee = 0.9f;
constexpr float kMaxPitch = 4.0f;
// Beyond this many voices the oldest ones are faded out.
constexpr std::size_t kMaxVoices = 96;

// The share of the remaining distance to cover per frame, so that about 63% is covered after
// `seconds`. At 48000 Hz, 0.010 s gives 1 - exp(-1/480), about 0.0021.
float coefficient(float seconds, int rate) {
  return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(rate)));
}

// Linear up to the knee, then bends smoothly toward 1 without reaching it.
float softClip(float x) {
  float a = std::fabs(x);
  if (a <= kSoftKnee) return x;
  // tanh starts with slope 1, so there is no kink at the knee; an input of 1.0 comes out at about
  // 0.976.
  float bent = kSoftKnee + (1.0f - kSoftKnee) * std::tanh((a - kSoftKnee) / (1.0f - kSoftKnee));
  return std::copysign(bent, x);
}

// Four-point Hermite interpolation between x0 and x1.
inline float hermite(float xm1, float x0, float x1, float x2, float t) {
  // t = 0 gives x0 and t = 1 gives x1, with slopes taken from the neighbours so that segments join
  // smoothly. The curve can overshoot: 0, 1, 1, 0 gives 1.125 halfway.
  float c1 = 0.5f * (x1 - xm1);
  float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
  float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
  return ((c3 * t + c2) * t + c1) * t + x0;
}
}  // namespace

// The steps and factors are computed from rate_, so the class must declare rate_ before them.
Mixer::Mixer(AudioBus& bus, int sampleRate)
    : bus_(bus),
      rate_(sampleRate > 0 ? sampleRate : kSampleRate),
      fadeInStep_(1.0f / (kFadeInSeconds * static_cast<float>(rate_))),
      fadeOutStep_(1.0f / (kFadeOutSeconds * static_cast<float>(rate_))),
      glide_(coefficient(kGlideSeconds, rate_)),
      limiterRelease_(coefficient(kLimiterReleaseSeconds, rate_)),
      limiterAttack_(coefficient(kLimiterAttackSeconds, rate_)) {}

void Mixer::pump() {
  for (AudioCommand& c : bus_.drain()) {
    switch (c.kind) {
      case AudioCommand::Kind::Play:
        // A new Play replaces the source's earlier one, but its one-shots ring on; Stop fades
        // those too.
        stopVoices(c.sourceId, false);
        if (c.clip && c.clip->sampleCount() > 0) startVoice(c.sourceId, c.clip, 1.0f, false);
        break;
      case AudioCommand::Kind::Stop:
        stopVoices(c.sourceId, true);
        break;
      case AudioCommand::Kind::OneShot:
        if (c.clip && c.clip->sampleCount() > 0) startVoice(c.sourceId, c.clip, c.volumeScale, true);
        break;
    }
  }
}

void Mixer::startVoice(std::uint64_t source, const ClipPtr& clip, float scale, bool oneShot) {
  if (voices_.size() >= kMaxVoices) {
    for (Voice& v : voices_)
      if (!v.stopping) {
        // voices_ runs from oldest to newest, so the first one not yet fading is the oldest.
        v.stopping = true;
        break;
      }
    // Fading voices keep their places until mixed, so a burst of commands could still grow the
    // list; at 192 the front one is cut without a fade.
    if (voices_.size() >= 2 * kMaxVoices) voices_.erase(voices_.begin());
  }
  Voice v;
  v.source = source;
  v.clip = clip;
  if (clip->streamed() && !(v.stream = clip->openStream())) return;
  v.scale = std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f;
  v.oneShot = oneShot;
  voices_.push_back(std::move(v));
}

void Mixer::stopVoices(std::uint64_t source, bool includeOneShots) {
  for (Voice& v : voices_)
    if (v.source == source && (includeOneShots || !v.oneShot)) v.stopping = true;
}

void Mixer::reach(Voice& v, double step, int frames) {
  const long n = v.clip->sampleCount();
  // The window must cover lo up to but not including hi. At position 1000.5 with step 1 and 256
  // frames that is 999 to 1259; the last frame, at 1255.5, needs samples up to 1257.
  long lo = std::max(0L, static_cast<long>(std::floor(v.pos)) - 1);
  // Hermite needs two samples past the last position; beyond the end all is silence.
  long hi = std::min(n, static_cast<long>(std::floor(v.pos + step * frames)) + 3);
  long behind = std::min(lo - v.windowStart, static_cast<long>(v.window.size()));
  if (behind > 0) {
    v.window.erase(v.window.begin(), v.window.begin() + behind);
    v.windowStart += behind;
  }
  long end = v.windowStart + static_cast<long>(v.window.size());
  if (hi <= end) return;
  std::size_t had = v.window.size();
  v.window.resize(had + static_cast<std::size_t>(hi - end));
  // The stream can only go on from `end`, where the last read stopped, so samples the voice has
  // jumped over are read too and dropped below. After a loop to position 3.2, samples 0 and 1 go
  // this way.
  v.stream->read(v.window.data() + had, hi - end);
  if (v.windowStart < lo) {  // the voice got ahead of what was read: drop what it passed
    v.window.erase(v.window.begin(), v.window.begin() + (lo - v.windowStart));
    v.windowStart = lo;
  }
}

// Adds the voice to mono. Position, gain and fade are written back only on true; on false the
// caller must erase the voice.
bool Mixer::mixVoice(Voice& v, const BlockState& s, float* mono, int frames) {
  const bool streamed = v.stream != nullptr;
  const long n = v.clip->sampleCount();
  const bool loop = s.loop;
  const double step = s.step;
  const double len = static_cast<double>(n);
  // The samples in reach: the whole clip, or a streamed clip's window (x[0] is sample `first`).
  const float* x = v.clip->samples.data();
  long first = 0, count = n;
  auto inReach = [&](int framesLeft) {
    if (!streamed) return;
    reach(v, step, framesLeft);
    // reach may move the window's memory, so the pointer is taken again each time.
    x = v.window.data();
    first = v.windowStart;
    count = static_cast<long>(v.window.size());
  };
  auto at = [&](long j) -> float {
    if (j < 0 || j >= n) {
      // A streamed clip loops from a fresh stream; the seam reads silence (clips fade at their ends).
      if (!loop || streamed) return 0.0f;
      j %= n;
      if (j < 0) j += n;
    }
    long k = j - first;
    return k >= 0 && k < count ? x[k] : 0.0f;
  };
  inReach(frames);
  // The end ramp only matters when the clip's end falls within reach of this block.
  const float endRamp = kEndRampSeconds * static_cast<float>(rate_);
  // At step 0 this is false, as pos stays below len, so the division by step further down never
  // meets a zero.
  const bool nearEnd = !loop && (len - v.pos) <= step * (frames + endRamp + 2.0);

  double pos = v.pos;
  float gain = v.gain;
  float fade = v.fade;
  for (int i = 0; i < frames; ++i) {
    if (v.stopping) {
      fade -= fadeOutStep_;
      if (fade <= 0.0f) return false;
    } else if (fade < 1.0f) {
      fade = std::min(1.0f, fade + fadeInStep_);
    }
    gain += (s.target - gain) * glide_;

    long j = static_cast<long>(pos);
    float t = static_cast<float>(pos - static_cast<double>(j));
    long k = j - first;
    // The quick way needs all four samples inside the buffer; at() handles the clip's edges and
    // the loop's wrap.
    float sample = (j >= 1 && k >= 1 && k + 2 < count) ? hermite(x[k - 1], x[k], x[k + 1], x[k + 2], t)
                                                       : hermite(at(j - 1), at(j), at(j + 1), at(j + 2), t);
    float env = fade;
    if (nearEnd) {
      // Counted in output frames, so the ramp lasts equally long at each pitch: 100 samples left
      // at step 2 are 50 frames.
      float remaining = static_cast<float>((len - pos) / step);
      if (remaining < endRamp) env *= std::max(0.0f, remaining / endRamp);
    }
    mono[i] += sample * gain * env;

    pos += step;
    if (pos >= len) {
      if (!loop) return false;
      pos = std::fmod(pos, len);
      if (streamed) {
        v.stream = v.clip->openStream();
        if (!v.stream) return false;
        v.window.clear();
        v.windowStart = 0;
        // reach works from v.pos, not the local pos, so it has to be up to date before the window
        // is refilled for the frames left.
        v.pos = pos;
        inReach(frames - i - 1);
      }
    }
  }
  v.pos = pos;
  v.gain = gain;
  v.fade = fade;
  return true;
}

void Mixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  mono_.assign(static_cast<std::size_t>(frames), 0.0f);

  // One look at the bus per source and block.
  std::vector<std::pair<std::uint64_t, AudioBus::SourceState>>& states = states_;
  states.clear();
  for (std::size_t k = 0; k < voices_.size();) {
    Voice& v = voices_[k];
    auto it = std::find_if(states.begin(), states.end(), [&](const auto& p) { return p.first == v.source; });
    if (it == states.end()) {
      states.emplace_back(v.source, bus_.sourceState(v.source));
      it = states.end() - 1;
    }
    const AudioBus::SourceState& src = it->second;
    if (!src.alive) v.stopping = true;

    BlockState bs;
    float volume = std::isfinite(src.volume) ? std::clamp(src.volume, 0.0f, 1.0f) : 0.0f;
    bs.target = volume * v.scale;
    float pitch = std::isfinite(src.pitch) ? std::clamp(src.pitch, 0.0f, kMaxPitch) : 1.0f;
    bs.step = static_cast<double>(pitch) * v.clip->sampleRate / rate_;
    if (bs.step <= 0.0) bs.step = 0.0;
    bs.loop = !v.oneShot && src.loop;
    // A gain below zero means not mixed yet: it takes the target at once instead of gliding.
    // Targets are never negative, so this happens once at most.
    if (v.gain < 0.0f) v.gain = bs.target;

    // Erasing moves the next voice to k, so k stays; it also keeps the oldest-first order
    // startVoice relies on.
    if (mixVoice(v, bs, mono_.data(), frames))
      ++k;
    else
      voices_.erase(voices_.begin() + static_cast<long>(k));
  }

  for (int i = 0; i < frames; ++i) {
    float y = mono_[static_cast<std::size_t>(i)] * masterGain;
    // A NaN reaching limiterGain_ would stay there and spoil each later block.
    if (!std::isfinite(y)) y = 0.0f;
    float a = std::fabs(y);
    float wanted = a > kLimiterThreshold ? kLimiterThreshold / a : 1.0f;
    limiterGain_ += (wanted - limiterGain_) * (wanted < limiterGain_ ? limiterAttack_ : limiterRelease_);
    // The limiter needs about a millisecond to come down, so softClip bends the peaks that get
    // through before that.
    y = std::clamp(softClip(y * limiterGain_), -1.0f, 1.0f);
    out[2 * i] = y;
    out[2 * i + 1] = y;
  }
}

const std::vector<float>& Mixer::render(double seconds) {
  pump();
  // The fraction of a frame is carried over so that no time is lost: at 48000 Hz, calls of 1/144 s
  // give 333, 333, then 334 frames.
  double wanted = (seconds > 0 ? seconds : 0.0) * rate_ + carry_;
  int frames = static_cast<int>(std::floor(wanted));
  carry_ = wanted - frames;
  out_.resize(static_cast<std::size_t>(frames) * kChannels);
  mix(out_.data(), frames);
  return out_;
}

// --- WAV ---

namespace {
void put16(std::string& b, std::uint16_t v) {
  b += static_cast<char>(v & 0xff);
  b += static_cast<char>(v >> 8);
}
void put32(std::string& b, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) b += static_cast<char>((v >> shift) & 0xff);
}
}  // namespace

WavRecorder::~WavRecorder() { (void)close(); }

Result<> WavRecorder::open(const std::filesystem::path& path, int sampleRate, int channels) {
  (void)close();
  rate_ = sampleRate;
  channels_ = channels > 0 ? channels : 1;
  samples_ = 0;
  if (auto opened = file_.open(path); !opened) return opened;
  // Holds the place with a data size of 0; samples_ must already be 0, or writeHeader would
  // overwrite instead of append.
  writeHeader(0);
  return {};
}

void WavRecorder::writeHeader(std::uint32_t dataBytes) {
  std::string h;
  h += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
  put32(h, 36 + dataBytes);
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, 1);  // PCM
  put16(h, static_cast<std::uint16_t>(channels_));
  put32(h, static_cast<std::uint32_t>(rate_));
  put32(h, static_cast<std::uint32_t>(rate_ * channels_ * 2));
  put16(h, static_cast<std::uint16_t>(channels_ * 2));
  put16(h, 16);
  h += "data";
  put32(h, dataBytes);
  if (samples_ == 0)
    file_.write(h);
  else
    file_.writeAt(0, h.data(), h.size());
}

void WavRecorder::frame(Mixer& mixer, double seconds) {
  // Rendered even when no file is open, so commands are still taken and voices move on.
  const std::vector<float>& block = mixer.render(seconds);
  if (isOpen()) write(block.data(), block.size());
}

void WavRecorder::write(const float* interleaved, std::size_t sampleCount) {
  if (!isOpen()) return;
  std::vector<char> bytes(sampleCount * 2);
  for (std::size_t i = 0; i < sampleCount; ++i) {
    float v = interleaved[i];
    if (!std::isfinite(v)) v = 0.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    auto u = static_cast<std::uint16_t>(s);
    bytes[2 * i] = static_cast<char>(u & 0xff);
    bytes[2 * i + 1] = static_cast<char>(u >> 8);
  }
  file_.write(bytes.data(), bytes.size());
  samples_ += sampleCount;
}

Result<> WavRecorder::close() {
  if (!isOpen()) return {};
  // A RIFF size field is 32 bits; past that the file is cut at the limit.
  std::uint64_t bytes = std::min<std::uint64_t>(samples_ * 2, 0xFFFFFFFFull - 36);
  // Without samples the header from open is already right, and writeHeader would append a second
  // one.
  if (samples_ > 0) writeHeader(static_cast<std::uint32_t>(bytes));
  return file_.commit();
}

}  // namespace pv::sound
