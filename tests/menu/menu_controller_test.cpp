// The main menu behaviour on a small scene: its start-up, the settings
// operations, the age question, the screen reports and the progress reset.

#include "menu/menu_controller.h"

#include <fstream>
#include <map>

#include "content/catalogue.h"
#include "data/difficulties.h"
#include "data/item_kinds.h"
#include "menu_fixture.h"

namespace pv::test {
namespace {

// Runs the menu controller on a hand-built scene and checks what its operations leave in the data,
// the save file, the sound player and the screen reports. beginMenu makes the data, lets the
// test's prepare hook edit it, then adds the sound player and the bound controls, so the
// controller's start in the first frame reads finished data. Tests then act through a control or
// call an operation directly, often emptying the save counter first so that later counts belong to
// that action. The order of the names here is also the bit order of the entriesShown masks, so the
// two must change together.
const char* const kEntries[] = {"ScoreBoost",    "CatHospital", "FreshFish",
                                "VacuumCleaner", "Poison",      "ExtraHP"};

// The raw pointers stay null and the maps empty until beginMenu has built the scene, so tests
// touch controls after that call. The scene owns the objects; the fixture just remembers where
// they are.
class MenuControllerTest : public MenuTest {
 public:  // the table of setting cases drives the controls directly
  MenuController* menu = nullptr;
  std::map<std::string, GameObject*> objects;
  Slider* volume = nullptr;
  Dropdown* spawnMode = nullptr;
  Dropdown* difficulty = nullptr;
  std::map<std::string, Toggle*> toggles;
  // Edits the data before the controller starts. It has to be assigned before beginMenu, since
  // changing it later has no effect on a scene already built.
  std::function<void(DataController&)> prepare = [](DataController&) {};

  // Knows the objects made through the group helper in beginMenu. A name that was not registered
  // throws from map::at instead of quietly adding a null entry.
  GameObject* obj(const std::string& n) { return objects.at(n); }

  // The menu with every control bound to its operation, the way the menu scene wires them.
  void beginMenu() {
    begin([this] {
      makeData();
      // Set ahead of the hook, so a test that cares about the volume can replace the 40, as the
      // start-up test does with 33.5.
      data->settings->volume = 40;
      prepare(*data);
      makeFX();
      GameObject* canvas = ui::makeCanvas();
      menu = createObject("MenuController")->addComponent<MenuController>();
      menu->privacyPolicyUrl = catalogue::privacyPolicyUrl;  // as the scene builder gives it
      // The callbacks below outlive this builder, so they capture this reference by value and not
      // the local variable.
      Ref<MenuController> m(menu);
      auto text = [&](const char* n) { return ui::makeText(canvas, n, "", {0, 0}, {100, 40}); };
      auto group = [&](const std::string& n) { return objects[n] = ui::makeGroup(canvas, n); };
      menu->treatsAmountInShop = Ref<Text>(text("TreatsAmountInShop"));
      menu->treatsAmountInMainMenu = Ref<Text>(text("TreatsAmountInMainMenu"));
      menu->highScore = Ref<Text>(text("HighScore"));
      volume = ui::makeSlider(canvas, "VolumeSlider", {0, 0}, {200, 30}, 0, 100, 100);
      volume->onValueChanged.push_back([m](float v) { m->updateVolumeInDataController(v); });
      menu->volumeSlider = Ref<Slider>(volume);
      spawnMode = ui::makeDropdown(canvas, "SpawnModeDropdown", {"Scattered", "Columns"}, {0, 0}, {200, 40});
      spawnMode->onValueChanged.push_back([m](int v) { m->setSpawnMode(v); });
      menu->spawnModeDropdown = Ref<Dropdown>(spawnMode);
      menu->ageScreenPanel = Ref<GameObject>(group("AgeScreenPanel"));
      // Hidden here so that finding it active later proves the controller showed it.
      obj("AgeScreenPanel")->setActive(false);
      menu->mainMenuPanel = Ref<GameObject>(group("MainMenuPanel"));
      // Makes one toggle, binds it to the given member function, and files it under its object
      // name so the setting cases can look it up. The member pointer is copied into the callback,
      // because the parameter is gone once the helper returns.
      auto toggle = [&](const char* n, void (MenuController::*op)(bool)) {
        Toggle* t = ui::makeToggle(canvas, n, n, {0, 0}, {200, 40}, true);
        t->onValueChanged.push_back([m, op](bool on) { (m.get()->*op)(on); });
        toggles[n] = t;
        return Ref<Toggle>(t);
      };
      menu->calmToggle = toggle("CalmToggle", &MenuController::toggleCalmMusic);
      menu->mediumToggle = toggle("MediumToggle", &MenuController::toggleMediumMusic);
      menu->bouncyToggle = toggle("BouncyToggle", &MenuController::toggleBouncyMusic);
      menu->soundFXToggle = toggle("SoundFXToggle", &MenuController::toggleSoundFX);
      menu->oneHandControlsToggle = toggle("OneHandControlsToggle", &MenuController::toggleOneHandControls);
      menu->leftHandedToggle = toggle("LeftHandedToggle", &MenuController::toggleLeftHanded);
      menu->audioSource = Ref<SoundFX>(fx);
      menu->shopButton = Ref<GameObject>(group("ShopButton"));
      menu->settingsButton = Ref<GameObject>(group("SettingsButton"));
      menu->creditsButton = Ref<GameObject>(group("CreditsButton"));
      for (const char* entry : kEntries) {
        const ItemKind* kind = itemKindNamed(entry);
        // An entry without an item kind has no unlock step to give. ASSERT leaves just this
        // builder, so the controls that follow would be missing from the scene.
        ASSERT_NE(kind, nullptr) << entry;
        // Ties an entry, its locked placeholder and the step that swaps them; the step comes from
        // the item table, so the tests follow that table.
        menu->gallery.push_back({Ref<GameObject>(group(entry)),
                                 Ref<GameObject>(group(std::string("Locked") + entry)), kind->unlockStep});
        // The entry starts hidden and its placeholder is left as made, so an entry found active
        // was opened by the controller.
        obj(entry)->setActive(false);
      }
      difficulty =
          ui::makeDropdown(canvas, "DifficultyDropdown", {"0", "1", "2", "3", "4"}, {0, 0}, {200, 40});
      difficulty->onValueChanged.push_back([m](int v) { m->setDifficulty(v); });
      menu->difficultyDropdown = Ref<Dropdown>(difficulty);
    });
  }

  std::string textOf(const char* n) {
    return engine.find(std::string("Canvas/") + n)->getComponent<Text>()->text;
  }
};

TEST_F(MenuControllerTest, AFreshSaveAsksTheAgeQuestionAndShowsAZeroHighScore) {
  beginMenu();
  EXPECT_TRUE(obj("AgeScreenPanel")->activeSelf());
  EXPECT_FALSE(obj("MainMenuPanel")->activeSelf());
  EXPECT_EQ(textOf("HighScore"), "High Score: 0");
  EXPECT_EQ(textOf("TreatsAmountInMainMenu"), "0");
  // A first launch hides the shop, settings and credits buttons.
  EXPECT_FALSE(obj("ShopButton")->activeSelf());
  EXPECT_FALSE(obj("SettingsButton")->activeSelf());
  EXPECT_FALSE(obj("CreditsButton")->activeSelf());

  menu->confirmOver13();
  EXPECT_EQ(lastEffect(), "catSoft");
  EXPECT_FALSE(obj("AgeScreenPanel")->activeSelf());
  EXPECT_TRUE(obj("MainMenuPanel")->activeSelf());
  EXPECT_TRUE(data->userIsOver13);
  // The counter has not been emptied since set-up, so a total of 1 says two things: start-up wrote
  // nothing, and the confirmation wrote once.
  EXPECT_EQ(saves->take(), 1);
}

TEST_F(MenuControllerTest, AConfirmedAgeAndALaterLaunchShowTheHomeScreen) {
  prepare = [](DataController& d) {
    d.userIsOver13 = true;
    d.isFirstLaunch = false;
    d.treats = 1234;
    d.highScore = 987;
  };
  beginMenu();
  EXPECT_FALSE(obj("AgeScreenPanel")->activeSelf());
  EXPECT_TRUE(obj("MainMenuPanel")->activeSelf());
  EXPECT_TRUE(obj("ShopButton")->activeSelf());
  EXPECT_TRUE(obj("SettingsButton")->activeSelf());
  EXPECT_TRUE(obj("CreditsButton")->activeSelf());
  EXPECT_EQ(textOf("TreatsAmountInMainMenu"), "1234");
  EXPECT_EQ(textOf("TreatsAmountInShop"), "1234");
  EXPECT_EQ(textOf("HighScore"), "High Score: 987");
  // The displays follow the balance every frame.
  data->treats = 5;
  // Nobody tells the controller of the new balance; a single frame is enough for the text to go
  // from 1234 to 5.
  engine.step(1 / 60.f);
  EXPECT_EQ(textOf("TreatsAmountInShop"), "5");
}

// Gives the controls a mix of stored values and checks that start-up moves each one to its value.
// The danger is an echo: setting a control from the data must not pass through its change
// callback, or opening the menu would write the save and click.
TEST_F(MenuControllerTest, StartSetsEveryControlAndStoresNothing) {
  prepare = [](DataController& d) {
    d.settings->volume = 33.5f;
    d.settings->enableSoundFX = false;
    d.spawnMode = 1;
    d.userDifficulty = 3;
    d.isOneHandControls = true;
    d.isLeftHanded = false;
    d.musicPacks->set("calmMusic", true);
    d.musicPacks->set("mediumMusic", false);
  };
  beginMenu();
  EXPECT_EQ(volume->value(), 33.5f);
  EXPECT_EQ(spawnMode->value(), 1);
  // The saved number is not the place in the list, so the expected place is looked up and not
  // written as 3.
  EXPECT_EQ(difficulty->value(), menuPositionOf(3));  // Zen, wherever it stands
  EXPECT_TRUE(toggles["CalmToggle"]->isOn());
  EXPECT_FALSE(toggles["MediumToggle"]->isOn());
  // The hook leaves this pack out, so this shows that a pack nobody switched off comes up on.
  EXPECT_TRUE(toggles["BouncyToggle"]->isOn());
  EXPECT_FALSE(toggles["SoundFXToggle"]->isOn());
  EXPECT_TRUE(toggles["OneHandControlsToggle"]->isOn());
  EXPECT_FALSE(toggles["LeftHandedToggle"]->isOn());
  // The counter still covers the whole start-up, since nothing has emptied it.
  EXPECT_EQ(saves->take(), 0);
  EXPECT_EQ(effectsPlayed(), 0);
  EXPECT_EQ(reports->screens(), std::vector<std::string>{"Home"});
}

// One player action on a control, what it stores and the sound it makes.
struct SettingCase {
  const char* name;
  // Receives the fixture and not a control, because the controls do not exist yet when the case
  // table is made.
  std::function<void(MenuControllerTest&)> act;
  // Looks at the data and not at the control, so a control that moves without storing its value
  // fails the case.
  std::function<bool(const DataController&)> stored;
  const char* effect;  // "" for none
};

// Joins the menu scene with a case from the table below; each case runs on its own fresh fixture
// and data.
class MenuSettingTest : public MenuControllerTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(MenuSettingTest, OneSavePerChange) {
  beginMenu();
  // Drops whatever was written while the scene came up, so the count of 1 below belongs to the
  // action.
  saves->take();
  const SettingCase& c = GetParam();
  c.act(*this);
  EXPECT_TRUE(c.stored(*data));
  EXPECT_EQ(saves->take(), 1);
  EXPECT_EQ(lastEffect(), c.effect);
  // The count catches what the name cannot: the right sound played twice. For a silent case the
  // name is empty and the count must be 0.
  EXPECT_EQ(effectsPlayed(), std::string(c.effect).empty() ? 0 : 1);
}

// A key that is not stored reads as on, so an off result means that false was really stored.
bool pack(const DataController& d, const char* key) { return d.musicPacks->valueOr(key, true); }

// The chosen values differ from where the controls start, because setting a control to the value
// it already has changes nothing and would save nothing: the volume goes from 40 to 12.5, calm
// goes on, medium and bouncy go off. 12.5 has an exact float form, so comparing with == holds. The
// last argument names each test after its case, which is why case names keep to letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Controls, MenuSettingTest,
    ::testing::Values(
        SettingCase{"volume", [](MenuControllerTest& t) { t.volume->setFromPlayer(12.5f); },
                    [](const DataController& d) { return d.settings->volume == 12.5f; }, "toggleOn"},
        SettingCase{"spawnMode", [](MenuControllerTest& t) { t.spawnMode->setFromPlayer(1); },
                    [](const DataController& d) { return d.spawnMode == 1; }, ""},
        // The option at place 4 is saved as its row's number.
        SettingCase{"difficulty", [](MenuControllerTest& t) { t.difficulty->setFromPlayer(4); },
                    [](const DataController& d) { return d.userDifficulty == difficulties()[4].saved; }, ""},
        SettingCase{"calmOn", [](MenuControllerTest& t) { t.toggles["CalmToggle"]->setFromPlayer(true); },
                    [](const DataController& d) { return pack(d, "calmMusic"); }, "toggleOn"},
        SettingCase{"mediumOff",
                    [](MenuControllerTest& t) { t.toggles["MediumToggle"]->setFromPlayer(false); },
                    [](const DataController& d) { return !pack(d, "mediumMusic"); }, "toggleOff"},
        SettingCase{"bouncyOff",
                    [](MenuControllerTest& t) { t.toggles["BouncyToggle"]->setFromPlayer(false); },
                    [](const DataController& d) { return !pack(d, "bouncyMusic"); }, "toggleOff"},
        SettingCase{"soundFXOff",
                    [](MenuControllerTest& t) { t.toggles["SoundFXToggle"]->setFromPlayer(false); },
                    [](const DataController& d) { return !d.settings->enableSoundFX; }, "toggleOff"},
        SettingCase{"oneHandOn",
                    [](MenuControllerTest& t) { t.toggles["OneHandControlsToggle"]->setFromPlayer(true); },
                    [](const DataController& d) { return d.isOneHandControls; }, "toggleOn"},
        SettingCase{"leftHandedOn",
                    [](MenuControllerTest& t) { t.toggles["LeftHandedToggle"]->setFromPlayer(true); },
                    [](const DataController& d) { return d.isLeftHanded; }, "toggleOn"},
        SettingCase{"over13", [](MenuControllerTest& t) { t.menu->confirmOver13(); },
                    [](const DataController& d) { return d.userIsOver13; }, "catSoft"}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

// No pack is forced back on when the last one goes off; an all-off choice is stored as it is.
TEST_F(MenuControllerTest, AllThreeMusicPacksMayBeOff) {
  beginMenu();
  saves->take();
  for (const char* n : {"CalmToggle", "MediumToggle", "BouncyToggle"}) toggles[n]->setFromPlayer(false);
  EXPECT_FALSE(pack(*data, "calmMusic"));
  EXPECT_FALSE(pack(*data, "mediumMusic"));
  EXPECT_FALSE(pack(*data, "bouncyMusic"));
  EXPECT_EQ(saves->take(), 2);  // calm was already off: the toggle did not change
}

// One switch of the sound effects: the stored volume at the time, the state switched to, and the
// volume the effects player must have afterwards.
struct SoundSwitchCase {
  float volume;
  bool on;
  float effectsVolume;
};

class SoundSwitchTest : public MenuControllerTest, public ::testing::WithParamInterface<SoundSwitchCase> {};

TEST_P(SoundSwitchTest, SwitchingSoundEffectsSetsTheirVolume) {
  const SoundSwitchCase& c = GetParam();
  // The captured case outlives the hook's use, as the hook runs inside beginMenu below.
  prepare = [&c](DataController& d) {
    d.settings->volume = c.volume;
    // Starts from the opposite state, so the stored value has to change for the check on it to
    // pass.
    d.settings->enableSoundFX = !c.on;
  };
  beginMenu();
  saves->take();
  // Called directly and not through the toggle, so the operation runs whatever the toggle shows.
  // One call has to set the player's volume, play the fitting sound and save once.
  menu->toggleSoundFX(c.on);
  EXPECT_EQ(lastEffect(), c.on ? "toggleOn" : "toggleOff");
  EXPECT_FLOAT_EQ(fxSource->volume(), c.effectsVolume);
  EXPECT_EQ(data->settings->enableSoundFX, c.on);
  EXPECT_EQ(saves->take(), 1);
}

// Switched on, the effects keep a level of their own even at stored volume 0: 0 gives 0.15 and 90
// gives 0.3. Switched off, they are silent at both.
INSTANTIATE_TEST_SUITE_P(Volumes, SoundSwitchTest,
                         ::testing::Values(SoundSwitchCase{0, true, 0.15f}, SoundSwitchCase{90, true, 0.3f},
                                           SoundSwitchCase{0, false, 0}, SoundSwitchCase{90, false, 0}));

// Unlock steps whose treat thresholds are met (bit s for step s + 1), and the
// entries shown (bit i for kEntries[i]). With no games asked between steps a
// step opens on its threshold alone.
struct EntriesCase {
  const char* name;
  unsigned stepsReached;
  unsigned entriesShown;
};

class MenuEntriesTest : public MenuControllerTest, public ::testing::WithParamInterface<EntriesCase> {};

// Opens a chosen set of unlock steps through the data alone, then checks every entry together with
// its placeholder: exactly one of the two may be active.
TEST_P(MenuEntriesTest, UnlockedEntriesReplaceTheirPlaceholders) {
  const EntriesCase& c = GetParam();
  prepare = [&c](DataController& d) {
    d.numGamesPerUnlock = 0;
    d.totalTreats = 100;
    // The thresholds are seven separate fields; pointers to them in step order let a loop set them
    // from the bits.
    int* thresholds[] = {&d.firstUnlockTreats,  &d.secondUnlockTreats, &d.thirdUnlockTreats,
                         &d.fourthUnlockTreats, &d.fifthUnlockTreats,  &d.sixthUnlockTreats,
                         &d.seventhUnlockTreats};
    // With 100 treats in total, a threshold of 100 is just met and 101 is missed by one, so the
    // test also pins that reaching the threshold exactly counts. For the mask 0b0000011 steps 1
    // and 2 get 100 and the other five get 101.
    for (int s = 0; s < 7; ++s) *thresholds[s] = (c.stepsReached >> s) & 1 ? 100 : 101;
  };
  beginMenu();
  for (int i = 0; i < 6; ++i) {
    bool shown = (c.entriesShown >> i) & 1;
    EXPECT_EQ(obj(kEntries[i])->activeSelf(), shown) << kEntries[i];
    EXPECT_EQ(obj(std::string("Locked") + kEntries[i])->activeSelf(), !shown) << kEntries[i];
  }
}

// Read from the masks, step 1 opens ScoreBoost, step 2 CatHospital, step 3 both FreshFish and
// VacuumCleaner, and step 7 both Poison and ExtraHP; steps 4 to 6 open none of these six. The case
// with the seventh step alone shows that a later step does not wait for the earlier ones:
// 0b1000000 gives 0b110000, the last two entries.
INSTANTIATE_TEST_SUITE_P(
    Steps, MenuEntriesTest,
    ::testing::Values(EntriesCase{"none", 0b0000000, 0b000000}, EntriesCase{"first", 0b0000001, 0b000001},
                      EntriesCase{"second", 0b0000011, 0b000011}, EntriesCase{"third", 0b0000111, 0b001111},
                      EntriesCase{"fourthToSixthOnly", 0b0111000, 0b000000},
                      EntriesCase{"upToSixth", 0b0111111, 0b001111}, EntriesCase{"all", 0b1111111, 0b111111},
                      EntriesCase{"seventhAlone", 0b1000000, 0b110000}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) { return std::string(info.param.name); });

TEST_F(MenuControllerTest, ScreenReportsOnlyReport) {
  beginMenu();
  saves->take();
  // Start-up has already reported Home, which would stand in front of the expected list.
  reports->entries.clear();
  data->treats = 42;
  // The operations share one signature, so a table of member pointers can pair each with the name
  // it must report, in calling order.
  std::pair<void (MenuController::*)(), const char*> reportsTable[] = {
      {&MenuController::setScreenHome, "Home"},
      {&MenuController::setScreenShop, "Shop"},
      {&MenuController::setScreenSettings, "Settings"},
      {&MenuController::setScreenGameplay, "Gameplay"},
      {&MenuController::setScreenGetMoreTreats, "GetMoreTreats"},
      {&MenuController::setScreenSkins, "Skins"},
      {&MenuController::setScreenBGs, "BGs"},
      {&MenuController::setScreenPickups, "Pickups"}};
  std::vector<std::string> expected;
  MenuController* m = menu;
  for (const auto& entry : reportsTable) {
    (m->*entry.first)();
    expected.push_back(entry.second);
  }
  EXPECT_EQ(reports->screens(), expected);
  EXPECT_EQ(saves->take(), 0);
  EXPECT_EQ(data->treats, 42);
  // On a fresh save the age question is up, and it has to stay up: these calls report a screen but
  // do not switch panels.
  EXPECT_TRUE(obj("AgeScreenPanel")->activeSelf());
}

TEST_F(MenuControllerTest, ResetWithoutASaveFileDoesNothing) {
  beginMenu();
  data->treats = 300;
  // Makes sure that neither start-up nor the changed balance has created the file; with one
  // present this test would be about something else.
  ASSERT_FALSE(std::filesystem::exists(dataDir / "data"));
  menu->resetProgress();
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(data->treats, 300);
  EXPECT_FALSE(std::filesystem::exists(dataDir / "data"));
}

TEST_F(MenuControllerTest, ResetDeletesTheSaveFileAndQuits) {
  beginMenu();
  data->saveToFile();
  ASSERT_TRUE(std::filesystem::exists(dataDir / "data"));
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before the reset runs.
  std::ofstream(dataDir / "data.previous") << "the save before last";
  menu->resetProgress();
  EXPECT_FALSE(std::filesystem::exists(dataDir / "data"));
  // The older copy has to go along with the save itself, or a part of the old progress would stay
  // on disk after a reset.
  EXPECT_FALSE(std::filesystem::exists(dataDir / "data.previous"));
  EXPECT_TRUE(Application::quitRequested());
}

// Declining is not remembered: the game quits with the answer still open and the save file
// untouched.
TEST_F(MenuControllerTest, DecliningTheAgeQuestionQuitsWithoutStoring) {
  beginMenu();
  saves->take();
  menu->declineOver13();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_FALSE(data->userIsOver13);
  EXPECT_EQ(saves->take(), 0);
}

TEST_F(MenuControllerTest, ThePrivacyPolicyOpensItsPage) {
  beginMenu();
  menu->viewPrivacyPolicy();
  // The fixture's URL opener catches the address in this string, so no browser is started.
  EXPECT_EQ(openedUrl, catalogue::privacyPolicyUrl);
  EXPECT_EQ(saves->take(), 0);
}

TEST_F(MenuControllerTest, StartGameLoadsTheGameSceneAndStoresNothing) {
  // startGame asks for the scene by name, so a stand-alone scene with that name has to be
  // registered first.
  engine.registerScene("Game", [] { createObject("GameMarker"); });
  beginMenu();
  saves->take();
  menu->startGame();
  // The change of scene is looked for after a frame has run, not straight after the call.
  engine.step(1 / 60.f);
  EXPECT_EQ(engine.activeScene(), "Game");
  EXPECT_EQ(saves->take(), 0);
}

}  // namespace
}  // namespace pv::test
