// A seeded run of the real game scene: the cat meets items through the
// physics, and after every contact the score, lives and luck displays must
// have changed as the item's rule says.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "content/scenes.h"
#include "data/data_controller.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace pv {
namespace {

// Plays the real game from the first scene on with a fixed seed and judges each clear contact
// between the cat and an item. In every frame the test reads the displays, notes the items near
// the cat, steps once and sees which of them were taken away. allowedFor() turns the item's tag
// and the earlier readings into the set of permitted changes, because luck can give one contact
// several valid outcomes. Frames with no contact, or with more than one, are not judged.
int shownNumber(Engine& e, const char* name) {
  std::istringstream in(e.find(name)->getComponent<Text>()->text);
  int n = 0;
  in >> n;
  return n;
}

bool shown(Engine& e, const char* name) {
  GameObject* go = e.find(name);
  return go && go->activeInHierarchy();
}

struct Displays {
  int lives, luck, score;
  bool wet, furball, poisoned;
};

Displays read(Engine& e) {
  return {shownNumber(e, "HPAmount"), shownNumber(e, "LuckAmount"), shownNumber(e, "ScoreText"),
          shown(e, "WetEffect"),      shown(e, "FureballEffect"),   shown(e, "PoisonedEffect")};
}

// The changes the rules allow for one contact with an item of this tag (no
// upgrades owned, 3 points per item); a score tick may add 1 in the same frame.
struct Allowed {
  std::set<int> lives, luck, score;
};

Allowed allowedFor(const std::string& tag, const Displays& d, int maxLives) {
  bool luckDraw = d.luck != 0;
  // Being poisoned or having a furball cancels the harm of the bad items below.
  bool shielded = d.poisoned || d.furball;
  // Both helpers return the change after clamping, not the new value: with 9 lives at most,
  // heal(2) at 8 gives 1, and hurt(3) at 2 gives -2.
  auto heal = [&](int h) { return std::min(maxLives, d.lives + h) - d.lives; };
  auto hurt = [&](int h) { return std::max(0, d.lives - h) - d.lives; };
  Allowed a{{0}, {0}, {3}};
  if (tag == "HPIncrease") {
    a.lives = {heal(1)};
    // With luck in play the item may also do nothing or act one stronger, so both results are
    // added to the plain one.
    if (luckDraw) a.lives.insert({0, heal(2)});
  } else if (tag == "HPDecrease") {
    a.lives = {shielded ? 0 : hurt(2)};
    if (luckDraw && !shielded) a.lives.insert({0, hurt(3)});
  } else if (tag == "Lightning") {
    int h = d.wet ? 3 : 1;
    a.lives = {shielded ? 0 : hurt(h)};
    if (luckDraw && !shielded) a.lives.insert({0, hurt(h + 1)});
  } else if (tag == "LuckUp") {
    // Luck stays within -25 to 25: at 24 this allows a change of 1, and LuckDown at -20 allows -5.
    a.luck = {std::min(25, d.luck + 2) - d.luck};
  } else if (tag == "LuckDown") {
    a.luck = {shielded ? 0 : std::max(-25, d.luck - 10) - d.luck};
  } else if (tag == "ScoreBoost") {
    // 28 is the usual 3 points plus 25. With luck the bonus may also be missing (3) or doubled
    // (53).
    a.score = {28};
    if (luckDraw) a.score.insert({3, 53});
  } else if (tag == "CatHospital") {
    a.lives = {0, heal(1)};
    if (luckDraw) a.lives.insert(heal(2));
  } else if (tag == "Lambda") {
    // Rounds up, so 9 lives at most gives 5. The item sets the lives to this half, which raises a
    // low count and lowers a high one; a shield can only prevent the lowering.
    int half = (maxLives + 1) / 2;
    a.lives = {half - d.lives};
    if (d.lives > half && shielded) a.lives.insert(0);
  }
  std::set<int> withTick;
  for (int s : a.score) withTick.insert({s, s + 1});
  a.score = withTick;
  return a;
}

TEST(GameSceneScenario, ContactsThroughThePhysicsChangeTheDisplaysAsTheRulesSay) {
  Debug::Capture log;
  auto dir =
      std::filesystem::temp_directory_path() / ("pawvale-world-scenario-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Files::setDataDir(dir);
  // Fixes the random draws, so that a failing frame comes up again on the next run.
  Seeds::setMaster(1);

  Engine e;
  e.setScreenSize(1280, 720);
  content::registerScenes(e);
  e.loadSceneNow(content::firstScene());
  for (int i = 0; i < 120 && e.activeScene() != "Menu"; ++i) e.step(1 / 60.f);
  ASSERT_EQ(e.activeScene(), "Menu");
  // Enough treats to pay for every continue, so the run lasts.
  DataController::instance->treats = 1000000;
  e.find("ConfirmOver13Button")->getComponent<Button>()->pressFromPlayer();
  e.step(1 / 60.f);
  e.find("StartGameButton")->getComponent<Button>()->pressFromPlayer();
  for (int i = 0; i < 120 && e.activeScene() != "Game"; ++i) e.step(1 / 60.f);
  ASSERT_EQ(e.activeScene(), "Game");
  e.step(1 / 60.f);

  GameObject* cat = e.find("Cat");
  std::vector<GameObject*> items;
  // Collected once for the whole run, which works because a met item is moved away and its object
  // stays in use.
  for (GameObject* go : e.objects())
    if (go->getComponent<Collider2D>() && go != cat && go->tag != "Untagged") items.push_back(go);
  ASSERT_GE(items.size(), 21u);
  int maxLives = shownNumber(e, "HPAmount");
  ASSERT_GT(maxLives, 0);

  std::map<std::string, int> checked;
  Button* up = e.find("ButtonUp")->getComponent<Button>();
  for (int frame = 0; frame < 60 * 240; ++frame) {
    // A slow wander over the lanes meets every kind sooner or later.
    if (frame % 150 == 0) up->pressFromPlayer();
    if (shown(e, "SaveMeButton")) e.find("SaveMeButton")->getComponent<Button>()->pressFromPlayer();
    // Read after the button presses, so the difference covers the coming step and not what a press
    // changed at once.
    Displays before = read(e);
    // Candidates must be noted before the step, since a contact moves the item off to (-12, -10,
    // 0). An item that was not near the cat is thus not mistaken for a met one.
    std::vector<GameObject*> touching;
    for (GameObject* it : items) {
      Vec3 p = it->position();
      if (std::fabs(p.x - cat->position().x) < 1.5f && std::fabs(p.y - cat->position().y) < 0.1f)
        touching.push_back(it);
    }
    e.step(1 / 60.f);
    std::vector<GameObject*> met;
    for (GameObject* it : touching)
      if (it->position() == Vec3{-12, -10, 0}) met.push_back(it);
    // Two contacts in one frame would mix their changes, and with no lives left the rules for a
    // contact do not apply.
    if (met.size() != 1 || before.lives <= 0) continue;
    const std::string& tag = met[0]->tag;
    Displays after = read(e);
    Allowed allowed = allowedFor(tag, before, maxLives);
    SCOPED_TRACE("frame " + std::to_string(frame) + ": " + tag + " at " + std::to_string(before.lives) +
                 " lives, luck " + std::to_string(before.luck));
    EXPECT_TRUE(allowed.lives.count(after.lives - before.lives)) << after.lives - before.lives;
    EXPECT_TRUE(allowed.luck.count(after.luck - before.luck)) << after.luck - before.luck;
    EXPECT_TRUE(allowed.score.count(after.score - before.score)) << after.score - before.score;
    ++checked[tag];
  }
  Seeds::clearMaster();
  int contacts = 0;
  for (auto& [tag, n] : checked) contacts += n;
  EXPECT_GE(contacts, 10);
  // Without these counts the test could pass by judging hardly any contacts.
  for (const char* kind : {"HPIncrease", "HPDecrease", "LuckUp", "LuckDown", "Lightning"})
    EXPECT_GT(checked[kind], 0) << kind;
  for (auto& l : log.lines())
    if (l.level == LogLevel::Error) ADD_FAILURE() << l.text;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pv
