/*
 * Builds one play list at start, then drives it from update, which counts how far the current clip
 * has come and calls changeTrack at its end. An empty availableAudio keeps the component idle:
 * start adds nothing without progress or packs and clears the list without an audio source, and
 * update returns on it before touching audioSource. randomInt and usedTracks hold indices into
 * that list, so its order must not change after start.
 */
#include "audio/random_song_picker.h"

#include "data/data_controller.h"
#include "platform/log.h"
#include "platform/time.h"
#include "run_state/run_state.h"

namespace pv {

namespace {
bool packOn(const DataController& data, const char* key) {
  // A missing key counts as off.
  return data.musicPacks && data.musicPacks->valueOr(key, false);
}
}  // namespace

std::vector<std::pair<std::string, std::string>> RandomSongPicker::debugFields() const {
  std::string used;
  for (int i : usedTracks) {
    if (!used.empty()) used += ',';
    used += std::to_string(i);
  }
  return {{"availableAudio", std::to_string(availableAudio.size())},
          {"randomInt", std::to_string(randomInt)},
          {"usedTracks", used},
          {"audioPlayedFor", std::to_string(audioPlayedFor)},
          {"musicPacksBitmap", std::to_string(musicPacksBitmap)}};
}

void RandomSongPicker::reportOnce(const std::string& line) {
  // One flag serves every message of this component, so the first one logged also silences
  // different ones after it.
  if (reported_) return;
  reported_ = true;
  Debug::logError(line);
}

bool RandomSongPicker::sliderVolume(float& out) {
  if (!volumeSlider) {
    reportOnce("RandomSongPicker: no volume slider");
    return false;
  }
  if (volumeFraction <= 0) {
    reportOnce("RandomSongPicker: volumeFraction must be positive");
    return false;
  }
  // A slider at 50 with a volumeFraction of 200 gives 0.25. On the failing paths out is left
  // alone, and callers then keep the source's volume as it was.
  out = volumeSlider->value() / static_cast<float>(volumeFraction);
  return true;
}

void RandomSongPicker::setLabel() {
  Text* text = songNumberText ? songNumberText->getComponent<Text>() : nullptr;
  if (!text) {
    reportOnce("RandomSongPicker: the song number label has no text");
    return;
  }
  // With calm and bouncy on and randomInt at 2 this reads "Song #101-3".
  text->text = "Song #" + std::to_string(musicPacksBitmap) + "-" + std::to_string(randomInt + 1);
}

void RandomSongPicker::start() {
  DataController* data = DataController::instance;
  if (!data || !data->settings) {
    reportOnce("RandomSongPicker: no progress to read the music packs from; the run stays silent");
    return;
  }
  // 1-2. The play list, in pack order.
  bool calm = packOn(*data, "calmMusic");
  bool medium = packOn(*data, "mediumMusic");
  bool bouncy = packOn(*data, "bouncyMusic");
  if (calm) availableAudio.insert(availableAudio.end(), calmMusic.begin(), calmMusic.end());
  if (medium) availableAudio.insert(availableAudio.end(), mediumMusic.begin(), mediumMusic.end());
  if (bouncy) availableAudio.insert(availableAudio.end(), bouncyMusic.begin(), bouncyMusic.end());

  // 3.
  rand = clockSeededRandom();
  audioSource = Ref<AudioSource>(gameObject()->getComponent<AudioSource>());
  if (!audioSource && !availableAudio.empty()) {
    reportOnce("RandomSongPicker: no audio source on " + gameObject()->path() + "; the run stays silent");
    availableAudio.clear();
  }

  // 4.
  if (!availableAudio.empty()) {
    randomInt = rand.next(0, static_cast<int>(availableAudio.size()));
    if (data->isFirstLaunch) {
      // This clip is set apart from the list, so no index is marked as used and the label is not
      // written.
      audioSource->clip = tutorialAudio;
    } else {
      audioSource->clip = availableAudio[static_cast<std::size_t>(randomInt)];
      usedTracks.insert(randomInt);
    }
    // Must come before sliderVolume, which reads the volume back from the slider.
    if (volumeSlider) volumeSlider->setValue(data->settings->volume);
    float volume = 0;
    if (sliderVolume(volume)) audioSource->setVolume(volume);
    audioSource->play();
    // One decimal digit per pack: calm and medium give 110. setLabel prints the sum, so it has to
    // be complete by then.
    if (calm) musicPacksBitmap += 100;
    if (medium) musicPacksBitmap += 10;
    if (bouncy) musicPacksBitmap += 1;
    if (!data->isFirstLaunch) setLabel();
  }

  // 5.
  normalPitch = 1.0f;
  slowPitch = 0.85f;
}

void RandomSongPicker::update() {
  // 1.
  if (availableAudio.empty()) return;
  AudioSource& source = *audioSource;

  // 2-3. Bend the pitch by a fixed step per frame.
  const RunState* run = RunState::current;
  if (run && (run->isPaused || run->gameOver || run->died)) {
    float volume = 0;
    if (sliderVolume(volume)) source.setVolume(volume);
    // The step is not scaled by time: going from 1.0 to 0.85 takes about 15 frames.
    if (source.pitch() > slowPitch) source.setPitch(source.pitch() - 0.01f);
  } else if (source.pitch() < normalPitch) {
    source.setPitch(source.pitch() + 0.01f);
  }

  // 4.
  audioPlayedFor += Time::deltaTime() * source.pitch();

  // 5.
  float length = source.clip ? source.clip->length() : 0.0f;
  // The time played is weighted by pitch because a slowed clip lasts longer: 10 seconds at 0.85
  // count as 8.5. Without a clip the length is 0 and the track changes at once.
  if (audioPlayedFor >= length) changeTrack();
}

void RandomSongPicker::changeTrack() {
  AudioSource& source = *audioSource;
  audioPlayedFor = 0;
  // With every index used the loop below could never end. After clearing, the track that just
  // finished may be drawn again, and a list of one simply repeats it.
  if (usedTracks.size() == availableAudio.size()) usedTracks.clear();
  do {
    randomInt = rand.next(0, static_cast<int>(availableAudio.size()));
    source.clip = availableAudio[static_cast<std::size_t>(randomInt)];
  } while (usedTracks.contains(randomInt));
  usedTracks.insert(randomInt);
  source.play();
  DataController* data = DataController::instance;
  if (data && !data->isFirstLaunch) setLabel();
}

}  // namespace pv
