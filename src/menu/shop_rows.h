#pragma once
// What the skins shop and the backgrounds shop share. Both show one row per
// record, addressed by child number: 0 row image, 1 lock image, 2 price text,
// 3 preview frame. A row shows the record's price until it is owned; the
// selected row reads "SELECTED" in green. The two shops differ only in their
// layout numbers, their records and in how buying marks the new selection.

#include <string>
#include <vector>

#include "audio/sound_fx.h"
#include "menu/menu_support.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/time.h"

namespace pv::menu {

// Where an owned row's preview and the "SELECTED" label sit.
struct ShopLayout {
  float ownedPreviewHeight;
  float ownedPreviewY;
  Vec2 selectedPricePosition;
};

// How buying marks the bought row. Selecting an owned row always resets every
// price to white.
enum class BuyMarking {
  ResetPriceColours,  // as selecting does
  KeepPriceColours,   // a running "not enough treats" flash stays red; row images turn white
};

inline constexpr Color kShopSelectedGreen{0.071f, 0.588f, 0.071f, 1};
inline constexpr float kShopFlashSeconds = 0.5f;

// The shop behaviour's own fields the shared steps work on.
struct ShopParts {
  const char* shop;       // the behaviour's name, for the log
  const char* rowNoun;    // "skin", "background": for the log
  std::string spendName;  // what the spend event calls a row: "<spendName> at index i"
  ShopLayout layout;
  BuyMarking buyMarking;
  std::vector<Ref<GameObject>>& rows;
  Ref<GameObject>& treatsAmount;
  float& insufficientTreatsTime;
  Ref<SoundFX>& audioSource;
  Color& selectedGreen;
};

inline Image& lockImage(GameObject& row) { return imageOn(childAt(row, 1)); }
inline Text& priceText(GameObject& row) { return textOn(childAt(row, 2)); }
inline RectTransform& previewFrame(GameObject& row) { return rectOn(childAt(row, 3)); }

inline void showOwnedPreview(const ShopParts& shop, GameObject& row) {
  RectTransform& frame = previewFrame(row);
  frame.sizeDelta.y = shop.layout.ownedPreviewHeight;
  frame.anchoredPosition.y = shop.layout.ownedPreviewY;
}

inline void labelSelected(const ShopParts& shop, GameObject& row) {
  Text& price = priceText(row);
  price.text = selectedLabel;
  price.color = shop.selectedGreen;
  rectOn(childAt(row, 2)).anchoredPosition = shop.layout.selectedPricePosition;
}

// At start: prices, owned rows opened, the selection marked whether or not it is owned.
template <class Record>
void showRows(const ShopParts& shop, const std::vector<Record>& records, int selected) {
  shop.selectedGreen = kShopSelectedGreen;
  int rows = rowsWithRecords(shop.shop, shop.rows.size(), records.size());
  for (int i = 0; i < rows; ++i) {
    GameObject& row = *shop.rows[static_cast<size_t>(i)];
    const Record& r = records[static_cast<size_t>(i)];
    Text& price = priceText(row);
    price.text = std::to_string(r.price);
    if (r.isUnlocked) {
      lockImage(row).enabled = false;
      price.text.clear();
      showOwnedPreview(shop, row);
    }
    if (i == selected) labelSelected(shop, row);
  }
}

// Every frame: the "not enough treats" flash ends after half a second.
inline void endTooDearFlash(const ShopParts& shop, int selected) {
  if (shop.insufficientTreatsTime > 0) shop.insufficientTreatsTime += Time::deltaTime();
  if (shop.insufficientTreatsTime >= kShopFlashSeconds) {
    shop.insufficientTreatsTime = 0;
    textOn(*shop.treatsAmount).color = Color::white();
    for (size_t i = 0; i < shop.rows.size(); ++i)
      if (static_cast<int>(i) != selected) priceText(*shop.rows[i]).color = Color::white();
  }
}

// Moves "SELECTED" to row s; every price turns white.
inline void markSelection(const ShopParts& shop, int s) {
  for (auto& row : shop.rows) {
    Text& price = priceText(*row);
    price.color = Color::white();
    if (price.text == selectedLabel) price.text.clear();
  }
  GameObject& row = *shop.rows[static_cast<size_t>(s)];
  labelSelected(shop, row);
  lockImage(row).enabled = false;
}

// Moves "SELECTED" to row s and leaves the price colours alone.
inline void markBoughtKeepingColours(const ShopParts& shop, int s) {
  for (auto& row : shop.rows) {
    imageOn(childAt(*row, 0)).color = Color::white();
    Text& price = priceText(*row);
    if (price.text == selectedLabel) price.text.clear();
  }
  GameObject& row = *shop.rows[static_cast<size_t>(s)];
  labelSelected(shop, row);
  lockImage(row).enabled = false;
}

// A row's button: select an owned row, buy an affordable one, or flash the
// price and the treats red. The progress is saved in every case.
template <class Record>
void buyOrSelectRow(const ShopParts& shop, std::vector<Record>& records, int& selected, int index) {
  DataController& d = progress();
  if (index < 0 || index >= static_cast<int>(records.size()) || index >= static_cast<int>(shop.rows.size())) {
    Debug::logError(std::string(shop.shop) + ": no " + shop.rowNoun + " row " + std::to_string(index));
    return;
  }
  Record& r = records[static_cast<size_t>(index)];
  if (r.isUnlocked) {
    play(shop.audioSource, &SoundFX::toggleOn);
    selected = index;
    markSelection(shop, index);
  } else if (d.treats < r.price) {
    play(shop.audioSource, &SoundFX::buyFailure);
    shop.insufficientTreatsTime += Time::deltaTime();
    textOn(*shop.treatsAmount).color = Color::red();
    priceText(*shop.rows[static_cast<size_t>(index)]).color = Color::red();
  } else {
    play(shop.audioSource, &SoundFX::buySuccess);
    r.isUnlocked = true;
    selected = index;
    d.treats -= r.price;
    if (shop.buyMarking == BuyMarking::ResetPriceColours)
      markSelection(shop, index);
    else
      markBoughtKeepingColours(shop, index);
    showOwnedPreview(shop, *shop.rows[static_cast<size_t>(index)]);
    logSpend(shop.spendName + " at index " + std::to_string(index), r.price);
  }
  d.saveToFile();
}

}  // namespace pv::menu
