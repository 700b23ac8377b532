#pragma once
// Every number a designer tunes, in one place. Each block belongs to one part
// of the game; add a new block (with a heading comment) rather than scattering
// constants through the code.

#include <string>
#include <vector>

#include "data/item_kinds.h"
#include "data/progress_records.h"
#include "platform/math.h"
#include "platform/render.h"

namespace pv {
class DataController;
}

namespace pv::catalogue {

// ---------------------------------------------------------------------------
// Shops: skins, backgrounds and item upgrades.

// One skin: `id` names its art files (cat_<id>_run_0.svg ...), `name` is what
// the shop shows.
struct SkinEntry {
  const char* id;
  const char* name;
  int price;
};
// One background: art file bg_<id>.svg.
struct BackgroundEntry {
  const char* id;
  const char* name;
  int price;
};
// The prices of one upgradable item kind; `name` is its row in the item kind
// table (data/item_kinds.h), which gives the picture and everything else.
struct PickupEntry {
  const char* name;
  int priceFrequency;
  int pricePower;
};

// The first skin and the first background are owned from the start.
extern const std::vector<SkinEntry> skinEntries;
extern const std::vector<BackgroundEntry> backgroundEntries;
// The save file keeps the records by position: append new ones at the end.
// The random upgrade grant leaves out the rows at the end whose unlock step is
// not reached, so the kinds that unlock step by step come last, by step.
extern const std::vector<PickupEntry> pickupEntries;

// Frame names the cat's animation uses; every skin has its own file per frame.
extern const std::vector<std::string> catFrameNames;
inline constexpr Vec2 catSpriteSize{2.0f, 1.6f};
inline constexpr Vec2 backgroundSpriteSize{22.5f, 11.25f};
inline constexpr Vec2 pickupSpriteSize{1.5f, 1.5f};

std::vector<Skin> skins();
std::vector<Background> backgrounds();
std::vector<Pickup> pickups();

// ---------------------------------------------------------------------------
// Item kinds at a glance: each class (data/item_kinds.h) has its own shape,
// not only its own colour, and every reader shows a kind the same way.
// The backing's art: a soft disc (good), a rounded diamond (tricky), a spiky star (bad).
const char* backingArt(ItemClass c);
// The burst shown where an item of the class was taken.
const char* burstArt(ItemClass c);
// Backings are this much larger than the item's picture.
inline constexpr float backingScale = 1.25f;

// ---------------------------------------------------------------------------
// Unlock schedule: lifetime treats (totalTreats) needed for each unlock step,
// first to seventh (the steps are in data/unlock_steps.h), and the games that
// must be finished after one step before the next can open.
inline constexpr int unlockTreats[] = {150, 600, 1500, 3500, 7000, 12000, 20000};
inline constexpr int numGamesPerUnlock = 2;

// ---------------------------------------------------------------------------
// Settings a new player starts with. The menu's volume slider runs 0..100.
inline constexpr float startVolume = 70;
inline constexpr bool startEnableSoundFX = true;
// A new player is shown where the pause button is until they press it.
inline constexpr bool startShowArrowToPause = true;
Settings settings();

// ---------------------------------------------------------------------------
// Tutorial: lifetime treats that end the tutorial period (the difficulty ramp
// only runs after it). Below the first unlock, so the first new item arrives
// once the player knows the controls.
inline constexpr int scoreToEndTutorial = 100;

// The continue offer and game over come up while the player's hand is on the
// run's keys: for this long (real seconds) the lanes, pause and Esc answer nothing.
inline constexpr float runKeyGrace = 0.5f;

// ---------------------------------------------------------------------------
// Menu.
inline constexpr const char* privacyPolicyUrl = "https://pawvale.example/privacy";

// ---------------------------------------------------------------------------
// Audio: divisors from the volume slider (0..100) to a source's volume.
inline constexpr int musicVolumeFraction = 100;
inline constexpr int purringVolumeFraction = 350;

// ---------------------------------------------------------------------------
// Game over: one short tip for the item kind (by name) that took the most
// lives in the run; lightning that hit a wet cat has its own.
struct LivesLostTip {
  const char* kind;
  const char* tip;
};
const std::vector<LivesLostTip>& livesLostTips();
inline constexpr const char* wetLightningTip = "A wet cat takes 3 from lightning: a blow dryer dries it.";

// ---------------------------------------------------------------------------

// Gives a DataController the catalogues, starting settings, thresholds and
// games per unlock, as the start scene sets them.
void applyCatalogue(DataController& data);

}  // namespace pv::catalogue
