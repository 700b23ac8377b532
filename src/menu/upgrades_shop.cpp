/*
 * Sells frequency and power upgrades for treats and can also grant a random one. Prices and owned
 * flags live in the progress records and the panels only mirror them, so a purchase or grant sets
 * the flag and then calls markOwned. start rebuilds the panels from those flags. BuyUpgrade and
 * update share insufficientTreatsTime, which BuyUpgrade raises on a refused purchase and update
 * counts up until the red prices turn white again.
 */
#include "menu/upgrades_shop.h"

#include <string>
#include <vector>

#include "audio/sound_fx.h"
#include "data/item_kinds.h"
#include "data/utils.h"
#include "menu/menu_support.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

namespace pv {

using namespace menu;

namespace {
constexpr Color kBoughtGreen{0.071f, 0.588f, 0.071f, 1};
constexpr float kOwnedPanelY = -18;
constexpr float kFlashSeconds = 0.5f;
constexpr const char* kFrequencyButton = "FrequencyBuyButton";
constexpr const char* kPowerButton = "PowerBuyButton";

// Only rows with exactly three children offer a power upgrade.
bool hasPowerPanel(GameObject& row) { return row.childCount() == 3; }
GameObject& frequencyPanel(GameObject& row) { return childAt(row, 1); }
GameObject& powerPanel(GameObject& row) { return childAt(row, 2); }
Text& panelPrice(GameObject& panel) { return textOn(childAt(panel, 2)); }

// The rows whose kind's unlock step has been reached, in row order. Each row
// is asked by its record's name, so a kind added at the end of the catalogue
// waits for its own step wherever it stands.
std::vector<int> rowsUnlocked(const std::vector<Pickup>& records, int rows) {
  // Holds row indices, not a count: if only rows 0 and 2 are open the result is {0, 2}, and
  // callers must index records and rows with the stored values.
  std::vector<int> open;
  for (int i = 0; i < rows; ++i)
    if (unlockStepReached(unlockStepOf(records[static_cast<size_t>(i)].name))) open.push_back(i);
  return open;
}
}  // namespace

// Turns a panel into its owned look: coloured label, no lock, no price, new height. It touches
// widgets only, so the caller must set the record's flag itself or the next start shows the panel
// for sale again.
void UpgradesShop::markOwned(GameObject* panel, OwnedBy how) {
  Text& label = textOn(childAt(*panel, 0));
  switch (how) {
    case OwnedBy::Purchase:
      label.color = kBoughtGreen;
      break;
    case OwnedBy::Invites:
      label.color = unlockedByInvitesColor;
      break;
    case OwnedBy::Start:
      // A grant made earlier in this visit keeps its colour.
      if (!Utils::sameColor(label.color, unlockedByInvitesColor)) label.color = kBoughtGreen;
      break;
  }
  imageOn(childAt(*panel, 1)).enabled = false;
  panelPrice(*panel).text.clear();
  rectOn(*panel).anchoredPosition.y = kOwnedPanelY;
}

void UpgradesShop::start() {
  DataController& d = progress();
  int rows = rowsWithRecords("UpgradesShop", pickups.size(), d.pickups.size());
  for (int i = 0; i < rows; ++i) {
    GameObject& row = *pickups[static_cast<size_t>(i)];
    const Pickup& r = d.pickups[static_cast<size_t>(i)];
    panelPrice(frequencyPanel(row)).text = std::to_string(r.priceFrequency);
    if (hasPowerPanel(row)) panelPrice(powerPanel(row)).text = std::to_string(r.pricePower);
    if (r.upgradedFrequency) markOwned(&frequencyPanel(row), OwnedBy::Start);
    if (r.upgradedPower) {
      if (hasPowerPanel(row))
        markOwned(&powerPanel(row), OwnedBy::Start);
      else
        Debug::logError("UpgradesShop: " + row.path() + " has a power upgrade but no power panel");
    }
  }
}

void UpgradesShop::update() {
  // Runs only once a refused purchase has made the timer positive; at zero it stays at zero.
  if (insufficientTreatsTime > 0) insufficientTreatsTime += Time::deltaTime();
  if (insufficientTreatsTime >= kFlashSeconds) {
    insufficientTreatsTime = 0;
    textOn(*treatsAmount).color = Color::white();
    // Owned panels are whitened too, which shows nothing because markOwned has emptied their price
    // text.
    for (auto& ref : pickups) {
      GameObject& row = *ref;
      panelPrice(frequencyPanel(row)).color = Color::white();
      if (hasPowerPanel(row)) panelPrice(powerPanel(row)).color = Color::white();
    }
  }
}

void UpgradesShop::BuyUpgrade(int pickupIndex) {
  DataController& d = progress();
  if (pickupIndex < 0 || pickupIndex >= static_cast<int>(d.pickups.size()) ||
      pickupIndex >= static_cast<int>(pickups.size())) {
    Debug::logError("UpgradesShop: no upgrade row " + std::to_string(pickupIndex));
    return;
  }
  Pickup& r = d.pickups[static_cast<size_t>(pickupIndex)];
  // Both buttons pass the same row index, so the selected control's name decides the upgrade. With
  // nothing selected the name is empty, matches neither button and ends in the branch that only
  // saves.
  GameObject* pressed = EventSystem::currentSelected();
  std::string n = pressed ? pressed->name : std::string();

  // An upgrade already owned stops here, before any sound, charge or save, so a second press
  // cannot take the price twice.
  if ((n == kFrequencyButton && r.upgradedFrequency) || (n == kPowerButton && r.upgradedPower)) return;

  GameObject& row = *pickups[static_cast<size_t>(pickupIndex)];
  int panelIndex = 0;
  int price = 0;
  // Points into the progress record, so the one purchase branch below can set either upgrade's
  // flag.
  bool* flag = nullptr;
  std::string prefix;
  if (n == kFrequencyButton) {
    panelIndex = 1;
    price = r.priceFrequency;
    flag = &r.upgradedFrequency;
    prefix = "frequency - pickup at index ";
  } else if (n == kPowerButton && hasPowerPanel(row)) {
    panelIndex = 2;
    price = r.pricePower;
    flag = &r.upgradedPower;
    prefix = "power - pickup at index ";
  } else {
    if (n == kPowerButton) Debug::logError("UpgradesShop: " + row.path() + " offers no power upgrade");
    d.saveToFile();
    return;
  }

  GameObject& panel = childAt(row, panelIndex);
  // A balance equal to the price is enough: 50 treats buy an upgrade for 50 and leave 0.
  if (d.treats >= price) {
    play(audioSource, &SoundFX::buySuccess);
    *flag = true;
    d.treats -= price;
    markOwned(&panel, OwnedBy::Purchase);
    logSpend(prefix + std::to_string(pickupIndex), price);
  } else {
    play(audioSource, &SoundFX::buyFailure);
    // Starts the flash that update ends. Another refused press during it adds a further frame's
    // time, so the flash ends slightly sooner.
    insufficientTreatsTime += Time::deltaTime();
    textOn(*treatsAmount).color = Color::red();
    panelPrice(panel).color = Color::red();
  }
  d.saveToFile();
}

bool UpgradesShop::unlockRandomUpgrade() {
  DataController& d = progress();
  int rows = rowsWithRecords("UpgradesShop", pickups.size(), d.pickups.size());
  const std::vector<int> open = rowsUnlocked(d.pickups, rows);
  SystemRandom rand = clockSeededRandom();

  // Rows without a power panel never count as open for power, which also keeps markOwned from
  // being given a child that is not there.
  auto powerOpen = [&](int i) {
    return !d.pickups[static_cast<size_t>(i)].upgradedPower &&
           hasPowerPanel(*pickups[static_cast<size_t>(i)]);
  };
  auto frequencyOpen = [&](int i) { return !d.pickups[static_cast<size_t>(i)].upgradedFrequency; };

  bool anyLeft = false;
  for (int i : open) anyLeft = anyLeft || frequencyOpen(i) || powerOpen(i);
  // The loop below has no exit of its own for a shop with nothing left, so this check is what
  // guarantees it can finish. It also covers an empty list, from which no row could be drawn.
  if (!anyLeft) return false;

  while (true) {
    // Row and upgrade kind are both drawn again after a miss, so no open upgrade is favoured by
    // its row. With two open rows and only one upgrade left, one of the four possible pairs hits
    // and the other three go round again.
    int b = open[static_cast<size_t>(rand.next(0, static_cast<int>(open.size())))];
    int c = rand.next(0, 2);
    GameObject& row = *pickups[static_cast<size_t>(b)];
    Pickup& r = d.pickups[static_cast<size_t>(b)];
    if (c == 1 && powerOpen(b)) {
      r.upgradedPower = true;
      markOwned(&powerPanel(row), OwnedBy::Invites);
      return true;
    }
    if (c == 0 && frequencyOpen(b)) {
      r.upgradedFrequency = true;
      markOwned(&frequencyPanel(row), OwnedBy::Invites);
      return true;
    }
  }
}

std::vector<std::pair<std::string, std::string>> UpgradesShop::debugFields() const {
  return {{"insufficientTreatsTime", std::to_string(insufficientTreatsTime)}};
}

}  // namespace pv
