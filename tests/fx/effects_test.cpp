// The effects are drawn only: a lane change, a wrap, a hit and the blinking
// arrow change how things look, never where they are or what a script sees;
// reduced motion turns the motion off; flashes stay within three a second.

#include "fx/cat_motion.h"
#include "fx/motion.h"
#include "fx/run_scene_fixture.h"
#include "run/results_card.h"

namespace pv::test {

namespace {

// Lanes run from -2 to 2 and lie two units apart. Going up from lane 0 puts the cat at y 2 with an
// offset of -2, so it is still drawn at 0. Wrapping up from lane 2 puts it at y -4 with the same
// offset, so it is drawn at -6 and slides in from below instead of crossing the whole screen.
struct LaneCase {
  const char* name;
  int fromLane;
  float direction;
  bool reduced;
  int toLane;
  float firstOffset;  // drawn offset on the frame of the step
  bool wrapCue;
};

class LaneChange : public RunLooks, public ::testing::WithParamInterface<LaneCase> {};

}  // namespace

TEST_P(LaneChange, MovesTheCatAtOnceAndOnlyTheDrawingSlides) {
  const LaneCase& c = GetParam();
  begin();
  Preferences::shared().set(PreferenceKeys::reducedMotion, c.reduced);
  toLane(c.fromLane);
  GameObject* body = cat->gameObject();
  cat->move(c.direction);
  // Where the rules put it, at once: position and trigger area.
  EXPECT_EQ(body->position().y, 2.0f * static_cast<float>(c.toLane));
  // The first frame sets the drawn offset; the position is checked again after it because the
  // slide must not leak into the body that the rules use.
  frames(1);
  EXPECT_EQ(body->position().y, 2.0f * static_cast<float>(c.toLane));
  EXPECT_FLOAT_EQ(fx::adjustOf(*body).offset.y, c.firstOffset);
  EXPECT_EQ(at("WrapCueTop")->activeSelf(), c.wrapCue);
  EXPECT_EQ(at("WrapCueBottom")->activeSelf(), c.wrapCue);
  if (c.wrapCue) {
    // Both arrows in full view: clear of the status bars and of the cat.
    for (const char* name : {"WrapCueTop", "WrapCueBottom"}) {
      GameObject* cue = at(name);
      Vec2 size = cue->getComponent<SpriteRenderer>()->boundsSize();
      Vec3 p = cue->position();
      // Turns world units into screen pixels: 64 to a unit, with the world's origin at 640, 360.
      // The position is the sprite's centre, so half the size is taken off; a 1 by 1 sprite at the
      // origin gives 608, 328, 64, 64.
      Rect drawn{640 + 64 * (p.x - size.x / 2), 360 + 64 * (p.y - size.y / 2), 64 * size.x, 64 * size.y};
      for (const char* hud : {"Canvas/StatusBGHP", "Canvas/StatusBGLuck", "Canvas/StatusBGTreats"})
        EXPECT_FALSE(overlaps(drawn, rectOf(hud))) << name << " is under " << hud;
      Vec3 catAt = body->position();
      Vec2 catSize = body->getComponent<SpriteRenderer>()->boundsSize();
      Rect catRect{640 + 64 * (catAt.x - catSize.x / 2), 360 + 64 * (catAt.y - catSize.y / 2), 64 * catSize.x,
                   64 * catSize.y};
      EXPECT_FALSE(overlaps(drawn, catRect)) << name << " is on the cat";
    }
  }
  // With the frame above this makes eight, by which time the slide must have ended at exactly
  // zero.
  frames(7);  // a little over 0.1 s
  EXPECT_FLOAT_EQ(fx::adjustOf(*body).offset.y, 0);
  frames(30);
  EXPECT_FALSE(at("WrapCueTop")->activeSelf());
}

// The reduced rows expect no offset, yet wrapUpReduced still expects the arrows: reduced motion
// drops the slide but keeps the cue that tells where the cat went.
INSTANTIATE_TEST_SUITE_P(Cases, LaneChange,
                         ::testing::Values(LaneCase{"up", 0, 1, false, 1, -2, false},
                                           LaneCase{"down", 0, -1, false, -1, 2, false},
                                           LaneCase{"wrapUp", 2, 1, false, -2, -2, true},
                                           LaneCase{"wrapDown", -2, -1, false, 2, 2, true},
                                           LaneCase{"upReduced", 0, 1, true, 1, 0, false},
                                           LaneCase{"wrapUpReduced", 2, 1, true, -2, 0, true}),
                         [](const ::testing::TestParamInfo<LaneCase>& i) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold no spaces or punctuation.
                           return std::string(i.param.name);
                         });

TEST_F(RunLooks, AHitFlinchesAndFlashesAtMostThreeTimesASecond) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    begin();
    Preferences::shared().set(PreferenceKeys::reducedMotion, reduced);
    DrawAdjust& drawn = fx::adjustOf(*cat->gameObject());
    // A hit every frame for a second: far more than the flash may follow.
    int flashes = 0;
    bool red = false;
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
      // Takes one life a frame and jumps from 1 back to 50, so HP never reaches zero, which would
      // bring up the continue offer and end the hits.
      cat->setHP(cat->getHP() > 1 ? cat->getHP() - 1 : 50);
      frames(1);
      // A flash lasts more than one frame, so the change from untinted to red is counted, not the
      // red frames.
      bool now = drawn.tint.g < 1;
      if (now && !red) ++flashes;
      red = now;
      widest = std::max(widest, std::fabs(drawn.offset.x));
    }
    // The lower bound matters as well: without it, a flash that never came would pass the limit of
    // three.
    EXPECT_GE(flashes, 1);
    EXPECT_LE(flashes, 3);
    if (reduced)
      EXPECT_EQ(widest, 0);
    else
      EXPECT_GT(widest, 0.02f);
    EXPECT_LE(widest, CatMotion::shakeWidth);
    // The cat's own colour, which the game owns, is left alone.
    EXPECT_EQ(cat->gameObject()->getComponent<SpriteRenderer>()->color, Color::white());
  }
}

TEST_F(RunLooks, TheArrowToPauseGoesAndComesBackWithThePauseButton) {
  begin();
  GameObject* arrow = at("Canvas/ArrowToPause");
  arrow->setActive(true);
  frames(1);
  auto hidden = [&] { return DrawAdjust::composed(*arrow).hidden; };
  Rect r = rectOf("Canvas/ArrowToPause");
  Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
  EXPECT_FALSE(hidden());
  // The hit test must follow what is drawn: the arrow takes the pointer while it is visible and
  // must not once it is hidden, even though it stays active.
  EXPECT_EQ(UiPointer::hit(middle), arrow);
  // Out of lives: the continue offer takes the pause button away.
  cat->setHP(0);
  frames(60);
  ASSERT_TRUE(at("Canvas/SaveMePanel")->activeInHierarchy());
  EXPECT_FALSE(at("Canvas/ButtonPausePlay")->activeInHierarchy());
  EXPECT_TRUE(hidden());
  EXPECT_TRUE(arrow->activeSelf()) << "the tutorial's own state stays";
  EXPECT_NE(UiPointer::hit(middle), arrow);
  // Accepting the offer brings the pause button back, and the arrow has to return with it without
  // being activated again.
  at("Canvas/SaveMePanel/SaveMeButton")->getComponent<Button>()->pressFromPlayer();
  frames(2);
  ASSERT_TRUE(at("Canvas/ButtonPausePlay")->activeInHierarchy());
  EXPECT_FALSE(hidden());
}

struct NextUnlockCase {
  int totalTreats;
  int gamesAfterFirst;
  int gamesAfterSecond;
  const char* line;
};

TEST_F(RunLooks, TheResultsCardNamesTheNextUnlock) {
  begin();
  auto* card = at("Results")->getComponent<ResultsCard>();
  // Treats are asked for before runs. At 150 the first step is open and the line names the 600
  // treats of the second, though its runs are missing too. At 700 the treats are met and one of
  // the two runs is played, so 1 more run is left.
  const NextUnlockCase cases[] = {
      {0, 0, 0, "next: Score boost at 150 lifetime treats"},
      {149, 0, 0, "next: Score boost at 150 lifetime treats"},
      {150, 0, 0, "next: Cat hospital at 600 lifetime treats"},
      {700, 1, 0, "next: Cat hospital after 1 more run"},
      {700, 2, 0, "next: Fresh fish and vacuum cleaners at 1500 lifetime treats"},
      {1600, 2, 0, "next: Fresh fish and vacuum cleaners after 2 more runs"},
  };
  for (const NextUnlockCase& c : cases) {
    data->totalTreats = c.totalTreats;
    data->gamesAfterFirstUnlock = c.gamesAfterFirst;
    data->gamesAfterSecondUnlock = c.gamesAfterSecond;
    // Starts out of range, so a call that leaves it unset fails the checks below.
    float progress = -1;
    EXPECT_EQ(card->nextUnlockLine(progress), c.line) << c.totalTreats;
    EXPECT_GE(progress, 0);
    EXPECT_LE(progress, 1);
  }
  // 75 of the 150 treats for the first step is half way; the counters left by the last case play
  // no part while that step is shut.
  data->totalTreats = 75;
  float half = 0;
  card->nextUnlockLine(half);
  EXPECT_FLOAT_EQ(half, 0.5f);
}

TEST_F(RunLooks, NewBestOnlyWhenTheRunBeatsTheBestBeforeIt) {
  // One below the best, equal to it and one above: a tie is not a new best.
  for (int score : {30, 40, 41}) {
    SCOPED_TRACE(score);
    begin();  // best before the run: 40
    GameControl::instance->score = score;
    cat->setHP(0);
    // Waits up to 360 frames for the run to end and declines the continue offer whenever it is up,
    // since the run is not over while the offer waits for an answer.
    for (int i = 0; i < 60 * 6 && !GameControl::instance->gameOver; ++i) {
      frames(1);
      if (GameObject* no = at("Canvas/SaveMePanel/DontSaveMeButton"); no && no->activeInHierarchy())
        no->getComponent<Button>()->pressFromPlayer();
    }
    // Gives the card time to fill in after the run ends.
    frames(2);
    ASSERT_TRUE(GameControl::instance->gameOver);
    EXPECT_EQ(at("Canvas/GameOverPanel/ResultsCard/NewBest")->activeSelf(), score > 40);
  }
}

}  // namespace pv::test

namespace pv::test {

TEST_F(RunLooks, TheNewItemsNoticeShowsEachPictureOnItsBacking) {
  begin();
  at("Canvas/NewItemsUnlocked")->setActive(true);
  Image* picture = at("Canvas/NewItemsUnlocked/Image")->getComponent<Image>();
  Image* backing = at("Canvas/NewItemsUnlocked/ImageBacking")->getComponent<Image>();
  struct Case {
    const char* picture;
    const char* backing;  // "" for none
  };
  for (Case c :
       {Case{"item_vacuum", "backing_bad"}, Case{"item_fish", "backing_good"}, Case{"plus50", "backing_good"},
        Case{"item_forceup", "backing_tricky"}, Case{"ui_heart", ""}}) {
    // Swapping the sprite is all the test does; the backing has to follow within one frame.
    picture->sprite = Sprite{c.picture, {1.5f, 1.5f}, ""};
    frames(1);
    if (*c.backing) {
      EXPECT_EQ(backing->sprite.name, c.backing) << c.picture;
      // Equal alpha keeps the backing in step with the picture when the notice fades.
      EXPECT_EQ(backing->color.a, picture->color.a) << c.picture;
    } else {
      // A picture without a backing is recognised by alpha 0; the sprite name may still be that of
      // the previous picture, so it is not checked.
      EXPECT_EQ(backing->color.a, 0) << c.picture;
    }
  }
}

}  // namespace pv::test
