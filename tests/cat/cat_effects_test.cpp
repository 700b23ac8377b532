/*
 * Lets a cat touch items one at a time and checks what changes: lives, luck, score, status flags,
 * on-screen texts and icons, and the log. Most tests set the cat's private state through CatProbe,
 * call touch() with an item's tag and, where it differs, its name, and read the state back. Where
 * luck matters, a test either copies the cat's random generator and predicts the draws, or
 * installs one with a seed chosen by seedWhere. The exact order and number of draws is therefore
 * part of what is checked.
 */
#include <gtest/gtest.h>

#include "cat/cat_scene.h"
#include "platform/log.h"

namespace pv {
namespace {

class CatEffects : public CatScene {
 protected:
  void SetUp() override {
    CatScene::SetUp();
    prepare = [](DataController& d) { d.userDifficulty = 9; };  // nine lives
    begin();
    // Every contact is worth 3 points here, so scores such as 13 or 103 show the contact and the
    // effect apart.
    run->pointsForPickup = 3;
  }
  Text* magnitude() { return engine.find("EffectMagnitude")->getComponent<Text>(); }
  // A seed whose first draws give what `want` asks of a copy of the generator.
  template <class F>
  SystemRandom seedWhere(F want) {
    // Tries seeds from 0 upwards and returns a fresh generator, not the probe, so the draws that
    // `want` looked at are still to come. A condition that no seed meets would keep the loop
    // running.
    for (int seed = 0;; ++seed) {
      SystemRandom probe(seed);
      if (want(probe)) return SystemRandom(seed);
    }
  }
};

// One contact: the state before it and the absolute values expected after it. `power` switches on
// the upgrade in the catalogue record of `name`.
struct EffectCase {
  const char* tag;
  const char* name;
  bool power;
  bool wet;
  int hpBefore, luckBefore;
  int hpAfter, luckAfter;
  int extraScore;     // besides the points per item
  const char* shown;  // the magnitude text, "" when none is shown
  Color shownColor;
  const char* icon;  // the feedback icon that flashes, "" for none
  const char* log;   // the plain log line, "" for none
};

TEST_F(CatEffects, EveryKindDoesWhatItsRowSays) {
  const Color green = Color::green(), red = Color::red(), none{};
  // The number shown is the nominal amount, even when a limit cuts the change short. Milk at 9
  // lives shows "1" and stays at 9, Doggo at 1 life shows "2" and stops at 0, and luck of 24 plus
  // 5 stops at 25. A wet cat loses 3 lives to lightning instead of 1.
  const EffectCase cases[] = {
      {"HPIncrease", "Milk", false, false, 3, 0, 4, 0, 0, "1", green, "EffectFullHeart", "HPIncrease"},
      {"HPIncrease", "FreshFish", true, false, 3, 0, 5, 0, 0, "2", green, "EffectFullHeart", "HPIncrease"},
      {"HPIncrease", "Milk", false, false, 9, 0, 9, 0, 0, "1", green, "EffectFullHeart", "HPIncrease"},
      {"HPDecrease", "Doggo", false, false, 9, 0, 7, 0, 0, "2", red, "EffectBrokenHeart", "HPDecrease"},
      {"HPDecrease", "VacuumCleaner", true, false, 9, 0, 8, 0, 0, "1", red, "EffectBrokenHeart",
       "HPDecrease"},
      {"HPDecrease", "Doggo", false, false, 1, 0, 0, 0, 0, "2", red, "EffectBrokenHeart", "HPDecrease"},
      {"Lightning", "Lightning", false, false, 9, 0, 8, 0, 0, "1", red, "EffectBrokenHeart", "Electricity"},
      {"Lightning", "Lightning", false, true, 9, 0, 6, 0, 0, "3", red, "EffectBrokenHeart", "Electricity"},
      {"LuckUp", "LuckUp", false, false, 9, 0, 9, 2, 0, "2", green, "EffectClover", "LuckUp"},
      {"LuckUp", "LuckUp", true, false, 9, 0, 9, 5, 0, "5", green, "EffectClover", "LuckUp"},
      {"LuckUp", "LuckUp", true, false, 9, 24, 9, 25, 0, "5", green, "EffectClover", "LuckUp"},
      {"LuckDown", "LuckDown", false, false, 9, 0, 9, -10, 0, "10", red, "EffectClover", "LuckDown"},
      {"LuckDown", "LuckDown", true, false, 9, -20, 9, -25, 0, "8", red, "EffectClover", "LuckDown"},
      {"ScoreBoost", "ScoreBoost", false, false, 9, 0, 9, 0, 25, "", none, "Effect25", "ScoreBoost"},
      {"ScoreBoost", "ScoreBoost", true, false, 9, 0, 9, 0, 50, "", none, "Effect50", "ScoreBoost"},
      {"ForceUp", "ForceUp", false, false, 9, 0, 9, 0, 0, "", none, "", "ForceUp"},
      {"RandomCutesy", "Cutesy", false, false, 9, 0, 9, 0, 0, "", none, "", "RandomCutesy"},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.name);
    // A newly loaded scene keeps icons and statuses of one row out of the next. The values a row
    // depends on are set after the load.
    engine.loadSceneNow("T");
    engine.step(1 / 60.f);
    run->pointsForPickup = 3;
    run->score = 10;
    // The flag is only set here and never cleared, and in the table the rows of a name without the
    // upgrade come before those with it. Keep that order when adding rows.
    if (c.power) record(c.name).upgradedPower = true;
    HP() = c.hpBefore;
    luck() = c.luckBefore;
    CatProbe::isWet(*cat) = c.wet;
    // Cleared so that a row expecting no number fails if the contact writes one.
    magnitude()->text = "";
    Debug::Capture log;
    touch(c.tag, c.name);
    EXPECT_EQ(cat->getHP(), c.hpAfter);
    EXPECT_EQ(CatProbe::luck(*cat), c.luckAfter);
    EXPECT_EQ(run->score, 10 + 3 + c.extraScore);
    EXPECT_EQ(scoreText->text, " " + std::to_string(10 + 3 + c.extraScore));
    EXPECT_EQ(HPAmount->text, " " + std::to_string(c.hpAfter));
    EXPECT_EQ(luckAmount->text, " " + std::to_string(c.luckAfter));
    EXPECT_EQ(magnitude()->text, c.shown);
    if (*c.shown) {
      EXPECT_EQ(magnitude()->color.r, c.shownColor.r);
      EXPECT_EQ(magnitude()->color.g, c.shownColor.g);
    }
    // All icons are looked at, not just the expected one, so a wrong icon flashing beside the
    // right one fails too.
    for (const char* icon :
         {"EffectFullHeart", "EffectBrokenHeart", "EffectClover", "Effect25", "Effect50", "Effect100"})
      EXPECT_EQ(alpha(icon) > 0, std::string(icon) == c.icon) << icon;
    if (*c.log) {
      EXPECT_TRUE(log.contains(LogLevel::Info, c.log));
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
  }
}

TEST_F(CatEffects, ContactParksTheItem) {
  Collider2D* fish = item("HPIncrease", "Milk");
  // Moves the item into the cat's way, so that the contact comes from the engine's own collision
  // step and not from a direct call to touch().
  fish->gameObject()->localPosition = {-6, 0, 0};
  engine.step(1 / 60.f);  // the physics report the contact
  EXPECT_EQ(fish->gameObject()->position(), (Vec3{-12, -10, 0}));
  EXPECT_EQ(run->score, 3);
}

// The draws run from 1 to 100 and must be below the luck, so luck 1 can't win; for bad luck they
// run from -100 to -1 and must be above it, which rules out -1. The raised maximum keeps 300 gains
// from being capped at nine lives.
TEST_F(CatEffects, LuckOfOneIsNeverLuckyAndMinusOneNeverUnlucky) {
  CatProbe::maxHP(*cat) = 10000;
  HP() = 1;
  luck() = 1;
  for (int i = 0; i < 300; ++i) touch("HPIncrease", "Milk");
  EXPECT_EQ(cat->getHP(), 301);
  luck() = -1;
  HP() = 10000;
  for (int i = 0; i < 300; ++i) touch("HPDecrease", "Doggo");
  EXPECT_EQ(cat->getHP(), 10000 - 2 * 300);  // two lives each, never three
}

TEST_F(CatEffects, LuckZeroDrawsNothing) {
  SystemRandom before = CatProbe::rand(*cat);
  touch("HPIncrease", "Milk");
  touch("HPDecrease", "Doggo");
  // The copy was taken before both contacts. If either had drawn a number, the two sequences would
  // be out of step here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CatProbe::rand(*cat).next(1, 101), before.next(1, 101));
}

TEST_F(CatEffects, LuckDrawDecidesEachContact) {
  CatProbe::maxHP(*cat) = 10000;
  for (int l : {25, 10, -25, -10}) {
    luck() = l;
    // The copy draws once per contact, just as the cat does, and so predicts every outcome. Luck
    // 25 wins on 1 to 24, luck -25 loses on -24 to -1.
    SystemRandom copy = CatProbe::rand(*cat);
    int luckyOnes = 0;
    for (int i = 0; i < 200; ++i) {
      HP() = 100;
      bool good = i % 2 == 0;
      bool lucky = false, unlucky = false;
      if (l > 0) lucky = copy.next(1, 101) < l;
      if (l < 0) unlucky = copy.next(-100, 0) > l;
      luckyOnes += lucky || unlucky;
      touch(good ? "HPIncrease" : "HPDecrease", good ? "Milk" : "Doggo");
      // From 100 lives, Milk gives 101, or 102 when lucky and nothing when unlucky. Doggo leaves
      // 98, or 97 when unlucky and the full 100 when lucky.
      int expected = good ? (unlucky ? 100 : lucky ? 102 : 101) : (lucky ? 100 : unlucky ? 97 : 98);
      ASSERT_EQ(cat->getHP(), expected) << "luck " << l << " contact " << i;
    }
    // Both outcomes must occur among the 200 contacts, otherwise one branch of the prediction was
    // never tested.
    EXPECT_GT(luckyOnes, 0) << l;
    EXPECT_LT(luckyOnes, 200) << l;
  }
}

TEST_F(CatEffects, LuckyScoreBoostWithThePowerUpgradeGivesAHundred) {
  record("ScoreBoost").upgradedPower = true;
  luck() = 25;
  CatProbe::rand(*cat) = seedWhere([](SystemRandom& r) { return r.next(1, 101) < 25; });
  Debug::Capture log;
  touch("ScoreBoost");
  EXPECT_EQ(run->score, 103);
  EXPECT_GT(alpha("Effect100"), 0);
  // The lucky hundred must not write the plain log line that the 25 and 50 point boosts write.
  EXPECT_FALSE(log.contains(LogLevel::Info, "ScoreBoost"));
}

TEST_F(CatEffects, AWetCatStruckByLightningWhenUnluckyLosesFour) {
  CatProbe::isWet(*cat) = true;
  luck() = -25;
  HP() = 9;
  // Picks a seed whose first draw is unlucky, which adds one life to the 3 a wet cat loses: 9
  // becomes 5.
  CatProbe::rand(*cat) = seedWhere([](SystemRandom& r) { return r.next(-100, 0) > -25; });
  touch("Lightning");
  EXPECT_EQ(cat->getHP(), 5);
  EXPECT_EQ(engine.find("EffectMagnitude")->getComponent<Text>()->text, "4");
  HP() = 2;
  // The first contact used up the chosen draw, so the generator is set again. Losing four of two
  // lives must stop at 0.
  CatProbe::rand(*cat) = seedWhere([](SystemRandom& r) { return r.next(-100, 0) > -25; });
  touch("Lightning");
  EXPECT_EQ(cat->getHP(), 0);
  EXPECT_EQ(HPAmount->text, " 0");
}

TEST_F(CatEffects, ShieldsPoisonBeforeFurball) {
  CatProbe::poisoned(*cat) = true;
  CatProbe::hasFureball(*cat) = true;
  // Setting the flag through CatProbe doesn't show the effect object, so it is switched on by
  // hand; the loop then checks that it stays on.
  cat->fureballEffect->setActive(true);
  for (const char* bad : {"HPDecrease", "Lightning", "LuckDown", "UpsideDown", "Poison"}) {
    // HPDecrease is a kind shared by several items and needs the name of one; the other kinds here
    // go by their own tag.
    touch(bad, bad == std::string("HPDecrease") ? "Doggo" : bad);
    EXPECT_EQ(cat->getHP(), 9) << bad;
    EXPECT_EQ(CatProbe::luck(*cat), 0) << bad;
    EXPECT_FALSE(CatProbe::isUpsideDown(*cat)) << bad;
    EXPECT_TRUE(CatProbe::hasFureball(*cat)) << bad;
    EXPECT_TRUE(CatProbe::poisoned(*cat)) << bad;
    EXPECT_FALSE(fureballCast->activeSelf()) << bad;
    EXPECT_TRUE(cat->fureballEffect->activeSelf()) << bad;
  }
  // Lambda on its lowering side too.
  touch("Lambda");
  // Nine lives are above the half that Lambda aims for, so without the poison this contact would
  // lower them.
  EXPECT_EQ(cat->getHP(), 9);
}

TEST_F(CatEffects, AFurballWardsOffOneBadItem) {
  touch("Fureball");
  EXPECT_TRUE(cat->fureballEffect->activeSelf());
  // If the second furball were stored, the second Doggo below would be warded off as well and the
  // lives would stay at 9.
  touch("Fureball");  // a second one is not stored
  touch("HPDecrease", "Doggo");
  EXPECT_EQ(cat->getHP(), 9);
  EXPECT_TRUE(fureballCast->activeSelf());
  EXPECT_EQ(fureballCast->getComponent<Rigidbody2D>()->velocity, (Vec2{25, 0}));
  EXPECT_FALSE(cat->fureballEffect->activeSelf());
  touch("HPDecrease", "Doggo");
  EXPECT_EQ(cat->getHP(), 7);
}

TEST_F(CatEffects, SkunkIsWardedOffByAFurballOnlyWhileNotPoisoned) {
  CatProbe::hasFureball(*cat) = true;
  touch("Poison");
  EXPECT_FALSE(CatProbe::poisoned(*cat));
  EXPECT_FALSE(CatProbe::hasFureball(*cat));
  touch("Poison");
  EXPECT_TRUE(CatProbe::poisoned(*cat));
  EXPECT_TRUE(cat->poisonedEffect->activeSelf());
  // Moves the timer off its full value, so that the reset by the antidote can be seen.
  CatProbe::poisonTimer(*cat) = 0.5f;
  touch("Antidote");
  EXPECT_FALSE(CatProbe::poisoned(*cat));
  EXPECT_FALSE(cat->poisonedEffect->activeSelf());
  EXPECT_EQ(CatProbe::poisonTimer(*cat), cat->poisonTik);
}

TEST_F(CatEffects, UpsideDownTurnsTheCatAndABackTurnCannotBeShielded) {
  auto* anim = cat->gameObject()->getComponent<Animator>();
  CatProbe::hasFureball(*cat) = true;
  touch("UpsideDown");  // upright with a furball: shot, stays upright
  EXPECT_FALSE(CatProbe::isUpsideDown(*cat));
  EXPECT_TRUE(fureballCast->activeSelf());
  touch("UpsideDown");
  EXPECT_TRUE(CatProbe::isUpsideDown(*cat));
  EXPECT_EQ(cat->gameObject()->localScale.y, -1);
  EXPECT_TRUE(anim->getBool("isUpsideDown"));
  // The first furball was spent on the first contact, so the cat gets another. Turning back
  // upright must leave it unused.
  CatProbe::hasFureball(*cat) = true;
  touch("UpsideDown");
  EXPECT_FALSE(CatProbe::isUpsideDown(*cat));
  EXPECT_TRUE(CatProbe::hasFureball(*cat));
  EXPECT_EQ(cat->gameObject()->localScale.y, 1);
  EXPECT_FALSE(anim->getBool("isUpsideDown"));
}

TEST_F(CatEffects, ForcedStepsFollowTheCatsWayUp) {
  touch("ForceUp");
  EXPECT_EQ(catY(), 2);
  touch("ForceDown");
  EXPECT_EQ(catY(), 0);
  // Only the flag is set, with the cat back at height 0: the direction of the step depends on it,
  // so "up" now leads to -2.
  CatProbe::isUpsideDown(*cat) = true;
  touch("ForceUp");
  EXPECT_EQ(catY(), -2);
}

TEST_F(CatEffects, WaterAndBlowDryer) {
  touch("Water");
  EXPECT_TRUE(CatProbe::isWet(*cat));
  EXPECT_TRUE(cat->wetEffect->activeSelf());
  touch("BlowDryer");
  EXPECT_FALSE(CatProbe::isWet(*cat));
  EXPECT_FALSE(cat->wetEffect->activeSelf());
}

struct LambdaCase {
  int before;
  const char* shown;
  float green;  // green component of the number's colour
};

TEST_F(CatEffects, LambdaBringsTheLivesToHalf) {
  // Half of nine lives, rounded up, is 5. Seven lives lose 2 in red, while three gain 2 in green.
  // Exactly 5 changes nothing and counts as the raising side, with a green "0".
  const LambdaCase cases[] = {{7, "2", 0}, {3, "2", 1}, {5, "0", 1}, {9, "4", 0}, {0, "5", 1}};
  for (const LambdaCase& c : cases) {
    HP() = c.before;
    Debug::Capture log;
    touch("Lambda");
    EXPECT_EQ(cat->getHP(), 5) << c.before;
    EXPECT_EQ(magnitude()->text, c.shown) << c.before;
    EXPECT_EQ(magnitude()->color.g, c.green) << c.before;
    EXPECT_TRUE(log.contains(LogLevel::Info, "Lambda"));
  }
  CatProbe::hasFureball(*cat) = true;
  HP() = 8;
  touch("Lambda");  // the lowering side is shielded by the furball
  EXPECT_EQ(cat->getHP(), 8);
  EXPECT_TRUE(fureballCast->activeSelf());
  CatProbe::hasFureball(*cat) = true;
  HP() = 2;
  touch("Lambda");  // the raising side keeps the furball
  EXPECT_EQ(cat->getHP(), 5);
  EXPECT_TRUE(CatProbe::hasFureball(*cat));
}

TEST_F(CatEffects, HospitalHelpsTwentyInAHundredAndNeverTheUnlucky) {
  CatProbe::maxHP(*cat) = 10000;
  for (int l : {0, 25, -25}) {
    luck() = l;
    SystemRandom copy = CatProbe::rand(*cat);
    int helped = 0;
    for (int i = 0; i < 400; ++i) {
      HP() = 10;
      bool lucky = false, unlucky = false;
      if (l > 0) lucky = copy.next(1, 101) < l;
      if (l < 0) unlucky = copy.next(-100, 0) > l;
      // The help draw comes after the luck draw and is made even for an unlucky visit; skipping it
      // would put the copy out of step. Results 81 to 100 help, which is 20 in 100.
      int r = copy.next(1, 101);
      bool helps = !unlucky && r >= 81;
      helped += helps;
      Debug::Capture log;
      touch("CatHospital");
      ASSERT_EQ(cat->getHP(), helps ? (lucky ? 12 : 11) : 10) << "luck " << l << " visit " << i << " r " << r;
      ASSERT_EQ(log.contains(LogLevel::Info, "CatHospital"), helps);
    }
    EXPECT_GT(helped, 0);
    EXPECT_LT(helped, 200);
  }
  // Three luck values with 400 visits each make 1200 contacts at 3 points.
  EXPECT_EQ(run->score, 3 * 1200);  // every visit scores, helped or not
}

TEST_F(CatEffects, HospitalCuresEveryLongTermStatusButKeepsFurballAndLuck) {
  record("CatHospital").upgradedPower = true;
  luck() = -3;
  HP() = 2;
  CatProbe::isWet(*cat) = true;
  CatProbe::poisoned(*cat) = true;
  CatProbe::poisonTimer(*cat) = 0.1f;
  CatProbe::hasFureball(*cat) = true;
  CatProbe::isUpsideDown(*cat) = true;
  cat->gameObject()->localScale.y = -1;
  // The hospital needs two draws in this order: first one of at most -3, so the visit isn't
  // unlucky, then one of at least 81, so it helps. With the upgrade it then gives two lives, from
  // 2 to 4.
  CatProbe::rand(*cat) =
      seedWhere([](SystemRandom& r) { return r.next(-100, 0) <= -3 && r.next(1, 101) >= 81; });
  touch("CatHospital");
  EXPECT_EQ(cat->getHP(), 4);
  EXPECT_FALSE(CatProbe::isWet(*cat));
  EXPECT_FALSE(CatProbe::poisoned(*cat));
  EXPECT_FALSE(CatProbe::isUpsideDown(*cat));
  EXPECT_EQ(cat->gameObject()->localScale.y, 1);
  EXPECT_EQ(CatProbe::poisonTimer(*cat), cat->poisonTik);
  EXPECT_TRUE(CatProbe::hasFureball(*cat));
  EXPECT_EQ(CatProbe::luck(*cat), -3);
  EXPECT_GT(alpha("EffectFullHeart"), 0);
}

TEST_F(CatEffects, AnUnknownKindIsReportedAndStillScores) {
  Debug::Capture log;
  touch("InvisibleBike");
  EXPECT_TRUE(log.contains(LogLevel::Error, "Unknown pick up!!!"));
  EXPECT_EQ(run->score, 3);
}

TEST_F(CatEffects, AnItemWithoutItsCatalogueRecordHasNoEffectButScores) {
  Debug::Capture log;
  // No catalogue record exists under this name, so the lives must stay at 9 although the kind
  // itself is known.
  touch("HPDecrease", "Sardine");
  EXPECT_EQ(cat->getHP(), 9);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_EQ(run->score, 3);
  EXPECT_EQ(HPAmount->text, " 9");
}

}  // namespace
}  // namespace pv
