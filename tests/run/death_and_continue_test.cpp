// Death, the paid continue and the first game-over frame.

#include <limits>

#include "run/run_scene.h"

namespace pv::test {

// Drives a run to the cat's death and checks what follows: the offer to continue after a short
// delay, its price and time-out, and the banking of the score on the first game-over frame. The
// prepare hook fills the player's data and has to be set before begin(). The tests then write
// run->died or run->gameOver directly, and the game acts on the flag in a later engine step. Time
// moves only through step() and run_for(), so the step sizes decide which side of a limit a check
// falls on.
class DeathAndContinue : public RunScene {
 protected:
  // Starts the run and lets the cat die on the next frame.
  void dieAfterStart(float dt = 0.05f) {
    // The flag is set after the step, so none of the delay has passed when this returns and the
    // caller's next run_for() starts it.
    begin();
    engine.step(dt);
    run->died = true;
  }
  Collider2D& catArea() const { return *cat->gameObject()->getComponent<Collider2D>(); }
  Animator& catAnim() const { return *cat->gameObject()->getComponent<Animator>(); }
};

TEST_F(DeathAndContinue, TheOfferWaitsForTheDelayAndShowsWhenTreatsEqualThePrice) {
  prepare = [](DataController& d) { d.treats = 500; };
  dieAfterStart();
  // Twelve steps of 0.05 s end before the delay does, and the three steps further down pass it.
  // The collider is already off in between.
  run_for(0.6f, 0.05f);
  EXPECT_FALSE(shown("Canvas/SaveMePanel"));
  EXPECT_FALSE(catArea().enabled);
  EXPECT_TRUE(catAnim().triggerSet("CatDies"));
  run_for(0.15f, 0.05f);
  EXPECT_TRUE(shown("Canvas/SaveMePanel"));
  EXPECT_EQ(priceShown(), "500");
  EXPECT_FALSE(shown("Canvas/ButtonPausePlay"));
  EXPECT_FALSE(shown("Canvas/ButtonUp"));
  EXPECT_FALSE(shown("Canvas/ButtonDown"));
  EXPECT_FALSE(run->gameOver);
  // The bar loses a tenth at once.
  EXPECT_NEAR(bar().size(), 0.9f, 1e-5);
}

TEST_F(DeathAndContinue, TreatsBelowThePriceEndTheRunAfterTheDelay) {
  prepare = [](DataController& d) { d.treats = 499; };
  dieAfterStart();
  run_for(0.6f, 0.05f);
  EXPECT_FALSE(run->gameOver);
  run_for(0.15f, 0.05f);
  EXPECT_TRUE(run->gameOver);
  EXPECT_FALSE(shown("Canvas/SaveMePanel"));
}

TEST_F(DeathAndContinue, TheOfferTimesOutAfterFourSecondsWithTheBarRunningDown) {
  prepare = [](DataController& d) { d.treats = 5000; };
  dieAfterStart(0.1f);
  run_for(0.8f, 0.1f);
  ASSERT_TRUE(shown("Canvas/SaveMePanel"));
  // The bar starts at 0.9, and 2.0 / 0.4 = 5 more tenths leave 0.4. The tolerance is below a
  // tenth, so one tick too many or too few fails.
  run_for(2.0f, 0.1f);
  EXPECT_NEAR(bar().size(), 0.4f, 0.051f);  // a tenth every 0.4 s
  EXPECT_FALSE(run->gameOver);
  run_for(2.3f, 0.1f);
  EXPECT_TRUE(run->gameOver);
  EXPECT_FALSE(shown("Canvas/SaveMePanel"));
  // A timed-out offer costs nothing: the balance grows by the score and no price is taken off.
  EXPECT_EQ(data->treats, 5000 + run->score);
}

TEST_F(DeathAndContinue, ContinuesCostFiveHundredThenAThousandThenFifteenHundred) {
  prepare = [](DataController& d) {
    d.treats = 3000;
    d.userDifficulty = 1;
  };
  dieAfterStart();
  const int prices[] = {500, 1000, 1500};
  int treatsLeft = 3000;
  for (int price : prices) {
    SCOPED_TRACE("continue for " + std::to_string(price));
    // On the first pass the flag is already set; on later passes this is the new death. The three
    // prices add up to 3000, so the last continue is paid with exactly what is left.
    run->died = true;
    run_for(0.75f, 0.05f);
    ASSERT_TRUE(shown("Canvas/SaveMePanel"));
    EXPECT_EQ(priceShown(), std::to_string(price));
    run->saveMe();
    treatsLeft -= price;
    EXPECT_EQ(data->treats, treatsLeft);
    EXPECT_FALSE(run->died);
    EXPECT_FALSE(shown("Canvas/SaveMePanel"));
    EXPECT_EQ(cat->getHP(), 4);
    EXPECT_EQ(cat->HPAmount->text, " 4");
    EXPECT_FLOAT_EQ(bar().size(), 1.0f);
    EXPECT_TRUE(shown("Canvas/ButtonPausePlay"));
    EXPECT_TRUE(shown("Canvas/ButtonUp"));
    EXPECT_TRUE(catAnim().triggerSet("CatUndies"));
    EXPECT_FALSE(catAnim().triggerSet("CatDies"));
    EXPECT_TRUE(saveFileExists());
    // Untouchable for 2.5 s, half transparent.
    run_for(2.4f, 0.05f);
    EXPECT_FALSE(catArea().enabled);
    EXPECT_FLOAT_EQ(cat->gameObject()->getComponent<SpriteRenderer>()->color.a, 0.5f);
    run_for(0.2f, 0.05f);
    EXPECT_TRUE(catArea().enabled);
    EXPECT_EQ(cat->gameObject()->getComponent<SpriteRenderer>()->color, Color::white());
  }
  // Three continues leave 4, one more than their number.
  EXPECT_EQ(timesSaved(), 4);
  EXPECT_FALSE(run->gameOver);
}

TEST_F(DeathAndContinue, AfterAContinueTheNextDeathWaitsTheDelayAgainAndTheOldTimerIsGone) {
  prepare = [](DataController& d) { d.treats = 5000; };
  dieAfterStart();
  run_for(0.75f, 0.05f);
  run->saveMe();
  run_for(3.0f, 0.05f);  // well past the first offer's 4 s
  EXPECT_FALSE(run->gameOver);
  run->died = true;
  run_for(0.6f, 0.05f);
  // A delay carried over from the first death would have run out by now and shown the panel at
  // once.
  EXPECT_FALSE(shown("Canvas/SaveMePanel"));
  run_for(0.15f, 0.05f);
  EXPECT_TRUE(shown("Canvas/SaveMePanel"));
  EXPECT_EQ(priceShown(), "1000");
  EXPECT_TRUE(GameControlProbe::saveTimerIsOn(*run));
}

TEST_F(DeathAndContinue, FirstGameOverFrameBanksTheRunOnce) {
  prepare = [](DataController& d) {
    d.treats = 100;
    d.highScore = 30;
    d.totalTreats = 1000;
    d.totalGamesPlayed = 4;
  };
  begin();
  engine.step(0.25f);
  // The score is written after the first step and right before the flag, so the next step banks
  // 42: 100 + 42 = 142 treats and 1000 + 42 = 1042 in total.
  run->score = 42;
  run->gameOver = true;
  engine.step(0.25f);
  EXPECT_EQ(data->treats, 142);
  EXPECT_EQ(data->highScore, 42);
  EXPECT_EQ(data->totalTreats, 1042);
  EXPECT_EQ(data->totalGamesPlayed, 5);
  EXPECT_TRUE(saveFileExists());
  EXPECT_TRUE(shown("Canvas/GameOverPanel"));
  EXPECT_TRUE(shown("Canvas/ButtonMainMenu"));
  EXPECT_TRUE(shown("Canvas/ButtonSettings"));
  EXPECT_FALSE(shown("Canvas/ButtonPausePlay"));
  EXPECT_FALSE(shown("Canvas/ButtonUp"));
  EXPECT_FALSE(shown("Canvas/ButtonDown"));
  // gameOver stays set during these frames, so banking on each of them would raise the balance
  // again.
  run_for(5.0f);
  EXPECT_EQ(data->treats, 142);
  EXPECT_EQ(data->totalGamesPlayed, 5);
}

TEST_F(DeathAndContinue, TheHighScoreOnlyRises) {
  prepare = [](DataController& d) { d.highScore = 300; };
  begin();
  engine.step(0.25f);
  run->score = 299;
  run->gameOver = true;
  engine.step(0.25f);
  EXPECT_EQ(data->highScore, 300);
}

TEST_F(DeathAndContinue, BalancesStopAtTheLargestInt) {
  prepare = [](DataController& d) {
    // Only 5 fit below the limit and the score is 100, so a plain sum would overflow; the balance
    // has to stop at the maximum.
    d.treats = std::numeric_limits<int>::max() - 5;
    d.totalTreats = std::numeric_limits<int>::max() - 5;
  };
  begin();
  engine.step(0.25f);
  run->score = 100;
  run->gameOver = true;
  engine.step(0.25f);
  EXPECT_EQ(data->treats, std::numeric_limits<int>::max());
  EXPECT_EQ(data->totalTreats, std::numeric_limits<int>::max());
}

namespace {
// One starting state and the counters wanted after a single game over. expectFirst is added to
// gamesAfterFirst, while the other two are compared as they are.
struct CounterRow {
  const char* what;
  int totalTreats;
  int numGamesPerUnlock;
  int gamesAfterFirst;
  int score;
  int expectFirst, expectSecond, expectThird;
};
}  // namespace

TEST_F(DeathAndContinue, UnlockCountersSeeLifetimeTreatsWithoutThisRun) {
  // In the first row the total reaches 200 with this run, but the counters see the 100 from before
  // it and stay at 0. With one game per unlock the first counter reaches 1 and lets the second
  // rise in the same pass; with two games needed, 1 is too few and the second stays at 0.
  const CounterRow rows[] = {
      {"this run's score passes the first threshold: not counted yet", 100, 2, 0, 100, 0, 0, 0},
      {"first step open: counted", 150, 2, 0, 10, 1, 0, 0},
      {"second step opens within the same pass", 700, 1, 0, 10, 1, 1, 0},
      {"second step needs more games", 700, 2, 0, 10, 1, 0, 0},
  };
  for (const CounterRow& row : rows) {
    SCOPED_TRACE(row.what);
    Engine fresh;
    fresh.registerScene("T", [&] { build(); });
    // The hook must be in place before loadSceneNow(), since the row's values have to be in the
    // data when the scene starts.
    prepare = [&](DataController& d) {
      d.totalTreats = row.totalTreats;
      d.numGamesPerUnlock = row.numGamesPerUnlock;
      d.gamesAfterFirstUnlock = row.gamesAfterFirst;
    };
    fresh.loadSceneNow("T");
    fresh.step(0.25f);
    run->score = row.score;
    run->gameOver = true;
    fresh.step(0.25f);
    EXPECT_EQ(data->gamesAfterFirstUnlock, row.gamesAfterFirst + row.expectFirst);
    EXPECT_EQ(data->gamesAfterSecondUnlock, row.expectSecond);
    EXPECT_EQ(data->gamesAfterThirdUnlock, row.expectThird);
    // The score does reach the lifetime total in this same frame, so the counters have to be
    // worked out before it is added.
    EXPECT_EQ(data->totalTreats, row.totalTreats + row.score);
  }
}

}  // namespace pv::test
