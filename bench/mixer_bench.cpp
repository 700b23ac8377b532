// The mixer's cost for one second of audio (the goal: under 1% of a core, so
// under 10 ms of work per second of sound), music streaming included, and the
// cost of making the sounds.

#include <benchmark/benchmark.h>

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "app/sound/mixer.h"
#include "content/music.h"
#include "content/sounds.h"
#include "platform/audio.h"

namespace {

// Eight sources at once: three pieces of music (streamed: rendered as they
// play, resampled from 22050 Hz, some bent in pitch), the purring and effects,
// all looping so that all eight sound the whole time.
void BM_MixOneSecondEightSources(benchmark::State& state) {
  pv::audioBus().drain();
  const std::vector<pv::ClipPtr> clips{pv::sounds::clip("medium1"),   pv::sounds::clip("bouncy2"),
                                       pv::sounds::clip("purr1"),     pv::sounds::clip("calm2"),
                                       pv::sounds::clip("startGame"), pv::sounds::clip("buySuccess"),
                                       pv::sounds::clip("meow"),      pv::sounds::clip("catHarsh")};
  std::vector<std::shared_ptr<pv::AudioSource>> sources;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    auto s = std::make_shared<pv::AudioSource>();
    s->clip = clips[i];
    s->setLoop(true);
    s->setVolume(0.3f);
    s->setPitch(i % 2 ? 0.93f : 1.0f);
    s->play();
    sources.push_back(s);
  }
  pv::sound::Mixer mixer;
  mixer.pump();
  const int block = 512;  // what the desktop device asks for at a time
  std::vector<float> out(static_cast<std::size_t>(block) * pv::sound::Mixer::kChannels);
  for (auto _ : state) {
    for (int done = 0; done < pv::sound::Mixer::kSampleRate; done += block) {
      mixer.pump();
      mixer.mix(out.data(), block);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = mixer.voiceCount();
  state.SetLabel("one second of 44100 Hz stereo");
}
BENCHMARK(BM_MixOneSecondEightSources)->Unit(benchmark::kMillisecond);

// One second of a piece streamed in the blocks the mixer asks for.
void BM_StreamPieceOneSecond(benchmark::State& state) {
  std::optional<pv::sounds::music::PieceStream> piece;
  piece.emplace("medium1");
  std::vector<float> block(256);
  long at = 0;
  for (auto _ : state) {
    for (int done = 0; done < pv::sounds::music::kRate; done += 256) {
      if (at >= piece->length()) {  // from the top again
        state.PauseTiming();
        piece.emplace("medium1");
        at = 0;
        state.ResumeTiming();
      }
      piece->read(block.data(), 256);
      at += 256;
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.SetLabel("22050 samples of medium1");
}
BENCHMARK(BM_StreamPieceOneSecond)->Unit(benchmark::kMillisecond);

// Starting a piece: its score written, its drums made.
void BM_OpenPieceStream(benchmark::State& state) {
  for (auto _ : state) {
    pv::sounds::music::PieceStream piece("bouncy2");
    float first[16];
    piece.read(first, 16);
    benchmark::DoNotOptimize(first);
  }
}
BENCHMARK(BM_OpenPieceStream)->Unit(benchmark::kMillisecond);

// A whole piece at once, the way its length and loudness are measured.
void BM_RenderWholePiece(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pv::sounds::music::render("medium1"));
}
BENCHMARK(BM_RenderWholePiece)->Unit(benchmark::kMillisecond);

// Every clip the game plays, one after another on one core: the effects and
// purrs made, the music's clips set up to stream.
void BM_SynthesizeEverythingOnOneCore(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : pv::sounds::allNames())
      benchmark::DoNotOptimize(pv::sounds::synthesize(name));
}
BENCHMARK(BM_SynthesizeEverythingOnOneCore)->Unit(benchmark::kMillisecond)->Iterations(2);

// Everything side by side, as the game makes it.
void BM_SynthesizeEverythingSideBySide(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::future<std::shared_ptr<pv::AudioClip>>> jobs;
    for (const std::string& name : pv::sounds::allNames())
      jobs.push_back(std::async(std::launch::async, [name] { return pv::sounds::synthesize(name); }));
    for (auto& j : jobs) benchmark::DoNotOptimize(j.get());
  }
}
BENCHMARK(BM_SynthesizeEverythingSideBySide)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
