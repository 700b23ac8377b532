#include "content/sounds.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "content/music.h"
#include "content/synth.h"
#include "platform/log.h"

namespace pv::sounds {

using namespace synth;

namespace {

// Effects and purrs are made side by side on threads where there are threads;
// the web build has none, and makes each clip on the thread that asks for it.
#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

constexpr int kFxRate = 44100;
constexpr int kPurrRate = 22050;

const std::vector<std::string>& effectNames() {
  static const std::vector<std::string> names{"startGame",  "toggleOn", "toggleOff", "buySuccess",
                                              "buyFailure", "catSoft",  "catHarsh"};
  return names;
}
const std::vector<std::string>& purrNames() {
  static const std::vector<std::string> names{"purr1", "purr2"};
  return names;
}

std::vector<float> silence(double seconds, int rate) {
  return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

void peakNormalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float x : s) m = std::max(m, std::fabs(x));
  if (m > 0)
    for (float& x : s) x *= peak / m;
}

// Effects sit at one loudness, unless that would push a peak past 0.9.
void levelEffect(std::vector<float>& s) {
  constexpr float kEffectLoudness = -14.0f;
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  if (peak <= 0) return;
  float gain = std::min(std::pow(10.0f, (kEffectLoudness - loudness(s, kFxRate)) / 20.0f), 0.9f / peak);
  for (float& x : s) x *= gain;
}

void trimTail(std::vector<float>& s, float below = 1e-4f) {
  std::size_t end = s.size();
  while (end > 0 && std::fabs(s[end - 1]) < below) --end;
  s.resize(end);
}

// --- short tones ---

// A sine blip gliding from f0 to f1, with a quick attack and decay.
void blip(std::vector<float>& out, double at, double len, double f0, double f1, float gain) {
  long start = static_cast<long>(at * kFxRate), n = static_cast<long>(len * kFxRate);
  if (static_cast<long>(out.size()) < start + n) out.resize(static_cast<std::size_t>(start + n), 0.0f);
  double ph = 0;
  for (long i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kFxRate, u = t / len;
    double f = f0 * std::pow(f1 / f0, u);
    float env = static_cast<float>(std::min(1.0, t / 0.002) * std::pow(1.0 - u, 2.0));
    out[static_cast<std::size_t>(start + i)] += gain * env * (sine(ph) + 0.15f * sine(ph * 2));
    ph += f / kFxRate;
  }
}

// A soft square tone (filtered pulse), for the shop sounds.
void squareTone(std::vector<float>& out, double at, double len, double hz, float gain, double decay,
                double cutoff) {
  long start = static_cast<long>(at * kFxRate), n = static_cast<long>(len * kFxRate);
  if (static_cast<long>(out.size()) < start + n) out.resize(static_cast<std::size_t>(start + n), 0.0f);
  double ph = 0, dt = hz / kFxRate;
  OnePole f1, f2;
  f1.setCutoff(cutoff, kFxRate);
  f2.setCutoff(cutoff, kFxRate);
  for (long i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kFxRate;
    float env =
        static_cast<float>(std::min(1.0, t / 0.003) * std::exp(-t / decay) * std::min(1.0, (len - t) / 0.01));
    out[static_cast<std::size_t>(start + i)] += gain * env * f2.lowpass(f1.lowpass(pulseAt(ph, dt, 0.5)));
    ph += dt;
    if (ph >= 1) ph -= 1;
  }
}

std::vector<float> startGame() {
  std::vector<float> out;
  const int notes[4] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    renderNote(out, kFxRate, Instrument::MusicBox, static_cast<long>(i * 0.075 * kFxRate), 0.12,
               notes[i] + 12, 0.7f + 0.1f * i, 500u + static_cast<std::uint32_t>(i));
  // A rising swish under the chime.
  Rng rng(77);
  Biquad bp;
  long n = static_cast<long>(0.35 * kFxRate);
  if (static_cast<long>(out.size()) < n) out.resize(static_cast<std::size_t>(n), 0.0f);
  for (long i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kFxRate;
    if (i % 32 == 0) bp.bandpass(800 + 5000 * t / 0.35, 2.0, kFxRate);
    float env = static_cast<float>(std::sin(3.14159265 * t / 0.35));
    out[static_cast<std::size_t>(i)] += 0.25f * env * bp.process(rng.noise());
  }
  trimTail(out);
  peakNormalise(out, 0.85f);
  return out;
}

std::vector<float> toggleOn() {
  std::vector<float> out;
  blip(out, 0.0, 0.04, 880, 1000, 0.8f);
  blip(out, 0.035, 0.06, 1320, 1480, 0.8f);
  peakNormalise(out, 0.8f);
  return out;
}

std::vector<float> toggleOff() {
  std::vector<float> out;
  blip(out, 0.0, 0.04, 1320, 1180, 0.8f);
  blip(out, 0.035, 0.06, 880, 760, 0.8f);
  peakNormalise(out, 0.8f);
  return out;
}

std::vector<float> buySuccess() {
  std::vector<float> out;
  squareTone(out, 0.0, 0.08, midiToHz(83), 0.6f, 1.0, 5000);     // B5
  squareTone(out, 0.075, 0.45, midiToHz(88), 0.6f, 0.15, 5000);  // E6
  renderNote(out, kFxRate, Instrument::MusicBox, static_cast<long>(0.075 * kFxRate), 0.1, 100, 0.35f, 9);
  trimTail(out);
  peakNormalise(out, 0.85f);
  return out;
}

std::vector<float> buyFailure() {
  std::vector<float> out;
  squareTone(out, 0.0, 0.14, midiToHz(57), 0.7f, 0.3, 1400);    // A3
  squareTone(out, 0.17, 0.22, midiToHz(52), 0.7f, 0.25, 1100);  // E3
  peakNormalise(out, 0.85f);
  return out;
}

// --- cat voices ---

struct Point {
  double t;
  double v[3];
};

double lerpAt(const std::vector<Point>& pts, double t, int k) {
  if (t <= pts.front().t) return pts.front().v[k];
  for (std::size_t i = 1; i < pts.size(); ++i)
    if (t <= pts[i].t) {
      double u = (t - pts[i - 1].t) / (pts[i].t - pts[i - 1].t);
      return pts[i - 1].v[k] + (pts[i].v[k] - pts[i - 1].v[k]) * u;
    }
  return pts.back().v[k];
}

struct Voice {
  double length;
  std::vector<Point> pitch;     // v[0] = Hz
  std::vector<Point> formants;  // F1, F2, F3 in Hz
  double attack = 0.05, release = 0.2;
  double trillHz = 0, trillDepth = 0, trillUntil = 0;
  float breath = 0.05f;
  float rough = 0.0f;  // random wobble of the pitch
  std::uint32_t seed = 1;
};

// A throat source (band-limited saw plus breath) through three moving formants.
std::vector<float> catVoice(const Voice& v, int rate) {
  std::vector<float> out(static_cast<std::size_t>(v.length * rate), 0.0f);
  Rng rng(v.seed);
  Biquad f1, f2, f3;
  OnePole breathTone, wobble;
  breathTone.setCutoff(3000, rate);
  wobble.setCutoff(30, rate);
  double ph = 0, trill = 0;
  const double bandwidth[3] = {90, 130, 220};
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    if (i % 32 == 0) {
      f1.bandpass(lerpAt(v.formants, t, 0), lerpAt(v.formants, t, 0) / bandwidth[0], rate);
      f2.bandpass(lerpAt(v.formants, t, 1), lerpAt(v.formants, t, 1) / bandwidth[1], rate);
      f3.bandpass(lerpAt(v.formants, t, 2), lerpAt(v.formants, t, 2) / bandwidth[2], rate);
    }
    double hz = lerpAt(v.pitch, t, 0) * (1.0 + v.rough * wobble.lowpass(rng.noise()) * 4.0);
    double dt = hz / rate;
    float src = sawAt(ph, dt) * 0.7f + v.breath * breathTone.lowpass(rng.noise()) * 4.0f;
    ph += dt;
    if (ph >= 1) ph -= 1;
    float s = f1.process(src) + 0.7f * f2.process(src) + 0.35f * f3.process(src);
    double env = std::min(1.0, t / v.attack) * std::min(1.0, (v.length - t) / v.release);
    if (v.trillDepth > 0 && t < v.trillUntil) {
      env *= 1.0 - v.trillDepth * 0.5 * (1.0 + std::cos(kTwoPi * trill));
      trill += v.trillHz / rate;
    }
    out[i] = s * static_cast<float>(std::max(0.0, env));
  }
  return out;
}

std::vector<float> meowSound() {
  Voice v;
  v.length = 0.85;
  v.pitch = {{0, {520}}, {0.12, {700}}, {0.35, {770}}, {0.65, {600}}, {0.85, {440}}};
  v.formants = {{0, {300, 1200, 2800}},
                {0.1, {450, 2300, 3300}},
                {0.35, {950, 1650, 3000}},
                {0.7, {560, 950, 2600}},
                {0.85, {400, 800, 2500}}};
  v.attack = 0.07;
  v.release = 0.25;
  v.breath = 0.06f;
  v.rough = 0.004f;
  v.seed = 3;
  std::vector<float> out = catVoice(v, kFxRate);
  peakNormalise(out, 0.8f);
  fadeEnds(out, kFxRate);
  // A little silence after the meow: the purring comes back on a frame
  // boundary, and a looping source must not start the meow again before.
  std::vector<float> tail = silence(0.1, kFxRate);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

std::vector<float> catSoftSound() {
  Voice v;
  v.length = 0.36;
  v.pitch = {{0, {380}}, {0.1, {520}}, {0.25, {610}}, {0.36, {500}}};
  v.formants = {{0, {350, 1100, 2500}}, {0.15, {600, 1300, 2400}}, {0.3, {820, 1550, 2700}}};
  v.attack = 0.03;
  v.release = 0.12;
  v.trillHz = 28;
  v.trillDepth = 0.6;
  v.trillUntil = 0.15;
  v.breath = 0.05f;
  v.seed = 5;
  std::vector<float> out = catVoice(v, kFxRate);
  peakNormalise(out, 0.8f);
  fadeEnds(out, kFxRate);
  return out;
}

std::vector<float> catHarshSound() {
  Voice v;
  v.length = 0.7;
  v.pitch = {{0, {300}}, {0.2, {430}}, {0.5, {380}}, {0.7, {260}}};
  v.formants = {{0, {700, 1500, 2800}}, {0.3, {1000, 1700, 3000}}, {0.7, {600, 1000, 2600}}};
  v.attack = 0.03;
  v.release = 0.25;
  v.breath = 0.45f;
  v.rough = 0.03f;
  v.seed = 7;
  std::vector<float> out = catVoice(v, kFxRate);
  peakNormalise(out, 0.6f);
  // The hiss on top.
  Rng rng(8);
  Biquad bp, hp;
  bp.bandpass(4200, 0.9, kFxRate);
  hp.highpass(2500, 0.7, kFxRate);
  std::vector<float> hiss(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kFxRate;
    double env = std::min(1.0, t / 0.03) * std::min(1.0, (v.length - t) / 0.3);
    hiss[i] = static_cast<float>(env) * hp.process(bp.process(rng.noise()));
  }
  peakNormalise(hiss, 0.5f);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += hiss[i];
  peakNormalise(out, 0.85f);
  fadeEnds(out, kFxRate);
  return out;
}

// --- purring ---

struct Purr {
  double exhale, inhale;          // seconds of each half of a breath
  double exhaleRate, inhaleRate;  // pulses per second
  int breaths;
  double resonance;  // Hz of the chest
  std::uint32_t seed;
};

// A train of short rough pulses, louder on the out-breath, with a dip at each
// turn of the breath; the clip holds whole breaths so it loops without a seam.
std::vector<float> purrSound(const Purr& p) {
  const int rate = kPurrRate;
  double cycle = p.exhale + p.inhale;
  std::vector<float> train(static_cast<std::size_t>(cycle * p.breaths * rate), 0.0f);
  Rng rng(p.seed);
  // A few pulse shapes to pick from, so no two pulses sound quite alike.
  std::vector<std::vector<float>> grains;
  for (int g = 0; g < 6; ++g) {
    std::vector<float> grain(static_cast<std::size_t>(0.035 * rate));
    OnePole lp;
    lp.setCutoff(700, rate);
    double ph = rng.uniform();
    for (std::size_t i = 0; i < grain.size(); ++i) {
      double t = static_cast<double>(i) / rate;
      double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.009);
      float thump = sine(ph) * static_cast<float>(std::exp(-t / 0.012));
      grain[i] = static_cast<float>(env) * (0.8f * lp.lowpass(rng.noise()) * 3.0f + 0.5f * thump);
      ph += p.resonance / rate;
    }
    grains.push_back(std::move(grain));
  }
  double t = 0;
  const double total = cycle * p.breaths;
  while (t < total) {
    double inCycle = std::fmod(t, cycle);
    bool out = inCycle < p.exhale;
    double u = out ? inCycle / p.exhale : (inCycle - p.exhale) / p.inhale;
    double shape = std::sin(3.14159265 * u);
    double level = (out ? 1.0 : 0.6) * (0.04 + 0.96 * shape) * (0.8 + 0.4 * rng.uniform());
    const auto& grain = grains[static_cast<std::size_t>(rng.below(static_cast<int>(grains.size())))];
    long at = static_cast<long>(t * rate);
    for (std::size_t i = 0; i < grain.size() && at + static_cast<long>(i) < static_cast<long>(train.size());
         ++i)
      train[static_cast<std::size_t>(at) + i] += grain[i] * static_cast<float>(level);
    double pulseRate = out ? p.exhaleRate : p.inhaleRate;
    t += (1.0 / pulseRate) * (0.93 + 0.14 * rng.uniform());
  }
  // The chest resonance plus the plain rumble.
  Biquad chest;
  chest.bandpass(p.resonance * 1.6, 1.4, rate);
  OnePole soft;
  soft.setCutoff(1200, rate);
  std::vector<float> out(train.size());
  for (std::size_t i = 0; i < train.size(); ++i)
    out[i] = soft.lowpass(0.6f * chest.process(train[i]) + 0.5f * train[i]);
  // The loudest pulses are bent a little; the menu plays the purr at a third at most.
  normalise(out, rate, -18.0f, 0.95f);
  fadeEnds(out, rate, 0.02);
  return out;
}

// --- the cache ---

// A piece of music as a clip's stream: made while it plays.
class PieceSamples final : public SampleStream {
 public:
  explicit PieceSamples(const std::string& name) : piece_(name) {}
  void read(float* out, long count) override { piece_.read(out, count); }

 private:
  music::PieceStream piece_;
};

std::shared_ptr<AudioClip> make(const std::string& name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = kFxRate;
  if (name == "purr1" || name == "purr2") {
    c->sampleRate = kPurrRate;
    c->samples = name == "purr1" ? purrSound({1.15, 0.85, 26, 23, 4, 95, 21})
                                 : purrSound({1.4, 1.1, 22, 20, 3, 80, 34});
    return c;
  }
  if (music::isPiece(name)) {
    // Streamed: nothing is rendered until the mixer plays it.
    c->sampleRate = music::kRate;
    c->streamedLength = music::lengthOf(name);
    c->openStream = [name] { return std::make_unique<PieceSamples>(name); };
    return c;
  }
  if (name == "startGame")
    c->samples = startGame();
  else if (name == "toggleOn")
    c->samples = toggleOn();
  else if (name == "toggleOff")
    c->samples = toggleOff();
  else if (name == "buySuccess")
    c->samples = buySuccess();
  else if (name == "buyFailure")
    c->samples = buyFailure();
  else if (name == "catSoft")
    c->samples = catSoftSound();
  else if (name == "catHarsh")
    c->samples = catHarshSound();
  else if (name == "meow")
    c->samples = meowSound();
  else
    return nullptr;
  levelEffect(c->samples);
  return c;
}

bool known(const std::string& name) {
  for (const auto* list : {&effectNames(), &purrNames()})
    for (const auto& n : *list)
      if (n == name) return true;
  return name == "meow" || music::isPiece(name);
}

// Clips by name, each made once. Entries are futures, so a clip that another
// thread is still making is waited for rather than made again. Never freed:
// a background job may still be running when the process ends.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_future<ClipPtr>> entries;
};
Cache& cache() {
  static Cache* c = new Cache;
  return *c;
}

enum class Run { Here, Async };

std::shared_future<ClipPtr> request(const std::string& name, Run run) {
  Cache& c = cache();
  std::unique_lock lock(c.mutex);
  if (auto it = c.entries.find(name); it != c.entries.end()) return it->second;
  std::packaged_task<ClipPtr()> task([name] { return ClipPtr(make(name)); });
  std::shared_future<ClipPtr> future = task.get_future().share();
  c.entries.emplace(name, future);
  lock.unlock();
  if (run == Run::Here || !kThreads)
    task();
  else
    std::thread(std::move(task)).detach();  // the future, not the thread, is waited on
  return future;
}

std::vector<ClipPtr> clips(const std::vector<std::string>& names) {
  std::vector<std::shared_future<ClipPtr>> futures;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!known(names[i])) {
      Debug::logError("Unknown sound: " + names[i]);
      futures.emplace_back();
      continue;
    }
    // The last one is made on this thread while the others run beside it; a
    // music clip is only set up to stream, which takes less than a thread.
    bool here = i + 1 == names.size() || music::isPiece(names[i]);
    futures.push_back(request(names[i], here ? Run::Here : Run::Async));
  }
  std::vector<ClipPtr> out;
  for (auto& f : futures) out.push_back(f.valid() ? f.get() : nullptr);
  return out;
}

std::vector<std::string> musicNames() {
  std::vector<std::string> out{music::tutorialName()};
  for (const auto* pack : {&music::calmNames(), &music::mediumNames(), &music::bouncyNames()})
    out.insert(out.end(), pack->begin(), pack->end());
  return out;
}

}  // namespace

ClipPtr clip(const std::string& name) {
  if (!known(name)) {
    Debug::logError("Unknown sound: " + name);
    return nullptr;
  }
  return request(name, Run::Here).get();
}

std::shared_ptr<AudioClip> synthesize(const std::string& name) { return make(name); }

std::vector<ClipPtr> effects() { return clips(effectNames()); }
std::vector<ClipPtr> purring() { return clips(purrNames()); }
ClipPtr meow() { return clip("meow"); }
ClipPtr tutorialTrack() { return clip(music::tutorialName()); }
std::vector<ClipPtr> calmPack() { return clips(music::calmNames()); }
std::vector<ClipPtr> mediumPack() { return clips(music::mediumNames()); }
std::vector<ClipPtr> bouncyPack() { return clips(music::bouncyNames()); }

std::vector<std::string> allNames() {
  std::vector<std::string> out = effectNames();
  out.insert(out.end(), purrNames().begin(), purrNames().end());
  out.push_back("meow");
  for (const std::string& n : musicNames()) out.push_back(n);
  return out;
}

void prepareAll() { clips(allNames()); }

}  // namespace pv::sounds
