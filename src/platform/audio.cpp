/*
 * Passes sound requests from game objects to the mixer through a locked queue, and keeps a locked
 * table of each source's volume, pitch and loop flag. A source registers on construction, queues
 * its commands under its id, and republishes its settings when one is set. Nothing here hears back
 * from the mixer, so whether a source is playing is worked out from game time.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"

namespace pv {

namespace {
// With no mixer draining (headless without a WAV file), the oldest requests
// are dropped so the queue cannot grow for ever.
constexpr std::size_t kMaxPending = 4096;

double gameTimeNow() { return Engine::exists() ? Engine::current().time() : 0.0; }
}  // namespace

void AudioBus::push(AudioCommand c) {
  std::lock_guard lock(mutex_);
  // Drops the older half in one go: the push that finds 4096 waiting leaves 2049, so the costly
  // shift happens at most once per 2048 pushes.
  if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin(), pending_.begin() + kMaxPending / 2);
  pending_.push_back(std::move(c));
}

std::vector<AudioCommand> AudioBus::drain() {
  std::lock_guard lock(mutex_);
  std::vector<AudioCommand> out;
  out.swap(pending_);
  return out;
}

std::uint64_t AudioBus::registerSource() {
  std::lock_guard lock(mutex_);
  std::uint64_t id = nextId_++;
  sources_.emplace_back(id, SourceState{});
  return id;
}

void AudioBus::updateSource(std::uint64_t id, const SourceState& s) {
  std::lock_guard lock(mutex_);
  for (auto& [sid, state] : sources_)
    if (sid == id) {
      state = s;
      state.alive = true;
      return;
    }
}

void AudioBus::unregisterSource(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sources_, [id](const auto& p) { return p.first == id; });
}

AudioBus::SourceState AudioBus::sourceState(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  for (const auto& [sid, state] : sources_)
    if (sid == id) return state;
  SourceState gone;
  gone.alive = false;
  return gone;
}

AudioBus& audioBus() {
  // Never destroyed: the sound thread may still ask it while the process exits.
  static AudioBus* bus = new AudioBus;
  return *bus;
}

AudioSource::AudioSource() : id_(audioBus().registerSource()) {}

AudioSource::~AudioSource() {
  audioBus().push({AudioCommand::Kind::Stop, id_, nullptr, 1.0f});
  audioBus().unregisterSource(id_);
}

void AudioSource::setVolume(float v) {
  // The mixer's gain range; an out-of-range value would only be clamped there.
  volume_ = v >= 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN counts as silence
  publish();
}

void AudioSource::setPitch(float p) {
  pitch_ = p;
  publish();
}

void AudioSource::setLoop(bool l) {
  loop_ = l;
  publish();
}

void AudioSource::play() {
  ++playCount;
  // Without a clip the request is still queued, but isPlaying() stays false.
  playing_ = clip != nullptr;
  startedAt_ = gameTimeNow();
  audioBus().push({AudioCommand::Kind::Play, id_, clip, 1.0f});
}

void AudioSource::stop() {
  playing_ = false;
  audioBus().push({AudioCommand::Kind::Stop, id_, nullptr, 1.0f});
}

void AudioSource::playOneShot(const ClipPtr& c, float volumeScale) {
  ++oneShotCount;
  lastOneShot = c;
  if (c) audioBus().push({AudioCommand::Kind::OneShot, id_, c, volumeScale});
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop_) return true;
  // A pitch of 1.5 uses up a 3 second clip in 2 seconds of game time. The current pitch is applied
  // to the whole time since play(), also when it was changed midway.
  double elapsed = (gameTimeNow() - startedAt_) * static_cast<double>(pitch_);
  return elapsed < static_cast<double>(clip->length());
}

void AudioSource::publish() { audioBus().updateSource(id_, {volume_, pitch_, loop_, true}); }

}  // namespace pv
