// The menu's ways between its screens: the treats panel leading back the way
// the player came, the shop's tabs, and the pictures of what was picked.

#include "menu/menu_screens.h"

#include <memory>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace pv::test {
namespace {

class MenuScreensTest : public MenuTest {
 protected:
  // Not placed in the scene: only its screen reports are used.
  std::shared_ptr<MenuController> menu = std::make_shared<MenuController>();
  MenuScreens screens;
  GameObject* home = nullptr;
  GameObject* shop = nullptr;
  GameObject* treats = nullptr;

  void beginScreens() {
    begin([this] {
      GameObject* canvas = ui::makeCanvas();
      home = ui::makeGroup(canvas, "Home");
      shop = ui::makeGroup(canvas, "Shop");
      treats = ui::makeGroup(canvas, "Treats");
      screens.menu = Ref<MenuController>(menu.get());
      screens.home = Ref<GameObject>(home);
      screens.shop = Ref<GameObject>(shop);
      screens.treats = Ref<GameObject>(treats);
    });
    reports->entries.clear();
  }

  // The screens shown, in the order home, shop, treats.
  std::vector<bool> shown() const { return {home->activeSelf(), shop->activeSelf(), treats->activeSelf()}; }
};

struct WayIn {
  const char* name;
  std::vector<bool> fromShop;  // each visit to the treats panel, from the shop or from home
  std::vector<bool> shownAfter;
  std::vector<std::string> reported;
};

class TreatsWayBackTest : public MenuScreensTest, public ::testing::WithParamInterface<WayIn> {};

// Each visit: the way in, then the treats panel's own back button (it shows
// the home screen), then the way back.
TEST_P(TreatsWayBackTest, LeadsBackTheLatestWayIn) {
  const WayIn& c = GetParam();
  beginScreens();
  for (bool fromShop : c.fromShop) {
    home->setActive(!fromShop);
    shop->setActive(fromShop);
    treats->setActive(false);
    if (fromShop)
      screens.openTreatsFromShop();
    else
      screens.openTreatsFromHome();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    treats->setActive(false);
    home->setActive(true);
    screens.backFromTreats();
  }
  EXPECT_EQ(shown(), c.shownAfter);
  EXPECT_EQ(reports->screens(), c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, TreatsWayBackTest,
    ::testing::Values(WayIn{"FromHome", {false}, {true, false, false}, {"Home"}},
                      WayIn{"FromShop", {true}, {false, true, false}, {"Shop"}},
                      WayIn{"FromShopThenHome", {true, false}, {true, false, false}, {"Shop", "Home"}},
                      WayIn{"FromHomeThenShop", {false, true}, {false, true, false}, {"Home", "Shop"}}),
    [](const ::testing::TestParamInfo<WayIn>& info) { return std::string(info.param.name); });

TEST_F(MenuScreensTest, AScreenShownInsteadOfAMissingOneIsReported) {
  beginScreens();
  Debug::Capture cap;
  engine.guarded(nullptr, "test", [this] { showScreenInstead(Ref<GameObject>(), Ref<GameObject>(shop)); });
  EXPECT_EQ(cap.count(LogLevel::Error), 1);
}

TEST_F(MenuScreensTest, EachTabShowsItsGroupAndLightsOnlyItsButton) {
  ShopTabs tabs;
  std::vector<GameObject*> groups;
  std::vector<Image*> faces;
  begin([&] {
    GameObject* canvas = ui::makeCanvas();
    for (int t = 0; t < 3; ++t) {
      faces.push_back(ui::makePanel(canvas, "Tab" + std::to_string(t), {0, 0}, {10, 10}, Color::white()));
      groups.push_back(ui::makeGroup(canvas, "Group" + std::to_string(t)));
      tabs.faces.emplace_back(faces.back());
      tabs.groups.emplace_back(groups.back());
    }
  });
  tabs.selectedFace = Color{1, 0.5f, 0, 1};
  tabs.idleFace = Color{0.5f, 0.5f, 0.5f, 1};
  for (int chosen : {2, 0, 1}) {
    SCOPED_TRACE("tab " + std::to_string(chosen));
    tabs.select(chosen);
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(groups[static_cast<size_t>(t)]->activeSelf(), t == chosen);
      EXPECT_EQ(faces[static_cast<size_t>(t)]->color, t == chosen ? tabs.selectedFace : tabs.idleFace);
    }
  }
}

struct Picks {
  const char* name;
  int skin;
  int background;
  const char* cat;       // the hero cat's picture
  const char* backdrop;  // the backdrop's picture
};

class ShowPicksTest : public MenuScreensTest, public ::testing::WithParamInterface<Picks> {};

TEST_P(ShowPicksTest, TheHomeScreenShowsTheSelectedSkinAndBackground) {
  const Picks& c = GetParam();
  Image* hero = nullptr;
  Image* backdrop = nullptr;
  begin([&] {
    makeData();
    Skin ginger;
    ginger.animation = {Sprite{"cat_ginger_walk", {1, 1}, ""}, Sprite{"cat_idle", {1, 1}, "cat_ginger_idle"}};
    Skin tuxedo;
    tuxedo.animation = {Sprite{"cat_tuxedo_walk", {1, 1}, ""}};
    data->skins = {ginger, tuxedo};
    Background garden;
    garden.sprite = Sprite{"bg_garden", {1, 1}, ""};
    data->backgrounds = {garden};
    GameObject* canvas = ui::makeCanvas();
    hero = ui::makeImage(canvas, "HeroCat", Sprite{}, {0, 0}, {10, 10});
    backdrop = ui::makeImage(canvas, "Backdrop", Sprite{}, {0, 0}, {10, 10});
  });
  data->selectedSkin = c.skin;
  data->selectedBackground = c.background;
  screens.heroCat = Ref<Image>(hero);
  screens.backdrop = Ref<Image>(backdrop);
  screens.showPicks();
  EXPECT_EQ(hero->sprite.name, c.cat);
  EXPECT_EQ(backdrop->sprite.name, c.backdrop);
}

// A skin stands in its "cat_idle" frame, or its first frame when it has none;
// a selection outside the catalogue shows no cat and the living room.
INSTANTIATE_TEST_SUITE_P(Selections, ShowPicksTest,
                         ::testing::Values(Picks{"IdleFrame", 0, 0, "cat_idle", "bg_garden"},
                                           Picks{"FirstFrame", 1, 0, "cat_tuxedo_walk", "bg_garden"},
                                           Picks{"PastTheEnd", 2, 1, "", "bg_livingroom"},
                                           Picks{"Negative", -1, -1, "", "bg_livingroom"}),
                         [](const ::testing::TestParamInfo<Picks>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pv::test
