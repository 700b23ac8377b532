#include "content/catalogue.h"

#include <memory>

#include "data/unlock_steps.h"

namespace pv::catalogue {

// How the numbers were picked. An early run earns roughly 30-300 treats, a
// practised one 300-800.
// - The first step (150 lifetime treats) opens within the first few runs, so a
//   new player sees something new almost at once; the tutorial ends a little
//   before it (100).
// - Each later step roughly doubles the treats and asks for 2 finished games
//   after the previous one, so new items arrive one at a time and each gets a
//   couple of runs to be learnt before the next.
// - The seventh step (20000) comes after a few hours of play.
// - The cheapest skin, background and upgrades cost one or two good runs; the
//   dearest skin about a dozen, so there is always something to save up for.
// - The single-use extra life is cheap: it is bought again and again.

const std::vector<SkinEntry> skinEntries = {
    {"ginger", "Ginger", 0},    {"tuxedo", "Tuxedo", 400}, {"siamese", "Siamese", 1000},
    {"calico", "Calico", 2000}, {"space", "Space", 4000},  {"ninja", "Ninja", 7500},
};

const std::vector<BackgroundEntry> backgroundEntries = {
    {"livingroom", "Living room", 0},
    {"garden", "Garden", 600},
    {"night", "Night", 1500},
    {"beach", "Beach", 3000},
};

const std::vector<PickupEntry> pickupEntries =
    {
        {"Milk", 300, 600},           {"Doggo", 400, 800},       {"LuckUp", 350, 700},
        {"LuckDown", 350, 700},       {"Lightning", 450, 900},   {"BlowDryer", 300, 600},
        {"Fureball", 500, 1000},  // spelt so on purpose: code and scripts look it up so
        {"TreatsGain", 800, 1600},    {"ScoreBoost", 600, 1200},  // unlock step 1
        {"CatHospital", 700, 1400},                               // step 2
        {"FreshFish", 800, 1600},                                 // step 3
        {"VacuumCleaner", 800, 1600},                             // step 3
        {"Poison", 1200, 2400},                                   // step 7
        {"ExtraHP", 250, 250},                                    // step 7; single-use extra life
};

const std::vector<std::string> catFrameNames = {
    "cat_run_0", "cat_run_1", "cat_run_2", "cat_run_3", "cat_idle", "cat_dead_0", "cat_dead_1",
};

std::vector<Skin> skins() {
  std::vector<Skin> out;
  for (size_t i = 0; i < skinEntries.size(); ++i) {
    const SkinEntry& e = skinEntries[i];
    Skin s;
    s.price = e.price;
    s.isUnlocked = i == 0;
    s.isSelected = i == 0;
    s.name = e.name;
    for (const std::string& frame : catFrameNames) {
      std::string file = "cat_" + std::string(e.id) + frame.substr(3);  // cat_run_0 -> cat_<id>_run_0
      s.animation.push_back(Sprite{frame, catSpriteSize, file});
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Background> backgrounds() {
  std::vector<Background> out;
  for (size_t i = 0; i < backgroundEntries.size(); ++i) {
    const BackgroundEntry& e = backgroundEntries[i];
    Background b;
    b.price = e.price;
    b.isUnlocked = i == 0;
    b.isSelected = i == 0;
    b.name = e.name;
    b.sprite = Sprite{"bg_" + std::string(e.id), backgroundSpriteSize, ""};
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<Pickup> pickups() {
  std::vector<Pickup> out;
  for (const PickupEntry& e : pickupEntries) {
    Pickup p;
    p.name = e.name;
    const ItemKind* kind = itemKindNamed(e.name);
    p.sprite = Sprite{kind ? kind->picture : "", pickupSpriteSize, ""};
    p.priceFrequency = e.priceFrequency;
    p.pricePower = e.pricePower;
    out.push_back(std::move(p));
  }
  return out;
}

Settings settings() {
  Settings s;
  s.volume = startVolume;
  s.enableSoundFX = startEnableSoundFX;
  return s;
}

static_assert(std::size(unlockTreats) == unlockStepCount, "one threshold per unlock step");

void applyCatalogue(DataController& data) {
  data.settings = std::make_shared<Settings>(settings());
  data.skins = skins();
  data.backgrounds = backgrounds();
  data.pickups = pickups();
  for (const UnlockStep& step : unlockSteps) data.*step.threshold = unlockTreats[step.number - 1];
  data.numGamesPerUnlock = numGamesPerUnlock;
  data.showArrowToPause = startShowArrowToPause;
}

const char* backingArt(ItemClass c) {
  switch (c) {
    case ItemClass::Good:
      return "backing_good";
    case ItemClass::Bad:
      return "backing_bad";
    case ItemClass::Tricky:
      break;
  }
  return "backing_tricky";
}

const char* burstArt(ItemClass c) {
  switch (c) {
    case ItemClass::Good:
      return "fx_burst_good";
    case ItemClass::Bad:
      return "fx_burst_bad";
    case ItemClass::Tricky:
      break;
  }
  return "fx_burst_tricky";
}

const std::vector<LivesLostTip>& livesLostTips() {
  static const std::vector<LivesLostTip> tips = {
      {"Doggo", "Red stars hurt: change lanes early. Milk brings lives back."},
      {"VacuumCleaner", "Vacuum cleaners bite like dogs. Milk and fish bring lives back."},
      {"Lightning", "A lucky cat shrugs lightning off: catch the clovers."},
      {"Poison", "The skunk's smell costs a life every few seconds: an air freshener ends it."},
      {"Lambda", "Lambda sets your lives to half of the most: take it only when you are low."},
  };
  return tips;
}

}  // namespace pv::catalogue
