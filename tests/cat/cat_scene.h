#pragma once
// A small run scene around one cat: a data controller and a run controller
// whose fields the tests set directly, the cat with its icons, texts and
// projectile, and items made on demand.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cat/cat.h"
#include "content/catalogue.h"
#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "run/game_control.h"

namespace pv {

// Each accessor returns a reference, so a test can write a field as well as read it. Such a write
// changes only the field: texts and icons don't follow.
struct CatProbe {
  static int& HP(Cat& c) { return c.HP; }
  static int& maxHP(Cat& c) { return c.maxHP; }
  static int& luck(Cat& c) { return c.luck; }
  static bool& isWet(Cat& c) { return c.isWet; }
  static bool& isUpsideDown(Cat& c) { return c.isUpsideDown; }
  static bool& hasFureball(Cat& c) { return c.hasFureball; }
  static bool& poisoned(Cat& c) { return c.poisoned; }
  static float& poisonTimer(Cat& c) { return c.poisonTimer; }
  static Vec2& touchOrigin(Cat& c) { return c.touchOrigin; }
  static SystemRandom& rand(Cat& c) { return c.rand; }
};

// The catalogue's upgrade records, in the save file's order (the cat finds
// each record, the extra life too, by its name).
inline std::vector<Pickup> testPickups() { return catalogue::pickups(); }

// The record of that name in a progress record.
inline Pickup& recordIn(DataController& d, const std::string& name) {
  for (Pickup& p : d.pickups)
    if (p.name == name) return p;
  throw std::runtime_error("no record " + name);
}

class CatScene : public ::testing::Test {
 protected:
  // Declared before the engine, so it is destroyed after it and covers the engine's teardown too.
  Debug::Capture quiet;  // keeps the game's log lines off the test output
  Engine engine;
  std::filesystem::path dataDir;
  std::shared_ptr<RecordingAnalytics> reports = std::make_shared<RecordingAnalytics>();
  DataController* data = nullptr;
  GameControl* run = nullptr;
  Cat* cat = nullptr;
  Text* HPAmount = nullptr;
  Text* luckAmount = nullptr;
  Text* scoreText = nullptr;
  GameObject* fureballCast = nullptr;
  GameObject* effects = nullptr;
  // Changes to the data controller before the cat starts.
  std::function<void(DataController&)> prepare = [](DataController&) {};

  void SetUp() override {
    // The test's name is part of the path, which keeps tests of different names out of each
    // other's folder.
    dataDir = std::filesystem::temp_directory_path() /
              ("pawvale-cat-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that never reached TearDown() may have left, such as an old save file.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    // The game and the fixture share one recorder, so tests read the sent events through reports.
    setAnalytics(reports);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // Builds the scene and runs its first frame (every start).
  void begin() {
    // prepare is read when build() runs, not here, so a test may change it between two loads.
    engine.registerScene("T", [this] { build(); });
    engine.loadSceneNow("T");
    engine.step(1 / 60.f);
  }

  void build() {
    GameObject* dataObject = createObject("DataController");
    data = dataObject->addComponent<DataController>();
    // Set before prepare runs and before the cat starts, so both find this scene's controller.
    DataController::instance = data;
    data->pickups = testPickups();
    Skin base;
    base.name = "Ginger";
    // The animator below shows cat_run_0, so the base skin must list it: a frame that the selected
    // skin lacks leaves the cat without a picture.
    for (const char* frame : {"cat_run_0", "cat_idle", "cat_dead_0"})
      base.animation.push_back(Sprite{frame, {2, 1.6f}, ""});
    data->skins = {base};
    // Comes after the defaults, so a test can change or replace the records and skins made above.
    prepare(*data);

    // The run controller only holds the run state here.
    GameObject* runObject = createObject("GameControl");
    run = runObject->addComponent<GameControl>();
    run->enabled = false;
    // Both statics name the same object, so code that reads either one sees the flags a test sets.
    GameControl::instance = run;
    RunState::current = run;
    // This is separate from the data controller's userDifficulty, which decides the starting
    // lives.
    run->difficulty = 5;

    GameObject* canvas = ui::makeCanvas();
    HPAmount = ui::makeText(canvas, "HPAmount", "", {0, 0}, {100, 40});
    luckAmount = ui::makeText(canvas, "LuckAmount", "", {0, 0}, {100, 40});
    scoreText = ui::makeText(canvas, "ScoreText", "", {0, 0}, {100, 40});
    run->scoreText = scoreText;
    // The height of -40 is the number's place for lane 0, matching the cat's start at y 0.
    Text* magnitude = ui::makeText(canvas, "EffectMagnitude", "", {-290, -40}, {90, 50});
    magnitude->color = {0, 1, 0, 0};

    fureballCast =
        ui::makeSprite(nullptr, "FureballCast", Sprite{"fureball_projectile", {1, 1}, ""}, {-6, 0, 0})
            ->gameObject();
    fureballCast->addComponent<Rigidbody2D>();
    // Inactive means waiting, and lane steps then carry it along. Tests also watch this flag to
    // see when a flight has ended.
    fureballCast->setActive(false);

    GameObject* catObject =
        ui::makeSprite(nullptr, "Cat", Sprite{"cat_run_0", {2, 1.6f}, ""}, {-6, 0, 0})->gameObject();
    catObject->tag = "Player";
    auto* anim = catObject->addComponent<Animator>();
    anim->states = {{"running", {Sprite{"cat_run_0", {2, 1.6f}, ""}}, 8, true}};
    catObject->addComponent<Collider2D>();
    catObject->addComponent<Rigidbody2D>();
    // Indicators are children of the cat, so they move with it, and they are shown by being made
    // active.
    auto indicator = [&](const char* name) {
      GameObject* go = ui::makeSprite(catObject, name, Sprite{name, {1, 1}, ""}, {-1, 0, 0})->gameObject();
      go->setActive(false);
      return go;
    };
    GameObject* wet = indicator("WetEffect");
    GameObject* held = indicator("FureballEffect");
    GameObject* smelly = indicator("PoisonedEffect");

    effects = createObject("Effects");
    effects->localPosition = {-6, 0, 0};
    // Icons hang on the separate effects object, which move() has to bring along. They start fully
    // transparent, and a flash raises their alpha.
    auto icon = [&](const char* name) {
      SpriteRenderer* r = ui::makeSprite(effects, name, Sprite{name, {1, 1}, ""}, {1, 1, 0});
      r->color = {1, 1, 1, 0};
      return r->gameObject();
    };

    // The links are filled in right after the component is added, before the first frame runs its
    // start.
    cat = catObject->addComponent<Cat>();
    cat->wetEffect = wet;
    cat->fureballEffect = held;
    cat->poisonedEffect = smelly;
    cat->luckAmount = luckAmount;
    cat->HPAmount = HPAmount;
    cat->fureballCast = fureballCast;
    cat->effects = effects;
    cat->effectFullHeart = icon("EffectFullHeart");
    cat->effectBrokenHeart = icon("EffectBrokenHeart");
    cat->effectClover = icon("EffectClover");
    cat->effect25 = icon("Effect25");
    cat->effect50 = icon("Effect50");
    cat->effect100 = icon("Effect100");
    cat->effectSkunkTik = icon("EffectSkunkTik");
    cat->effectMagnitude = magnitude;
  }

  // An item of a kind, parked off screen until a test moves it.
  Collider2D* item(const std::string& tag, const std::string& name = "") {
    // The name matters where one tag covers several kinds, as with HPIncrease and Milk; without
    // one the tag serves as the name.
    GameObject* go = createObject(name.empty() ? tag : name);
    go->tag = tag;
    go->localPosition = {20, -10, 0};
    return go->addComponent<Collider2D>();
  }

  // Touches the cat with an item of this kind.
  void touch(const std::string& tag, const std::string& name = "") {
    // Calls the contact handler directly, so the touch takes effect at once, between frames,
    // wherever the item is parked.
    cat->onTriggerEnter2D(*item(tag, name));
  }

  Pickup& record(const std::string& name) { return recordIn(*data, name); }

  float catY() const { return cat->gameObject()->position().y; }
  // The cat has no parent, so its local y is also the world y that catY() reads. Followers stay
  // behind until the next move().
  void setCatY(float y) { cat->gameObject()->localPosition.y = y; }
  float alpha(const char* icon) const { return engine.find(icon)->getComponent<SpriteRenderer>()->color.a; }
  int& HP() { return CatProbe::HP(*cat); }
  int& luck() { return CatProbe::luck(*cat); }
};

}  // namespace pv
