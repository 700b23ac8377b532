#pragma once
// Audio as the game sees it: clips of samples and sources that play them.
// The sources only record what they were asked to do; a mixer (the desktop
// audio device or the headless WAV writer) drains those requests and renders
// the sound.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/object.h"

namespace pv {

// The samples of a streamed clip, made as they are played: each read()
// continues where the last one stopped. Owned by the one voice that plays it.
class SampleStream {
 public:
  virtual ~SampleStream() = default;
  // The next `count` samples into `out`; silence past the clip's end.
  virtual void read(float* out, long count) = 0;
};

// Mono samples in [-1, 1]: made beforehand (`samples`), or streamed while they
// play (`openStream` makes a stream from the start, `streamedLength` samples
// long). The length of a streamed clip is known without making its samples.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  long streamedLength = 0;
  std::function<std::unique_ptr<SampleStream>()> openStream;

  bool streamed() const { return static_cast<bool>(openStream); }
  long sampleCount() const { return streamed() ? streamedLength : static_cast<long>(samples.size()); }
  // Length in seconds.
  float length() const {
    return sampleRate > 0 ? static_cast<float>(sampleCount()) / static_cast<float>(sampleRate) : 0.0f;
  }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// One request a source made of the mixer.
struct AudioCommand {
  enum class Kind { Play, Stop, OneShot };
  Kind kind = Kind::Play;
  std::uint64_t sourceId = 0;
  ClipPtr clip;              // Play, OneShot
  float volumeScale = 1.0f;  // OneShot
};

class AudioSource;

// Queue of requests between the game thread and the mixer, plus a registry of
// live sources whose volume, pitch and loop the mixer samples while it mixes.
class AudioBus {
 public:
  struct SourceState {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool alive = true;
  };

  void push(AudioCommand c);
  std::vector<AudioCommand> drain();

  // Called by sources; ids are never reused.
  std::uint64_t registerSource();
  void updateSource(std::uint64_t id, const SourceState& s);
  void unregisterSource(std::uint64_t id);
  // A copy of the state of a source (alive == false once it is gone).
  SourceState sourceState(std::uint64_t id) const;

 private:
  mutable std::mutex mutex_;
  std::vector<AudioCommand> pending_;
  std::vector<std::pair<std::uint64_t, SourceState>> sources_;
  std::uint64_t nextId_ = 1;
};

AudioBus& audioBus();

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  ClipPtr clip;
  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool loop() const { return loop_; }
  void setLoop(bool l);

  // Starts the current clip from its beginning, replacing what this source played.
  void play();
  void stop();
  // Plays a clip once on top of whatever the source already plays.
  void playOneShot(const ClipPtr& c, float volumeScale = 1.0f);

  // True between play() and the clip's end (game time), or until stop().
  bool isPlaying() const;
  std::uint64_t id() const { return id_; }

  // For tests and the dump: what was last started.
  int playCount = 0;
  int oneShotCount = 0;
  ClipPtr lastOneShot;

 private:
  void publish();
  std::uint64_t id_ = 0;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace pv
