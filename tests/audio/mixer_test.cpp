/*
 * Renders short stretches of sound through a mixer and checks the samples for level, length,
 * pitch, clicks, range and file format. A test gives a source a clip and calls play, playOneShot
 * or stop; the mixer is not handed the source, so these calls reach it through the shared audio
 * bus, which the fixture drains before and after each test. Each render call then moves time on by
 * the seconds it is given, and small helpers measure the block it returns. No test waits on a real
 * clock.
 */
#include "app/sound/mixer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>

#include "platform/audio.h"

namespace pv::sound {
namespace {

constexpr int kRate = Mixer::kSampleRate;

// The phase comes from i / rate, so `hz` is right at the clip's own rate, which need not be the
// mixer's. The length is cut to whole samples: half a second at 22050 gives 11025.
ClipPtr sineClip(double hz, double seconds, int rate, float amplitude) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.resize(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
  return c;
}

// A constant level: the hardest case for clicks, since it never crosses zero.
ClipPtr levelClip(float level, double seconds, int rate = kRate) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(static_cast<std::size_t>(seconds * rate), level);
  return c;
}

// Plus one for the first half of each period and minus one for the second. Every such clip starts
// at plus one, so several started together add up to their full sum at once.
ClipPtr squareClip(double hz, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = kRate;
  c->samples.resize(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = std::fmod(static_cast<double>(i) * hz / kRate, 1.0) < 0.5 ? 1.0f : -1.0f;
  return c;
}

// The left channel of a rendered block (the right one is the same).
std::vector<float> left(const std::vector<float>& stereo) {
  // The block is interleaved, left then right, so the left samples sit at the even indices.
  std::vector<float> out;
  for (std::size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

// Root mean square over [from, to). The range must not be empty and must lie inside the block, as
// neither is checked; callers leave out the first part, where the start ramp would lower the
// result.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Looks only at neighbours within one block, and gives 0 for fewer than two samples. A jump from
// silence into the first sample is not seen, which is why the start test also checks front().
float largestStep(const std::vector<float>& s) {
  float m = 0;
  for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

// Counts by size and not by position, so the samples of a sine close to its zero crossings are
// left out; tests on sines pass a small `above` and allow a margin. With `above` at 0 any nonzero
// sample counts.
std::size_t soundingFrames(const std::vector<float>& s, float above = 0.01f) {
  std::size_t n = 0;
  for (float x : s) n += std::fabs(x) > above ? 1 : 0;
  return n;
}

// Each test gets a fresh mixer with no voices. The bus outlives the fixture, so it is emptied on
// both sides to keep one test's calls out of the next.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { audioBus().drain(); }
  void TearDown() override { audioBus().drain(); }
  Mixer mixer;

  std::vector<float> renderLeft(double seconds) { return left(mixer.render(seconds)); }
};

TEST_F(MixerTest, LevelFollowsTheSourceVolume) {
  for (float volume : {1.0f, 0.5f, 0.2f}) {
    SCOPED_TRACE(volume);
    auto source = std::make_shared<AudioSource>();
    source->clip = sineClip(441, 1.0, kRate, 0.5f);
    source->setVolume(volume);
    source->play();
    const std::vector<float>& stereo = mixer.render(0.5);
    ASSERT_EQ(stereo.size(), static_cast<std::size_t>(kRate));  // half a second, two channels
    for (std::size_t i = 0; i < stereo.size(); i += 2) ASSERT_EQ(stereo[i], stereo[i + 1]);
    std::vector<float> l = left(stereo);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354; at volume 0.5 that is
    // 0.177. The window runs from 0.1 to 0.4 seconds, clear of the start ramp.
    EXPECT_NEAR(rms(l, kRate / 10, kRate * 4 / 10), 0.5 * volume / std::sqrt(2.0), 0.01 * volume);
    // The next round uses the same mixer, so this source is stopped and given a tenth of a second
    // to fade before another one plays.
    source->stop();
    mixer.render(0.1);
  }
}

// Pitch resamples: the clip plays for its length divided by the pitch, and its
// frequency is multiplied by the pitch, whatever the clip's own rate.
TEST_F(MixerTest, PitchResamples) {
  // Each entry is the clip's rate, the pitch and the expected sounding time. The clip is half a
  // second long, so pitch 2 gives 0.25 seconds and pitch 1.5 gives a third.
  const std::vector<std::tuple<int, float, double>> cases{{kRate, 1.0f, 0.5},
                                                          {22050, 1.0f, 0.5},
                                                          {kRate, 2.0f, 0.25},
                                                          {22050, 0.5f, 1.0},
                                                          {11025, 1.5f, 1.0 / 3.0}};
  for (auto [rate, pitch, seconds] : cases) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz at pitch " << pitch);
    auto source = std::make_shared<AudioSource>();
    source->clip = sineClip(200, 0.5, rate, 0.5f);
    source->setPitch(pitch);
    source->play();
    // Longer than the slowest case, which sounds for one second, so the voice must have ended by
    // the check at the bottom of the loop.
    std::vector<float> l = renderLeft(1.5);
    EXPECT_NEAR(static_cast<double>(soundingFrames(l, 1e-4f)), seconds * kRate, 0.01 * seconds * kRate);
    // Upward zero crossings over a tenth of a second in the middle.
    std::size_t from = static_cast<std::size_t>(seconds * kRate * 0.3), to = from + kRate / 10;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += (l[i - 1] < 0 && l[i] >= 0) ? 1 : 0;
    // 200 Hz for a tenth of a second is 20 crossings at pitch 1 and 30 at pitch 1.5. The margin
    // covers a crossing at either edge of the window.
    EXPECT_NEAR(crossings, 200 * pitch / 10.0, 1.5);
    EXPECT_EQ(mixer.voiceCount(), 0);
  }
}

TEST_F(MixerTest, LoopingPlaysOnUntilStoppedAndEndsWhenLoopIsCleared) {
  auto source = std::make_shared<AudioSource>();
  // Whole periods make the end of the clip meet its start smoothly, so a large step could only
  // come from the mixer's handling of the loop.
  source->clip = sineClip(400, 0.1, kRate, 0.5f);  // forty whole periods
  source->setLoop(true);
  source->play();
  std::vector<float> l = renderLeft(1.0);
  EXPECT_NEAR(rms(l, kRate * 8 / 10, kRate), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_LT(largestStep(l), 0.06f);  // no seam at the loop point
  source->setLoop(false);
  l = renderLeft(0.2);
  // Clearing the loop lets the current pass finish. A pass is 0.1 seconds, so at most kRate / 10
  // more frames may sound.
  EXPECT_LE(soundingFrames(l, 1e-4f), static_cast<std::size_t>(kRate / 10));
  EXPECT_EQ(mixer.voiceCount(), 0);
}

// Eight sources each play a full-scale square twice, once plainly and once as a one-shot. All
// sixteen voices start at plus one, so the plain sum would be 16. The sources are kept in a vector
// because a voice fades once its source is gone.
TEST_F(MixerTest, NoSampleLeavesTheRange) {
  std::vector<std::shared_ptr<AudioSource>> sources;
  for (int i = 0; i < 8; ++i) {
    auto s = std::make_shared<AudioSource>();
    s->clip = squareClip(110 * (i + 1), 1.0);
    s->play();
    s->playOneShot(s->clip);
    sources.push_back(s);
  }
  std::vector<float> stereo = mixer.render(1.0);
  float peak = 0;
  for (float x : stereo) {
    ASSERT_TRUE(std::isfinite(x));
    peak = std::max(peak, std::fabs(x));
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.85f);  // limited, not silenced
}

TEST_F(MixerTest, StartAndStopDoNotClick) {
  auto source = std::make_shared<AudioSource>();
  source->clip = levelClip(0.8f, 1.0);
  source->play();
  std::vector<float> start = renderLeft(0.2);
  // The ramp must begin near zero and still reach the full level. With steps under 0.02, getting
  // to 0.8 takes more than 40 samples.
  EXPECT_LT(std::fabs(start.front()), 0.02f);
  EXPECT_NEAR(start.back(), 0.8f, 1e-4f);
  EXPECT_LT(largestStep(start), 0.02f);

  // Replacing the clip crossfades instead of jumping.
  source->clip = levelClip(-0.8f, 1.0);
  source->play();
  std::vector<float> swap = renderLeft(0.1);
  // Going from 0.8 to -0.8 is a change of 1.6, so a limit of 0.03 spreads it over at least 54
  // samples.
  EXPECT_LT(largestStep(swap), 0.03f);
  EXPECT_NEAR(swap.back(), -0.8f, 1e-4f);

  source->stop();
  std::vector<float> stop = renderLeft(0.1);
  EXPECT_LT(largestStep(stop), 0.02f);
  // The fade may last up to a fiftieth of a second; from there on the block has to be silent and
  // the voice released.
  EXPECT_EQ(soundingFrames(std::vector<float>(stop.begin() + kRate / 50, stop.end()), 1e-6f), 0u);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

// The clip runs out while still at 0.8 and no stop is called, so the mixer itself has to smooth
// the end. The sounding time may differ from 0.3 seconds by a hundredth of a second at most, which
// bounds the length of that fade.
TEST_F(MixerTest, ClipEndingOnALevelDoesNotClick) {
  auto source = std::make_shared<AudioSource>();
  source->clip = levelClip(0.8f, 0.3);
  source->playOneShot(source->clip);
  std::vector<float> l = renderLeft(0.5);
  EXPECT_LT(largestStep(l), 0.02f);
  EXPECT_NEAR(static_cast<double>(soundingFrames(l)), 0.3 * kRate, 0.01 * kRate);
}

TEST_F(MixerTest, VolumeChangesGlide) {
  auto source = std::make_shared<AudioSource>();
  source->clip = levelClip(0.8f, 1.0);
  source->play();
  mixer.render(0.1);
  source->setVolume(0.0f);
  // A change from 0.8 to silence with steps under 0.01 takes more than 80 samples. The source is
  // still playing, so it is the gain that has to glide.
  std::vector<float> l = renderLeft(0.2);
  EXPECT_LT(largestStep(l), 0.01f);
  EXPECT_LT(std::fabs(l.back()), 1e-3f);
}

// The three renders add up to 0.4 seconds, less than the half second each clip lasts, so every
// voice is still sounding at each check.
TEST_F(MixerTest, OneShotsAddUpAndTakeTheSourceVolume) {
  auto source = std::make_shared<AudioSource>();
  ClipPtr clip = levelClip(0.3f, 0.5);
  source->setVolume(0.5f);
  source->playOneShot(clip);
  source->playOneShot(clip);
  source->clip = levelClip(0.1f, 0.5);
  source->play();  // a plain play leaves the one-shots sounding
  std::vector<float> l = renderLeft(0.2);
  // 0.5 * 0.7 is 0.35: the volume set on the source scales the one-shots and the plain voice
  // alike.
  EXPECT_NEAR(l.back(), 0.5f * (0.3f + 0.3f + 0.1f), 1e-3f);
  EXPECT_EQ(mixer.voiceCount(), 3);
  // The newest volume applies to effects that are still sounding.
  source->setVolume(1.0f);
  l = renderLeft(0.1);
  EXPECT_NEAR(l.back(), 0.7f, 1e-3f);
  // The second argument scales this one shot only: 0.3 * 0.5 adds 0.15 to the 0.7 already
  // sounding.
  source->playOneShot(clip, 0.5f);
  l = renderLeft(0.1);
  EXPECT_NEAR(l.back(), 0.85f, 2e-3f);
}

// The clip loops, so the voice cannot end by itself; it has to end because the source was
// destroyed. The fade still needs samples after the source is gone.
TEST_F(MixerTest, AGoneSourceFadesOut) {
  auto source = std::make_shared<AudioSource>();
  source->clip = levelClip(0.8f, 2.0);
  source->setLoop(true);
  source->play();
  mixer.render(0.1);
  source.reset();
  std::vector<float> l = renderLeft(0.1);
  EXPECT_LT(largestStep(l), 0.02f);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

// The same samples as `made`, served a read at a time; counts how many streams
// were opened and how far the last one was read.
struct StreamLog {
  int opened = 0;
  long read = 0;
};
// The clip carries a length and a way to open streams but no samples of its own. Each stream keeps
// its own position and starts at 0, and the log's `read` is reset on opening, so it describes the
// newest stream. Reads past the end give zeros.
ClipPtr streamedCopy(const ClipPtr& made, const std::shared_ptr<StreamLog>& log) {
  class Copy : public SampleStream {
   public:
    Copy(ClipPtr from, std::shared_ptr<StreamLog> log) : from_(std::move(from)), log_(std::move(log)) {}
    void read(float* out, long count) override {
      for (long i = 0; i < count; ++i, ++pos_)
        out[i] = pos_ < static_cast<long>(from_->samples.size())
                     ? from_->samples[static_cast<std::size_t>(pos_)]
                     : 0.0f;
      log_->read = pos_;
    }

   private:
    ClipPtr from_;
    std::shared_ptr<StreamLog> log_;
    long pos_ = 0;
  };
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = made->sampleRate;
  c->streamedLength = static_cast<long>(made->samples.size());
  c->openStream = [made, log]() -> std::unique_ptr<SampleStream> {
    ++log->opened;
    log->read = 0;
    return std::make_unique<Copy>(made, log);
  };
  return c;
}

// A streamed clip sounds like the same samples made beforehand, at any pitch
// and frame length, and is read only as far as it has played (plus the frame
// in hand); looping starts a fresh stream.
TEST_F(MixerTest, StreamedClipPlaysLikeTheSameSamplesMadeBeforehand) {
  struct Case {
    float pitch;
    bool loop;
    double dt;
  };
  const std::vector<Case> cases{{1.0f, false, 1.0 / 60},
                                {0.85f, false, 1.0 / 60},
                                {1.7f, false, 0.1},
                                {1.0f, true, 1.0 / 144},
                                {0.93f, true, 1.0 / 60}};
  const ClipPtr made = sineClip(441, 0.3, 22050, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "pitch " << c.pitch << (c.loop ? ", looping" : "") << ", dt " << c.dt);
    // Each run has its own mixer, so both clips start from the same state and frame boundaries
    // fall alike. The render after stop is left out of the result.
    auto play = [&](const ClipPtr& clip, const std::function<void(double)>& afterFrame) {
      Mixer m;
      auto source = std::make_shared<AudioSource>();
      source->clip = clip;
      source->setPitch(c.pitch);
      source->setLoop(c.loop);
      source->play();
      std::vector<float> out;
      double played = 0;
      while (played < 0.8) {
        std::vector<float> l = left(m.render(c.dt));
        out.insert(out.end(), l.begin(), l.end());
        played += c.dt;
        afterFrame(played);
      }
      source->stop();
      m.render(0.05);
      return out;
    };
    auto log = std::make_shared<StreamLog>();
    std::vector<float> expected = play(made, [](double) {});
    std::vector<float> streamed = play(streamedCopy(made, log), [&](double played) {
      // Each loop opens a new stream and sets `read` back to 0, so the total played says nothing
      // about it.
      if (c.loop) return;
      double clipSamples = played * c.pitch * 22050;
      double oneFrameMore = c.dt * c.pitch * 22050 + 4;
      // After the first frame at pitch 1 and 1/60 second, 367.5 samples have played, so up to 739
      // may have been read. The second bound keeps reading from running past the clip's 6615
      // samples by more than one.
      EXPECT_LE(static_cast<double>(log->read), std::min(clipSamples + oneFrameMore, 0.3 * 22050 + 1));
    });
    ASSERT_EQ(streamed.size(), expected.size());
    // Across a loop's seam the stream reads silence where the made clip reads its start again.
    float tolerance = c.loop ? 0.05f : 1e-6f;
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(streamed[i], expected[i], tolerance) << i;
    // Two silent renderings would also match, so the first quarter has to be audible.
    EXPECT_GT(rms(streamed, 0, streamed.size() / 4), 0.1);
    // One stream for the first pass and one for each loop passed: 0.8 seconds at pitch 1 over a
    // 0.3 second clip gives 1 + 2 = 3.
    EXPECT_EQ(log->opened, c.loop ? 1 + static_cast<int>(0.8 * c.pitch / 0.3) : 1);
  }
}

// A frame length need not be a whole number of samples. If the fraction were dropped on each call
// the loss would add up, over 288 calls at 1/144; the total may be off by one frame at most.
TEST_F(MixerTest, FramesOfAnyLengthAddUpToWholeSeconds) {
  for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 144, 0.1}) {
    SCOPED_TRACE(dt);
    Mixer m;
    std::size_t frames = 0;
    int steps = static_cast<int>(std::lround(2.0 / dt));
    for (int i = 0; i < steps; ++i) frames += m.render(dt).size() / 2;
    EXPECT_NEAR(static_cast<double>(frames), 2.0 * kRate, 1.0);
  }
}

TEST_F(MixerTest, SilenceIsExactlyZero) {
  auto source = std::make_shared<AudioSource>();
  source->clip = sineClip(441, 1.0, kRate, 0.5f);
  // Set before play, so there is no earlier level to glide down from and even the first sample
  // must be zero.
  source->setVolume(0.0f);
  source->play();
  std::vector<float> stereo = mixer.render(0.5);
  EXPECT_EQ(soundingFrames(stereo, 0.0f), 0u);
}

// Reads four bytes, lowest first, as WAV stores them. The cast to unsigned char stops a byte of
// 0x80 or more from being sign-extended over the higher ones.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
// Two bytes, lowest first: 00 40 gives 0x4000, which is 16384.
std::int16_t s16(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                           << 8);
}

TEST_F(MixerTest, WavRecorderWritesSixteenBitStereo) {
  auto path =
      std::filesystem::temp_directory_path() / ("pawvale-mixer-test-" + std::to_string(::getpid()) + ".wav");
  auto source = std::make_shared<AudioSource>();
  source->clip = levelClip(0.5f, 2.0);
  source->play();
  {
    // The inner scope ends the recorder before the file is read back, so that its contents and
    // header sizes are complete.
    WavRecorder wav;
    ASSERT_TRUE(wav.open(path));
    for (int i = 0; i < 60; ++i) wav.frame(mixer, 1.0 / 60);
    EXPECT_EQ(wav.framesWritten(), static_cast<std::uint64_t>(kRate));
  }  // closed here
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header, then four bytes a frame: two channels of two bytes. The RIFF size leaves out
  // the first eight bytes, hence 36 below.
  ASSERT_EQ(bytes.size(), 44u + kRate * 4u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(u32(bytes, 4), 36u + kRate * 4u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(bytes, 24), static_cast<std::uint32_t>(kRate));
  EXPECT_EQ(static_cast<int>(s16(bytes, 22)), 2);   // channels
  EXPECT_EQ(static_cast<int>(s16(bytes, 34)), 16);  // bits
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(u32(bytes, 40), kRate * 4u);
  // Half a second in: the level, on both channels.
  std::size_t at = 44 + (kRate / 2) * 4;
  // A level of 0.5 is half of full scale; the margin of 2 accepts scaling by 32767 as well as by
  // 32768.
  EXPECT_NEAR(s16(bytes, at), 16384, 2);
  EXPECT_EQ(s16(bytes, at), s16(bytes, at + 2));
  std::filesystem::remove(path);
}

TEST_F(MixerTest, WavRecorderReportsAFileItCannotCreate) {
  WavRecorder wav;
  // The parent directory does not exist, so opening fails and returns false. Frames given to the
  // recorder afterwards are not counted.
  EXPECT_FALSE(wav.open("/nonexistent-dir/out.wav"));
  wav.frame(mixer, 0.1);  // harmless
  EXPECT_EQ(wav.framesWritten(), 0u);
}

}  // namespace
}  // namespace pv::sound
