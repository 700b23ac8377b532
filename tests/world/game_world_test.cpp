/*
 * Builds the game's complete world with buildGameWorld and checks its fixed data, such as the item
 * kinds and the order of the pool's lists, as well as its behaviour over simulated frames. SetUp
 * builds nothing beyond the base scene; it stores two callbacks, prepare for the data controller
 * and content for the scene, which take effect once a test calls begin(). The pointers in world
 * and to the HUD are therefore not usable before begin(), and a test that needs other data must
 * replace prepare first. The behaviour tests then place objects by hand, step the engine at 60
 * frames a second and read positions, HP and score.
 */
#include "content/game_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cat/cat.h"
#include "content/catalogue.h"
#include "data/item_kinds.h"
#include "platform/analytics.h"
#include "world/world_scene.h"

namespace pv {
namespace {

// The game's world with the real catalogue, a HUD of its own and a run
// controller that only holds the run state.
class GameWorldScene : public WorldScene {
 protected:
  GameWorld world;
  Button* up = nullptr;
  Button* down = nullptr;
  Text* HPAmount = nullptr;
  Text* luckAmount = nullptr;
  Text* scoreText = nullptr;
  GameObject* canvas = nullptr;

  void SetUp() override {
    WorldScene::SetUp();
    // The lock comes after the catalogue, so nothing applyCatalogue fills in can leave a step
    // open. With no step open the pool appends no additions and gives up no stand-by entries,
    // which is why the list tests can expect the bare base list.
    prepare = [](DataController& d) {
      catalogue::applyCatalogue(d);
      lockAllSteps(d);
    };
    // The canvas, buttons and texts have to exist before buildGameWorld, which receives their
    // pointers. The lambda writes to the fixture's members, so a test that calls begin() again
    // works with the new scene's objects.
    content = [this] {
      canvas = ui::makeCanvas();
      up = ui::makeButton(canvas, "ButtonUp", "", {540, 40}, {90, 90});
      down = ui::makeButton(canvas, "ButtonDown", "", {-540, 40}, {90, 90});
      HPAmount = ui::makeText(canvas, "HPAmount", "", {0, 300}, {100, 40});
      luckAmount = ui::makeText(canvas, "LuckAmount", "", {100, 300}, {100, 40});
      scoreText = ui::makeText(canvas, "ScoreText", "", {200, 300}, {100, 40});
      run->scoreText = scoreText;
      run->pointsForPickup = 3;
      world = buildGameWorld({canvas, up, down, HPAmount, luckAmount});
      // Positions are noted here, straight after the build, because the first wave has already
      // moved some items by the time begin() returns.
      for (GameObject* it : items()) builtAt[it] = it->position();
    };
  }
  std::map<GameObject*, Vec3> builtAt;

  // Takes the first wave back off the lanes and stops the waves.
  void quietLanes() {
    // Leaves the lanes empty, so a test can put one item in play and know that no other item
    // changes HP, score or timing.
    world.pool->enabled = false;
    for (GameObject* it : items()) it->localPosition = {-12, -10, 0};
  }

  // Walks the engine's objects instead of the pool's lists, so additions and spares that are not
  // in play are included. The first background strip also carries a ScrollingObject, hence the
  // exclusion by tag prefix.
  std::vector<GameObject*> items() const {
    std::vector<GameObject*> out;
    for (auto* g : engine.objects())
      if (g->getComponent<ScrollingObject>() && !g->tag.starts_with("Background")) out.push_back(g);
    return out;
  }
  // Different kinds can share a tag, as the doggo and the vacuum cleaner do, so the result is
  // whichever comes first in the engine's object order, or null when there is none.
  GameObject* firstItemTagged(const std::string& tag) const {
    for (auto* g : items())
      if (g->tag == tag) return g;
    return nullptr;
  }
};

TEST_F(GameWorldScene, EveryItemIsAParkedScrollingTriggerWithItsOwnPicture) {
  begin();
  std::set<std::string> tags, pictures;
  for (GameObject* it : items()) {
    SCOPED_TRACE(it->name);
    EXPECT_NE(it->getComponent<SpriteRenderer>(), nullptr);
    EXPECT_NE(it->getComponent<Collider2D>(), nullptr);
    EXPECT_NE(it->getComponent<Rigidbody2D>(), nullptr);
    EXPECT_NE(it->getComponent<ResetPickup>(), nullptr);
    // Uses the noted position, not the current one. An item that did not exist when the content
    // was built makes at() throw, which fails the test too.
    EXPECT_EQ(builtAt.at(it), (Vec3{-12, -10, 0}));  // parked
    tags.insert(it->tag);
    pictures.insert(it->getComponent<SpriteRenderer>()->sprite.file());
  }
  const std::set<std::string> kinds = {"HPIncrease", "HPDecrease",  "Lightning",   "Water",    "BlowDryer",
                                       "LuckUp",     "LuckDown",    "ScoreBoost",  "Fureball", "Poison",
                                       "Antidote",   "UpsideDown",  "CatHospital", "Lambda",   "ForceUp",
                                       "ForceDown",  "RandomCutesy"};
  // Comparing whole sets catches a missing kind as well as a tag that is not listed here.
  EXPECT_EQ(tags, kinds);
  // 17 tags plus 2 gives 19 picture files. Copies of one item have to share their file, or the set
  // would grow past that.
  EXPECT_EQ(pictures.size(), kinds.size() + 2);  // fish and milk, doggo and vacuum cleaner share a tag
}

TEST_F(GameWorldScene, ItemsTheCatReadsUpgradesOfBearTheirCatalogueNames) {
  begin();
  std::set<std::string> records;
  for (const Pickup& p : data->pickups) records.insert(p.name);
  for (GameObject* it : items()) {
    // Items with other tags are skipped, so their names need not match a catalogue record.
    if (tagReadsPower(it->tag)) {
      EXPECT_TRUE(records.count(it->name)) << it->name << " (" << it->tag << ")";
    }
  }
}

// The pool's lists, pinned on purpose: their order drives the waves, so a
// change here changes every seeded run (and the golden determinism hash).
TEST_F(GameWorldScene, ThePoolListsFollowTheKindsRows) {
  begin();
  PickUpPool& pool = *world.pool;
  std::vector<std::string> base;
  for (const Ref<GameObject>& item : pool.pickUps) base.push_back(item->name);
  EXPECT_EQ(base,
            (std::vector<std::string>{"Milk",  "Doggo",        "LuckUp",       "LuckDown",     "Lightning",
                                      "Water", "BlowDryer",    "Fureball",     "RandomCutesy", "Milk",
                                      "Doggo", "Lightning",    "RandomCutesy", "RandomCutesy", "Milk",
                                      "Doggo", "RandomCutesy", "LuckUp",       "Water",        "RandomCutesy",
                                      "Doggo", "Milk",         "RandomCutesy", "LuckUp",       "Doggo",
                                      "Water", "Lightning",    "BlowDryer",    "Fureball",     "LuckDown"}));
  // What the steps append, with the step of each.
  std::vector<std::pair<std::string, int>> added;
  // The item's own name and the kind stored beside it have to agree, since the comparison below
  // uses the stored kind alone.
  for (const PoolItem& p : pool.pickupsToAdd) {
    EXPECT_EQ(p.item->name, p.kind);
    added.emplace_back(p.kind, p.step);
  }
  // The list is not sorted by step: index 0 opens at step 3 and index 7 at step 1. Order still
  // matters among entries of the same step, because they are appended in list order.
  EXPECT_EQ(added, (std::vector<std::pair<std::string, int>>{{"FreshFish", 3},
                                                             {"UpsideDown", 4},
                                                             {"UpsideDown", 4},
                                                             {"CatHospital", 2},
                                                             {"Lambda", 5},
                                                             {"ForceUp", 6},
                                                             {"ForceDown", 6},
                                                             {"ScoreBoost", 1},
                                                             {"VacuumCleaner", 3},
                                                             {"FreshFish", 3},
                                                             {"VacuumCleaner", 3},
                                                             {"ForceUp", 6},
                                                             {"Poison", 7},
                                                             {"Antidote", 7},
                                                             {"Poison", 7}}));
  // The stand-by entries 13 to 20 of the base list, given up from the last one down.
  std::vector<std::pair<size_t, int>> standBy;
  for (const PoolItem& p : pool.standBy) {
    // Entries are matched by pointer because names repeat in the base list. An item that is not
    // found would give index 30, the list's size, and fail the comparison.
    auto at = std::find_if(pool.pickUps.begin(), pool.pickUps.end(),
                           [&](const Ref<GameObject>& e) { return e.get() == p.item.get(); });
    standBy.emplace_back(static_cast<size_t>(at - pool.pickUps.begin()), p.step);
  }
  // Step 1 gives up entry 20, step 3 entries 17 and 18, and step 6 entry 13. With all steps open,
  // 22 of the 30 base entries are left.
  EXPECT_EQ(standBy, (std::vector<std::pair<size_t, int>>{
                         {13, 6}, {14, 5}, {15, 4}, {16, 4}, {17, 3}, {18, 3}, {19, 2}, {20, 1}}));
  // Each kind of the stand-by entries has an entry that stays, so giving them up keeps it in play.
  std::set<std::string> kept, given;
  // Entries 0 to 12 and 21 to 29 count as kept. Water, for example, is given up at 18 but stays at
  // 5 and 25.
  for (size_t i = 0; i < base.size(); ++i) (i >= 13 && i <= 20 ? given : kept).insert(base[i]);
  for (const std::string& kind : given) EXPECT_TRUE(kept.count(kind)) << kind;
  // Frequency upgrades in the catalogue's record order: a spare of each good
  // kind, the first item of each bad one.
  std::vector<std::string> frequency;
  // Spares and take-outs are flattened into one list with a sign in front, so a single comparison
  // covers the order of the records and the direction of each upgrade.
  for (const FrequencyItems& f : pool.frequency) {
    if (f.spare) {
      EXPECT_EQ(f.spare->name, f.record);
      frequency.push_back("+" + f.record);
    }
    if (f.takeOut) {
      EXPECT_EQ(f.takeOut->name, f.record);
      frequency.push_back("-" + f.record);
    }
  }
  EXPECT_EQ(frequency, (std::vector<std::string>{"+Milk", "-Doggo", "+LuckUp", "-LuckDown", "-Lightning",
                                                 "+BlowDryer", "+Fureball", "+ScoreBoost", "+CatHospital",
                                                 "+FreshFish", "-VacuumCleaner", "-Poison"}));
  // An unknown record yields an empty entry whose takeOut is null, so the pointer comparisons
  // below fail instead of reading past the list.
  auto upgradeOf = [&](const std::string& record) {
    for (const FrequencyItems& f : pool.frequency)
      if (f.record == record) return f;
    return FrequencyItems{};
  };
  // Five doggos stand in the base list, at 1, 10, 15, 20 and 24, so the name cannot tell which one
  // is taken out and the pointers are compared.
  EXPECT_EQ(upgradeOf("Doggo").takeOut.get(), pool.pickUps[1].get());              // the first doggo
  EXPECT_EQ(upgradeOf("Poison").takeOut.get(), pool.pickupsToAdd[12].item.get());  // the first skunk
  EXPECT_EQ(pool.poweredKinds, (std::vector<std::string>{"ScoreBoost"}));
}

// Every kind's row places its items (PoolPlace): the pool holds each kind with
// a place exactly as often as its row says.
TEST_F(GameWorldScene, EveryPoolPlaceOfTheTableIsAnItemOfThePool) {
  begin();
  PickUpPool& pool = *world.pool;
  // Because the steps are locked, pickUps holds none of the additions yet and no item is counted
  // twice. Spares are left out, as they have no place. Milk stands at 0, 9, 14 and 21, so its row
  // needs four places.
  std::map<std::string, size_t> inPool;
  for (const Ref<GameObject>& item : pool.pickUps) ++inPool[item->name];
  for (const PoolItem& p : pool.pickupsToAdd) ++inPool[p.kind];
  // A kind without a place is absent from the map; operator[] then gives 0, which matches an empty
  // row.
  for (const ItemKind& kind : itemKinds()) EXPECT_EQ(inPool[kind.name], kind.pool.size()) << kind.name;
}

TEST_F(GameWorldScene, TheStripsTouchAndOnlyTheFirstOneScrolls) {
  begin();
  EXPECT_EQ(world.BG1->tag, "Background1");
  EXPECT_EQ(world.BG2->tag, "Background2");
  float width = world.BG1->getComponent<SpriteRenderer>()->boundsSize().x;
  EXPECT_EQ(width, 22.5f);
  EXPECT_EQ(world.BG1->getComponent<SpriteRenderer>()->boundsSize().y, 11.25f);
  // A distance of exactly one width leaves neither a gap nor an overlap between the strips. 22.5
  // and 11.25 are exact in binary, so no tolerance is needed.
  EXPECT_EQ(world.BG2->position().x - world.BG1->position().x, width);
  auto* scroll = world.BG1->getComponent<ScrollingObject>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->BG1.get(), world.BG1);
  EXPECT_EQ(scroll->BG2.get(), world.BG2);
  // The one scroller on the first strip refers to both strips, so the second needs none of its
  // own.
  EXPECT_EQ(world.BG2->getComponent<ScrollingObject>(), nullptr);
  for (GameObject* strip : {world.BG1, world.BG2}) {
    EXPECT_NE(strip->getComponent<RepeatingBg>(), nullptr);
    EXPECT_NE(strip->getComponent<Rigidbody2D>(), nullptr);
  }
}

TEST_F(GameWorldScene, TheCatStartsOnTheMiddleLaneWithEverythingWired) {
  begin();
  Cat& cat = *world.cat;
  GameObject* catObject = cat.gameObject();
  EXPECT_EQ(catObject->name, "Cat");
  EXPECT_EQ(catObject->tag, "Player");
  EXPECT_EQ(catObject->position(), (Vec3{-6, 0, 0}));
  EXPECT_NE(catObject->getComponent<Collider2D>(), nullptr);
  EXPECT_NE(catObject->getComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(cat.anim->currentState(), "running");
  // The status pictures start as inactive objects, unlike the icons below, which stay in place and
  // are hidden by an alpha of 0.
  for (const char* status : {"WetEffect", "FureballEffect", "PoisonedEffect"}) {
    GameObject* s = catObject->find(status);
    ASSERT_NE(s, nullptr) << status;
    EXPECT_FALSE(s->activeSelf()) << status;
  }
  for (const Ref<GameObject>& icon : {cat.effectFullHeart, cat.effectBrokenHeart, cat.effectClover,
                                      cat.effect25, cat.effect50, cat.effect100, cat.effectSkunkTik}) {
    EXPECT_EQ(icon->getComponent<SpriteRenderer>()->color.a, 0) << icon->name;
    EXPECT_EQ(icon->parent(), engine.find("Effects"));
  }
  EXPECT_EQ(cat.effectMagnitude->color.a, 0);
  // The number is drawn under the game's screens, above the world.
  GameObject* layer = cat.effectMagnitude->gameObject()->parent();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->getComponent<Canvas>(), nullptr);
  EXPECT_LT(layer->getComponent<Canvas>()->sortOrder, canvas->getComponent<Canvas>()->sortOrder);
  EXPECT_FALSE(world.fureballCast->activeSelf());
  EXPECT_NE(world.fureballCast->getComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(world.fureballCast->getComponent<Collider2D>(), nullptr);  // only a picture in flight
  EXPECT_EQ(HPAmount->text, " 6");
  // The skin swap shows the selected skin's art for the animation's frame.
  EXPECT_EQ(catObject->getComponent<SpriteRenderer>()->sprite.file().rfind("cat_ginger_", 0), 0u);
}

TEST_F(GameWorldScene, TheAnimationPausesDiesAndComesBack) {
  begin();
  Animator& anim = *world.cat->anim;
  run->isPaused = true;
  // The pause flag lives on the run controller, not on the animator, and gets two frames to show
  // in the animation. A trigger set on the animator itself is given one frame below.
  engine.step(1 / 60.f);
  engine.step(1 / 60.f);
  EXPECT_EQ(anim.currentState(), "paused");
  EXPECT_EQ(world.cat->gameObject()->getComponent<SpriteRenderer>()->sprite.name, "cat_idle");
  run->isPaused = false;
  engine.step(1 / 60.f);
  engine.step(1 / 60.f);
  EXPECT_EQ(anim.currentState(), "running");
  anim.setTrigger("CatDies");
  engine.step(1 / 60.f);
  EXPECT_EQ(anim.currentState(), "dead");
  // CatDies is cleared before CatUndies is set, so the next state depends on the new trigger
  // alone.
  anim.resetTrigger("CatDies");
  anim.setTrigger("CatUndies");
  engine.step(1 / 60.f);
  EXPECT_EQ(anim.currentState(), "running");
}

TEST_F(GameWorldScene, TheMovementButtonsStepTheCatAndReportThemselves) {
  // The test keeps its own shared pointer to the recorder, so it can read the events after the
  // presses.
  auto reports = std::make_shared<RecordingAnalytics>();
  setAnalytics(reports);
  begin();
  // Lanes lie 2 units apart: one press up leads from 0 to 2, and two presses down lead through 0
  // to -2. No frame is stepped in between, so the cat and its number have to move within the press
  // itself.
  up->pressFromPlayer();
  EXPECT_EQ(world.cat->gameObject()->position().y, 2);
  down->pressFromPlayer();
  down->pressFromPlayer();
  EXPECT_EQ(world.cat->gameObject()->position().y, -2);
  EXPECT_EQ(reports->events(AnalyticsNames::selectContent).size(), 3u);
  // The number beside the cat follows it, in canvas units.
  EXPECT_EQ(world.cat->effectMagnitude->gameObject()->getComponent<RectTransform>()->anchoredPosition.y,
            -160);
}

TEST_F(GameWorldScene, ItemsScrollIntoTheCatAndTakeEffect) {
  begin();
  // A doggo comes down the cat's lane.
  quietLanes();
  GameObject* doggo = firstItemTagged("HPDecrease");
  ASSERT_NE(doggo, nullptr);
  doggo->localPosition = {0, 0, 0};
  int frames = 0;
  // Parking changes the item's y, which ends the loop. The limit of 600 frames, or 10 seconds,
  // stops the test if the two never meet.
  while (doggo->position().y == 0) {
    engine.step(1 / 60.f);
    ASSERT_LT(++frames, 600);
  }
  EXPECT_EQ(doggo->position().y, -10);                   // parked again
  // From x 0 to the cat at -6, less 1.25 for the edge, is 4.75 units; at 4.5 units a second that
  // takes about 1.06 seconds, or 63 frames.
  EXPECT_NEAR(frames / 60.f, (6 - 1.25f) / 4.5f, 0.3f);  // met at the edge of the cat's area
  // The doggo takes 2 of the 6 HP. The score still rises by the pointsForPickup of 3 set in SetUp,
  // so a bad item earns points as well.
  EXPECT_EQ(world.cat->getHP(), 4);
  EXPECT_EQ(HPAmount->text, " 4");
  EXPECT_EQ(run->score, 3);
  EXPECT_EQ(scoreText->text, " 3");

  // One in another lane passes by.
  GameObject* milk = firstItemTagged("HPIncrease");
  milk->localPosition = {0, 2, 0};
  // 300 frames are 5 seconds, enough for about 22 units, so the milk passes the cat at -6 and the
  // limit of -11. Its unchanged y shows that it was neither picked up nor parked.
  for (int i = 0; i < 300; ++i) engine.step(1 / 60.f);
  EXPECT_LT(milk->position().x, -11);
  EXPECT_EQ(milk->position().y, 2);
  EXPECT_EQ(world.cat->getHP(), 4);
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

// One setting of the wave rate and of the number of items the pool can draw on.
struct BusyCase {
  int spawnMode;
  float difficulty;
  bool fewerBadItems;  // the frequency upgrades that take items out are owned
};

TEST_F(GameWorldScene, ThereAreAlwaysFiveIdleItemsForAWave) {
  for (BusyCase c :
       {BusyCase{0, 5, false}, BusyCase{1, 5, false}, BusyCase{0, 20, false}, BusyCase{1, 20, false},
        BusyCase{1, 2, false}, BusyCase{1, 5, true}, BusyCase{0, 5, true}}) {
    SCOPED_TRACE("mode " + std::to_string(c.spawnMode) + " at difficulty " + std::to_string(c.difficulty) +
                 (c.fewerBadItems ? " with fewer bad items" : ""));
    // Replaces the callback from SetUp, so the catalogue and the lock have to be applied again
    // here. The case is captured by value because the callback is stored and run later, inside
    // begin().
    prepare = [c](DataController& d) {
      catalogue::applyCatalogue(d);
      lockAllSteps(d);
      d.spawnMode = c.spawnMode;
      // Each of the three upgrades takes one item out of the base list, leaving 27 of 30 entries
      // to fill the waves.
      for (Pickup& p : d.pickups)
        if (c.fewerBadItems && (p.name == "LuckDown" || p.name == "Doggo" || p.name == "Lightning"))
          p.upgradedFrequency = true;
    };
    // Capturing starts before begin() so the first wave is covered too. A wave that finds too few
    // idle items logs a warning, which is what this test looks for.
    Debug::Capture log;
    begin();
    run->scrollSpeed = c.spawnMode == 0 ? -4.f : -2.f;
    // The wave interval shrinks as difficulty grows: in mode 0 it is 2 seconds at 5 and half a
    // second at 20, so items are needed four times as often.
    run->difficulty = c.difficulty;
    world.cat->gameObject()->localPosition.y = 10;  // out of the way: nothing is parked early
    // 7200 frames make 120 seconds, about 60 waves in mode 0 at difficulty 5 and about 20 in mode
    // 1 at difficulty 2.
    for (int i = 0; i < 60 * 120; ++i) engine.step(1 / 60.f);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
  }
}

}  // namespace
}  // namespace pv
