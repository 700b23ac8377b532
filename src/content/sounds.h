#pragma once
// Every sound of the game, synthesized in code. Effects and purrs are made the
// first time they are asked for and kept for the rest of the process; the
// music is streamed: its clips know their length, and a piece is rendered
// block by block only while the mixer plays it.
//
// Names: the seven effects "startGame", "toggleOn", "toggleOff", "buySuccess",
// "buyFailure", "catSoft", "catHarsh"; "purr1", "purr2", "meow"; the music
// "tutorial", "calm1".."calm3", "medium1".."medium3", "bouncy1".."bouncy3".

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace pv::sounds {

// The clip of that name; null (and an error line in the log) for an unknown name.
ClipPtr clip(const std::string& name);

// The effect clips in the order of the sound-effects table.
std::vector<ClipPtr> effects();
// The purring clips: the menu purrs with the first.
std::vector<ClipPtr> purring();
ClipPtr meow();
ClipPtr tutorialTrack();
std::vector<ClipPtr> calmPack();
std::vector<ClipPtr> mediumPack();
std::vector<ClipPtr> bouncyPack();

// A fresh clip made without the cache (for measuring and tools); null for an
// unknown name. A piece of music comes as a streamed clip.
std::shared_ptr<AudioClip> synthesize(const std::string& name);

// Every name above, effects first, music last.
std::vector<std::string> allNames();
// Makes every clip not yet made, several at once where there are threads,
// and returns when all is ready.
void prepareAll();

}  // namespace pv::sounds
