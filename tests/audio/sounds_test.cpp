#include "content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "content/music.h"
#include "content/synth.h"
#include "platform/log.h"

namespace pv::sounds {
namespace {

float peakOf(std::span<const float> s) {
  float m = 0;
  for (float x : s) m = std::max(m, std::fabs(x));
  return m;
}

// Fundamental by normalised autocorrelation, searched around the expected pitch.
double pitchOf(const std::vector<float>& s, int rate, double expectedHz, std::size_t from,
               std::size_t length) {
  auto corr = [&](double lagD) {
    long lag = static_cast<long>(lagD);
    double num = 0, a = 0, b = 0;
    for (std::size_t i = from; i < from + length; ++i) {
      double x = s[i], y = s[i + static_cast<std::size_t>(lag)];
      num += x * y;
      a += x * x;
      b += y * y;
    }
    return num / std::sqrt(a * b + 1e-20);
  };
  long lo = static_cast<long>(rate / (expectedHz * 1.3)), hi = static_cast<long>(rate / (expectedHz / 1.3));
  long best = lo;
  double bestValue = -2;
  for (long lag = lo; lag <= hi; ++lag) {
    double v = corr(static_cast<double>(lag));
    if (v > bestValue) {
      bestValue = v;
      best = lag;
    }
  }
  // Parabola through the peak and its neighbours.
  double y0 = corr(static_cast<double>(best - 1)), y1 = bestValue, y2 = corr(static_cast<double>(best + 1));
  double shift = 0.5 * (y0 - y2) / (y0 - 2 * y1 + y2);
  return rate / (static_cast<double>(best) + shift);
}

// A clip's samples: made ones as they are, a streamed clip read to its end in
// uneven reads, the way the mixer reads it. `extra` samples past the end too.
std::vector<float> samplesOf(const AudioClip& c, long extra = 0) {
  if (!c.streamed()) return c.samples;
  std::unique_ptr<SampleStream> stream = c.openStream();
  std::vector<float> out(static_cast<std::size_t>(c.sampleCount() + extra));
  const long reads[] = {1, 735, 4096, 367, 2};
  long at = 0;
  for (std::size_t k = 0; at < static_cast<long>(out.size()); ++k) {
    long n = std::min(reads[k % 5], static_cast<long>(out.size()) - at);
    stream->read(out.data() + at, n);
    at += n;
  }
  return out;
}

std::vector<std::string> pieces() {
  std::vector<std::string> all{music::tutorialName()};
  for (const auto* pack : {&music::calmNames(), &music::mediumNames(), &music::bouncyNames()})
    all.insert(all.end(), pack->begin(), pack->end());
  return all;
}

TEST(Sounds, EveryNameGivesAUsableClip) {
  prepareAll();
  for (const std::string& name : allNames()) {
    SCOPED_TRACE(name);
    ClipPtr c = clip(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, name);
    if (music::isPiece(name)) {
      // Nothing of the music is rendered before it plays; its samples are checked piece by piece below.
      EXPECT_TRUE(c->streamed());
      EXPECT_TRUE(c->samples.empty());
      EXPECT_GE(c->length(), 40.0f);
      EXPECT_LE(c->length(), 72.0f);
      continue;
    }
    EXPECT_FALSE(c->streamed());
    ASSERT_FALSE(c->samples.empty());
    for (float x : c->samples) ASSERT_TRUE(std::isfinite(x));
    EXPECT_LE(peakOf(c->samples), 0.96f);
    EXPECT_GT(peakOf(c->samples), 0.3f);
    // Every clip starts and ends quietly, so no start or end clicks.
    EXPECT_LT(std::fabs(c->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(c->samples.back()), 0.01f);
    if (name.rfind("purr", 0) == 0) {
      EXPECT_GE(c->length(), 4.0f);
    } else {
      EXPECT_LE(c->length(), 2.5f);
    }
  }
}

TEST(Sounds, ListsHoldTheRightClips) {
  std::vector<ClipPtr> fx = effects();
  const std::vector<std::string> table{"startGame",  "toggleOn", "toggleOff", "buySuccess",
                                       "buyFailure", "catSoft",  "catHarsh"};
  ASSERT_EQ(fx.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(fx[i]->name, table[i]);
  EXPECT_GE(purring().size(), 2u);
  for (const auto& pack : {calmPack(), mediumPack(), bouncyPack()}) EXPECT_GE(pack.size(), 3u);
  EXPECT_EQ(calmPack()[0], clip("calm1"));  // made once, shared afterwards
  EXPECT_EQ(meow(), clip("meow"));
  EXPECT_EQ(tutorialTrack(), clip("tutorial"));
  EXPECT_NE(tutorialTrack(), nullptr);
}

TEST(Sounds, UnknownNameIsReported) {
  Debug::Capture log;
  EXPECT_EQ(clip("noSuchSound"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// Each piece on its own, so the pieces render side by side.
class MusicPiece : public ::testing::TestWithParam<std::string> {};

// The stream gives the samples of the whole render (up to float rounding),
// and its length, known beforehand, is the whole render's.
TEST_P(MusicPiece, StreamsTheSamplesOfTheWholeRender) {
  const std::string& name = GetParam();
  music::Rendering whole = music::render(name);
  ClipPtr c = clip(name);
  ASSERT_TRUE(c->streamed());
  ASSERT_EQ(c->sampleCount(), static_cast<long>(whole.samples.size()))
      << "the piece has changed; its row in music.cpp's table is now\n    {\"" << name << "\", "
      << whole.samples.size() << ", " << std::hexfloat << whole.gain << "f},";
  EXPECT_FLOAT_EQ(c->length(), static_cast<float>(whole.samples.size()) / music::kRate);

  std::vector<float> streamed = samplesOf(*c, 3000);
  std::size_t differing = 0;
  float largest = 0;
  for (std::size_t i = 0; i < whole.samples.size(); ++i) {
    float d = std::fabs(streamed[i] - whole.samples[i]);
    largest = std::max(largest, d);
    differing += d > 1e-6f ? 1 : 0;
  }
  EXPECT_EQ(differing, 0u) << "largest difference " << largest
                           << " (a gain off in music.cpp's table shows here: it should be " << std::hexfloat
                           << whole.gain << "f)";
  EXPECT_EQ(peakOf(std::span<const float>(streamed).subspan(whole.samples.size())), 0.0f)
      << "silence past the end";
}

// What the player hears: no clipping, quiet ends, and every piece as loud as the others.
TEST_P(MusicPiece, IsUsableAndAsLoudAsTheOthers) {
  ClipPtr c = clip(GetParam());
  std::vector<float> s = samplesOf(*c);
  ASSERT_FALSE(s.empty());
  for (float x : s) ASSERT_TRUE(std::isfinite(x));
  EXPECT_LE(peakOf(s), 0.96f);
  EXPECT_GT(peakOf(s), 0.3f);
  EXPECT_LT(std::fabs(s.front()), 0.01f);
  EXPECT_LT(std::fabs(s.back()), 0.01f);
  EXPECT_NEAR(synth::loudness(s, c->sampleRate), music::kLoudness, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicPiece, ::testing::ValuesIn(pieces()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(Sounds, UnknownPieceStreamsNothing) {
  music::PieceStream none("noSuchPiece");
  EXPECT_EQ(none.length(), 0);
  std::vector<float> out(100, 1.0f);
  none.read(out.data(), 100);
  EXPECT_EQ(peakOf(out), 0.0f);
  EXPECT_EQ(music::lengthOf("noSuchPiece"), 0);
}

TEST(Sounds, EffectsAreEquallyLoud) {
  std::vector<ClipPtr> all = effects();
  all.push_back(meow());
  for (const ClipPtr& c : all) {
    SCOPED_TRACE(c->name);
    EXPECT_NEAR(synth::loudness(c->samples, c->sampleRate), -14.0f, 1.0f);
  }
}

TEST(Sounds, PurringLoopsWithoutASeam) {
  for (const ClipPtr& c : purring()) {
    SCOPED_TRACE(c->name);
    // Whole breaths: both ends sit in the quiet turn of a breath.
    std::size_t edge = static_cast<std::size_t>(0.03 * c->sampleRate);
    std::span<const float> all(c->samples);
    float ends = std::max(peakOf(all.first(edge)), peakOf(all.last(edge)));
    EXPECT_LT(ends, 0.25f * peakOf(c->samples));
  }
}

TEST(Sounds, MeowEndsInSilence) {
  // The purring source loops; the meow must not restart before the purring returns.
  ClipPtr c = meow();
  std::size_t tail = static_cast<std::size_t>(0.09 * c->sampleRate);
  EXPECT_EQ(peakOf({c->samples.end() - static_cast<long>(tail), c->samples.end()}), 0.0f);
}

// The pitched instruments play equal-tempered notes in tune (within 5 cents).
TEST(Synth, InstrumentsAreInTune) {
  using synth::Instrument;
  const int rate = music::kRate;
  const std::vector<std::pair<Instrument, std::vector<int>>> table{
      {Instrument::Pluck, {48, 57, 64, 69, 76, 81}},
      {Instrument::EPiano, {57, 64, 69, 72}},
      {Instrument::Flute, {67, 72, 79}},
      {Instrument::SoftLead, {60, 69, 76}},
      {Instrument::BrightLead, {64, 72}},
      {Instrument::SineBass, {36, 43, 48}},
      {Instrument::SynthBass, {33, 40, 45}},
      {Instrument::Organ, {60, 67}},
      {Instrument::MusicBox, {72, 79}},
      {Instrument::Pad, {55, 62}}};
  for (const auto& [instrument, notes] : table) {
    for (int midi : notes) {
      SCOPED_TRACE(::testing::Message() << "instrument " << static_cast<int>(instrument) << " note " << midi);
      std::vector<float> out;
      synth::renderNote(out, rate, instrument, 0, 0.8, midi, 0.8f, 1);
      double expected = synth::midiToHz(midi);
      // Past the attack and before the vibrato of the leads sets in.
      double measured = pitchOf(out, rate, expected, static_cast<std::size_t>(0.06 * rate),
                                static_cast<std::size_t>(0.15 * rate));
      EXPECT_NEAR(1200.0 * std::log2(measured / expected), 0.0, 5.0);
    }
  }
}

TEST(Synth, LoudnessMeterReadsKnownLevels) {
  // A full-scale 1 kHz sine reads about -3 LUFS; 20 dB down reads 20 less.
  const int rate = 48000;
  std::vector<float> s(static_cast<std::size_t>(rate * 2));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / rate));
  EXPECT_NEAR(synth::loudness(s, rate), -3.01f, 0.1f);
  for (float& x : s) x *= 0.1f;
  EXPECT_NEAR(synth::loudness(s, rate), -23.01f, 0.1f);
  EXPECT_LE(synth::loudness(std::vector<float>(4800, 0.0f), rate), -70.0f);
}

}  // namespace
}  // namespace pv::sounds
