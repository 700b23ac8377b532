/*
 * Lets a test drive the run controller in a small hand-built scene. A test puts its changes into
 * `prepare` and `prepareRun`, calls `begin()`, which loads build() as scene "T", and then moves
 * time on with `run_for`. build() sets up the data controller first, then the canvas and world
 * objects, and last the run controller that is wired to them. The pointers it leaves in the
 * fixture are null until then, so the helpers that go through them only work after `begin()`.
 * Legend names come from the item kinds' table, so a new row there gets its scene entries without
 * a change here.
 */
#pragma once
// A small run scene: a data controller whose fields the tests set directly and
// a run controller with the bare scene objects it refers to (panels, buttons,
// status displays, both legend views with every entry, a cat, a projectile and
// a sound-effects player). The cat behaviour is switched off; the tests set
// the run's `died` themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_fx.h"
#include "cat/cat.h"
#include "content/catalogue.h"
#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "data/item_kinds.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "run/game_control.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

// The private run state the tests look at.
struct GameControlProbe {
  // The accessors return references, so a test can set this state as well as read it. They reach
  // private fields, so GameControl has to name this struct as a friend, and its name and namespace
  // must stay as that declaration has them.
  static int& timesSaved(GameControl& g) { return g.timesSaved; }
  static int& saveHP(GameControl& g) { return g.saveHP; }
  static float& playTime(GameControl& g) { return g.playTime; }
  static int& gameOverTextGenerated(GameControl& g) { return g.gameOverTextGenerated; }
  static float& timeSinceGameEnded(GameControl& g) { return g.timeSinceGameEnded; }
  static bool& saveTimerIsOn(GameControl& g) { return g.saveTimerIsOn; }
};

namespace test {

inline std::vector<Pickup> runPickups() { return catalogue::pickups(); }

// The item kind whose legend entry or placeholder bears this name.
inline const ItemKind* kindOfEntry(const std::string& name) {
  // Kinds can share an entry, and then the first row in the table wins. An empty name would match
  // the first kind that has no placeholder, so callers should pass real names only.
  for (const ItemKind& k : itemKinds())
    if (name == k.legendEntry || name == k.lockedEntry) return &k;
  return nullptr;
}

// Names of the legend entries, then of their placeholders, from the item
// kinds' rows in table order (kinds that share an entry give it once).
inline const std::vector<std::string>& verboseEntryNames() {
  // Built on the first call and kept for the whole process, so the returned reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> entries, placeholders;
    auto add = [](std::vector<std::string>& to, const char* name) {
      // An empty name means the kind has no such entry and is skipped. For example, rows (A,
      // none), (B, X), (A, none) give entries A, B and placeholder X, so the final list is A, B,
      // X.
      if (*name && std::find(to.begin(), to.end(), name) == to.end()) to.emplace_back(name);
    };
    for (const ItemKind& k : itemKinds()) {
      add(entries, k.legendEntry);
      add(placeholders, k.lockedEntry);
    }
    entries.insert(entries.end(), placeholders.begin(), placeholders.end());
    return entries;
  }();
  return names;
}

class RunScene : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  // Shared with the analytics hook in SetUp(), so a test can look here at what the run reported.
  std::shared_ptr<RecordingAnalytics> reports = std::make_shared<RecordingAnalytics>();
  // Set by build() and not owned by the fixture, which never deletes them.
  DataController* data = nullptr;
  GameControl* run = nullptr;
  Cat* cat = nullptr;
  SoundFX* fx = nullptr;
  // Changes to the data controller and the run controller before the scene starts.
  std::function<void(DataController&)> prepare = [](DataController&) {};
  // Both hooks start as empty lambdas, not as empty functions, because build() calls them without
  // a check and an empty std::function would throw.
  std::function<void(GameControl&)> prepareRun = [](GameControl&) {};

  const Sprite bgA{"bg_livingroom", {22.5f, 11.25f}, ""};
  const Sprite bgB{"bg_garden", {22.5f, 11.25f}, ""};
  const Sprite plus50{"plus50", {1.5f, 1.5f}, "item_scoreboost50"};
  const Sprite boostPicture{"item_scoreboost", {1.5f, 1.5f}, ""};

  void SetUp() override {
    // The test's name keeps the folders of different tests apart. The folder is cleared first
    // because a run that was cut short never reaches TearDown() and may leave a save file behind.
    dataDir = std::filesystem::temp_directory_path() /
              ("pawvale-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    setAnalytics(reports);
    // Empty scenes under the game's own names, so a switch to either finds a registered scene and
    // builds nothing.
    engine.registerScene("Menu", [] {});
    engine.registerScene("Game", [] {});
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // Builds the scene; the first step starts everything.
  void begin() {
    engine.registerScene("T", [this] { build(); });
    engine.loadSceneNow("T");
  }
  // Runs `seconds` of game time in frames of `dt`.
  void run_for(float seconds, float dt = 0.25f) {
    // Rounds to the nearest whole number of frames, as a plain cast would lose one when the
    // division lands just below it. With the default dt, 1 second is 4 frames, 0.3 seconds is 1
    // frame (0.25 s), and 0.1 seconds is none at all.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) engine.step(dt);
  }

  bool saveFileExists() const { return std::filesystem::exists(dataDir / "data"); }
  GameObject* obj(const std::string& path) const { return engine.find(path); }
  // Looks at the object's own flag and not at its parents: a child left on inside a switched-off
  // panel still counts as shown. A path that is not found counts as not shown.
  bool shown(const std::string& path) const {
    GameObject* g = engine.find(path);
    return g && g->activeSelf();
  }
  // There is no null check: the path must exist and carry a Text.
  Text& text(const std::string& path) const { return *engine.find(path)->getComponent<Text>(); }
  // The reference points into `data->pickups`, so it must not be kept across a change to that
  // list's size. An unknown name throws, which fails the test at once.
  Pickup& record(const std::string& name) {
    for (Pickup& p : data->pickups)
      if (p.name == name) return p;
    throw std::runtime_error("no record " + name);
  }

  void build() {
    GameObject* dataObject = createObject("DataController");
    data = dataObject->addComponent<DataController>();
    DataController::instance = data;
    data->pickups = runPickups();
    Background a, b;
    a.sprite = bgA;
    b.sprite = bgB;
    data->backgrounds = {a, b};
    data->settings->volume = 60;
    // Fixed, rising steps set here, so the tests' totals do not depend on the catalogue's own
    // numbers.
    data->firstUnlockTreats = 150;
    data->secondUnlockTreats = 600;
    data->thirdUnlockTreats = 1500;
    data->fourthUnlockTreats = 3500;
    data->fifthUnlockTreats = 7000;
    data->sixthUnlockTreats = 12000;
    data->seventhUnlockTreats = 20000;
    data->numGamesPerUnlock = 2;
    // Comes after the defaults so that a test's values win, and before the rest of the scene, so
    // the canvas, the cat and the run controller do not exist yet.
    prepare(*data);

    GameObject* canvas = ui::makeCanvas();
    GameObject* gameOverPanel = ui::makeGroup(canvas, "GameOverPanel");
    Text* gameOverText = ui::makeText(gameOverPanel, "GameOverText", "SCENE", {0, 0}, {400, 100}, 40);
    (void)gameOverText;
    gameOverPanel->setActive(false);
    Text* scoreText = ui::makeText(canvas, "ScoreText", " 0", {0, 0}, {100, 40});
    Image* pauseFace =
        ui::makeImage(canvas, "ButtonPausePlay", Sprite{"ui_pause", {1, 1}, ""}, {0, 0}, {80, 80});
    pauseFace->gameObject()->addComponent<Button>();
    GameObject* pauseMenuBG = ui::makeGroup(canvas, "PauseMenuBG");
    pauseMenuBG->setActive(false);
    GameObject* buttonMainMenu = ui::makeButton(canvas, "ButtonMainMenu", "", {0, 0}, {10, 10})->gameObject();
    buttonMainMenu->setActive(false);
    GameObject* buttonSettings = ui::makeButton(canvas, "ButtonSettings", "", {0, 0}, {10, 10})->gameObject();
    buttonSettings->setActive(false);
    GameObject* verboseView = ui::makeGroup(canvas, "LegendScrollviewVerbose");
    GameObject* verbose = ui::makeGroup(verboseView, "LegendContentVerbose");
    GameObject* imagesView = ui::makeGroup(canvas, "LegendScrollviewImages");
    GameObject* images = ui::makeGroup(imagesView, "LegendContentImages");
    for (const std::string& name : verboseEntryNames()) {
      // Never null here, since the names come from the same table that the lookup searches.
      const ItemKind* kind = kindOfEntry(name);
      bool placeholder = name == kind->lockedEntry;
      bool alwaysThere = *kind->lockedEntry == '\0';
      Image* entry = ui::makeImage(verbose, name, boostPicture, {0, 0}, {10, 10});
      ui::makeText(entry->gameObject(), "Text", "", {0, 0}, {10, 10});
      // The legend starts fully locked: a kind with a placeholder shows the placeholder and hides
      // its real entry, while a kind without one shows its entry from the start.
      entry->gameObject()->setActive(placeholder || alwaysThere);
      // Kinds left out of the picture view get a verbose entry only, so the two contents can
      // differ in length.
      if (!kind->inPictureView) continue;
      Image* picture = ui::makeImage(images, name, boostPicture, {0, 0}, {10, 10});
      picture->gameObject()->setActive(placeholder || alwaysThere);
    }
    verboseView->setActive(false);
    imagesView->setActive(false);
    Button* switchLegend = ui::makeButton(canvas, "SwitchLegendType", "", {0, 0}, {10, 10});
    switchLegend->gameObject()->setActive(false);
    GameObject* confirmation = ui::makeGroup(canvas, "Confirmation");
    confirmation->setActive(false);

    auto moveButton = [&](const char* name, Vec2 pos) {
      GameObject* go = ui::makeGroup(canvas, name, pos, {100, 100});
      go->addComponent<Image>();
      go->addComponent<Button>();
      ui::makeImage(go, "ImageArrow", Sprite{"ui_arrow_up", {1, 1}, ""}, {0, 0}, {90, 90});
      return go;
    };
    GameObject* buttonUp = moveButton("ButtonUp", {10, 20});
    GameObject* buttonDown = moveButton("ButtonDown", {-10, 20});

    GameObject* saveMePanel = ui::makeGroup(canvas, "SaveMePanel");
    // bar() and priceShown() find this button's children by path, so renaming any of them means
    // changing those helpers too.
    GameObject* saveMeButton =
        ui::makeButton(saveMePanel, "SaveMeButton", "", {0, 0}, {10, 10})->gameObject();
    ui::makeText(saveMeButton, "TreatsText", "", {0, 0}, {10, 10});
    ui::makeScrollbar(saveMeButton, "Scrollbar", {0, 0}, {100, 10});
    saveMePanel->setActive(false);

    std::vector<GameObject*> statuses;
    // The order matters: the run controller's status fields are filled from this list by index
    // further down.
    for (const char* name :
         {"StatusBGHP", "StatusBGLuck", "StatusBGTreats", "StatusHP", "StatusLuck", "StatusTreats"})
      statuses.push_back(ui::makeGroup(canvas, name));
    Text* HPAmount = ui::makeText(canvas, "HPAmount", " 9", {0, 0}, {100, 40});

    GameObject* bg1 = ui::makeSprite(nullptr, "BG1", bgA, {0, 0, 0})->gameObject();
    // One background width (22.5) to the right of BG1, so the two meet edge to edge. Both start
    // with `bgA`; `bgB` is only in the data controller's list.
    GameObject* bg2 = ui::makeSprite(nullptr, "BG2", bgA, {22.5f, 0, 0})->gameObject();
    GameObject* fureballCast =
        ui::makeSprite(nullptr, "FureballCast", Sprite{"fureball_projectile", {1, 1}, ""}, {-6, 0, 0})
            ->gameObject();
    fureballCast->addComponent<Rigidbody2D>();
    fureballCast->setActive(false);

    GameObject* catObject =
        ui::makeSprite(nullptr, "Cat", Sprite{"cat_run_0", {2, 1.6f}, ""}, {-6, 0, 0})->gameObject();
    catObject->addComponent<Animator>();
    catObject->addComponent<Collider2D>();
    cat = catObject->addComponent<Cat>();
    cat->enabled = false;
    cat->HPAmount = HPAmount;

    Toggle* soundFXToggle = ui::makeToggle(canvas, "SoundFXToggle", "", {0, 0}, {100, 40});

    GameObject* runObject = createObject("GameControl");
    run = runObject->addComponent<GameControl>();
    run->gameOverPanel = gameOverPanel;
    run->scoreText = scoreText;
    run->buttonPausePlay = pauseFace->gameObject();
    run->playSprite = Sprite{"ui_play", {1, 1}, ""};
    run->pauseSprite = Sprite{"ui_pause", {1, 1}, ""};
    run->pauseMenuBG = pauseMenuBG;
    run->buttonMainMenu = buttonMainMenu;
    run->buttonSettings = buttonSettings;
    run->confirmation = confirmation;
    run->buttonUp = buttonUp;
    run->buttonDown = buttonDown;
    run->saveMePanel = saveMePanel;
    run->statusBGHP = statuses[0];
    run->statusBGLuck = statuses[1];
    run->statusBGTreats = statuses[2];
    run->statusHP = statuses[3];
    run->statusLuck = statuses[4];
    run->statusTreats = statuses[5];
    run->BG1 = bg1;
    run->BG2 = bg2;
    run->fureballCast = fureballCast;
    run->legendContentVerbose = verbose;
    run->legendContentImages = images;
    run->legendScrollviewVerbose = verboseView;
    run->legendScrollviewImages = imagesView;
    run->switchLegendType = switchLegend;
    run->plus50 = plus50;
    run->cat = cat;
    run->soundFXToggle = soundFXToggle;

    GameObject* fxObject = createObject("SoundFX");
    auto* source = fxObject->addComponent<AudioSource>();
    fx = fxObject->addComponent<SoundFX>();
    // Silent clips of 64 zero samples, told apart only by their names.
    for (const char* n :
         {"startGame", "toggleOn", "toggleOff", "buySuccess", "buyFailure", "catSoft", "catHarsh"}) {
      auto c = std::make_shared<AudioClip>();
      c->name = n;
      c->samples.assign(64, 0.0f);
      fx->clips.push_back(c);
    }
    fx->audioSource = source;
    run->audioSourceFX = fx;
    // Last of all, so a test can replace any reference wired above and finds everything else
    // already in place.
    prepareRun(*run);
  }

  int timesSaved() { return GameControlProbe::timesSaved(*run); }
  // Refers to the renderer's live sprite, so a reference kept by the test shows later changes;
  // copy it to compare before and after.
  const Sprite& bgSprite(const char* name) const {
    return engine.find(name)->getComponent<SpriteRenderer>()->sprite;
  }
  Scrollbar& bar() const {
    return *engine.find("Canvas/SaveMePanel/SaveMeButton/Scrollbar")->getComponent<Scrollbar>();
  }
  // Empty until something writes the price, as build() creates the text blank.
  std::string priceShown() const { return text("Canvas/SaveMePanel/SaveMeButton/TreatsText").text; }
};

}  // namespace test
}  // namespace pv
