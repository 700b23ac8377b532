// The menu feels alive without making anyone wait: screens fade in while they
// already work, the cat blinks and flicks its tail over its own picture, and
// the "Reduced motion" setting is kept in our preferences file.

#include "content/catalogue.h"
#include "content/menu_scene.h"
#include "data/preferences.h"
#include "menu_fixture.h"
#include "platform/navigation.h"
#include "platform/render.h"

namespace pv::test {
namespace {

// Runs the built menu scene frame by frame and checks what is drawn, what can be pressed and what
// is stored. beginMenu fills a fresh data controller from the catalogue, answers the age question
// in advance so the home screen is usable, and builds the scene; the other helpers find objects by
// path, advance sixtieth-second steps and press buttons. Reduced motion and the keys-seen flag
// live outside the scene and outlast a rebuild, so the tests that depend on a certain value set it
// after beginMenu and before the action it should affect.
class MenuAlive : public MenuTest {
 public:
  void beginMenu() {
    begin([this] {
      makeData();
      catalogue::applyCatalogue(*data);
      data->userIsOver13 = true;
      buildMenuScene();
    });
  }
  GameObject* at(const std::string& path) { return engine.find(path); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1 / 60.f);
  }
  void press(const std::string& path) { at(path)->getComponent<Button>()->pressFromPlayer(); }
};

}  // namespace

TEST_F(MenuAlive, AScreenIsThereAtOnceAndFadesInWithinAFifthOfASecond) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    beginMenu();
    // Set before the press, so the choice is already in force when the settings screen starts to
    // fade.
    Preferences::shared().set(PreferenceKeys::reducedMotion, reduced);
    press("Canvas/MainMenuPanel/SettingsButton");
    frames(1);
    GameObject* settings = at("Canvas/SettingsPanel");
    ASSERT_TRUE(settings->activeInHierarchy()) << "the screen is there at once";
    EXPECT_FALSE(at("Canvas/MainMenuPanel")->activeInHierarchy());
    const DrawAdjust* drawn = settings->getComponent<DrawAdjust>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_LT(drawn->alpha, 1);
    // Both runs fade, but the downward or upward shift belongs to full motion: there y must be
    // below 0, and with reduced motion it must not be.
    EXPECT_EQ(drawn->offset.y < 0, !reduced);
    // Its controls answer on the first frame.
    GameObject* back = at("Canvas/SettingsPanel/SetScreenHomeButton");
    ASSERT_NE(back, nullptr);
    Rect r = back->getComponent<RectTransform>()->rect();
    EXPECT_EQ(UiPointer::hit({r.x + r.w / 2, r.y + r.h / 2}), back);
    // Together with the frame above this makes 11 frames, 11/60 or about 0.18 s, which stays
    // inside the fifth of a second.
    frames(10);
    EXPECT_EQ(drawn->alpha, 1);
    EXPECT_EQ(drawn->offset.y, 0);
  }
}

TEST_F(MenuAlive, TheCatBlinksAndFlicksItsTailOverItsOwnPicture) {
  beginMenu();
  GameObject* hero = at("Canvas/MainMenuPanel/HeroCat");
  GameObject* pose = at("Canvas/MainMenuPanel/HeroCatPose");
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(pose, nullptr);
  // A copy, not a reference, so that the comparison in the loop would notice a changed picture.
  const Sprite idle = hero->getComponent<Image>()->sprite;
  bool blinked = false, flicked = false;
  // 480 frames are eight seconds of menu time; both a blink and a flick must turn up at least once
  // within them.
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);
    bool posing = !DrawAdjust::composed(*pose).hidden;
    EXPECT_EQ(posing, DrawAdjust::composed(*hero).hidden) << "exactly one of the two shows";
    if (posing) {
      const std::string& file = pose->getComponent<Image>()->sprite.file();
      blinked = blinked || file == idle.file() + "_blink";
      flicked = flicked || file == idle.file() + "_flick";
    }
    EXPECT_EQ(hero->getComponent<Image>()->sprite, idle) << "the cat's own picture stays";
  }
  EXPECT_TRUE(blinked);
  EXPECT_TRUE(flicked);
}

TEST_F(MenuAlive, ReducedMotionIsASettingOfOurOwn) {
  beginMenu();
  GameObject* toggle = at("Canvas/KeysAndTextPanel/TextCard/ReducedMotionToggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->getComponent<Toggle>()->isOn());
  // Empties the counter, so the zero below speaks of the toggle alone and not of building the
  // scene.
  saves->take();
  toggle->getComponent<Toggle>()->setFromPlayer(true);
  EXPECT_TRUE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, false));
  EXPECT_EQ(saves->take(), 0) << "not in the save file";
  Preferences::shared().reload();
  EXPECT_TRUE(Preferences::shared().getBool(PreferenceKeys::reducedMotion, false)) << "kept on disk";
  // The second scene gets a new data controller, so the toggle can come up on only through the
  // preferences.
  beginMenu();
  EXPECT_TRUE(at("Canvas/KeysAndTextPanel/TextCard/ReducedMotionToggle")->getComponent<Toggle>()->isOn());
}

}  // namespace pv::test

namespace pv::test {

// On a touch-only phone the text card says nothing of keys and pads; the
// first key (or pad button) brings their help back.
TEST_F(MenuAlive, KeysAndTextTellsOfKeysOnlyOnceKeysWereSeen) {
  beginMenu();
  Navigation::setKeysSeen(false);
  press("Canvas/MainMenuPanel/SettingsButton");
  frames(2);
  press("Canvas/SettingsPanel/KeysAndTextButton");
  frames(2);
  EXPECT_FALSE(at("Canvas/KeysAndTextPanel/KeysCard")->activeSelf());
  EXPECT_FALSE(at("Canvas/KeysAndTextPanel/TextCard/MenuKeys")->activeSelf());
  EXPECT_TRUE(at("Canvas/KeysAndTextPanel/TextCard/TextSizeDropdown")->activeInHierarchy());
  EXPECT_TRUE(at("Canvas/KeysAndTextPanel/TextCard/ReducedMotionToggle")->activeInHierarchy());
  EXPECT_EQ(at("Canvas/KeysAndTextPanel/TextCard")->getComponent<RectTransform>()->anchoredPosition.x, 0);
  for (InputDevice device : {InputDevice::Keyboard, InputDevice::Pad}) {
    SCOPED_TRACE(deviceName(device));
    // Cleared for each device; otherwise the keyboard's pass would leave the card showing and the
    // pad's pass would prove nothing.
    Navigation::setKeysSeen(false);
    frames(1);
    ASSERT_FALSE(at("Canvas/KeysAndTextPanel/KeysCard")->activeSelf());
    Navigation::noteDevice(device);
    frames(1);
    EXPECT_TRUE(at("Canvas/KeysAndTextPanel/KeysCard")->activeSelf());
    EXPECT_TRUE(at("Canvas/KeysAndTextPanel/TextCard/MenuKeys")->activeSelf());
  }
  Navigation::noteDevice(InputDevice::Touch);
  frames(1);
  EXPECT_TRUE(at("Canvas/KeysAndTextPanel/KeysCard")->activeSelf()) << "keys once seen stay known";
}

}  // namespace pv::test
