/*
 * Holds the one table of item kinds and the lookups over it. Rows are found in two ways: by name,
 * which is unique to a row, or by tag, which several rows may share and which yields the first of
 * them in table order. Tag lookups go through an index built once from the table. The unlock
 * queries instead scan the rows for a step. The lookups hand out pointers into the table itself,
 * so the table must not change after it is built, and callers neither own nor free what they get.
 */
#include "data/item_kinds.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/utils.h"

namespace pv {

// The rows, in the legend's slot order. A kind with upgrades needs a Pickup
// record of its name in the catalogue; the catalogue's order is the save
// file's and stays as it is.
const std::vector<ItemKind>& itemKinds() {
  // Designated initializers must follow the field order of ItemKind; a row that leaves out pool,
  // sparePlace or poweredPicture gets no items, 0 and false. In a pool, {14, 5} means place 14,
  // given up at step 5. The rows of step 0 together fill the base list's places 0 to 29 once each,
  // and the rows of steps 1 to 7 fill the additions' places 0 to 14 once each. So place 0 of Milk
  // and place 0 of FreshFish do not clash: they belong to different lists.
  static const std::vector<ItemKind> kinds = {
      {.name = "Milk",
       .tag = "HPIncrease",
       .picture = "item_milk",
       .title = "Milk",
       .itemClass = ItemClass::Good,
       .unlockStep = 0,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "Milk",
       .lockedEntry = "",
       .explanation = "",
       .inPictureView = true,
       .pool = {{0}, {9}, {14, 5}, {21}},
       .sparePlace = 1},
      {.name = "FreshFish",
       .tag = "HPIncrease",
       .picture = "item_fish",
       .title = "Fresh fish",
       .itemClass = ItemClass::Good,
       .unlockStep = 3,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "Fish",
       .lockedEntry = "LockedFreshFish",
       .explanation = "",
       .inPictureView = true,
       .pool = {{0}, {9}},
       .sparePlace = 2},
      {.name = "Doggo",
       .tag = "HPDecrease",
       .picture = "item_doggo",
       .title = "Doggo",
       .itemClass = ItemClass::Bad,
       .unlockStep = 0,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "Doggo",
       .lockedEntry = "",
       .explanation = "",
       .inPictureView = true,
       .pool = {{1}, {10}, {15, 4}, {20, 1}, {24}}},
      {.name = "VacuumCleaner",
       .tag = "HPDecrease",
       .picture = "item_vacuum",
       .title = "Vacuum cleaner",
       .itemClass = ItemClass::Bad,
       .unlockStep = 3,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "VacuumCleaner",
       .lockedEntry = "LockedVacuumCleaner",
       .explanation = "",
       .inPictureView = true,
       .pool = {{8}, {10}}},
      {.name = "Lightning",
       .tag = "Lightning",
       .picture = "item_lightning",
       .title = "Lightning",
       .itemClass = ItemClass::Bad,
       .unlockStep = 0,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "Lightning",
       .lockedEntry = "",
       .explanation = "",
       .inPictureView = true,
       .pool = {{4}, {11}, {26}}},
      {.name = "Water",
       .tag = "Water",
       .picture = "item_water",
       .title = "Water",
       .itemClass = ItemClass::Bad,
       .unlockStep = 0,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "Water",
       .lockedEntry = "",
       .explanation =
           "Water: Makes the cat wet. A wet cat gets hit much harder by lightning. Dry it with a blow dryer.",
       .inPictureView = true,
       .pool = {{5}, {18, 3}, {25}}},
      {.name = "BlowDryer",
       .tag = "BlowDryer",
       .picture = "item_blowdryer",
       .title = "Blow dryer",
       .itemClass = ItemClass::Good,
       .unlockStep = 0,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "BlowDryer",
       .lockedEntry = "",
       .explanation = "Blow dryer: Dries a wet cat. Hot air, cool cat.",
       .inPictureView = true,
       .pool = {{6}, {27}},
       .sparePlace = 3},
      {.name = "LuckUp",
       .tag = "LuckUp",
       .picture = "item_clover",
       .title = "Lucky clover",
       .itemClass = ItemClass::Good,
       .unlockStep = 0,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "Clover",
       .lockedEntry = "",
       .explanation = "",
       .inPictureView = true,
       .pool = {{2}, {17, 3}, {23}},
       .sparePlace = 4},
      // The legend entry "Octopuss" and the tag and name "Fureball" are spelt so
      // on purpose: the scene dumps and the scripts name them so. Do not correct them.
      {.name = "LuckDown",
       .tag = "LuckDown",
       .picture = "item_octopus",
       .title = "Octopus",
       .itemClass = ItemClass::Bad,
       .unlockStep = 0,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "Octopuss",
       .lockedEntry = "",
       .explanation = "",
       .inPictureView = true,
       .pool = {{3}, {29}}},
      {.name = "Fureball",
       .tag = "Fureball",
       .picture = "item_fureball",
       .title = "Furball",
       .itemClass = ItemClass::Good,
       .unlockStep = 0,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "Fureball",
       .lockedEntry = "",
       .explanation = "Furball: The cat keeps it for later. The next bad item gets shot down by the furball "
                      "instead of hurting you. Only one fits in a cat.",
       .inPictureView = true,
       .pool = {{7}, {28}},
       .sparePlace = 5},
      {.name = "ScoreBoost",
       .tag = "ScoreBoost",
       .picture = "item_scoreboost",
       .title = "Score boost",
       .itemClass = ItemClass::Good,
       .unlockStep = 1,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "ScoreBoost",
       .lockedEntry = "LockedScoreBoost",
       .explanation = "",
       .inPictureView = true,
       .pool = {{7}},
       .sparePlace = 0,
       .poweredPicture = true},
      {.name = "CatHospital",
       .tag = "CatHospital",
       .picture = "item_hospital",
       .title = "Cat hospital",
       .itemClass = ItemClass::Good,
       .unlockStep = 2,
       .readsPower = true,
       .powerUpgrade = true,
       .legendEntry = "CatHospital",
       .lockedEntry = "LockedCatHospital",
       .explanation = "",
       .inPictureView = true,
       .pool = {{3}},
       .sparePlace = 6},
      {.name = "UpsideDown",
       .tag = "UpsideDown",
       .picture = "item_upsidedown",
       .title = "Upside down",
       .itemClass = ItemClass::Bad,
       .unlockStep = 4,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "UpsideDown",
       .lockedEntry = "LockedUpsideDown",
       .explanation =
           "Upside down: Turns the cat upside down, and the controls with it. Catch another one to "
           "land on your feet.",
       .inPictureView = true,
       .pool = {{1}, {2}}},
      {.name = "Lambda",
       .tag = "Lambda",
       .picture = "item_lambda",
       .title = "Lambda",
       .itemClass = ItemClass::Tricky,
       .unlockStep = 5,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "Lambda",
       .lockedEntry = "LockedLambda",
       .explanation =
           "Lambda: Sets your lives to half of the most you can have. Great when you are low, not so "
           "great when you are doing fine.",
       .inPictureView = true,
       .pool = {{4}}},
      {.name = "ForceUp",
       .tag = "ForceUp",
       .picture = "item_forceup",
       .title = "Force up / down",
       .itemClass = ItemClass::Tricky,
       .unlockStep = 6,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "ForceUpDown",
       .lockedEntry = "LockedForceUpDown",
       .explanation =
           "Force up and force down: Push the cat one lane up or down, whether it likes it or not.",
       .inPictureView = true,
       .pool = {{5}, {11}}},
      {.name = "ForceDown",
       .tag = "ForceDown",
       .picture = "item_forcedown",
       .title = "Force up / down",
       .itemClass = ItemClass::Tricky,
       .unlockStep = 6,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "ForceUpDown",
       .lockedEntry = "LockedForceUpDown",
       .explanation = "",
       .inPictureView = true,
       .pool = {{6}}},
      {.name = "Poison",
       .tag = "Poison",
       .picture = "item_skunk",
       .title = "Skunk",
       .itemClass = ItemClass::Bad,
       .unlockStep = 7,
       .readsPower = false,
       .powerUpgrade = true,
       .legendEntry = "Poison",
       .lockedEntry = "LockedPoison",
       .explanation = "",
       .inPictureView = true,
       .pool = {{12}, {14}}},
      {.name = "Antidote",
       .tag = "Antidote",
       .picture = "item_freshener",
       .title = "Air freshener",
       .itemClass = ItemClass::Good,
       .unlockStep = 7,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "Antidote",
       .lockedEntry = "LockedAntidote",
       .explanation = "Air freshener: Cures a smelly cat. Everyone around will thank you.",
       .inPictureView = true,
       .pool = {{13}}},
      {.name = "RandomCutesy",
       .tag = "RandomCutesy",
       .picture = "item_cutesy",
       .title = "Cute thing",
       .itemClass = ItemClass::Tricky,
       .unlockStep = 0,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "RandomCutesy",
       .lockedEntry = "",
       .explanation = "Cute thing: Does nothing at all. Just look at it. It still counts for points.",
       .inPictureView = true,
       .pool = {{8}, {12}, {13, 6}, {16, 4}, {19, 2}, {22}}},
      // A legend entry of the seventh step that stands for no item.
      {.name = "InvisibleBike",
       .tag = "",
       .picture = "legend_locked",
       .title = "",
       .itemClass = ItemClass::Tricky,
       .unlockStep = 7,
       .readsPower = false,
       .powerUpgrade = false,
       .legendEntry = "InvisibleBike",
       .lockedEntry = "LockedInvisibleBike",
       .explanation = "Invisible bike: You can't see it. Neither can we.",
       .inPictureView = false},
      // Upgrades that are no item: the run's score rate and points per item, and
      // the single-use extra life (shown with the good kinds in the menu's gallery).
      {.name = "TreatsGain",
       .tag = "",
       .picture = "item_treatsgain",
       .title = "Treats gain",
       .itemClass = ItemClass::Good,
       .unlockStep = 0,
       .readsPower = false,
       .powerUpgrade = true,
       .legendEntry = "",
       .lockedEntry = "",
       .explanation = "",
       .inPictureView = false},
      {.name = extraLifeRecord,
       .tag = "",
       .picture = "item_extralife",
       .title = "Extra life",
       .itemClass = ItemClass::Good,
       .unlockStep = 7,
       .readsPower = false,
       .powerUpgrade = true,
       .legendEntry = "",
       .lockedEntry = "",
       .explanation = "",
       .inPictureView = false},
  };
  // The vector is built on the first call and stays constant, so references to it and pointers to
  // its rows stay valid until the program's static objects are destroyed.
  return kinds;
}

// Compares the whole name, with case, against each row in turn. This is the record name and not
// the title the player reads: the clover is found as "LuckUp", the extra life as "ExtraHP". An
// empty name matches no row, so it gives null like an unknown one.
const ItemKind* itemKindNamed(const std::string& name) {
  for (const ItemKind& k : itemKinds())
    if (name == k.name) return &k;
  return nullptr;
}

namespace {
// The first row of each tag, grouped by the tag's length: readers ask for every
// object in every frame, and most objects bear no item tag at all.
class TagIndex {
 public:
  // Walks the table once, in its order, so that the row kept for a shared tag is the earliest.
  // Asking for itemKinds() in here also makes sure that the table is complete before the index and
  // outlives it, which the stored pointers depend on.
  TagIndex() {
    for (const ItemKind& k : itemKinds()) {
      std::string_view tag = k.tag;
      // Legend entries and upgrades that are no item carry an empty tag; indexing them would make
      // untagged objects look like items.
      if (tag.empty()) continue;
      // The tag's length is used as the position, so the list needs one place more than that
      // length: "HPIncrease" has 10 letters and needs 11 places. The resize must come before the
      // reference below is taken, because growing the outer vector can move the inner ones.
      if (tag.size() >= byLength_.size()) byLength_.resize(tag.size() + 1);
      auto& rows = byLength_[tag.size()];
      // Keeps only the first row of a tag: FreshFish bears "HPIncrease" as Milk does and is left
      // out. Lookups by tag therefore see only the first row's values, and rows sharing a tag must
      // agree on itemClass and readsPower, as Milk and FreshFish, and Doggo and VacuumCleaner, do
      // now.
      if (std::none_of(rows.begin(), rows.end(), [&](const ItemKind* r) { return tag == r->tag; }))
        rows.push_back(&k);
    }
  }
  // Goes straight to the tags of the same length and compares only those. Ten letters lead to
  // HPIncrease, HPDecrease, ScoreBoost and UpsideDown; the first two share both end letters, so
  // the full comparison has to decide between them. The equal length also keeps the end letter and
  // memcmp within the row's tag.
  const ItemKind* find(std::string_view tag) const {
    // front() and back() need at least one letter, so the empty tag leaves here. The longest tag,
    // "RandomCutesy", has 12 letters, so anything of 13 or more leaves here too, without a
    // comparison.
    if (tag.empty() || tag.size() >= byLength_.size()) return nullptr;
    // The first and the last letter tell most tags of a length apart.
    for (const ItemKind* k : byLength_[tag.size()])
      if (tag.front() == k->tag[0] && tag.back() == k->tag[tag.size() - 1] &&
          std::memcmp(tag.data(), k->tag, tag.size()) == 0)
        return k;
    return nullptr;
  }

 private:
  // Position n holds the rows whose tag has n letters; lengths no tag has stay as empty lists. The
  // pointers refer to rows of itemKinds() and are not owned.
  std::vector<std::vector<const ItemKind*>> byLength_;
};

// The index is made on the first lookup and shared by all later ones. The three tag queries below
// go through here, so they agree on which row stands for a tag.
const ItemKind* firstWithTag(const std::string& tag) {
  static const TagIndex index;
  return index.find(tag);
}
}  // namespace

bool isItemTag(const std::string& tag) { return firstWithTag(tag) != nullptr; }

// Rows without a tag cannot be reached this way: TreatsGain is Good in the table, but its empty
// tag gives Tricky.
ItemClass itemClassOf(const std::string& tag) {
  const ItemKind* k = firstWithTag(tag);
  return k ? k->itemClass : ItemClass::Tricky;
}

// An unknown tag gives false. This is not the same as having a power upgrade in the shop: Poison
// offers one, yet its readsPower is false.
bool tagReadsPower(const std::string& tag) {
  const ItemKind* k = firstWithTag(tag);
  return k && k->readsPower;
}

// Goes by name because a tag cannot tell the step: Milk and FreshFish share a tag, but their steps
// are 0 and 3. The 0 for an unknown name is also the step of the kinds in play from the start, so
// unlockStepReached takes such a name as reached.
int unlockStepOf(const std::string& name) {
  const ItemKind* k = itemKindNamed(name);
  return k ? k->unlockStep : 0;
}

// Step 0 is answered here and never passed on to Utils::isUnlocked.
bool unlockStepReached(int step) { return step == 0 || Utils::isUnlocked(step); }

// Includes rows that are no item: step 7 gives Poison, Antidote, InvisibleBike and ExtraHP. Step 0
// would give the kinds present from the start, and a step no row has gives an empty list.
std::vector<const ItemKind*> kindsBroughtBy(int step) {
  std::vector<const ItemKind*> out;
  for (const ItemKind& k : itemKinds())
    if (k.unlockStep == step) out.push_back(&k);
  return out;
}

// Having places in the pool is what makes a row count as an item here. Of the four rows of step 7,
// InvisibleBike and ExtraHP have none and drop out, which leaves Poison and Antidote in table
// order.
std::vector<const ItemKind*> itemsBroughtBy(int step) {
  std::vector<const ItemKind*> out;
  for (const ItemKind* k : kindsBroughtBy(step))
    if (!k->pool.empty()) out.push_back(k);
  return out;
}

}  // namespace pv
