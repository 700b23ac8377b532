/*
 * Keeps one audio source playing a randomly picked purring clip and now and then swaps in a meow.
 * start() seeds the generator, sets the volume and picks the clip; update() then refreshes the
 * volume and rolls for a meow each frame. InterruptPurring runs over several frames on the same
 * source and hands it back through playPurring, which relies on index still naming the chosen
 * clip.
 */
#include "audio/menu_purring_audio.h"

#include <string>

#include "data/data_controller.h"
#include "platform/log.h"
#include "platform/time.h"

namespace pv {

std::vector<std::pair<std::string, std::string>> MenuPurringAudio::debugFields() const {
  return {{"index", std::to_string(index)},
          {"volumeFraction", std::to_string(volumeFraction)},
          {"meowProbability", std::to_string(meowProbability)}};
}

float MenuPurringAudio::purringVolume() {
  DataController* data = DataController::instance;
  if (!data || !data->settings) {
    reportOnce("MenuPurringAudio: no settings to take the volume from; the purring stays silent");
    return 0.0f;
  }
  if (volumeFraction <= 0) {
    reportOnce("MenuPurringAudio: volumeFraction must be positive; the purring stays silent");
    return 0.0f;
  }
  return data->settings->volume / static_cast<float>(volumeFraction);
}

// One flag serves all messages, so after the first report later ones are dropped, even about
// another problem.
void MenuPurringAudio::reportOnce(const std::string& line) {
  if (reported_) return;
  reported_ = true;
  Debug::logError(line);
}

void MenuPurringAudio::playPurring() {
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    Debug::logError("MenuPurringAudio: no purring clip at position " + std::to_string(index));
    return;
  }
  source->clip = clips[static_cast<std::size_t>(index)];
  source->play();
}

void MenuPurringAudio::start() {
  rand = clockSeededRandom();
  if (!source) {
    reportOnce("MenuPurringAudio: no audio source; the menu stays silent");
    return;
  }
  source->setVolume(purringVolume());
  // The upper bound is excluded: with two or more clips the last one never plays.
  index = rand.next(0, static_cast<int>(clips.size()) - 1);
  playPurring();
}

void MenuPurringAudio::update() {
  if (!source) return;
  source->setVolume(purringVolume());
  // The roll is 0 to 9999, so a meowProbability of 9998 lets only 9999 through: one chance in
  // 10000 per frame. A higher value means fewer meows.
  if (rand.next(0, 10000) > meowProbability) startRoutine("InterruptPurring", InterruptPurring());
}

Routine MenuPurringAudio::InterruptPurring() {
  float playedFor = 0;
  source->clip = meowClip;
  source->play();
  // Without a meow clip the length is 0, so the loop is skipped and the purring restarts at once.
  const float meowLength = meowClip ? meowClip->length() : 0.0f;
  while (playedFor < meowLength) {
    playedFor += Time::deltaTime();
    co_await nextFrame();
  }
  playPurring();
}

}  // namespace pv
