/*
 * Creates the scenes' audio objects. Every builder makes one named object under the optional
 * parent, gives it an audio source and then the behaviour that works with it, and fills in the
 * clips and, for the two kinds of music, the volume divisor. The behaviour is returned so that the
 * caller can still complete it.
 */
#include "content/audio_content.h"

#include "audio/menu_purring_audio.h"
#include "audio/random_song_picker.h"
#include "audio/sound_fx.h"
#include "content/catalogue.h"
#include "content/sounds.h"
#include "platform/audio.h"

namespace pv::content {

SoundFX* makeSoundFX(GameObject* parent, const std::string& name) {
  GameObject* go = createObject(name, parent);
  auto* source = go->addComponent<AudioSource>();
  auto* fx = go->addComponent<SoundFX>();
  fx->clips = sounds::effects();
  fx->audioSource = Ref<AudioSource>(source);
  return fx;
}

MenuPurringAudio* makeMenuPurring(GameObject* parent, const std::string& name) {
  GameObject* go = createObject(name, parent);
  auto* source = go->addComponent<AudioSource>();
  source->setLoop(true);
  auto* purring = go->addComponent<MenuPurringAudio>();
  purring->clips = sounds::purring();
  purring->source = Ref<AudioSource>(source);
  purring->meowClip = sounds::meow();
  // A slider at 70 gives 70 / 350 = 0.2 here, against 70 / 100 = 0.7 for the run's music.
  purring->volumeFraction = catalogue::purringVolumeFraction;
  return purring;
}

RandomSongPicker* makeSongPicker(Slider* volumeSlider, GameObject* songNumberText, GameObject* parent,
                                 const std::string& name) {
  GameObject* go = createObject(name, parent);
  // Unlike the other two builders, this one hands over no reference to the source.
  go->addComponent<AudioSource>();
  auto* picker = go->addComponent<RandomSongPicker>();
  picker->calmMusic = sounds::calmPack();
  picker->mediumMusic = sounds::mediumPack();
  picker->bouncyMusic = sounds::bouncyPack();
  picker->volumeSlider = Ref<Slider>(volumeSlider);
  picker->songNumberText = Ref<GameObject>(songNumberText);
  picker->tutorialAudio = sounds::tutorialTrack();
  picker->volumeFraction = catalogue::musicVolumeFraction;
  return picker;
}

}  // namespace pv::content
