// The real "Menu" scene: its wiring, its rows and its panels, on a data
// controller that holds the game's catalogue.

#include "content/menu_scene.h"

#include "content/catalogue.h"
#include "data/difficulties.h"
#include "data/item_kinds.h"
#include "menu/menu_controller.h"
#include "menu/skins_shop.h"
#include "menu/upgrades_shop.h"
#include "menu_fixture.h"

namespace pv::test {
namespace {

// Walks through the real menu scene as a player would, pressing buttons by path and checking which
// panels show, what is stored, what is saved and which screens are reported. beginMenu fills the
// data from the catalogue, applies the test's prepare hook, builds the scene, runs its first frame
// and then empties the save counter and the reports, so that a test sees just the effects of its
// own actions. press refuses a button that is not active, so a test has to reach a screen in the
// same order as a player, and it runs one frame afterwards so that the next check sees the new
// state.
class MenuSceneTest : public MenuTest {
 public:
  // Runs after the catalogue is applied, so it can override or read catalogue values such as a
  // skin's price. It must be assigned before beginMenu.
  std::function<void(DataController&)> prepare = [](DataController&) {};

  void beginMenu() {
    begin([this] {
      makeData();
      catalogue::applyCatalogue(*data);
      prepare(*data);
      buildMenuScene();
    });
    saves->take();
    reports->entries.clear();
  }

  // Reports a missing object with its path, but still returns null, because a fatal gtest
  // assertion cannot be used in a function that returns a value. Callers that go on to use the
  // object check it or rely on it being part of the scene.
  GameObject* at(const std::string& path) {
    GameObject* g = engine.find(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  // The fatal assertions leave this helper and not the test that called it, so after a failed
  // press the test goes on and may report follow-up failures; the first one is the cause.
  void press(const std::string& path) {
    GameObject* g = at(path);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->activeInHierarchy()) << path;
    g->getComponent<Button>()->pressFromPlayer();
    engine.step(1 / 60.f);
  }
  // A wrong path fails the test through at, so a check that something is not shown cannot pass by
  // a misspelt name.
  bool shown(const std::string& path) {
    GameObject* g = at(path);
    return g && g->activeInHierarchy();
  }
};

TEST_F(MenuSceneTest, AFreshSaveAsksTheAgeQuestionFirst) {
  beginMenu();
  EXPECT_TRUE(shown("Canvas/AgeScreenPanel"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
  EXPECT_EQ(saves->take(), 0);
  // The press is followed by a frame, so the panel swap is complete when the next checks run.
  press("Canvas/AgeScreenPanel/Card/ConfirmOver13Button");
  EXPECT_FALSE(shown("Canvas/AgeScreenPanel"));
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  EXPECT_TRUE(data->userIsOver13);
  EXPECT_EQ(saves->take(), 1);
  // A first launch shows only the way into a run.
  EXPECT_TRUE(shown("Canvas/MainMenuPanel/StartGameButton"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel/ShopButton"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel/SettingsButton"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel/CreditsButton"));
  EXPECT_EQ(at("Canvas/MainMenuPanel/StatusCard/HighScore")->getComponent<Text>()->text, "High Score: 0");
}

// One change made through each control of the settings screen.
struct ControlCase {
  const char* name;
  // Takes the fixture, since the controls are found by path once the scene has been built.
  std::function<void(MenuSceneTest&)> act;
  // Asks the data and not the control whether the change arrived.
  std::function<bool(const DataController&)> stored;
};

// Adds one control case to the scene fixture; each case gets its own scene and its own temporary
// save directory.
class MenuSceneControlTest : public MenuSceneTest, public ::testing::WithParamInterface<ControlCase> {};

// Covers two directions at once. Opening the settings screen must not write the save, although its
// controls have been set from the data, and one change by the player must write it exactly once.
TEST_P(MenuSceneControlTest, EachSettingSavesOnceAndTheSceneSetsItsControlsWithoutSaving) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
  };
  beginMenu();
  press("Canvas/MainMenuPanel/SettingsButton");
  // Pressing the button has to report the screen once; beginMenu has already cleared the report
  // made at start-up.
  EXPECT_EQ(reports->screens(), std::vector<std::string>{"Settings"});
  EXPECT_EQ(saves->take(), 0);
  GetParam().act(*this);
  EXPECT_TRUE(GetParam().stored(*data));
  EXPECT_EQ(saves->take(), 1);
}

Toggle* toggleAt(MenuSceneTest& t, const std::string& path) { return t.at(path)->getComponent<Toggle>(); }
// Both prefixes end in a slash, so a control's name can be added to them directly.
const std::string kSound = "Canvas/SettingsPanel/SoundCard/";
const std::string kPlay = "Canvas/SettingsPanel/GameplayCard/";

// The fallback given for each music pack is the opposite of what the case stores: calm reads a
// missing key as off and expects on, medium and bouncy read it as on and expect off. A pack that
// was never stored therefore fails its case.
INSTANTIATE_TEST_SUITE_P(
    Controls, MenuSceneControlTest,
    ::testing::Values(
        ControlCase{"volume",
                    [](MenuSceneTest& t) {
                      t.at(kSound + "VolumeSlider")->getComponent<Slider>()->setFromPlayer(33);
                    },
                    [](const DataController& d) { return d.settings->volume == 33; }},
        ControlCase{"soundFX",
                    [](MenuSceneTest& t) { toggleAt(t, kSound + "SoundFXToggle")->setFromPlayer(false); },
                    [](const DataController& d) { return !d.settings->enableSoundFX; }},
        ControlCase{"calm", [](MenuSceneTest& t) { toggleAt(t, kSound + "CalmToggle")->setFromPlayer(true); },
                    [](const DataController& d) { return d.musicPacks->valueOr("calmMusic", false); }},
        ControlCase{"medium",
                    [](MenuSceneTest& t) { toggleAt(t, kSound + "MediumToggle")->setFromPlayer(false); },
                    [](const DataController& d) { return !d.musicPacks->valueOr("mediumMusic", true); }},
        ControlCase{"bouncy",
                    [](MenuSceneTest& t) { toggleAt(t, kSound + "BouncyToggle")->setFromPlayer(false); },
                    [](const DataController& d) { return !d.musicPacks->valueOr("bouncyMusic", true); }},
        ControlCase{"spawnMode",
                    [](MenuSceneTest& t) {
                      t.at(kPlay + "SpawnModeDropdown")->getComponent<Dropdown>()->setFromPlayer(1);
                    },
                    [](const DataController& d) { return d.spawnMode == 1; }},
        ControlCase{"difficulty",
                    [](MenuSceneTest& t) {
                      // Picks by place in the list, while the data keeps the saved number of that
                      // table row, so the check goes through the table and does not compare with
                      // 4.
                      t.at(kPlay + "DifficultyDropdown")->getComponent<Dropdown>()->setFromPlayer(4);
                    },
                    [](const DataController& d) { return d.userDifficulty == difficulties()[4].saved; }},
        ControlCase{
            "oneHand",
            [](MenuSceneTest& t) { toggleAt(t, kPlay + "OneHandControlsToggle")->setFromPlayer(true); },
            [](const DataController& d) { return d.isOneHandControls; }},
        ControlCase{"leftHanded",
                    [](MenuSceneTest& t) { toggleAt(t, kPlay + "LeftHandedToggle")->setFromPlayer(true); },
                    [](const DataController& d) { return d.isLeftHanded; }}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(MenuSceneTest, TheVolumeLabelShowsTheStoredValueAndFollowsTheSlider) {
  prepare = [](DataController& d) { d.settings->volume = 70; };
  beginMenu();
  Text* label = at(kSound + "VolumeValue")->getComponent<Text>();
  EXPECT_EQ(label->text, "70");
  // No frame runs between this and the check, so the label has to change along with the slider and
  // not at the next update.
  at(kSound + "VolumeSlider")->getComponent<Slider>()->setFromPlayer(12);
  EXPECT_EQ(label->text, "12");
}

// The shops reach the parts of a row by child index, so the order of children is a contract
// between the scene builder and the shop code. This test checks the kind of component at each
// index; putting a new child in front of these would shift them all.
TEST_F(MenuSceneTest, RowsFollowTheRowConventions) {
  beginMenu();
  auto* skins = at("SkinsShop")->getComponent<SkinsShop>();
  ASSERT_NE(skins, nullptr);
  // Rows and catalogue entries are matched by position, so the two lists must have the same
  // length.
  ASSERT_EQ(skins->skins.size(), data->skins.size());
  for (auto& row : skins->skins) {
    // At least four: more children may follow, as long as the first four keep their places.
    ASSERT_GE(row->childCount(), 4);
    EXPECT_NE(row->child(0)->getComponent<Image>(), nullptr);
    EXPECT_NE(row->child(1)->getComponent<Image>(), nullptr);
    EXPECT_NE(row->child(2)->getComponent<Text>(), nullptr);
    EXPECT_NE(row->child(3)->getComponent<RectTransform>(), nullptr);
  }
  auto* ups = at("UpgradesShop")->getComponent<UpgradesShop>();
  ASSERT_NE(ups, nullptr);
  ASSERT_EQ(ups->pickups.size(), data->pickups.size());
  int withPower = 0;
  for (auto& row : ups->pickups) {
    // Two children mean a row with the frequency panel alone; a third one is the power panel.
    ASSERT_TRUE(row->childCount() == 2 || row->childCount() == 3) << row->path();
    EXPECT_EQ(row->child(1)->name, "FrequencyBuyButton");
    if (row->childCount() == 3) {
      EXPECT_EQ(row->child(2)->name, "PowerBuyButton");
      ++withPower;
    }
    // Starts at 1 because child 0 is the information part of the row and the buy panels follow it.
    for (int p = 1; p < row->childCount(); ++p) {
      GameObject* panel = row->child(p);
      EXPECT_NE(panel->getComponent<Button>(), nullptr);
      EXPECT_NE(panel->child(0)->getComponent<Text>(), nullptr);
      EXPECT_NE(panel->child(1)->getComponent<Image>(), nullptr);
      EXPECT_NE(panel->child(2)->getComponent<Text>(), nullptr);
    }
  }
  // Both kinds of row have to occur. If none had a power panel the branch above would never run,
  // and if all had one the two-child form would go unchecked.
  EXPECT_GT(withPower, 0);
  EXPECT_LT(withPower, static_cast<int>(data->pickups.size()));
}

// The shop rows, the gallery and the settings show what the item kind and
// difficulty tables say.
TEST_F(MenuSceneTest, RowsAndTheDifficultyListFollowTheirTables) {
  beginMenu();
  auto* ups = at("UpgradesShop")->getComponent<UpgradesShop>();
  ASSERT_NE(ups, nullptr);
  ASSERT_EQ(ups->pickups.size(), data->pickups.size());
  for (size_t i = 0; i < ups->pickups.size(); ++i) {
    // The catalogue entry and the item table are joined by name, so a pickup whose name is not in
    // the table stops the test here.
    const ItemKind* kind = itemKindNamed(data->pickups[i].name);
    ASSERT_NE(kind, nullptr) << data->pickups[i].name;
    // Holds both ways: a power panel exists exactly when the table allows a power upgrade.
    EXPECT_EQ(ups->pickups[i]->childCount() == 3, kind->powerUpgrade) << kind->name;
    GameObject* name = ups->pickups[i]->find("Info")->find("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getComponent<Text>()->text, kind->title);
  }
  for (const char* entry : {"ScoreBoost", "CatHospital", "FreshFish", "VacuumCleaner", "Poison", "ExtraHP"}) {
    GameObject* tile = at("Canvas/MainMenuPanel/ItemGallery/" + std::string(entry));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getComponent<Image>()->sprite.name, itemKindNamed(entry)->picture) << entry;
  }
  Dropdown* levels = at(kPlay + "DifficultyDropdown")->getComponent<Dropdown>();
  // Equal lengths make place i in the list stand for row i of the table, which is what the
  // comparison below depends on.
  ASSERT_EQ(levels->options.size(), difficulties().size());
  for (size_t i = 0; i < levels->options.size(); ++i)
    EXPECT_EQ(levels->options[i], difficulties()[i].menuLabel);
}

TEST_F(MenuSceneTest, ShopTabsReportTheirScreensAndRowsBuy) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
    // Exactly the price of the skin bought below: the purchase succeeds at the limit, leaves 0,
    // and so makes the later upgrade unaffordable.
    d.treats = d.skins[1].price;
  };
  beginMenu();
  press("Canvas/MainMenuPanel/ShopButton");
  EXPECT_TRUE(shown("Canvas/ShopPanel/SkinsTab"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
  press("Canvas/ShopPanel/SkinsTab/Skin1");
  EXPECT_EQ(data->selectedSkin, 1);
  EXPECT_EQ(data->treats, 0);
  // Paying, owning and selecting the skin go into a single write of the save.
  EXPECT_EQ(saves->take(), 1);
  press("Canvas/ShopPanel/SetScreenBGsButton");
  EXPECT_TRUE(shown("Canvas/ShopPanel/BackgroundsTab"));
  EXPECT_FALSE(shown("Canvas/ShopPanel/SkinsTab"));
  press("Canvas/ShopPanel/SetScreenPickupsButton");
  press("Canvas/ShopPanel/UpgradesTab/Pickup0/FrequencyBuyButton");  // too dear now
  EXPECT_FALSE(data->pickups[0].upgradedFrequency);
  // The refused purchase turns the balance red, though its button belongs to another tab's row
  // than the balance text.
  EXPECT_EQ(at("Canvas/ShopPanel/TreatsAmountInShop")->getComponent<Text>()->color, Color::red());
  press("Canvas/ShopPanel/SetScreenSkinsButton");
  press("Canvas/ShopPanel/SetScreenHomeButton");
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  // The purchases report no screen; the list holds just the five moves between screens, in order.
  EXPECT_EQ(reports->screens(), (std::vector<std::string>{"Shop", "BGs", "Pickups", "Skins", "Home"}));
  // The home screen's cat has to follow the skin chosen in the shop without the menu being
  // rebuilt.
  EXPECT_EQ(at("Canvas/MainMenuPanel/HeroCat")->getComponent<Image>()->sprite.asset, "cat_tuxedo_idle");
}

// The flash is started by a row on the skins tab, which is then left. Its end must not depend on
// that tab staying in view, or the balance would remain red.
TEST_F(MenuSceneTest, AFlashEndsOnTimeEvenWhenThePlayerSwitchesTabs) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
  };
  beginMenu();
  press("Canvas/MainMenuPanel/ShopButton");
  press("Canvas/ShopPanel/SkinsTab/Skin5");
  Text* treats = at("Canvas/ShopPanel/TreatsAmountInShop")->getComponent<Text>();
  EXPECT_EQ(treats->color, Color::red());
  press("Canvas/ShopPanel/SetScreenBGsButton");
  // 40 frames are about 0.67 s; by then the colour must be back to white.
  for (int i = 0; i < 40; ++i) engine.step(1 / 60.f);
  EXPECT_EQ(treats->color, Color::white());
}

TEST_F(MenuSceneTest, ResetAsksFirstAndThenDeletesTheSaveAndQuits) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
  };
  beginMenu();
  // Written by hand because a reset without a save file does nothing, and the last two checks
  // would then have nothing to prove.
  data->saveToFile();
  press("Canvas/MainMenuPanel/SettingsButton");
  EXPECT_FALSE(shown("Canvas/SettingsPanel/ResetConfirmation"));
  press("Canvas/SettingsPanel/ResetProgressButton");
  EXPECT_TRUE(shown("Canvas/SettingsPanel/ResetConfirmation"));
  press("Canvas/SettingsPanel/ResetConfirmation/Card/CancelResetButton");
  EXPECT_FALSE(shown("Canvas/SettingsPanel/ResetConfirmation"));
  // Cancelling must leave the file alone; checked before the second attempt, which deletes it.
  EXPECT_TRUE(std::filesystem::exists(dataDir / "data"));
  // The question has to come up afresh after a cancel, so its confirm button is active again for
  // the next press.
  press("Canvas/SettingsPanel/ResetProgressButton");
  press("Canvas/SettingsPanel/ResetConfirmation/Card/ConfirmResetButton");
  EXPECT_FALSE(std::filesystem::exists(dataDir / "data"));
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuSceneTest, TheTreatsPanelAndThePrivacyPageAreReachable) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
  };
  beginMenu();
  press("Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton");
  EXPECT_TRUE(shown("Canvas/GetMoreTreatsPanel"));
  EXPECT_NE(engine.find("Canvas/GetMoreTreatsPanel/TreatsNotification"), nullptr);
  press("Canvas/GetMoreTreatsPanel/BackButton");
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  press("Canvas/MainMenuPanel/SettingsButton");
  press("Canvas/SettingsPanel/ViewPrivacyPolicyButton");
  // The statement is ours, in the game: no web page is opened.
  EXPECT_TRUE(shown("Canvas/PrivacyPanel"));
  EXPECT_FALSE(shown("Canvas/SettingsPanel"));
  EXPECT_TRUE(openedUrl.empty());
  press("Canvas/PrivacyPanel/PrivacyBackButton");
  EXPECT_TRUE(shown("Canvas/SettingsPanel"));
  // The privacy page is not reported, neither on opening nor on the way back, so Settings stands
  // in the list once although it was shown twice.
  EXPECT_EQ(reports->screens(), (std::vector<std::string>{"GetMoreTreats", "Home", "Settings"}));
}

// The settings button opens the page inside the game, so the operation is called directly here to
// check the address the scene builder gave the controller.
TEST_F(MenuSceneTest, TheMenuControllerOpensTheCataloguesPrivacyAddress) {
  beginMenu();
  GameObject* root = at("MenuController");
  ASSERT_NE(root, nullptr);
  root->getComponent<MenuController>()->viewPrivacyPolicy();
  EXPECT_EQ(openedUrl, catalogue::privacyPolicyUrl);
}

// Opens the treats panel once from the shop and once from home. The second visit matters: the way
// back must be set anew on each opening, or the panel would lead to the shop again.
TEST_F(MenuSceneTest, TheTreatsPanelLeadsBackToTheScreenItWasOpenedFrom) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
  };
  beginMenu();
  press("Canvas/MainMenuPanel/ShopButton");
  press("Canvas/ShopPanel/SetScreenGetMoreTreatsButton");
  EXPECT_TRUE(shown("Canvas/GetMoreTreatsPanel"));
  EXPECT_FALSE(shown("Canvas/ShopPanel"));
  press("Canvas/GetMoreTreatsPanel/BackButton");
  EXPECT_TRUE(shown("Canvas/ShopPanel"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(shown("Canvas/GetMoreTreatsPanel"));

  press("Canvas/ShopPanel/SetScreenHomeButton");
  press("Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton");
  press("Canvas/GetMoreTreatsPanel/BackButton");
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(shown("Canvas/ShopPanel"));
  // Coming back reports the screen returned to, so Shop and Home each appear a second time after a
  // visit to the treats panel.
  EXPECT_EQ(reports->screens(),
            (std::vector<std::string>{"Shop", "GetMoreTreats", "Shop", "Home", "GetMoreTreats", "Home"}));
}

TEST_F(MenuSceneTest, TheTreatsPanelShowsTheBalance) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
  };
  beginMenu();
  press("Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton");
  // Changed while the panel is already open, so the text has to follow the balance and not just be
  // filled in on opening.
  data->treats = 4321;
  engine.step(1 / 60.f);
  EXPECT_EQ(at("Canvas/GetMoreTreatsPanel/BalanceText")->getComponent<Text>()->text, "4321");
}

TEST_F(MenuSceneTest, TheResetQuestionKeepsTheBackButtonOutOfReach) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
  };
  beginMenu();
  press("Canvas/MainMenuPanel/SettingsButton");
  GameObject* back = at("Canvas/SettingsPanel/SetScreenHomeButton");
  Rect r = back->getComponent<RectTransform>()->rect();
  // The centre of the back button, worked out once and reused, so all three hit tests ask about
  // the same point.
  Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
  EXPECT_EQ(UiPointer::hit(middle), back);
  press("Canvas/SettingsPanel/ResetProgressButton");
  // Nothing at all is hit, so a press here neither leaves the screen nor answers the question by
  // accident.
  EXPECT_EQ(UiPointer::hit(middle), nullptr);
  press("Canvas/SettingsPanel/ResetConfirmation/Card/CancelResetButton");
  // The cover must go away with the question; if it stayed, the back button would be visible but
  // dead.
  EXPECT_EQ(UiPointer::hit(middle), back);
}

// The shops move the selected row's label to a fixed spot; there it stands in
// the middle of its card, on the rows selected at start and after a purchase.
TEST_F(MenuSceneTest, TheSelectedLabelIsCentredOnItsCard) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
    // Enough for both purchases below, so that neither is refused and the rows really become
    // selected.
    d.treats = 100000;
  };
  beginMenu();
  // Checks one row by its path. The text is compared first, because a row that is not selected has
  // its label in another place and the position would mean nothing.
  auto expectCentred = [this](const std::string& row) {
    SCOPED_TRACE(row);
    GameObject* card = at(row);
    ASSERT_NE(card, nullptr);
    GameObject* price = card->child(2);
    EXPECT_EQ(price->getComponent<Text>()->text, "SELECTED");
    Rect c = card->getComponent<RectTransform>()->rect();
    Rect p = price->getComponent<RectTransform>()->rect();
    // Compares the centres across, within half a unit. For a card at x 100 that is 200 wide the
    // centre is 200, so a label 160 wide has to start at 120.
    EXPECT_NEAR(p.x + p.w / 2, c.x + c.w / 2, 0.5f);
  };
  press("Canvas/MainMenuPanel/ShopButton");
  expectCentred("Canvas/ShopPanel/SkinsTab/Skin0");
  // Checked before the backgrounds tab has been opened, so the label must be placed at start-up
  // and not on the first visit.
  expectCentred("Canvas/ShopPanel/BackgroundsTab/Background0");
  press("Canvas/ShopPanel/SkinsTab/Skin3");
  expectCentred("Canvas/ShopPanel/SkinsTab/Skin3");
  // The tab has to be open first, since press refuses a row that is not active.
  press("Canvas/ShopPanel/SetScreenBGsButton");
  press("Canvas/ShopPanel/BackgroundsTab/Background2");
  expectCentred("Canvas/ShopPanel/BackgroundsTab/Background2");
}

}  // namespace
}  // namespace pv::test
