// The skins and backgrounds shops: buying, selecting, the flash and the rows.

#include <cstdint>
#include <variant>

#include "menu/backgrounds_shop.h"
#include "menu/skins_shop.h"
#include "menu_fixture.h"

namespace pv::test {
namespace {

// Runs one shop at a time, skins or backgrounds, over four rows matched by index to four catalogue
// records, and checks what a tap on a row does to the balance, ownership, selection, row looks,
// sounds, saves and analytics. A test calls beginSkins or beginBackgrounds first, which fills the
// data, builds the rows and hands both to the shop component. It then buys or selects by index and
// reads the results back from the shared data, rows and recorders. Time moves only when a test
// steps the engine, so the flash can be measured frame by frame.
constexpr Color kGreen{0.071f, 0.588f, 0.071f, 1};
constexpr Color kInk{0.2f, 0.1f, 0.3f, 1};  // a price colour that is neither white nor red

// Four records: 0 owned and free, 1 costs 100, 2 costs 250, 3 costs 1000.
class ShopTest : public MenuTest {
 protected:
  // Row i stands for record i in the catalogue, so the order of makeRows and prepareData must stay
  // the same.
  std::vector<GameObject*> rows;
  GameObject* treatsAmount = nullptr;
  // Only the shop whose begin method ran is set; the other pointer stays null for that test.
  SkinsShop* skinsShop = nullptr;
  BackgroundsShop* bgShop = nullptr;

  // Both catalogues get the same prices and the same selected index, so either shop can be begun
  // on this data. The index is not checked against ownership, which lets a test start with a
  // locked record selected.
  void prepareData(int treats, int selected) {
    makeData();
    data->treats = treats;
    const int prices[] = {0, 100, 250, 1000};
    for (int i = 0; i < 4; ++i) {
      Skin s;
      s.price = prices[i];
      s.isUnlocked = i == 0;
      data->skins.push_back(s);
      Background b;
      b.price = prices[i];
      b.isUnlocked = i == 0;
      data->backgrounds.push_back(b);
    }
    data->selectedSkin = selected;
    data->selectedBackground = selected;
  }

  // The price texts start in kInk so that a price the shop leaves alone can be told from one it
  // resets to white or turns red.
  void makeRows(GameObject* root) {
    treatsAmount = ui::makeText(root, "TreatsAmount", "0", {0, 300}, {200, 40})->gameObject();
    for (int i = 0; i < 4; ++i) {
      rows.push_back(makeShopRow(root, "Row" + std::to_string(i)));
      priceOf(rows.back()).color = kInk;
    }
  }

  // When this returns the rows already show their starting state, so tests can read them without
  // stepping a frame.
  void beginSkins(int treats, int selected = 0) {
    begin([this, treats, selected] {
      prepareData(treats, selected);
      makeFX();
      GameObject* root = ui::makeGroup(ui::makeCanvas(), "SkinsTab");
      makeRows(root);
      skinsShop = root->addComponent<SkinsShop>();
      for (auto* r : rows) skinsShop->skins.push_back(Ref<GameObject>(r));
      skinsShop->treatsAmount = Ref<GameObject>(treatsAmount);
      skinsShop->audioSource = Ref<SoundFX>(fx);
    });
    // take() returns the saves since the last call and starts counting afresh, so later counts
    // hold only what the test itself causes.
    saves->take();
  }

  void beginBackgrounds(int treats, int selected = 0) {
    begin([this, treats, selected] {
      prepareData(treats, selected);
      makeFX();
      GameObject* root = ui::makeGroup(ui::makeCanvas(), "BackgroundsTab");
      makeRows(root);
      bgShop = root->addComponent<BackgroundsShop>();
      for (auto* r : rows) bgShop->Backgrounds.push_back(Ref<GameObject>(r));
      bgShop->treatsAmount = Ref<GameObject>(treatsAmount);
      bgShop->audioSource = Ref<SoundFX>(fx);
    });
    saves->take();
  }

  Color treatsColor() { return treatsAmount->getComponent<Text>()->color; }
};

TEST_F(ShopTest, SkinsStartMarksOwnedRowsAndTheSelection) {
  beginSkins(0, 0);
  EXPECT_EQ(priceOf(rows[0]).text, "SELECTED");
  EXPECT_EQ(priceOf(rows[0]).color, kGreen);
  // Child 2 is the price text and child 3 the part that changes size with ownership: 160 high on
  // an owned skin row, 100 on a locked one.
  EXPECT_EQ(rectOf(rows[0]->child(2)).anchoredPosition, (Vec2{20, -85}));
  EXPECT_FALSE(lockOf(rows[0]).enabled);
  EXPECT_EQ(rectOf(rows[0]->child(3)).sizeDelta.y, 160);
  EXPECT_EQ(rectOf(rows[0]->child(3)).anchoredPosition.y, 0);
  EXPECT_EQ(priceOf(rows[2]).text, "250");
  EXPECT_TRUE(lockOf(rows[2]).enabled);
  EXPECT_EQ(rectOf(rows[2]->child(3)).sizeDelta.y, 100);
  EXPECT_EQ(skinsShop->selectedGreen, kGreen);
  // Starting the shop only reads the data; it must not save.
  EXPECT_EQ(saves->take(), 0);
}

// The label follows the saved selection and the lock follows isUnlocked, each on its own. Row 0 is
// owned but not selected, so its price text is empty.
TEST_F(ShopTest, ASavedSelectionOfAnUnownedSkinStillShowsSelectedWithItsLock) {
  beginSkins(0, 3);
  EXPECT_EQ(priceOf(rows[3]).text, "SELECTED");
  EXPECT_TRUE(lockOf(rows[3]).enabled);
  EXPECT_EQ(priceOf(rows[0]).text, "");
}

// The price check includes equality: 250 treats against a price of 250 buys and leaves 0. Buying
// also selects the skin, with a single save for both.
TEST_F(ShopTest, BuyingASkinWithExactlyThePriceLeavesNoTreats) {
  beginSkins(250, 0);
  skinsShop->BuyOrSelect(2);

  EXPECT_EQ(data->treats, 0);
  EXPECT_TRUE(data->skins[2].isUnlocked);
  EXPECT_EQ(data->selectedSkin, 2);
  EXPECT_EQ(lastEffect(), "buySuccess");
  EXPECT_EQ(priceOf(rows[2]).text, "SELECTED");
  EXPECT_EQ(priceOf(rows[2]).color, kGreen);
  EXPECT_FALSE(lockOf(rows[2]).enabled);
  EXPECT_EQ(rectOf(rows[2]->child(3)).sizeDelta.y, 160);
  EXPECT_EQ(rectOf(rows[2]->child(3)).anchoredPosition.y, 0);
  // The previous selection is emptied; every other price text is white.
  EXPECT_EQ(priceOf(rows[0]).text, "");
  EXPECT_EQ(priceOf(rows[1]).color, Color::white());
  EXPECT_EQ(priceOf(rows[1]).text, "100");
  EXPECT_EQ(saves->take(), 1);

  auto spends = reports->events(AnalyticsNames::spendVirtualCurrency);
  ASSERT_EQ(spends.size(), 1u);
  ASSERT_EQ(spends[0].params.size(), 2u);
  EXPECT_EQ(spends[0].params[0].name, AnalyticsNames::itemName);
  // The item is named by its index in the catalogue, and the value is the price paid, held as a
  // 64-bit integer.
  EXPECT_EQ(std::get<std::string>(spends[0].params[0].value), "skin at index 2");
  EXPECT_EQ(spends[0].params[1].name, AnalyticsNames::value);
  EXPECT_EQ(std::get<std::int64_t>(spends[0].params[1].value), 250);
  // Spending touches the balance alone; the running total neither grows nor shrinks by the 250.
  EXPECT_EQ(data->totalTreats, 0);
}

TEST_F(ShopTest, SelectingTheSelectedSkinAgainOnlyClicksAndSaves) {
  beginSkins(500, 0);
  skinsShop->BuyOrSelect(0);
  EXPECT_EQ(lastEffect(), "toggleOn");
  EXPECT_EQ(data->selectedSkin, 0);
  EXPECT_EQ(data->treats, 500);
  // The old and the new selection are the same row here, so emptying the old label after writing
  // the new one would leave it blank.
  EXPECT_EQ(priceOf(rows[0]).text, "SELECTED");
  EXPECT_EQ(priceOf(rows[1]).text, "100");
  EXPECT_TRUE(reports->events(AnalyticsNames::spendVirtualCurrency).empty());
  EXPECT_EQ(saves->take(), 1);
}

TEST_F(ShopTest, SelectingAnotherOwnedSkinMovesTheLabel) {
  beginSkins(0, 0);
  // Unlocked after the shop has started, so this passes only if ownership is read from the data at
  // the tap.
  data->skins[1].isUnlocked = true;
  skinsShop->BuyOrSelect(1);
  EXPECT_EQ(data->selectedSkin, 1);
  EXPECT_EQ(priceOf(rows[1]).text, "SELECTED");
  EXPECT_EQ(priceOf(rows[0]).text, "");
  EXPECT_EQ(saves->take(), 1);
}

TEST_F(ShopTest, TooFewTreatsFlashOnceForHalfASecondFromTheFirstTry) {
  const float dt = 1 / 60.f;
  beginSkins(99, 0);
  skinsShop->BuyOrSelect(1);
  EXPECT_EQ(lastEffect(), "buyFailure");
  EXPECT_EQ(data->treats, 99);
  EXPECT_FALSE(data->skins[1].isUnlocked);
  EXPECT_EQ(saves->take(), 1);  // saved although nothing changed
  EXPECT_EQ(treatsColor(), Color::red());
  EXPECT_EQ(priceOf(rows[1]).color, Color::red());

  // A second failure 0.2 s later does not restart the flash.
  double first = engine.time();
  while (engine.time() - first < 0.2) engine.step(dt);
  // Were the flash restarted here, it would last until about 0.7 s; it has to be over at 0.5 s,
  // counted from the first try.
  skinsShop->BuyOrSelect(1);
  EXPECT_EQ(saves->take(), 1);
  while (engine.time() - first < 0.4) engine.step(dt);
  EXPECT_EQ(treatsColor(), Color::red());
  while (engine.time() - first < 0.5) engine.step(dt);
  EXPECT_EQ(treatsColor(), Color::white());
  // The flash timer goes back to 0 when the flash ends.
  EXPECT_EQ(skinsShop->insufficientTreatsTime, 0);
  // Every row but the selected one turns white, also rows that were never red.
  EXPECT_EQ(priceOf(rows[1]).color, Color::white());
  EXPECT_EQ(priceOf(rows[2]).color, Color::white());
  EXPECT_EQ(priceOf(rows[0]).color, kGreen);
  EXPECT_EQ(priceOf(rows[0]).text, "SELECTED");
}

// Above a price the player cannot pay yet: how many treats are missing. It
// follows the balance, and goes when the row is bought or affordable.
struct MissingCase {
  const char* name;
  bool backgrounds;
  int treats;
  std::vector<std::string> lines;  // rows 0 to 3 ("" none shown)
};

class MissingTreats : public ShopTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingTreats, APriceOutOfReachSaysHowManyTreatsAreMissing) {
  const MissingCase& c = GetParam();
  if (c.backgrounds)
    beginBackgrounds(c.treats);
  else
    beginSkins(c.treats);
  // The frame lets the lines catch up with the balance before they are read.
  engine.step(1 / 60.f);
  for (size_t i = 0; i < rows.size(); ++i) {
    GameObject* line = rows[i]->find("MissingTreats");
    ASSERT_NE(line, nullptr) << "row " << i;
    EXPECT_EQ(line->activeSelf(), !c.lines[i].empty()) << "row " << i;
    if (!c.lines[i].empty()) {
      EXPECT_EQ(line->getComponent<Text>()->text, c.lines[i]) << "row " << i;
    }
    // The row's own children keep their numbers.
    EXPECT_EQ(rows[i]->child(2)->name, "Price");
  }
}

// With 120 treats row 1 (100) is affordable and shows nothing, row 2 lacks 250 - 120 = 130 and row
// 3 lacks 1000 - 120 = 880. With exactly 1000 no row lacks anything.
INSTANTIATE_TEST_SUITE_P(
    Shops, MissingTreats,
    ::testing::Values(
        MissingCase{"skins_nothing", false, 0, {"", "Need 100 more", "Need 250 more", "Need 1000 more"}},
        MissingCase{"skins_some", false, 120, {"", "", "Need 130 more", "Need 880 more"}},
        MissingCase{"skins_one_short", false, 999, {"", "", "", "Need 1 more"}},
        MissingCase{"backgrounds_exact", true, 1000, {"", "", "", ""}},
        MissingCase{"backgrounds_some", true, 99, {"", "Need 1 more", "Need 151 more", "Need 901 more"}}),
    [](const ::testing::TestParamInfo<MissingCase>& i) { return std::string(i.param.name); });

TEST_F(ShopTest, TheMissingTreatsFollowTheBalanceAndABuy) {
  beginSkins(300);
  engine.step(1 / 60.f);
  auto line = [&](int i) { return rows[static_cast<size_t>(i)]->find("MissingTreats"); };
  EXPECT_FALSE(line(1)->activeSelf());
  EXPECT_EQ(line(2)->getComponent<Text>()->text, "");
  EXPECT_EQ(line(3)->getComponent<Text>()->text, "Need 700 more");
  // A failed buy flashes as ever, and the line stays beside the flash.
  skinsShop->BuyOrSelect(3);
  EXPECT_EQ(priceOf(rows[3]).color, Color::red());
  EXPECT_TRUE(line(3)->activeSelf());
  // Buying row 2 leaves 50 treats: row 1 is out of reach now, row 2 is owned.
  skinsShop->BuyOrSelect(2);
  EXPECT_EQ(data->treats, 50);
  EXPECT_FALSE(line(2)->activeSelf());
  // Read without stepping a frame, so a purchase must refresh the lines itself: 100 - 50 = 50 for
  // row 1 and 1000 - 50 = 950 for row 3.
  EXPECT_EQ(line(1)->getComponent<Text>()->text, "Need 50 more");
  EXPECT_EQ(line(3)->getComponent<Text>()->text, "Need 950 more");
  // Treats earned elsewhere show at the next frame.
  data->treats = 2000;
  engine.step(1 / 60.f);
  for (int i : {1, 3}) EXPECT_FALSE(line(i)->activeSelf()) << "row " << i;
}

TEST_F(ShopTest, BackgroundsUseTheirOwnLayoutAndEventName) {
  beginBackgrounds(600, 0);
  EXPECT_EQ(rectOf(rows[0]->child(2)).anchoredPosition, (Vec2{75, -220}));
  EXPECT_EQ(rectOf(rows[0]->child(3)).sizeDelta.y, 280);
  EXPECT_EQ(rectOf(rows[0]->child(3)).anchoredPosition.y, -50);

  bgShop->buyOrSelect(2);
  EXPECT_EQ(data->treats, 350);
  EXPECT_EQ(data->selectedBackground, 2);
  EXPECT_TRUE(data->backgrounds[2].isUnlocked);
  EXPECT_FALSE(data->backgrounds[2].isSelected);  // the selection lives in selectedBackground only
  EXPECT_EQ(priceOf(rows[2]).text, "SELECTED");
  // A row bought now gets the same layout as row 0, which was owned from the start.
  EXPECT_EQ(rectOf(rows[2]->child(2)).anchoredPosition, (Vec2{75, -220}));
  EXPECT_EQ(rectOf(rows[2]->child(3)).sizeDelta.y, 280);
  EXPECT_EQ(rectOf(rows[2]->child(3)).anchoredPosition.y, -50);
  EXPECT_EQ(saves->take(), 1);
  auto spends = reports->events(AnalyticsNames::spendVirtualCurrency);
  ASSERT_EQ(spends.size(), 1u);
  EXPECT_EQ(std::get<std::string>(spends[0].params[0].value), "BG at index 2");
  EXPECT_EQ(std::get<std::int64_t>(spends[0].params[1].value), 250);
}

// A background purchase resets the row images and leaves the other price colours, whereas a skin
// purchase turns the other prices white. So row 3 stays red from its failed buy and row 2 keeps
// kInk.
TEST_F(ShopTest, BuyingABackgroundWhitensRowImagesButLeavesPriceColours) {
  beginBackgrounds(150, 0);
  bgShop->buyOrSelect(3);  // too dear: row 3 and the treats turn red
  ASSERT_EQ(priceOf(rows[3]).color, Color::red());
  bgShop->buyOrSelect(1);  // affordable while the flash runs

  for (auto* r : rows) EXPECT_EQ(r->child(0)->getComponent<Image>()->color, Color::white());
  EXPECT_EQ(priceOf(rows[3]).color, Color::red());
  EXPECT_EQ(priceOf(rows[2]).color, kInk);
  EXPECT_EQ(priceOf(rows[0]).text, "");
  EXPECT_EQ(priceOf(rows[1]).text, "SELECTED");
  EXPECT_EQ(priceOf(rows[1]).color, kGreen);

  // The running flash ends as usual and spares the new selection.
  for (int i = 0; i < 40; ++i) engine.step(1 / 60.f);
  // The 40 frames make about 0.67 s, past the half second of the flash.
  EXPECT_EQ(priceOf(rows[3]).color, Color::white());
  EXPECT_EQ(priceOf(rows[1]).color, kGreen);
  EXPECT_EQ(treatsColor(), Color::white());
}

// Selecting an owned background is free, so a balance of 0 is enough. Unlike a purchase it whitens
// the other prices, and row 2's image is still grey afterwards.
TEST_F(ShopTest, SelectingAnOwnedBackgroundResetsPriceColours) {
  beginBackgrounds(0, 0);
  data->backgrounds[1].isUnlocked = true;
  bgShop->buyOrSelect(1);
  EXPECT_EQ(lastEffect(), "toggleOn");
  EXPECT_EQ(data->selectedBackground, 1);
  EXPECT_EQ(priceOf(rows[2]).color, Color::white());
  EXPECT_EQ(priceOf(rows[0]).text, "");
  EXPECT_EQ(rows[2]->child(0)->getComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

// The 5000 treats would cover any price, so only the index can stop the purchase. Unlike a buy
// with too few treats, this one does not save.
TEST_F(ShopTest, AnIndexWithoutARowIsReportedAndChangesNothing) {
  beginSkins(5000, 0);
  Debug::Capture cap;
  skinsShop->BuyOrSelect(7);
  EXPECT_EQ(cap.count(LogLevel::Error), 1);
  EXPECT_EQ(data->treats, 5000);
  EXPECT_EQ(saves->take(), 0);
}

}  // namespace
}  // namespace pv::test
