/*
 * Puts one cat in the small test scene and checks how it changes lanes, reads swipes, gets its
 * lives, notices death and picks its pictures. A test that needs other data fills prepare first,
 * because build() runs it before the cat is added. Then begin() loads the scene and runs one
 * frame. Changed run flags, touches and lives take effect when the engine steps a frame, while
 * direct calls such as move() are checked at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cat/cat_scene.h"
#include "data/game_data.h"
#include "data/item_kinds.h"
#include "data/save_file.h"
#include "platform/input.h"

namespace pv {
namespace {

using CatMovement = CatScene;

struct LaneCase {
  float from;
  bool upsideDown;
  float direction;
  float to;
};

// Lanes lie 2 apart from -4 to 4, and a step past one end lands on the other. Upside down the sign
// flips first, so -1 from 4 is a step up and wraps to -4. Only the sign counts: 250 moves from 2
// to 4, -0.5 from 2 to 0, and 0 stays put.
TEST_F(CatMovement, LaneStepsWrapAroundAndInvertWhileUpsideDown) {
  begin();
  const LaneCase cases[] = {
      {0, false, 1, 2},    {2, false, 1, 4}, {4, false, 1, -4},  {-4, false, -1, 4},
      {-2, false, -1, -4}, {0, false, 0, 0}, {0, true, 1, -2},   {-4, true, 1, 4},
      {4, true, -1, -4},   {0, true, -1, 2}, {2, false, 250, 4}, {2, false, -0.5f, 0},
  };
  for (const LaneCase& c : cases) {
    setCatY(c.from);
    CatProbe::isUpsideDown(*cat) = c.upsideDown;
    cat->move(c.direction);
    EXPECT_EQ(catY(), c.to) << "from " << c.from << " upside-down " << c.upsideDown << " direction "
                            << c.direction;
  }
}

TEST_F(CatMovement, LaneStepCarriesTheWaitingFurballTheEffectsAndTheNumber) {
  begin();
  setCatY(2);
  // setCatY() moved the cat alone; a step of zero keeps its lane yet still brings the followers
  // level with it.
  cat->move(0);
  EXPECT_EQ(fureballCast->position().y, 2);
  EXPECT_EQ(effects->position().y, 2);
  auto* number = engine.find("EffectMagnitude")->getComponent<RectTransform>();
  // The number sits on the canvas at 60 units for each unit of the cat's height, less 40: a cat at
  // 2 puts it at 80.
  EXPECT_EQ(number->anchoredPosition.y, 60 * 2 - 40);
  EXPECT_EQ(number->anchoredPosition.x, -290);  // the horizontal place stays

  cat->move(-1);
  cat->move(-1);
  EXPECT_EQ(number->anchoredPosition.y, 60 * -2 - 40);

  // A flying furball keeps its own course.
  fureballCast->setActive(true);
  fureballCast->localPosition = {3, 0, 0};
  cat->move(1);
  EXPECT_EQ(fureballCast->position().y, 0);
  EXPECT_EQ(fureballCast->position().x, 3);
}

TEST_F(CatMovement, NoLaneStepWhileTheRunStands) {
  begin();
  // Each pass raises exactly one flag, so each of the three must stop the step by itself.
  for (int which = 0; which < 3; ++which) {
    run->isPaused = which == 0;
    run->died = which == 1;
    run->gameOver = which == 2;
    setCatY(0);
    cat->move(1);
    EXPECT_EQ(catY(), 0) << which;
  }
}

struct SwipeCase {
  int screenHeight;
  float startY;
  float endY;
  bool moves;
};

// Both limits divide the height in whole pixels and must be passed, not just met. At 720 they are
// 144 and 36; at 730 they are 146 and 36, so a travel of 36.5 counts there.
TEST_F(CatMovement, SwipeCountsAboveTheBottomFifthWithMoreThanATwentiethOfTravel) {
  begin();
  const SwipeCase cases[] = {
      {720, 300, 400, true},     // a plain swipe up
      {720, 400, 300, true},     // and down
      {720, 144, 600, false},    // starts exactly on the bottom fifth's edge
      {720, 145, 600, true},     // just above it
      {720, 10, 700, false},     // inside the bottom fifth, however long
      {720, 300, 336, false},    // travel exactly 720 / 20
      {720, 300, 337, true},     // one pixel more
      {730, 146, 300, false},    // 730 / 5 = 146
      {730, 300, 336.5f, true},  // 730 / 20 = 36 in whole pixels
  };
  for (const SwipeCase& c : cases) {
    engine.setScreenSize(1280, c.screenHeight);
    setCatY(0);
    // Events pile up over the cases; without clearing, the count below would include earlier
    // swipes.
    reports->entries.clear();
    engine.setTouches({Touch{0, {600, c.startY}, TouchPhase::Began}});
    // The start and the end need a frame each, or the cat would see only the later touch list.
    engine.step(1 / 60.f);
    engine.setTouches({Touch{0, {600, c.endY}, TouchPhase::Ended}});
    engine.step(1 / 60.f);
    engine.setTouches({});
    float expected = c.moves ? (c.endY > c.startY ? 2.f : -2.f) : 0.f;
    EXPECT_EQ(catY(), expected) << c.screenHeight << " " << c.startY << " -> " << c.endY;
    auto swipes = reports->events(AnalyticsNames::selectContent);
    ASSERT_EQ(swipes.size(), c.moves ? 1u : 0u);
    if (c.moves) {
      EXPECT_EQ(std::get<std::string>(swipes[0].params.at(0).value), "Swipe Up/Down");
    }
    // A negative height means no touch is being followed; that must hold after a refused swipe
    // too.
    EXPECT_LT(CatProbe::touchOrigin(*cat).y, 0);
  }
}

TEST_F(CatMovement, OnlyTheFirstTouchCounts) {
  begin();
  // The first finger rests while a second one swipes.
  engine.setTouches({Touch{0, {600, 300}, TouchPhase::Stationary}, Touch{1, {900, 300}, TouchPhase::Began}});
  engine.step(1 / 60.f);
  engine.setTouches({Touch{0, {600, 300}, TouchPhase::Stationary}, Touch{1, {900, 600}, TouchPhase::Ended}});
  engine.step(1 / 60.f);
  EXPECT_EQ(catY(), 0);
  EXPECT_LT(CatProbe::touchOrigin(*cat).y, 0);
}

TEST_F(CatMovement, ATouchEndingWhilePausedIsNotJudgedAndTheNextTouchStartsAfresh) {
  begin();
  engine.setTouches({Touch{0, {600, 300}, TouchPhase::Began}});
  engine.step(1 / 60.f);
  run->isPaused = true;
  engine.setTouches({Touch{0, {600, 600}, TouchPhase::Ended}});
  engine.step(1 / 60.f);
  run->isPaused = false;
  EXPECT_EQ(catY(), 0);
  EXPECT_EQ(CatProbe::touchOrigin(*cat).y, 300);  // still the old origin

  // A swipe of 200 down. Measured from the leftover 300 it would have no travel and make no step,
  // so the new start must overwrite the old one.
  engine.setTouches({Touch{0, {600, 500}, TouchPhase::Began}});
  engine.step(1 / 60.f);
  engine.setTouches({Touch{0, {600, 300}, TouchPhase::Ended}});
  engine.step(1 / 60.f);
  EXPECT_EQ(catY(), -2);
}

TEST_F(CatMovement, ButtonsReportTheirUse) {
  begin();
  cat->logControlsButton();
  auto events = reports->events(AnalyticsNames::selectContent);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].params.at(0).name, AnalyticsNames::contentType);
  EXPECT_EQ(std::get<std::string>(events[0].params.at(0).value), "Button Up/Down");
}

struct LivesCase {
  int userDifficulty;
  int lives;
};

TEST_F(CatMovement, StartingLivesFollowTheDifficulty) {
  // Values outside 0 to 4 fall back to 9 lives, as 5 and -1 show.
  const LivesCase cases[] = {{0, 6}, {1, 5}, {2, 4}, {3, 10000}, {4, 4}, {5, 9}, {-1, 9}};
  for (const LivesCase& c : cases) {
    prepare = [c](DataController& d) { d.userDifficulty = c.userDifficulty; };
    // The lives are set when the cat starts, so each case rebuilds the scene, which also renews
    // the cat and HPAmount pointers.
    engine.registerScene("T", [this] { build(); });
    engine.loadSceneNow("T");
    engine.step(1 / 60.f);
    EXPECT_EQ(cat->getHP(), c.lives) << c.userDifficulty;
    EXPECT_EQ(cat->getMaxHP(), c.lives) << c.userDifficulty;
    EXPECT_EQ(HPAmount->text, " " + std::to_string(c.lives));
  }
}

TEST_F(CatMovement, TheExtraLivesAreUsedOnceAndSaved) {
  prepare = [](DataController& d) {
    d.userDifficulty = 1;
    Pickup& extraLife = recordIn(d, extraLifeRecord);
    extraLife.upgradedFrequency = true;
    extraLife.upgradedPower = true;
  };
  begin();
  // Difficulty 1 gives 5 lives and the two flags add two more.
  EXPECT_EQ(cat->getMaxHP(), 7);
  EXPECT_EQ(cat->getHP(), 7);
  EXPECT_FALSE(record(extraLifeRecord).upgradedFrequency);
  EXPECT_FALSE(record(extraLifeRecord).upgradedPower);
  // Both flags are cleared in the save file too.
  auto bytes = savefile::readAll(dataDir / "data");
  ASSERT_TRUE(bytes) << bytes.why();
  Result<GameData> saved = savedata::deserialize(*bytes, GameData{});
  ASSERT_TRUE(saved) << saved.why();
  ASSERT_EQ(saved->pickups.size(), data->pickups.size());
  for (const PickupSerializable& p : saved->pickups)
    if (p.name == extraLifeRecord) {
      EXPECT_FALSE(p.upgradedFrequency);
      EXPECT_FALSE(p.upgradedPower);
    }

  // The next run starts without them.
  prepare = [](DataController& d) { d.userDifficulty = 1; };
  // With the old file gone, finding one after the next start would prove a new save.
  std::filesystem::remove(dataDir / "data");
  engine.loadSceneNow("T");
  engine.step(1 / 60.f);
  EXPECT_EQ(cat->getMaxHP(), 5);
  EXPECT_FALSE(std::filesystem::exists(dataDir / "data"));  // nothing to consume, nothing saved
}

// The catalogue's order is the save file's; the cat finds the extra life by
// its record's name, wherever the catalogue keeps it.
TEST_F(CatMovement, TheExtraLifeIsFoundByItsNameNotByItsPlace) {
  prepare = [](DataController& d) {
    d.userDifficulty = 2;
    auto extraLife = std::find_if(d.pickups.begin(), d.pickups.end(),
                                  [](const Pickup& p) { return p.name == extraLifeRecord; });
    // Brings the extra life to the front and keeps the cyclic order of the rest, so a lookup by
    // its usual index would hit another record.
    std::rotate(d.pickups.begin(), extraLife, d.pickups.end());
    ASSERT_EQ(d.pickups[0].name, extraLifeRecord);
    d.pickups[0].upgradedPower = true;
  };
  begin();
  // Difficulty 2 gives 4 lives, and the power flag alone adds one.
  EXPECT_EQ(cat->getMaxHP(), 5);
  EXPECT_FALSE(data->pickups[0].upgradedPower);
  for (size_t i = 1; i < data->pickups.size(); ++i) {
    EXPECT_FALSE(data->pickups[i].upgradedFrequency) << data->pickups[i].name;
    EXPECT_FALSE(data->pickups[i].upgradedPower) << data->pickups[i].name;
  }
}

TEST_F(CatMovement, DeathIsNoticedBeforeAnyMovement) {
  begin();
  cat->setHP(0);
  // The swipe begins in the very frame that sets died and ends in the next; neither may shift the
  // cat.
  engine.setTouches({Touch{0, {600, 300}, TouchPhase::Began}});
  engine.step(1 / 60.f);
  EXPECT_TRUE(run->died);
  engine.setTouches({Touch{0, {600, 600}, TouchPhase::Ended}});
  engine.step(1 / 60.f);
  EXPECT_EQ(catY(), 0);
}

TEST_F(CatMovement, SetHPNeitherClampsNorShows) {
  begin();
  cat->setHP(50);
  EXPECT_EQ(cat->getHP(), 50);
  // Still the text from the start with 6 lives, though 50 is far above that maximum.
  EXPECT_EQ(HPAmount->text, " 6");
}

TEST_F(CatMovement, AnimationFollowsPauseAndGameOver) {
  begin();
  auto* anim = cat->gameObject()->getComponent<Animator>();
  run->isPaused = true;
  engine.step(1 / 60.f);
  EXPECT_TRUE(anim->getBool("isPaused"));
  run->isPaused = false;
  engine.step(1 / 60.f);
  EXPECT_FALSE(anim->getBool("isPaused"));
  run->gameOver = true;
  engine.step(1 / 60.f);
  EXPECT_TRUE(anim->triggerSet("CatDies"));
}

TEST_F(CatMovement, SkinFramesReplaceTheBaseFramesByName) {
  prepare = [](DataController& d) {
    Skin tuxedo;
    tuxedo.name = "Tuxedo";
    // A skin frame carries the name of the base frame it replaces; the third field is the picture
    // file drawn instead.
    tuxedo.animation = {Sprite{"cat_run_0", {2, 1.6f}, "cat_tuxedo_run_0"}};
    d.skins.push_back(tuxedo);
    d.selectedSkin = 1;
  };
  begin();
  auto* renderer = cat->gameObject()->getComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sprite.file(), "cat_tuxedo_run_0");
  // The status indicators on the cat keep their pictures.
  GameObject* wet = cat->gameObject()->find("WetEffect");
  wet->setActive(true);
  engine.step(1 / 60.f);
  EXPECT_EQ(wet->getComponent<SpriteRenderer>()->sprite.name, "WetEffect");

  // A frame the skin lacks leaves the cat without a picture.
  data->skins[1].animation.clear();
  // The skin is consulted again while the cat runs, so one frame is enough to show the change.
  engine.step(1 / 60.f);
  EXPECT_TRUE(renderer->sprite.empty());
}

}  // namespace
}  // namespace pv
