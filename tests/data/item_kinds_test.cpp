// The item kind table: the rows agree with each other and with the catalogue,
// and the lookups answer by name and by tag.
#include "data/item_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "content/catalogue.h"
#include "data/data_controller.h"
#include "data/utils.h"

namespace pv {
namespace {

bool artExists(const std::string& file) {
  return std::filesystem::exists(std::filesystem::path(PAWVALE_SOURCE_DIR) / "assets" / "sprites" /
                                 (file + ".svg"));
}

TEST(ItemKinds, RowsAreNamedOnceAndEveryPictureIsDrawn) {
  std::set<std::string> names;
  for (const ItemKind& k : itemKinds()) {
    EXPECT_TRUE(names.insert(k.name).second) << "two rows named " << k.name;
    EXPECT_TRUE(artExists(k.picture)) << k.name << ": " << k.picture;
    EXPECT_GE(k.unlockStep, 0) << k.name;
    EXPECT_LE(k.unlockStep, 7) << k.name;
  }
  EXPECT_NE(itemKindNamed(extraLifeRecord), nullptr);
}

// The cat, the effects and the legend ask a tag for its class; every kind of
// one tag must answer the same.
TEST(ItemKinds, KindsOfOneTagShareTheirClassAndTheirUseOfThePowerUpgrade) {
  std::map<std::string, const ItemKind*> firstOfTag;
  for (const ItemKind& k : itemKinds()) {
    if (k.tag[0] == '\0') continue;
    auto [it, fresh] = firstOfTag.emplace(k.tag, &k);
    if (fresh) continue;
    EXPECT_EQ(k.itemClass, it->second->itemClass) << k.name << " and " << it->second->name;
    EXPECT_EQ(k.readsPower, it->second->readsPower) << k.name << " and " << it->second->name;
  }
}

// A locked entry belongs to a kind that some step brings, and only to one.
TEST(ItemKinds, OnlyKindsOfAStepWaitBehindAPlaceholder) {
  for (const ItemKind& k : itemKinds()) {
    if (k.legendEntry[0] == '\0') {
      EXPECT_STREQ(k.lockedEntry, "") << k.name;
      continue;
    }
    bool locked = k.lockedEntry[0] != '\0';
    EXPECT_EQ(locked, k.unlockStep > 0) << k.name;
  }
}

TEST(ItemKinds, EveryCatalogueRecordHasItsKindAndItsPicture) {
  for (const Pickup& p : catalogue::pickups()) {
    const ItemKind* k = itemKindNamed(p.name);
    ASSERT_NE(k, nullptr) << p.name;
    EXPECT_EQ(p.sprite.name, k->picture) << p.name;
  }
}

// The first release's 14 records end with the stepped kinds, in step order,
// after every kind that is there from the start (entry 13 the extra life).
// Records added later go after them whatever their step: the save keeps
// records by position, and the shop asks each row for its own step.
TEST(ItemKinds, TheFirstReleasesRecordsEndWithTheSteppedKindsInStepOrder) {
  std::vector<Pickup> records = catalogue::pickups();
  ASSERT_GE(records.size(), 14u);
  records.resize(14);
  EXPECT_EQ(records[13].name, extraLifeRecord);
  int previous = 0;
  for (const Pickup& p : records) {
    int step = unlockStepOf(p.name);
    EXPECT_GE(step, previous) << p.name << " comes after a kind of step " << previous;
    previous = step;
  }
}

struct TagCase {
  const char* tag;
  bool isItem;
  ItemClass itemClass;
  bool readsPower;
};

TEST(ItemKinds, TagsAnswerForTheirKinds) {
  const TagCase cases[] = {
      {"HPIncrease", true, ItemClass::Good, true},
      {"HPDecrease", true, ItemClass::Bad, true},
      {"LuckUp", true, ItemClass::Good, true},
      {"LuckDown", true, ItemClass::Bad, true},
      {"ScoreBoost", true, ItemClass::Good, true},
      {"CatHospital", true, ItemClass::Good, true},
      {"Lightning", true, ItemClass::Bad, false},
      {"Poison", true, ItemClass::Bad, false},
      {"Lambda", true, ItemClass::Tricky, false},
      {"Antidote", true, ItemClass::Good, false},
      {"RandomCutesy", true, ItemClass::Tricky, false},
      // No item: the player, the backgrounds, upgrades and nothing at all.
      {"Player", false, ItemClass::Tricky, false},
      {"Background1", false, ItemClass::Tricky, false},
      {"TreatsGain", false, ItemClass::Tricky, false},
      {"", false, ItemClass::Tricky, false},
      // Near misses: a tag's length with another letter, a part of one, more than one.
      {"HPIncreasf", false, ItemClass::Tricky, false},
      {"HPIncreas", false, ItemClass::Tricky, false},
      {"LuckUpp", false, ItemClass::Tricky, false},
      {"RandomCutesyRandomCutesy", false, ItemClass::Tricky, false},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(isItemTag(c.tag), c.isItem) << c.tag;
    EXPECT_EQ(itemClassOf(c.tag), c.itemClass) << c.tag;
    EXPECT_EQ(tagReadsPower(c.tag), c.readsPower) << c.tag;
  }
}

TEST(ItemKinds, AStepNumberAsksTheUnlockCheckOfThatStep) {
  DataController data;
  DataController::instance = &data;
  data.numGamesPerUnlock = 0;
  int* thresholds[] = {&data.firstUnlockTreats,  &data.secondUnlockTreats, &data.thirdUnlockTreats,
                       &data.fourthUnlockTreats, &data.fifthUnlockTreats,  &data.sixthUnlockTreats,
                       &data.seventhUnlockTreats};
  for (int i = 0; i < 7; ++i) *thresholds[i] = 100 * (i + 1);
  for (int treats : {0, 100, 350, 700}) {
    data.totalTreats = treats;
    EXPECT_TRUE(unlockStepReached(0));
    for (int step = 1; step <= 7; ++step) EXPECT_EQ(unlockStepReached(step), treats >= 100 * step) << step;
    EXPECT_FALSE(unlockStepReached(8));
  }
  DataController::instance = nullptr;
}

}  // namespace
}  // namespace pv
