#include "menu/skins_shop.h"

#include <string>

#include "audio/sound_fx.h"
#include "menu/menu_support.h"
#include "platform/log.h"
#include "platform/time.h"

namespace pv {

using namespace menu;

namespace {
constexpr Color kSelectedGreen{0.071f, 0.588f, 0.071f, 1};
constexpr float kOwnedPreviewHeight = 160;
constexpr float kOwnedPreviewY = 0;
constexpr Vec2 kSelectedPricePosition{20, -85};
constexpr float kFlashSeconds = 0.5f;

Image& lockImage(GameObject& row) { return imageOn(childAt(row, 1)); }
Text& priceText(GameObject& row) { return textOn(childAt(row, 2)); }
RectTransform& previewFrame(GameObject& row) { return rectOn(childAt(row, 3)); }
}  // namespace

void SkinsShop::start() {
  selectedGreen = kSelectedGreen;
  DataController& d = progress();
  int rows = rowsWithRecords("SkinsShop", skins.size(), d.skins.size());
  for (int i = 0; i < rows; ++i) {
    GameObject& row = *skins[static_cast<size_t>(i)];
    const Skin& r = d.skins[static_cast<size_t>(i)];
    Text& price = priceText(row);
    price.text = std::to_string(r.price);
    if (r.isUnlocked) {
      lockImage(row).enabled = false;
      price.text.clear();
      RectTransform& frame = previewFrame(row);
      frame.sizeDelta.y = kOwnedPreviewHeight;
      frame.anchoredPosition.y = kOwnedPreviewY;
    }
    // The selection is marked whether or not it is owned.
    if (i == d.selectedSkin) {
      price.text = selectedLabel;
      price.color = selectedGreen;
      rectOn(childAt(row, 2)).anchoredPosition = kSelectedPricePosition;
    }
  }
}

void SkinsShop::update() {
  if (insufficientTreatsTime > 0) insufficientTreatsTime += Time::deltaTime();
  if (insufficientTreatsTime >= kFlashSeconds) {
    insufficientTreatsTime = 0;
    textOn(*treatsAmount).color = Color::white();
    int selected = progress().selectedSkin;
    for (size_t i = 0; i < skins.size(); ++i)
      if (static_cast<int>(i) != selected) priceText(*skins[i]).color = Color::white();
  }
}

void SkinsShop::markSelection(int s) {
  for (auto& row : skins) {
    Text& price = priceText(*row);
    price.color = Color::white();
    if (price.text == selectedLabel) price.text.clear();
  }
  GameObject& row = *skins[static_cast<size_t>(s)];
  Text& price = priceText(row);
  price.text = selectedLabel;
  price.color = selectedGreen;
  rectOn(childAt(row, 2)).anchoredPosition = kSelectedPricePosition;
  lockImage(row).enabled = false;
}

void SkinsShop::BuyOrSelect(int skinIndex) {
  DataController& d = progress();
  if (skinIndex < 0 || skinIndex >= static_cast<int>(d.skins.size()) ||
      skinIndex >= static_cast<int>(skins.size())) {
    Debug::logError("SkinsShop: no skin row " + std::to_string(skinIndex));
    return;
  }
  Skin& r = d.skins[static_cast<size_t>(skinIndex)];
  if (r.isUnlocked) {
    play(audioSource, &SoundFX::toggleOn);
    d.selectedSkin = skinIndex;
    markSelection(skinIndex);
  } else if (d.treats < r.price) {
    play(audioSource, &SoundFX::buyFailure);
    insufficientTreatsTime += Time::deltaTime();
    textOn(*treatsAmount).color = Color::red();
    priceText(*skins[static_cast<size_t>(skinIndex)]).color = Color::red();
  } else {
    play(audioSource, &SoundFX::buySuccess);
    r.isUnlocked = true;
    d.selectedSkin = skinIndex;
    d.treats -= r.price;
    markSelection(skinIndex);
    RectTransform& frame = previewFrame(*skins[static_cast<size_t>(skinIndex)]);
    frame.sizeDelta.y = kOwnedPreviewHeight;
    frame.anchoredPosition.y = kOwnedPreviewY;
    logSpend("skin at index " + std::to_string(skinIndex), r.price);
  }
  d.saveToFile();
}

std::vector<std::pair<std::string, std::string>> SkinsShop::debugFields() const {
  return {{"insufficientTreatsTime", std::to_string(insufficientTreatsTime)}};
}

}  // namespace pv
