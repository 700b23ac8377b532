#pragma once
// The audio objects of the scenes, with their clips and values: the scene
// builders call these.

#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace pv {

class SoundFX;
class MenuPurringAudio;
class RandomSongPicker;

namespace content {

// An object with an audio source and a SoundFX holding the seven effects.
SoundFX* makeSoundFX(GameObject* parent = nullptr, const std::string& name = "SoundFX");

// The menu's purring: both purring clips (the first one plays), the meow, and a
// looping source so the purring goes on until the next meow.
MenuPurringAudio* makeMenuPurring(GameObject* parent = nullptr, const std::string& name = "MenuPurringAudio");

// The run's music player with the three packs and the tutorial track. The
// source does not loop: the player changes track itself when one has played.
RandomSongPicker* makeSongPicker(Slider* volumeSlider, GameObject* songNumberText,
                                 GameObject* parent = nullptr, const std::string& name = "RandomSongPicker");

}  // namespace content
}  // namespace pv
