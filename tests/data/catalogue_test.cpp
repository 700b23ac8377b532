/*
 * Checks the game's built-in lists of pickups, skins and backgrounds and its unlock thresholds, so
 * that a misplaced record or an undrawn picture fails here. The three list tests look up each
 * picture in the source tree's sprite folder through art(). The last test applies the catalogue to
 * a bare DataController and reads the values back from it. No scene or engine is started.
 */
#include "content/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/data_controller.h"

namespace pv {
namespace {

std::filesystem::path art(const std::string& file) {
  return std::filesystem::path(PAWVALE_SOURCE_DIR) / "assets" / "sprites" / (file + ".svg");
}

TEST(Catalogue, PickupsHoldEveryNameTheGameLooksUpInTheRequiredPlaces) {
  auto pickups = catalogue::pickups();
  ASSERT_EQ(pickups.size(), 14u);
  const char* tail[] = {"ScoreBoost", "CatHospital", "FreshFish", "VacuumCleaner", "Poison", "ExtraHP"};
  // The last six records, 8 to 13, have fixed places because the save keeps records by position.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pickups[static_cast<size_t>(8 + i)].name, tail[i]);
  std::set<std::string> head;
  // Gathered as a set, the first eight may stand in any order, but a repeated name would leave
  // fewer than eight and fail.
  for (int i = 0; i < 8; ++i) head.insert(pickups[static_cast<size_t>(i)].name);
  EXPECT_EQ(head, (std::set<std::string>{"Milk", "Doggo", "LuckUp", "LuckDown", "Lightning", "BlowDryer",
                                         "Fureball", "TreatsGain"}));
  for (auto& p : pickups) {
    EXPECT_GT(p.priceFrequency, 0) << p.name;
    EXPECT_GT(p.pricePower, 0) << p.name;
    EXPECT_TRUE(std::filesystem::exists(art(p.sprite.file()))) << p.sprite.file();
  }
}

TEST(Catalogue, EverySkinHasItsOwnFramesAndTheFirstIsOwned) {
  auto skins = catalogue::skins();
  ASSERT_EQ(skins.size(), 6u);
  EXPECT_TRUE(skins[0].isUnlocked && skins[0].isSelected);
  EXPECT_EQ(skins[0].price, 0);
  for (size_t i = 1; i < skins.size(); ++i) EXPECT_FALSE(skins[i].isUnlocked);
  for (auto& s : skins) {
    // Stops on a wrong count, as the loop below indexes both lists with the same f.
    ASSERT_EQ(s.animation.size(), catalogue::catFrameNames.size());
    for (size_t f = 0; f < s.animation.size(); ++f) {
      EXPECT_EQ(s.animation[f].name, catalogue::catFrameNames[f]);
      EXPECT_TRUE(std::filesystem::exists(art(s.animation[f].file()))) << s.animation[f].file();
    }
  }
  EXPECT_EQ(skins[1].animation[0].file(), "cat_tuxedo_run_0");
}

TEST(Catalogue, BackgroundsHaveTheirPictures) {
  auto backgrounds = catalogue::backgrounds();
  ASSERT_EQ(backgrounds.size(), 4u);
  EXPECT_TRUE(backgrounds[0].isUnlocked);
  for (auto& b : backgrounds) EXPECT_TRUE(std::filesystem::exists(art(b.sprite.file()))) << b.sprite.file();
}

TEST(Catalogue, UnlocksComeInOrderAndTheFirstWithinAFewRuns) {
  DataController d;
  catalogue::applyCatalogue(d);
  // These are copies of the values, so the array has to be filled after applyCatalogue(). The
  // thresholds must rise strictly; two equal neighbours fail.
  const int thresholds[] = {d.firstUnlockTreats,  d.secondUnlockTreats, d.thirdUnlockTreats,
                            d.fourthUnlockTreats, d.fifthUnlockTreats,  d.sixthUnlockTreats,
                            d.seventhUnlockTreats};
  for (int i = 1; i < 7; ++i) EXPECT_LT(thresholds[i - 1], thresholds[i]);
  EXPECT_LE(d.firstUnlockTreats, 300);  // a run or a few early on
  EXPECT_LE(catalogue::scoreToEndTutorial, d.firstUnlockTreats);
  EXPECT_GE(d.numGamesPerUnlock, 1);
  EXPECT_EQ(d.settings->volume, catalogue::startVolume);
  EXPECT_TRUE(d.settings->enableSoundFX);
}

}  // namespace
}  // namespace pv
