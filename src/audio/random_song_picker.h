#pragma once
// The music of a run: a play list from the packs the player switched on, a
// random track to start, no track again until every one has had its turn, a
// label with the track's code, and the pitch bending down while the run is
// paused, over or the cat is dying.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class RandomSongPicker : public Behaviour {
 public:
  std::vector<ClipPtr> calmMusic;
  std::vector<ClipPtr> mediumMusic;
  std::vector<ClipPtr> bouncyMusic;
  std::vector<ClipPtr> availableAudio;
  Ref<Slider> volumeSlider;
  Ref<GameObject> songNumberText;
  ClipPtr tutorialAudio;
  int volumeFraction = 0;  // set by the scene; must be positive
  SystemRandom rand{0};    // replaced by a clock-seeded one at start
  float audioPlayedFor = 0;
  Ref<AudioSource> audioSource;
  int randomInt = 0;
  std::set<int> usedTracks;
  float normalPitch = 0;
  float slowPitch = 0;
  int musicPacksBitmap = 0;

  const char* className() const override { return "RandomSongPicker"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  void start() override;
  void update() override;

 private:
  // The slider's value over volumeFraction; false (reported once) when the
  // scene gave no slider or no positive divisor.
  bool sliderVolume(float& out);
  void setLabel();
  void changeTrack();
  void reportOnce(const std::string& line);
  bool reported_ = false;
};

}  // namespace pv
