/*
 * Builds two scenes whose buttons load each other, and registers their builders with the engine.
 * In the first, a toggle, a slider and a dropdown report into one shared text line through handles
 * captured by their listeners, while a probe component tallies input each frame and prints the
 * totals. Another component sits on an object kept across loads, so its count spans scenes. Both
 * components also give out their figures as strings through debugFields().
 */
#include "content/placeholder_scenes.h"

#include <string>

#include "content/ui_kit.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace pv::content {

namespace {

// Counts what reaches the game: touches, swipes and movement-button presses.
class PlaceholderProbe : public Behaviour {
 public:
  const char* className() const override { return "PlaceholderProbe"; }
  // The touch and swipe totals are raised in update(); the two press totals are raised from
  // outside, by the button listeners that buildPlaceholder() attaches.
  int touchesBegan = 0, touchesEnded = 0, swipesUp = 0, swipesDown = 0, upPresses = 0, downPresses = 0;
  Ref<Text> display;

  void update() override {
    if (Input::touchCount() > 0) {
      // Only touch 0 is read, so further fingers on the screen add nothing to the totals.
      Touch t = Input::getTouch(0);
      if (t.phase == TouchPhase::Began) {
        ++touchesBegan;
        startY_ = t.position.y;
      } else if (t.phase == TouchPhase::Ended) {
        ++touchesEnded;
        float moved = t.position.y - startY_;
        // A swipe is judged when the touch ends and must travel more than an eighth of the screen
        // height vertically. On a screen 720 high that is more than 90: a move of 100 counts as
        // up, -100 as down, and exactly 90 as neither, though the touch still counts as ended.
        float enough = static_cast<float>(Screen::height()) / 8;
        if (moved > enough) ++swipesUp;
        if (moved < -enough) ++swipesDown;
      }
    }
    if (display)
      display->text = "touches " + std::to_string(touchesBegan) + "/" + std::to_string(touchesEnded) +
                      " swipes " + std::to_string(swipesUp) + "/" + std::to_string(swipesDown) + " buttons " +
                      std::to_string(upPresses) + "/" + std::to_string(downPresses);
  }

  std::vector<std::pair<std::string, std::string>> debugFields() const override {
    return {{"touchesBegan", std::to_string(touchesBegan)}, {"touchesEnded", std::to_string(touchesEnded)},
            {"swipesUp", std::to_string(swipesUp)},         {"swipesDown", std::to_string(swipesDown)},
            {"upPresses", std::to_string(upPresses)},       {"downPresses", std::to_string(downPresses)}};
  }

 private:
  // Height at which touch 0 last began, kept between frames until the touch ends.
  float startY_ = 0;
};

// Lives across loads and counts them.
class SceneCounter : public Behaviour {
 public:
  const char* className() const override { return "SceneCounter"; }
  int loads = 0;
  std::string lastScene;
  void update() override {
    // The count rises only when the active scene's name differs from the one seen in the previous
    // update. The first name seen counts too, so going from "Placeholder" to "Second" and back
    // gives three.
    const std::string& now = gameObject()->engine().activeScene();
    if (now != lastScene) {
      lastScene = now;
      ++loads;
    }
  }
  std::vector<std::pair<std::string, std::string>> debugFields() const override {
    return {{"loads", std::to_string(loads)}, {"lastScene", lastScene}};
  }
};

void buildPlaceholder() {
  using namespace ui;
  GameObject* canvas = makeCanvas();
  makeText(canvas, "Title", "Pawvale", {0, 260}, {800, 80}, 48);
  Text* last = makeText(canvas, "LastChange", "", {0, 180}, {800, 50}, 28);
  // The listeners below run after this function has returned, so each holds its own copy of the
  // handle.
  Ref<Text> lastRef(last);

  Button* next = makeButton(canvas, "LoadSecondButton", "Next", {0, -100}, {300, 90});
  next->addListener([] { SceneManager::loadScene(kSecondScene); });

  Toggle* toggle = makeToggle(canvas, "TestToggle", "Toggle", {-400, 80}, {300, 60});
  toggle->onValueChanged.push_back(
      [lastRef](bool on) { lastRef->text = std::string("toggle ") + (on ? "on" : "off"); });
  Slider* slider = makeSlider(canvas, "TestSlider", {0, 80}, {300, 40}, 0, 10, 5);
  // The cast drops the fraction, so 7.9 is shown as 7.
  slider->onValueChanged.push_back(
      [lastRef](float v) { lastRef->text = "slider " + std::to_string(static_cast<int>(v)); });
  Dropdown* dropdown = makeDropdown(canvas, "TestDropdown", {"One", "Two", "Three"}, {400, 80}, {300, 60});
  dropdown->onValueChanged.push_back([lastRef](int i) { lastRef->text = "dropdown " + std::to_string(i); });

  GameObject* probeObject = makeGroup(canvas, "Probe", {0, -250}, {900, 50});
  auto* probe = probeObject->addComponent<PlaceholderProbe>();
  probe->display = Ref<Text>(probeObject->addComponent<Text>());
  Ref<PlaceholderProbe> probeRef(probe);
  Button* up = makeButton(canvas, "ButtonUp", "Up", {560, 100}, {120, 120});
  up->addListener([probeRef] { ++probeRef->upPresses; });
  Button* down = makeButton(canvas, "ButtonDown", "Down", {560, -100}, {120, 120});
  down->addListener([probeRef] { ++probeRef->downPresses; });
  // The button keeps its listener, so downPresses shows whether a press got through while it is
  // not interactable.
  down->interactable = false;

  GameObject* hidden = makeGroup(canvas, "HiddenPanel", {0, 0}, {400, 200});
  makeButton(hidden, "HiddenButton", "Hidden", {0, 0}, {200, 80});
  hidden->setActive(false);

  SpriteRenderer* cat = makeSprite(nullptr, "Cat", Sprite{"cat_ginger_idle", {2, 2}, ""}, {-6, 0, 0});
  cat->gameObject()->tag = "Player";
  cat->gameObject()->addComponent<Collider2D>()->size = {2, 2};

  // This builder runs again whenever the scene is loaded, while the first Keeper is still alive.
  // Without the check each return would add another, with a count of its own.
  if (!Engine::current().find("Keeper")) {
    GameObject* keeper = createObject("Keeper");
    keeper->addComponent<SceneCounter>();
    dontDestroyOnLoad(keeper);
  }
}

void buildSecond() {
  using namespace ui;
  GameObject* canvas = makeCanvas();
  makeText(canvas, "Title", "Second scene", {0, 260}, {800, 80}, 48);
  Button* back = makeButton(canvas, "BackButton", "Back", {0, -100}, {300, 90});
  back->addListener([] { SceneManager::loadScene(kPlaceholderScene); });
  SpriteRenderer* ball = makeSprite(nullptr, "Ball", Sprite{"fureball_projectile", {1, 1}, ""}, {0, 2, 0});
  ball->gameObject()->addComponent<Rigidbody2D>()->velocity = {1, 0};
}

}  // namespace

void registerPlaceholderScenes(Engine& engine) {
  engine.registerScene(kPlaceholderScene, buildPlaceholder);
  engine.registerScene(kSecondScene, buildSecond);
}

}  // namespace pv::content
