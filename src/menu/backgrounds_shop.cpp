#include "menu/backgrounds_shop.h"

#include <string>

#include "audio/sound_fx.h"
#include "menu/menu_support.h"
#include "platform/log.h"
#include "platform/time.h"

namespace pv {

using namespace menu;

namespace {
constexpr Color kSelectedGreen{0.071f, 0.588f, 0.071f, 1};
constexpr float kOwnedPreviewHeight = 280;
constexpr float kOwnedPreviewY = -50;
constexpr Vec2 kSelectedPricePosition{75, -220};
constexpr float kFlashSeconds = 0.5f;

Image& lockImage(GameObject& row) { return imageOn(childAt(row, 1)); }
Text& priceText(GameObject& row) { return textOn(childAt(row, 2)); }
RectTransform& previewFrame(GameObject& row) { return rectOn(childAt(row, 3)); }
}  // namespace

void BackgroundsShop::start() {
  selectedGreen = kSelectedGreen;
  DataController& d = progress();
  int rows = rowsWithRecords("BackgroundsShop", Backgrounds.size(), d.backgrounds.size());
  for (int i = 0; i < rows; ++i) {
    GameObject& row = *Backgrounds[static_cast<size_t>(i)];
    const Background& r = d.backgrounds[static_cast<size_t>(i)];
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
    if (i == d.selectedBackground) {
      price.text = selectedLabel;
      price.color = selectedGreen;
      rectOn(childAt(row, 2)).anchoredPosition = kSelectedPricePosition;
    }
  }
}

void BackgroundsShop::update() {
  if (insufficientTreatsTime > 0) insufficientTreatsTime += Time::deltaTime();
  if (insufficientTreatsTime >= kFlashSeconds) {
    insufficientTreatsTime = 0;
    textOn(*treatsAmount).color = Color::white();
    int selected = progress().selectedBackground;
    for (size_t i = 0; i < Backgrounds.size(); ++i)
      if (static_cast<int>(i) != selected) priceText(*Backgrounds[i]).color = Color::white();
  }
}

void BackgroundsShop::markSelection(int s) {
  for (auto& row : Backgrounds) {
    Text& price = priceText(*row);
    price.color = Color::white();
    if (price.text == selectedLabel) price.text.clear();
  }
  GameObject& row = *Backgrounds[static_cast<size_t>(s)];
  Text& price = priceText(row);
  price.text = selectedLabel;
  price.color = selectedGreen;
  rectOn(childAt(row, 2)).anchoredPosition = kSelectedPricePosition;
  lockImage(row).enabled = false;
}

void BackgroundsShop::buyOrSelect(int BGIndex) {
  DataController& d = progress();
  if (BGIndex < 0 || BGIndex >= static_cast<int>(d.backgrounds.size()) ||
      BGIndex >= static_cast<int>(Backgrounds.size())) {
    Debug::logError("BackgroundsShop: no background row " + std::to_string(BGIndex));
    return;
  }
  Background& r = d.backgrounds[static_cast<size_t>(BGIndex)];
  if (r.isUnlocked) {
    play(audioSource, &SoundFX::toggleOn);
    d.selectedBackground = BGIndex;
    markSelection(BGIndex);
  } else if (d.treats < r.price) {
    play(audioSource, &SoundFX::buyFailure);
    insufficientTreatsTime += Time::deltaTime();
    textOn(*treatsAmount).color = Color::red();
    priceText(*Backgrounds[static_cast<size_t>(BGIndex)]).color = Color::red();
  } else {
    play(audioSource, &SoundFX::buySuccess);
    r.isUnlocked = true;
    d.selectedBackground = BGIndex;
    d.treats -= r.price;
    // Unlike selecting, buying leaves the price colours alone (a running flash stays red).
    for (auto& row : Backgrounds) {
      imageOn(childAt(*row, 0)).color = Color::white();
      Text& price = priceText(*row);
      if (price.text == selectedLabel) price.text.clear();
    }
    GameObject& row = *Backgrounds[static_cast<size_t>(BGIndex)];
    Text& price = priceText(row);
    price.text = selectedLabel;
    price.color = selectedGreen;
    rectOn(childAt(row, 2)).anchoredPosition = kSelectedPricePosition;
    lockImage(row).enabled = false;
    RectTransform& frame = previewFrame(row);
    frame.sizeDelta.y = kOwnedPreviewHeight;
    frame.anchoredPosition.y = kOwnedPreviewY;
    logSpend("BG at index " + std::to_string(BGIndex), r.price);
  }
  d.saveToFile();
}

std::vector<std::pair<std::string, std::string>> BackgroundsShop::debugFields() const {
  return {{"insufficientTreatsTime", std::to_string(insufficientTreatsTime)}};
}

}  // namespace pv
