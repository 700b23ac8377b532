// The tutorial: end of the tutorial period, the new-items notice and the
// arrow toward the pause button.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_fx.h"
#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "data/item_kinds.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "tutorial/new_items_pictures.h"
#include "tutorial/tutorial_handler.h"

namespace pv::test {

// Checks how the tutorial handler ends the tutorial period, announces newly unlocked items and
// blinks the arrow toward the pause button. The scene made by build holds the canvas objects, the
// sounds and the handler, and reuses the progress object if one exists, so flags set in one run
// count in the next. A test sets prepare, calls startRun to load the scene and run its first
// frame, then reads the flags, the canvas, the reported events and the save file.
class Tutorial : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  std::shared_ptr<RecordingAnalytics> reports = std::make_shared<RecordingAnalytics>();
  DataController* data = nullptr;
  TutorialHandler* tutorial = nullptr;
  AudioSource* fxSource = nullptr;
  // Called only when build makes a new progress object, so it must be set before the first load.
  // Later changes go straight to data.
  std::function<void(DataController&)> prepare = [](DataController&) {};

  // What the notice is expected to show, pinned on purpose: the pictures of
  // today's kinds of steps 1 to 7.
  const Sprite pictures[10] = {{"item_scoreboost", {1, 1}, ""}, {"item_hospital", {1, 1}, ""},
                               {"item_fish", {1, 1}, ""},       {"item_vacuum", {1, 1}, ""},
                               {"item_upsidedown", {1, 1}, ""}, {"item_lambda", {1, 1}, ""},
                               {"item_forceup", {1, 1}, ""},    {"item_forcedown", {1, 1}, ""},
                               {"item_skunk", {1, 1}, ""},      {"item_freshener", {1, 1}, ""}};
  // White with zero alpha: the look of a picture slot that is not in use.
  const Color hidden{1, 1, 1, 0};

  void SetUp() override {
    dataDir =
        std::filesystem::temp_directory_path() /
        ("pawvale-tutorial-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    setAnalytics(reports);
    engine.registerScene("T", [this] { build(); });
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // A run: the scene is (re)built and its first frame runs.
  void startRun() {
    // Loading only builds the scene; the handler starts in the frame that follows, which is where
    // a due notice appears.
    engine.loadSceneNow("T");
    engine.step(0.1f);
  }

  void build() {
    // The progress lives across runs, as the start scene's controller does.
    if (!DataController::instance) {
      GameObject* dataObject = createObject("DataController");
      dontDestroyOnLoad(dataObject);
      data = dataObject->addComponent<DataController>();
      DataController::instance = data;
      // Treats needed for steps 1 to 7. The tests choose totals between two of these: 700, for
      // example, makes steps 1 and 2 due but not 3.
      data->firstUnlockTreats = 150;
      data->secondUnlockTreats = 600;
      data->thirdUnlockTreats = 1500;
      data->fourthUnlockTreats = 3500;
      data->fifthUnlockTreats = 7000;
      data->sixthUnlockTreats = 12000;
      data->seventhUnlockTreats = 20000;
      data->numGamesPerUnlock = 0;
      // Over by default, so that the end of the period does not disturb other tests. With it
      // false, a total of 100 would meet scoreToEndTutorial below and cause a save.
      data->isTutorialOver = true;
      // Comes last, so a test can override any of the values above.
      prepare(*data);
    }
    GameObject* canvas = ui::makeCanvas();
    GameObject* bg =
        ui::makePanel(canvas, "NewItemBG", {0, 0}, {0, 0}, Color::black(), 0, ui::Anchor::stretch())
            ->gameObject();
    bg->setActive(false);
    GameObject* notice = ui::makeGroup(canvas, "NewItemsUnlocked");
    ui::makeImage(notice, "Image", Sprite{}, {0, 0}, {100, 100});
    // The second slot starts see-through, as a step with one picture leaves it.
    ui::makeImage(notice, "Image (1)", Sprite{}, {0, 0}, {100, 100}, hidden);
    notice->setActive(false);
    Image* arrow =
        ui::makeImage(canvas, "ArrowToPause", Sprite{"ui_arrow_hint", {1, 1}, ""}, {0, 0}, {100, 100});
    arrow->gameObject()->setActive(false);

    GameObject* fxObject = createObject("SoundFX");
    fxSource = fxObject->addComponent<AudioSource>();
    auto* fx = fxObject->addComponent<SoundFX>();
    for (const char* n :
         {"startGame", "toggleOn", "toggleOff", "buySuccess", "buyFailure", "catSoft", "catHarsh"}) {
      auto c = std::make_shared<AudioClip>();
      // The silent clips are told apart by name, which is how a test knows which sound was played.
      c->name = n;
      c->samples.assign(64, 0.0f);
      fx->clips.push_back(c);
    }
    fx->audioSource = fxSource;

    GameObject* holder = createObject("TutorialHandler");
    tutorial = holder->addComponent<TutorialHandler>();
    tutorial->soundFX = fx;
    tutorial->newItemBG = bg;
    tutorial->newItemsUnlocked = notice;
    for (const ItemKind& kind : itemKinds())
      tutorial->itemPictures.emplace(kind.name, Sprite{kind.picture, {1, 1}, ""});
    tutorial->scoreToEndTutorial = 100;
    tutorial->arrowToPause = arrow->gameObject();
  }

  bool noticeUp() const { return engine.find("Canvas/NewItemsUnlocked")->activeSelf(); }
  Image& image(const char* name) const {
    return *engine.find(std::string("Canvas/NewItemsUnlocked/") + name)->getComponent<Image>();
  }
  Image& arrow() const { return *engine.find("Canvas/ArrowToPause")->getComponent<Image>(); }
  bool saveFileExists() const { return std::filesystem::exists(dataDir / "data"); }
  // Shows the touch to exactly one frame and then clears it, so the next frame does not see it
  // again.
  void touch(TouchPhase phase) {
    engine.setTouches({Touch{0, {640, 360}, phase}});
    engine.step(0.1f);
    engine.setTouches({});
  }
};

namespace {
struct StepRow {
  const char* what;
  int totalTreats;
  int firstShownSteps;  // steps 1..n already announced
  int expectShown;      // step newly announced (flag set)
  int first, second;    // pictures index (-1: none)
};

// Steps count from 1 and go up to 7; a higher number would read past the array. It returns a
// reference, so it can set a flag as well as read it.
bool& shownFlag(DataController& d, int step) {
  bool* flags[] = {&d.shownFirst, &d.shownSecond, &d.shownThird,  &d.shownFourth,
                   &d.shownFifth, &d.shownSixth,  &d.shownSeventh};
  return *flags[step - 1];
}
}  // namespace

// Each row marks the earlier steps as announced and gives a total that makes just one more due.
// Step 3, for example, has 1600 treats, between 1500 and 3500, and shows pictures 2 and 3.
TEST_F(Tutorial, EachStepAnnouncesItsPictures) {
  const StepRow rows[] = {
      {"step 1", 200, 0, 1, 0, -1},  {"step 2", 700, 1, 2, 1, -1},  {"step 3", 1600, 2, 3, 2, 3},
      {"step 4", 4000, 3, 4, 4, -1}, {"step 5", 8000, 4, 5, 5, -1}, {"step 6", 13000, 5, 6, 6, 7},
      {"step 7", 21000, 6, 7, 8, 9},
  };
  for (const StepRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Makes build create a new progress object for this row, which is also what gets prepare
    // called again.
    DataController::instance = nullptr;
    // A separate engine for each row. The fixture's helpers look in its own engine, so the lookups
    // below go through this one.
    Engine fresh;
    fresh.registerScene("T", [this] { build(); });
    prepare = [&](DataController& d) {
      d.totalTreats = row.totalTreats;
      for (int s = 1; s <= row.firstShownSteps; ++s) shownFlag(d, s) = true;
    };
    fresh.loadSceneNow("T");
    fresh.step(0.1f);
    EXPECT_TRUE(tutorial->pauseForExplanation);
    EXPECT_TRUE(fresh.find("Canvas/NewItemBG")->activeSelf());
    EXPECT_TRUE(fresh.find("Canvas/NewItemsUnlocked")->activeSelf());
    EXPECT_TRUE(shownFlag(*data, row.expectShown));
    // Step 7 is the last and has no following flag to check.
    if (row.expectShown < 7) {
      EXPECT_FALSE(shownFlag(*data, row.expectShown + 1));
    }
    Image* first = fresh.find("Canvas/NewItemsUnlocked/Image")->getComponent<Image>();
    Image* second = fresh.find("Canvas/NewItemsUnlocked/Image (1)")->getComponent<Image>();
    EXPECT_EQ(first->sprite, pictures[row.first]);
    if (row.second >= 0) {
      EXPECT_EQ(second->sprite, pictures[row.second]);
      EXPECT_EQ(second->color, Color::white());
    } else {
      EXPECT_EQ(second->color, hidden);
    }
    EXPECT_TRUE(std::filesystem::exists(dataDir / "data"));
    // Otherwise the file from this row would pass the next row's check.
    std::filesystem::remove(dataDir / "data");
  }
  // The last progress object went with its engine, so the shared pointer is cleared for whatever
  // comes next.
  DataController::instance = nullptr;
}

// One run announces at most one step, the lowest one due. The flags live in the progress object
// kept between runs, so the second run moves on to step 2 and the third finds nothing left.
TEST_F(Tutorial, TwoDueStepsAreAnnouncedOneRunAfterTheOther) {
  prepare = [](DataController& d) { d.totalTreats = 700; };
  startRun();
  EXPECT_TRUE(noticeUp());
  EXPECT_EQ(image("Image").sprite, pictures[0]);
  EXPECT_TRUE(data->shownFirst);
  EXPECT_FALSE(data->shownSecond);

  startRun();
  EXPECT_TRUE(noticeUp());
  EXPECT_EQ(image("Image").sprite, pictures[1]);
  EXPECT_TRUE(data->shownSecond);

  startRun();
  EXPECT_FALSE(noticeUp());
  EXPECT_FALSE(tutorial->pauseForExplanation);
}

TEST_F(Tutorial, NothingDueShowsNothingAndSavesNothing) {
  // Below the 150 of the first step, so no step is due.
  prepare = [](DataController& d) { d.totalTreats = 100; };
  startRun();
  EXPECT_FALSE(noticeUp());
  EXPECT_FALSE(tutorial->pauseForExplanation);
  EXPECT_FALSE(saveFileExists());
}

TEST_F(Tutorial, OnlyATouchThatBeginsClosesTheNotice) {
  prepare = [](DataController& d) { d.totalTreats = 200; };
  startRun();
  ASSERT_TRUE(noticeUp());
  // A finger already on the screen when the notice appears, or one being lifted, must not close it
  // before the player has seen it.
  for (TouchPhase held : {TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended}) {
    touch(held);
    EXPECT_TRUE(noticeUp());
    EXPECT_TRUE(tutorial->pauseForExplanation);
  }
  EXPECT_EQ(fxSource->oneShotCount, 0);

  touch(TouchPhase::Began);
  EXPECT_FALSE(noticeUp());
  EXPECT_FALSE(engine.find("Canvas/NewItemBG")->activeSelf());
  EXPECT_FALSE(tutorial->pauseForExplanation);
  EXPECT_EQ(fxSource->oneShotCount, 1);
  EXPECT_EQ(fxSource->lastOneShot->name, "toggleOn");

  touch(TouchPhase::Began);  // no notice: the tap plays nothing
  EXPECT_EQ(fxSource->oneShotCount, 1);
}

// Reaching the threshold exactly is enough: 99 treats leave the period open and 100 end it. The
// change happens during play, not only at the start of a run.
TEST_F(Tutorial, TheTutorialPeriodEndsOnceAtItsThreshold) {
  prepare = [](DataController& d) {
    d.isTutorialOver = false;
    d.totalTreats = 99;
    d.shownFirst = true;
  };
  startRun();
  EXPECT_FALSE(data->isTutorialOver);
  EXPECT_TRUE(reports->events(AnalyticsNames::tutorialComplete).empty());

  data->totalTreats = 100;  // exactly the threshold
  engine.step(0.1f);
  EXPECT_TRUE(data->isTutorialOver);
  EXPECT_TRUE(saveFileExists());
  engine.step(0.1f);
  // More frames and a whole new run must not report the end again, so the count below stays at
  // one.
  startRun();
  engine.step(0.1f);
  ASSERT_EQ(reports->events(AnalyticsNames::tutorialComplete).size(), 1u);
  EXPECT_TRUE(reports->events(AnalyticsNames::tutorialComplete)[0].params.empty());
}

TEST_F(Tutorial, TheArrowBlinksWhileItsFlagIsSet) {
  prepare = [](DataController& d) { d.showArrowToPause = true; };
  engine.loadSceneNow("T");
  // A frame of 0.125 gives alpha steps of exactly 0.25, and this first one takes it from 1 to
  // 0.75.
  engine.step(0.125f);
  EXPECT_TRUE(engine.find("Canvas/ArrowToPause")->activeSelf());
  // Full alpha turns it toward fading: 2 × frame time per frame.
  EXPECT_FLOAT_EQ(arrow().color.a, 0.75f);
  EXPECT_EQ(tutorial->arrowToPauseAlphaSign, -1);
  // Three more steps reach zero, but the direction turns only in the next frame, which then
  // already adds 0.25.
  for (int i = 0; i < 3; ++i) engine.step(0.125f);
  EXPECT_FLOAT_EQ(arrow().color.a, 0.0f);
  engine.step(0.125f);
  EXPECT_EQ(tutorial->arrowToPauseAlphaSign, 1);
  EXPECT_FLOAT_EQ(arrow().color.a, 0.25f);
  EXPECT_EQ(arrow().color.r, 1.0f);
}

// The direction is set only at full or zero alpha. An arrow that starts at 0.5 is given none and
// stays as it is.
TEST_F(Tutorial, AnArrowStartingBetweenTheTurnsStaysStill) {
  prepare = [](DataController& d) { d.showArrowToPause = true; };
  engine.loadSceneNow("T");
  // Has to come after the load, when the arrow exists, and before the first frame, which would
  // already start the fade from full alpha.
  engine.find("Canvas/ArrowToPause")->getComponent<Image>()->color.a = 0.5f;
  for (int i = 0; i < 10; ++i) engine.step(0.1f);
  EXPECT_FLOAT_EQ(arrow().color.a, 0.5f);
}

TEST_F(Tutorial, StoppingTheArrowClearsTheFlagOnce) {
  prepare = [](DataController& d) { d.showArrowToPause = true; };
  startRun();
  tutorial->stopShowingArrowToPause();
  EXPECT_FALSE(data->showArrowToPause);
  EXPECT_FALSE(engine.find("Canvas/ArrowToPause")->activeSelf());
  EXPECT_TRUE(saveFileExists());
  // Taken after the stop, so the next frame shows that the blinking has ended and the arrow is not
  // merely hidden.
  Color still = arrow().color;
  engine.step(0.1f);
  EXPECT_EQ(arrow().color, still);
}

// Stopping an arrow that was not flagged changes nothing, so it must not write the save file
// either.
TEST_F(Tutorial, WithoutTheArrowFlagTheArrowStaysAsTheSceneHasItAndStoppingSavesNothing) {
  startRun();
  EXPECT_FALSE(engine.find("Canvas/ArrowToPause")->activeSelf());
  EXPECT_EQ(arrow().color, Color::white());
  tutorial->stopShowingArrowToPause();
  EXPECT_FALSE(saveFileExists());
}

// The shared pointer is set when a handler starts and is empty between loading a scene and its
// first frame, so code running in that gap must expect null.
TEST_F(Tutorial, TheSharedInstanceIsTheRunsOwn) {
  startRun();
  EXPECT_EQ(TutorialHandler::instance, tutorial);
  engine.loadSceneNow("T");  // the old run is gone; the new one has not started
  EXPECT_EQ(TutorialHandler::instance, nullptr);
  engine.step(0.1f);
  EXPECT_EQ(TutorialHandler::instance, tutorial);
}

struct LayoutCase {
  int slots, shown;
  std::vector<float> x;  // every slot's centre
  float scale;           // of the pictures' and backings' sizes
};

// The notice's pictures for any count: the shown ones centred 200 apart,
// see-through slots where they would be with all shown, and shrunk together
// once they no longer fit the card.
TEST(NewItemsLayout, ShownPicturesAreCentredAndShrinkToFit) {
  // With spacing 100 the centres are 200 apart. Four slots need 800 but have room for 600, so all
  // shrinks to 600 / 800 = 0.75 and the centres stand 150 apart, from -225 to 225. Three slots
  // need exactly 600 and keep their size. In the case of three slots with one shown, the shown
  // picture sits at 0 and the others keep their full-row places at 0 and 200.
  const LayoutCase cases[] = {
      {2, 1, {0, 100}, 1},
      {2, 2, {-100, 100}, 1},
      {3, 3, {-200, 0, 200}, 1},
      {3, 1, {0, 0, 200}, 1},
      {4, 4, {-225, -75, 75, 225}, 0.75f},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.shown) + " shown");
    Engine engine;
    GameObject* card = ui::makeGroup(ui::makeCanvas(), "NewItemsUnlocked");
    auto* layout = card->addComponent<NewItemsPictures>();
    layout->spacing = 100;
    layout->room = 600;
    for (int i = 0; i < c.slots; ++i) {
      // The layout is not told how many pictures are shown; the alpha of each one is the only
      // difference it is given.
      Color color = i < c.shown ? Color::white() : Color{1, 1, 1, 0};
      layout->pictures.emplace_back(ui::makeImage(card, "Image", Sprite{}, {0, 0}, {160, 160}, color));
      layout->backings.emplace_back(ui::makeImage(card, "ImageBacking", Sprite{}, {0, 0}, {192, 192}));
    }
    // The layout is worked out in a frame, so positions read before this would still be the ones
    // given at creation.
    engine.step(0.1f);
    for (int i = 0; i < c.slots; ++i) {
      auto* rect = layout->pictures[static_cast<size_t>(i)]->gameObject()->getComponent<RectTransform>();
      auto* under = layout->backings[static_cast<size_t>(i)]->gameObject()->getComponent<RectTransform>();
      EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.x[static_cast<size_t>(i)]) << i;
      // Pictures and backings shrink by the same factor: at 0.75, 160 becomes 120 and 192 becomes
      // 144, so the border around a picture keeps its proportion.
      EXPECT_FLOAT_EQ(rect->sizeDelta.x, 160 * c.scale) << i;
      EXPECT_FLOAT_EQ(under->sizeDelta.x, 192 * c.scale) << i;
    }
  }
}

}  // namespace pv::test
