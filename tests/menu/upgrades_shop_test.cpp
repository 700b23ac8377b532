// The upgrades shop: buying by button name, the flash, rows without a power
// panel, and the random grant of friend invites.

#include "menu/upgrades_shop.h"

#include <cstdint>
#include <set>
#include <variant>

#include "data/utils.h"
#include "menu_fixture.h"

namespace pv::test {
namespace {

// Exercises the two ways to an upgrade: a player's purchase through BuyUpgrade and a random grant
// through unlockRandomUpgrade. beginShop builds ten records with matching rows and lets a test
// adjust the data before the shop starts; the checks then compare flags, panels, sounds, events
// and saves. A purchase depends on the control currently selected in the EventSystem as well as on
// the index, so press sets both. Grants pick for themselves, within the unlock steps reached.
// Panels owned from the data or by purchase carry the first colour below, granted ones the second.
constexpr Color kGreen{0.071f, 0.588f, 0.071f, 1};
constexpr Color kInvites{0.537f, 0.062f, 0.651f, 1};

// Panels are found by position: frequency is child 1, power is child 2. A row without a power
// panel has only two children, so powerPanel may be asked only where withPower(i) holds.
GameObject* frequencyPanel(GameObject* row) { return row->child(1); }
GameObject* powerPanel(GameObject* row) { return row->child(2); }
Text& label(GameObject* panel) { return *panel->child(0)->getComponent<Text>(); }

// Rows 1 and 4 have no power panel; the others have one. Record i costs
// 100 + i (frequency) and 200 + i (power).
class UpgradesTest : public MenuTest {
 protected:
  static constexpr int kRows = 10;
  std::vector<GameObject*> rows;
  GameObject* treatsAmount = nullptr;
  UpgradesShop* shop = nullptr;

  // The single place that says which rows lack a power panel. Row building, counting and the
  // checks all ask it, so a change here carries through to them.
  static bool withPower(int i) { return i != 1 && i != 4; }

  // Builds the scene; `beforeStart` runs once everything exists but before the shop starts.
  void beginShop(
      int treats, std::function<void()> beforeStart = [] {}) {
    begin([this, treats, beforeStart] {
      makeData();
      data->treats = treats;
      // Thresholds out of reach: no unlock step is reached unless a test says so.
      data->firstUnlockTreats = data->secondUnlockTreats = data->thirdUnlockTreats =
          data->fourthUnlockTreats = data->fifthUnlockTreats = data->sixthUnlockTreats =
              data->seventhUnlockTreats = 1'000'000;
      // The last six rows are the kinds that unlock step by step (steps 1, 2,
      // 3, 3, 7 and 7); the shop reads their steps from the item kind table.
      const char* stepKinds[] = {"ScoreBoost",    "CatHospital", "FreshFish",
                                 "VacuumCleaner", "Poison",      "ExtraHP"};
      for (int i = 0; i < kRows; ++i) {
        Pickup p;
        // The first four records get made-up names and the last six the step kinds: i = 3 gives
        // "Kind3", i = 4 gives stepKinds[0], "ScoreBoost", and i = 9 gives stepKinds[5],
        // "ExtraHP".
        p.name = i < kRows - 6 ? "Kind" + std::to_string(i) : std::string(stepKinds[i - (kRows - 6)]);
        p.priceFrequency = 100 + i;
        p.pricePower = 200 + i;
        data->pickups.push_back(p);
      }
      makeFX();
      GameObject* root = ui::makeGroup(ui::makeCanvas(), "UpgradesTab");
      treatsAmount = ui::makeText(root, "TreatsAmount", "0", {0, 300}, {200, 40})->gameObject();
      for (int i = 0; i < kRows; ++i)
        rows.push_back(makeUpgradeRow(root, "Row" + std::to_string(i), withPower(i)));
      shop = root->addComponent<UpgradesShop>();
      for (auto* r : rows) shop->pickups.push_back(Ref<GameObject>(r));
      shop->treatsAmount = Ref<GameObject>(treatsAmount);
      shop->audioSource = Ref<SoundFX>(fx);
      // Runs last, so that it may use data, rows and shop. What it changes is what the shop finds
      // when it starts.
      beforeStart();
    });
    saves->take();
  }

  // The shop tells frequency from power by the selected button, so the selection has to be set
  // before BuyUpgrade is called.
  void press(GameObject* row, const std::string& button, int index) {
    EventSystem::setCurrentSelected(row->find(button));
    shop->BuyUpgrade(index);
  }

  // An owned panel has no price, its child(1) image is off and it sits 18 lower than an offered
  // one. The x position depends on the panel's kind: 220 for power, 0 for frequency.
  void expectOwned(GameObject* panel, Color labelColor) {
    EXPECT_EQ(label(panel).color, labelColor) << panel->path();
    EXPECT_FALSE(panel->child(1)->getComponent<Image>()->enabled) << panel->path();
    EXPECT_EQ(priceOf(panel).text, "") << panel->path();
    EXPECT_EQ(rectOf(panel).anchoredPosition.y, -18) << panel->path();
    EXPECT_EQ(rectOf(panel).anchoredPosition.x, panel->name == "PowerBuyButton" ? 220 : 0) << panel->path();
  }
  void expectOffered(GameObject* panel, int price) {
    EXPECT_EQ(priceOf(panel).text, std::to_string(price)) << panel->path();
    EXPECT_TRUE(panel->child(1)->getComponent<Image>()->enabled) << panel->path();
    EXPECT_EQ(rectOf(panel).anchoredPosition.y, 0) << panel->path();
  }

  // Upgrades still to grant among the first m rows.
  int grantableAmongFirst(int m) {
    int n = 0;
    for (int i = 0; i < m; ++i) {
      // Each test adds 0 or 1. With nothing owned and m = 4 this gives 4 frequency and 3 power
      // upgrades, 7 in all, because row 1 has no power panel.
      n += !data->pickups[i].upgradedFrequency;
      n += withPower(i) && !data->pickups[i].upgradedPower;
    }
    return n;
  }
};

// The flags are set before the start, so the shop must recognise upgrades that were already owned.
// Owning one half of a row leaves the other on offer: row 2 still shows 202 for power.
TEST_F(UpgradesTest, StartShowsPricesAndMarksOwnedPanels) {
  beginShop(0, [this] {
    data->pickups[2].upgradedFrequency = true;
    data->pickups[3].upgradedPower = true;
  });
  expectOffered(frequencyPanel(rows[0]), 100);
  expectOffered(powerPanel(rows[0]), 200);
  expectOwned(frequencyPanel(rows[2]), kGreen);
  expectOffered(powerPanel(rows[2]), 202);
  expectOffered(frequencyPanel(rows[3]), 103);
  expectOwned(powerPanel(rows[3]), kGreen);
  // A row without a power panel never shows its power price anywhere.
  ASSERT_EQ(rows[1]->childCount(), 2);
  EXPECT_EQ(priceOf(frequencyPanel(rows[1])).text, "101");
  EXPECT_EQ(saves->take(), 0);
}

struct BuyCase {
  const char* button;
  int price;
  const char* itemName;
};
class UpgradesBuyTest : public UpgradesTest, public ::testing::WithParamInterface<BuyCase> {};

// Row 5 costs 105 for frequency and 205 for power, and the balance is exactly the price. Both
// flags are checked, so buying the wrong half, or both, would fail.
TEST_P(UpgradesBuyTest, BuyingWithExactlyThePriceLeavesNoTreats) {
  const BuyCase& c = GetParam();
  beginShop(c.price);
  press(rows[5], c.button, 5);
  EXPECT_EQ(data->treats, 0);
  bool power = std::string(c.button) == "PowerBuyButton";
  EXPECT_EQ(data->pickups[5].upgradedFrequency, !power);
  EXPECT_EQ(data->pickups[5].upgradedPower, power);
  EXPECT_EQ(lastEffect(), "buySuccess");
  expectOwned(rows[5]->find(c.button), kGreen);
  EXPECT_EQ(saves->take(), 1);
  auto spends = reports->events(AnalyticsNames::spendVirtualCurrency);
  ASSERT_EQ(spends.size(), 1u);
  EXPECT_EQ(std::get<std::string>(spends[0].params[0].value), c.itemName);
  EXPECT_EQ(std::get<std::int64_t>(spends[0].params[1].value), c.price);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpgradesBuyTest,
                         ::testing::Values(BuyCase{"FrequencyBuyButton", 105,
                                                   "frequency - pickup at index 5"},
                                           BuyCase{"PowerBuyButton", 205, "power - pickup at index 5"}));

// There are treats enough, so ownership alone stops the purchase. It stops early: not even the
// save happens that a failed purchase or an unrelated control causes.
TEST_F(UpgradesTest, PressingAnOwnedUpgradeIsIgnoredWithoutSaving) {
  beginShop(5000, [this] { data->pickups[0].upgradedPower = true; });
  press(rows[0], "PowerBuyButton", 0);
  EXPECT_EQ(effectsPlayed(), 0);
  EXPECT_EQ(data->treats, 5000);
  EXPECT_EQ(saves->take(), 0);
}

TEST_F(UpgradesTest, AnotherControlOnlySaves) {
  beginShop(5000);
  // Child 0 is neither of the two buy buttons, so the shop finds nothing to buy but still runs on
  // to its save.
  EventSystem::setCurrentSelected(rows[0]->child(0));
  shop->BuyUpgrade(0);
  EXPECT_EQ(effectsPlayed(), 0);
  EXPECT_FALSE(data->pickups[0].upgradedFrequency);
  EXPECT_EQ(data->treats, 5000);
  EXPECT_EQ(saves->take(), 1);
}

// Power on row 3 costs 203 against 50 treats. Only the pressed panel and the balance turn red, yet
// the end of the flash whitens every price.
TEST_F(UpgradesTest, TooFewTreatsFlashAndTheFlashWhitensEveryPanelThatExists) {
  beginShop(50);
  Debug::Capture cap;
  press(rows[3], "PowerBuyButton", 3);
  EXPECT_EQ(lastEffect(), "buyFailure");
  EXPECT_EQ(saves->take(), 1);
  EXPECT_EQ(priceOf(powerPanel(rows[3])).color, Color::red());
  EXPECT_EQ(treatsAmount->getComponent<Text>()->color, Color::red());
  EXPECT_EQ(priceOf(frequencyPanel(rows[3])).color, Color::black());

  // Forty frames are about 0.67 s, enough for the flash to run out.
  for (int i = 0; i < 40; ++i) engine.step(1 / 60.f);
  EXPECT_EQ(shop->insufficientTreatsTime, 0);
  EXPECT_EQ(treatsAmount->getComponent<Text>()->color, Color::white());
  for (int i = 0; i < kRows; ++i) {
    EXPECT_EQ(priceOf(frequencyPanel(rows[i])).color, Color::white());
    if (withPower(i))
      EXPECT_EQ(priceOf(powerPanel(rows[i])).color, Color::white());
    else
      EXPECT_EQ(rows[i]->childCount(), 2);
  }
  // Rows 1 and 4 lack a power panel, so this fails if the whitening reaches for one there and logs
  // an error.
  EXPECT_EQ(cap.count(LogLevel::Error), 0);
}

// Row 9 unlocks at step 7, whose threshold of 1,000,000 is out of reach, yet buying it for 109
// works. The steps hold back grants, not purchases.
TEST_F(UpgradesTest, BuyUpgradeIgnoresTheUnlockSteps) {
  beginShop(1000);
  press(rows[9], "FrequencyBuyButton", 9);
  EXPECT_TRUE(data->pickups[9].upgradedFrequency);
}

// Unlock steps reached, and the rows left out at the end of the list.
struct GrantCase {
  int stepsReached;  // steps 1..n have their thresholds met
  // Counted from the end of the list, where the step kinds stand. With three steps reached only
  // the two step 7 rows remain out.
  int leftOut;
};
class UpgradesGrantTest : public UpgradesTest, public ::testing::WithParamInterface<GrantCase> {};

// Grants are random, so the test draws until none is left and checks the final state, which does
// not depend on the order. For three steps and two rows left out, m is 8 and the expected count is
// 8 frequency plus 6 power upgrades, 14 in all.
TEST_P(UpgradesGrantTest, RandomGrantsHonourTheUnlockSteps) {
  const GrantCase& c = GetParam();
  beginShop(77, [this, &c] {
    data->numGamesPerUnlock = 0;
    // Equal to the thresholds set below, so a step counts as reached at exactly its amount. This
    // total is separate from the balance of 77, which grants must leave alone.
    data->totalTreats = 500;
    int* thresholds[] = {&data->firstUnlockTreats,  &data->secondUnlockTreats, &data->thirdUnlockTreats,
                         &data->fourthUnlockTreats, &data->fifthUnlockTreats,  &data->sixthUnlockTreats,
                         &data->seventhUnlockTreats};
    // Lowers the first stepsReached thresholds and leaves the rest at 1,000,000. The array has
    // seven entries, so a case may not ask for more than 7.
    for (int s = 0; s < c.stepsReached; ++s) *thresholds[s] = 500;
  });
  const int m = kRows - c.leftOut;
  const int expected = grantableAmongFirst(m);
  int granted = 0;
  while (shop->unlockRandomUpgrade()) {
    ++granted;
    // Ends the loop if grants keep reporting success beyond what can be granted; without it such a
    // fault would hang the test.
    ASSERT_LE(granted, expected);
  }
  EXPECT_EQ(granted, expected);
  for (int i = 0; i < kRows; ++i) {
    bool inReach = i < m;
    EXPECT_EQ(data->pickups[i].upgradedFrequency, inReach) << i;
    EXPECT_EQ(data->pickups[i].upgradedPower, inReach && withPower(i)) << i;
    if (inReach) {
      expectOwned(frequencyPanel(rows[i]), kInvites);
      if (withPower(i)) expectOwned(powerPanel(rows[i]), kInvites);
    } else {
      expectOffered(frequencyPanel(rows[i]), 100 + i);
    }
  }
  // No sound, no event, no treats, no save: the invite feature saves.
  EXPECT_EQ(effectsPlayed(), 0);
  EXPECT_TRUE(reports->events(AnalyticsNames::spendVirtualCurrency).empty());
  EXPECT_EQ(data->treats, 77);
  EXPECT_EQ(saves->take(), 0);
}

// Steps 4 to 6 change nothing here: with the third step reached the last two rows stay out.
INSTANTIATE_TEST_SUITE_P(Steps, UpgradesGrantTest,
                         ::testing::Values(GrantCase{0, 6}, GrantCase{1, 5}, GrantCase{2, 4}, GrantCase{3, 2},
                                           GrantCase{6, 2}, GrantCase{7, 0}));

// A record added after the first release's stands last, whatever its step:
// each row waits for its own kind's step, not for the rows after it.
TEST_F(UpgradesTest, ARecordAddedLastWaitsForItsOwnStepOnly) {
  beginShop(0, [this] {
    data->numGamesPerUnlock = 0;
    data->totalTreats = 500;
    data->firstUnlockTreats = data->secondUnlockTreats = data->thirdUnlockTreats = data->fourthUnlockTreats =
        500;
    data->pickups[kRows - 1].name = "UpsideDown";  // step 4, after the skunk of step 7
  });
  while (shop->unlockRandomUpgrade()) {
  }
  for (int i = 0; i < kRows; ++i) {
    const bool inReach = i != kRows - 2;
    EXPECT_EQ(data->pickups[i].upgradedFrequency, inReach) << data->pickups[i].name;
    EXPECT_EQ(data->pickups[i].upgradedPower, inReach && withPower(i)) << data->pickups[i].name;
  }
}

// Rows 0 to 3 own everything they can and the other six wait for steps not reached. Row 1's power
// flag stays false, and the shop must not take it for an upgrade still to give.
TEST_F(UpgradesTest, NothingLeftInReachAnswersFalseAndChangesNothing) {
  beginShop(0, [this] {
    for (int i = 0; i < kRows - 6; ++i) {
      data->pickups[i].upgradedFrequency = true;
      data->pickups[i].upgradedPower = withPower(i);
    }
  });
  EXPECT_FALSE(shop->unlockRandomUpgrade());
  for (int i = kRows - 6; i < kRows; ++i) {
    EXPECT_FALSE(data->pickups[i].upgradedFrequency);
    EXPECT_FALSE(data->pickups[i].upgradedPower);
  }
  // Row 1 has no power panel, so its power upgrade is never granted.
  EXPECT_FALSE(data->pickups[1].upgradedPower);
}

// The grant is made while the scene wakes, before the shop's start paints the panels. That start
// must not repaint the new upgrade in the colour of ordinary owned ones.
TEST_F(UpgradesTest, AGrantBeforeTheShopStartsKeepsTheInvitesColour) {
  UpgradesShop* early = nullptr;
  bool grantedBeforeStart = false;
  beginShop(0, [&] {
    early = shop;
    // The grant comes from another behaviour's awake, before any start.
    struct Granter : Behaviour {
      UpgradesShop* s = nullptr;
      bool* done = nullptr;
      void awake() override { *done = s->unlockRandomUpgrade(); }
      const char* className() const override { return "Granter"; }
    };
    auto* g = createObject("Granter")->addComponent<Granter>();
    // Filled in after addComponent, so the test relies on awake running only once this setup block
    // has finished.
    g->s = shop;
    g->done = &grantedBeforeStart;
  });
  ASSERT_TRUE(grantedBeforeStart);
  ASSERT_EQ(early, shop);
  // Which upgrade was drawn is unknown, so every panel is searched. Exactly one owned upgrade
  // shows that the single call granted one thing and that the start added none.
  int owned = 0;
  for (int i = 0; i < kRows; ++i) {
    if (data->pickups[i].upgradedFrequency) {
      expectOwned(frequencyPanel(rows[i]), kInvites);
      ++owned;
    }
    if (data->pickups[i].upgradedPower) {
      expectOwned(powerPanel(rows[i]), kInvites);
      ++owned;
    }
  }
  EXPECT_EQ(owned, 1);
}

}  // namespace
}  // namespace pv::test
