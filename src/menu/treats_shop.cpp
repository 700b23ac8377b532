/*
 * Runs a shop of rows whose records, selection and treat balance live in the progress record, so a
 * purchase changes that record and the row's widgets together. start comes first: it fills the
 * rows that have records and gives them their missing-treats lines. A row press goes through
 * buyOrSelectRow, which selects, refuses or buys, then saves. update does the timed part, turning
 * red prices white again and rewriting the missing-treats lines when the balance has moved.
 */
#include "menu/treats_shop.h"

#include "audio/sound_fx.h"
#include "menu/menu_support.h"
#include "platform/log.h"
#include "platform/time.h"

namespace pv {

using namespace menu;

namespace {

Image& lockImage(GameObject& row) { return imageOn(childAt(row, 1)); }
Text& priceText(GameObject& row) { return textOn(childAt(row, 2)); }
RectTransform& previewFrame(GameObject& row) { return rectOn(childAt(row, 3)); }

}  // namespace

// A price of 50 with 12 treats gives "Need 38 more"; with 50 treats or more the text is empty,
// which showMissingTreats takes as the sign to hide the line.
std::string menu::missingTreatsLine(int price, int treats) {
  return treats < price ? "Need " + std::to_string(price - treats) + " more" : "";
}

template <class Record>
std::vector<Record>& TreatsShop<Record>::records() {
  return progress().*kind_.records;
}

template <class Record>
int& TreatsShop<Record>::selected() {
  return progress().*kind_.selected;
}

template <class Record>
void TreatsShop<Record>::showOwnedPreview(GameObject& row) {
  RectTransform& frame = previewFrame(row);
  frame.sizeDelta.y = kind_.layout.ownedPreviewHeight;
  frame.anchoredPosition.y = kind_.layout.ownedPreviewY;
}

template <class Record>
void TreatsShop<Record>::labelSelected(GameObject& row) {
  Text& price = priceText(row);
  price.text = selectedLabel;
  price.color = selectedGreen;
  rectOn(childAt(row, 2)).anchoredPosition = kind_.layout.selectedPricePosition;
}

template <class Record>
void TreatsShop<Record>::start() {
  selectedGreen = kShopSelectedGreen;
  const std::vector<Record>& all = records();
  int rows = rowsWithRecords(kind_.className, rows_.size(), all.size());
  for (int i = 0; i < rows; ++i) {
    GameObject& row = *rows_[static_cast<size_t>(i)];
    const Record& r = all[static_cast<size_t>(i)];
    Text& price = priceText(row);
    price.text = std::to_string(r.price);
    if (r.isUnlocked) {
      lockImage(row).enabled = false;
      price.text.clear();
      showOwnedPreview(row);
    }
    // Comes after the price is written, because the label replaces that text even on a row that is
    // still locked.
    if (i == selected()) labelSelected(row);
    // Lines are added in row order, so missingLines_[i] belongs to record i.
    addMissingTreatsLine(row);
  }
  showMissingTreats();
}

// Centred on the row, just above its price, in the price's frame of reference.
template <class Record>
void TreatsShop<Record>::addMissingTreatsLine(GameObject& row) {
  const RectTransform& price = rectOn(childAt(row, 2));
  GameObject* go = createObject("MissingTreats", &row);
  auto* rt = go->addComponent<RectTransform>();
  rt->anchorMin = price.anchorMin;
  rt->anchorMax = price.anchorMax;
  float rowWidth = rectOn(row).sizeDelta.x;
  rt->sizeDelta = {rowWidth - 16, 26};
  // The y offset only makes sense with the price's anchors copied above. A selected skin row has
  // its price at -85 by now, so its line sits at -49.
  rt->anchoredPosition = {0, price.anchoredPosition.y + 36};
  auto* line = go->addComponent<Text>();
  line->fontSize = 20;
  line->color = kShopMissingTreatsColour;
  line->wrap = false;
  missingLines_.emplace_back(line);
}

template <class Record>
void TreatsShop<Record>::showMissingTreats() {
  int treats = progress().treats;
  // Remembers the balance the lines stand for, so update rewrites them only after a change.
  missingShownFor_ = treats;
  const std::vector<Record>& all = records();
  for (size_t i = 0; i < missingLines_.size() && i < all.size(); ++i) {
    Text* line = missingLines_[i].get();
    if (!line) continue;
    std::string text = all[i].isUnlocked ? "" : missingTreatsLine(all[i].price, treats);
    if (line->text != text) line->text = text;
    line->gameObject()->setActive(!text.empty());
  }
}

template <class Record>
void TreatsShop<Record>::update() {
  if (progress().treats != missingShownFor_) showMissingTreats();
  // The timer is also the flag: zero means no flash. With frames of 0.25 s, the refused press sets
  // 0.25 and the next update reaches 0.5 and ends it.
  if (insufficientTreatsTime > 0) insufficientTreatsTime += Time::deltaTime();
  if (insufficientTreatsTime >= kShopFlashSeconds) {
    insufficientTreatsTime = 0;
    textOn(*treatsAmount).color = Color::white();
    int s = selected();
    // The selected row is skipped, or its green label would turn white.
    for (size_t i = 0; i < rows_.size(); ++i)
      if (static_cast<int>(i) != s) priceText(*rows_[i]).color = Color::white();
  }
}

// Moves "SELECTED" to row s; every price turns white.
template <class Record>
void TreatsShop<Record>::markSelection(int s) {
  for (auto& row : rows_) {
    Text& price = priceText(*row);
    // White goes on before labelSelected below, which then paints the chosen row green again.
    price.color = Color::white();
    if (price.text == selectedLabel) price.text.clear();
  }
  GameObject& row = *rows_[static_cast<size_t>(s)];
  labelSelected(row);
  lockImage(row).enabled = false;
}

// Moves "SELECTED" to row s and leaves the price colours alone.
template <class Record>
void TreatsShop<Record>::markBoughtKeepingColours(int s) {
  for (auto& row : rows_) {
    imageOn(childAt(*row, 0)).color = Color::white();
    Text& price = priceText(*row);
    if (price.text == selectedLabel) price.text.clear();
  }
  GameObject& row = *rows_[static_cast<size_t>(s)];
  labelSelected(row);
  lockImage(row).enabled = false;
}

template <class Record>
void TreatsShop<Record>::buyOrSelectRow(int index) {
  DataController& d = progress();
  std::vector<Record>& all = records();
  // The index must fit both lists, since it is used on the records and on the rows. A bad one is
  // logged and leaves without saving.
  if (index < 0 || index >= static_cast<int>(all.size()) || index >= static_cast<int>(rows_.size())) {
    Debug::logError(std::string(kind_.className) + ": no " + kind_.rowNoun + " row " + std::to_string(index));
    return;
  }
  Record& r = all[static_cast<size_t>(index)];
  if (r.isUnlocked) {
    play(audioSource, &SoundFX::toggleOn);
    selected() = index;
    markSelection(index);
  } else if (d.treats < r.price) {
    play(audioSource, &SoundFX::buyFailure);
    insufficientTreatsTime += Time::deltaTime();
    textOn(*treatsAmount).color = Color::red();
    priceText(*rows_[static_cast<size_t>(index)]).color = Color::red();
  } else {
    play(audioSource, &SoundFX::buySuccess);
    r.isUnlocked = true;
    selected() = index;
    // The branch above has ruled out a balance below the price, so this cannot go under zero.
    d.treats -= r.price;
    if (kind_.buyMarking == BuyMarking::ResetPriceColours)
      markSelection(index);
    else
      markBoughtKeepingColours(index);
    showOwnedPreview(*rows_[static_cast<size_t>(index)]);
    logSpend(std::string(kind_.spendName) + " at index " + std::to_string(index), r.price);
    // Hides the bought row's line and raises the others' missing amounts at once, without waiting
    // for update to notice the new balance.
    showMissingTreats();
  }
  d.saveToFile();
}

template <class Record>
std::vector<std::pair<std::string, std::string>> TreatsShop<Record>::debugFields() const {
  return {{"insufficientTreatsTime", std::to_string(insufficientTreatsTime)}};
}

// The method bodies are in this file and the header declares these instantiations extern, so a
// shop for another record type needs its own line here.
template class TreatsShop<Skin>;
template class TreatsShop<Background>;

}  // namespace pv
