// The item legend: explanations with their upgrade-dependent numbers, and the
// entries the unlock steps reveal.

#include "run/run_scene.h"

namespace pv::test {

namespace {

// Checks what the legend says and what it shows. The table pairs each entry with a piece of its
// explanation, once without and once with the power upgrades, and the test looks for that piece in
// the built scene. The other tests set the player's progress through prepare before begin(), run
// one frame, and then ask which entries and placeholders are visible in the text view and the
// picture view.
struct ExplanationRow {
  const char* entry;
  const char* withoutUpgrades;
  const char* withPowerUpgrades;
};

// The number each explanation states, by entry, as the effects apply it.
const ExplanationRow explanations[] = {
    {"ScoreBoost", "collect 25 treats", "collect 50 treats"},
    {"Fish", "Restores 1 lives", "Restores 2 lives"},
    {"Milk", "Milk: Restores 1 lives", "Milk: Restores 2 lives"},
    {"Clover", "Increases luck by 2 up to 25", "Increases luck by 5 up to 25"},
    {"Octopuss", "Decreases luck by 10 up to -25", "Decreases luck by 8 up to -25"},
    {"Doggo", "Damages 2 lives", "Damages 1 lives"},
    {"VacuumCleaner", "Damages 2 lives", "Damages 1 lives"},
    {"CatHospital", "it restores 1 lives", "it restores 2 lives"},
    {"Poison", "loses 1 health every 2 seconds", "loses 1 health every 3 seconds"},
    {"Lightning", "dry cat for 1 lives. Damages a wet cat for 3 lives",
     "dry cat for 1 lives. Damages a wet cat for 3 lives"},
};

}  // namespace

// Shared lookups for the two legend views, which use the same entry names under different roots.
class Legend : public RunScene {
 protected:
  // Reads the text from the entry's first child. The entry must exist, as the result of the lookup
  // is not checked.
  std::string explanation(const std::string& entry) const {
    return obj("Canvas/LegendScrollviewVerbose/LegendContentVerbose/" + entry)
        ->child(0)
        ->getComponent<Text>()
        ->text;
  }
  bool textEntry(const std::string& name) const {
    return shown("Canvas/LegendScrollviewVerbose/LegendContentVerbose/" + name);
  }
  bool pictureEntry(const std::string& name) const {
    return shown("Canvas/LegendScrollviewImages/LegendContentImages/" + name);
  }
};

TEST_F(Legend, ExplanationsStateTheNumbersOfTheOwnedUpgrades) {
  // Each state gets its own engine and scene, so no text from the first pass can satisfy the
  // second.
  for (bool upgraded : {false, true}) {
    SCOPED_TRACE(upgraded ? "every power upgrade" : "no upgrade");
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    // Assigned after the scene is registered but before it is loaded, which is early enough
    // because build() runs during the load.
    prepare = [&](DataController& d) {
      for (Pickup& p : d.pickups) p.upgradedPower = upgraded;
    };
    fresh.loadSceneNow("T");
    fresh.step(0.25f);
    for (const ExplanationRow& row : explanations) {
      std::string text =
          fresh.find("Canvas/LegendScrollviewVerbose/LegendContentVerbose/" + std::string(row.entry))
              ->child(0)
              ->getComponent<Text>()
              ->text;
      // Looks for a fragment, so other wording may change without failing here. Lightning has the
      // same fragment in both columns, since its numbers do not depend on the upgrade.
      EXPECT_NE(text.find(upgraded ? row.withPowerUpgrades : row.withoutUpgrades), std::string::npos)
          << row.entry << ": " << text;
    }
  }
}

// Compares whole strings, including the space before the line break in the score boost text, which
// the fragment test would miss.
TEST_F(Legend, ExplanationsAreWrittenInFull) {
  begin();
  engine.step(0.25f);
  EXPECT_EQ(explanation("ScoreBoost"),
            "Score boost: Bank error in your favor, collect 25 treats. \nAffected by luck.");
  EXPECT_EQ(explanation("Poison"),
            "Skunk: Makes you a smelly cat. A smelly cat loses 1 health every 2 seconds, but it scares away "
            "all bad "
            "items.\nIs active until cured by Air Freshener or the Cat Hospital.");
  EXPECT_EQ(
      explanation("Lightning"),
      "Lightning: Damages a dry cat for 1 lives. Damages a wet cat for 3 lives. Don't think about why a "
      "lightning would strike a cat.\nAffected by luck.");
}

TEST_F(Legend, NothingUnlockedKeepsEveryPlaceholder) {
  begin();
  engine.step(0.25f);
  for (const std::string& name : verboseEntryNames()) {
    // True if the name starts with "Locked": searching backwards from position 0 can match only at
    // the beginning.
    bool placeholder = name.rfind("Locked", 0) == 0;
    if (placeholder) {
      EXPECT_TRUE(textEntry(name)) << name;
    }
  }
  EXPECT_FALSE(textEntry("ScoreBoost"));
  EXPECT_FALSE(pictureEntry("ScoreBoost"));
}

// Each unlock step is judged on its own. With one game needed per step, 0 games hold step two back
// while 5 games open step three, so the hospital stays locked although later entries are revealed.
TEST_F(Legend, ThirdStepWithoutTheSecondShowsFishAndVacuumButKeepsTheHospitalLocked) {
  prepare = [](DataController& d) {
    d.totalTreats = 2000;
    d.numGamesPerUnlock = 1;
    d.gamesAfterFirstUnlock = 0;  // step two waits for a game
    d.gamesAfterSecondUnlock = 5;
  };
  begin();
  engine.step(0.25f);
  // Both views must agree, so the same checks run under each root.
  for (const char* root : {"Canvas/LegendScrollviewVerbose/LegendContentVerbose/",
                           "Canvas/LegendScrollviewImages/LegendContentImages/"}) {
    SCOPED_TRACE(root);
    auto entry = [&](const char* name) { return shown(std::string(root) + name); };
    EXPECT_TRUE(entry("ScoreBoost"));
    EXPECT_FALSE(entry("LockedScoreBoost"));
    EXPECT_TRUE(entry("Fish"));
    EXPECT_TRUE(entry("VacuumCleaner"));
    EXPECT_FALSE(entry("LockedFreshFish"));
    EXPECT_FALSE(entry("LockedVacuumCleaner"));
    EXPECT_TRUE(entry("LockedCatHospital"));
    EXPECT_FALSE(entry("CatHospital"));
  }
}

TEST_F(Legend, EveryStepOpenRevealsEveryEntryAndTheBikeInTheTextViewOnly) {
  prepare = [](DataController& d) {
    d.totalTreats = 100000;
    // With no games needed between steps, the treats alone decide, and 100000 opens all of them.
    d.numGamesPerUnlock = 0;
  };
  begin();
  engine.step(0.25f);
  for (const std::string& name : verboseEntryNames()) {
    bool placeholder = name.rfind("Locked", 0) == 0;
    // Entry and placeholder are opposites here: real entries must be visible and placeholders
    // hidden.
    EXPECT_EQ(textEntry(name), !placeholder) << name;
    // Also skips LockedInvisibleBike, because the search matches anywhere in the name. The picture
    // view has no bike, and asking for it there would look up a missing object.
    if (name.find("InvisibleBike") == std::string::npos) {
      EXPECT_EQ(pictureEntry(name), !placeholder) << name;
    }
  }
  EXPECT_EQ(obj("Canvas/LegendScrollviewImages/LegendContentImages/InvisibleBike"), nullptr);
}

TEST_F(Legend, UpgradedScoreBoostShowsThePlusFiftyPictureInTheTextViewOnly) {
  // Enough lifetime treats to open the score boost's step, which the changed picture needs besides
  // the upgrade.
  prepare = [](DataController& d) { d.totalTreats = 200; };
  begin();
  // Set after the scene is built and before its first frame, so the step below is what applies the
  // upgrade to the legend.
  record("ScoreBoost").upgradedPower = true;
  engine.step(0.25f);
  auto picture = [&](const std::string& path) { return obj(path)->getComponent<Image>()->sprite; };
  EXPECT_EQ(picture("Canvas/LegendScrollviewVerbose/LegendContentVerbose/ScoreBoost"), plus50);
  EXPECT_EQ(picture("Canvas/LegendScrollviewImages/LegendContentImages/ScoreBoost"), boostPicture);
}

// The picture waits for the unlock step, but the explanation does not: it already states 50 treats
// while the entry still has its old picture.
TEST_F(Legend, UpgradeWithoutTheStepLeavesThePicture) {
  begin();
  record("ScoreBoost").upgradedPower = true;
  engine.step(0.25f);
  EXPECT_EQ(
      obj("Canvas/LegendScrollviewVerbose/LegendContentVerbose/ScoreBoost")->getComponent<Image>()->sprite,
      boostPicture);
  EXPECT_NE(explanation("ScoreBoost").find("collect 50 treats"), std::string::npos);
}

}  // namespace pv::test
