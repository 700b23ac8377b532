#pragma once
// A shop that sells records for treats and keeps one of them selected: the
// skins shop and the backgrounds shop are this one body with their own
// numbers. Row i stands for record i and is addressed by child number:
// 0 row image, 1 lock image, 2 price text, 3 preview frame. A row shows the
// record's price until it is owned; the selected row reads "SELECTED" in
// green. A price the player cannot pay yet says above it how many treats are
// missing ("MissingTreats", a line the shop adds after the row's children). The two shops differ only in
// their layout numbers, their records and in how buying marks the new selection (ShopKind).

#include <string>
#include <utility>
#include <vector>

#include "data/data_controller.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace pv {

class SoundFX;

namespace menu {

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
inline constexpr Color kShopMissingTreatsColour{1, 0.78f, 0.52f, 1};
// "Need 38 more": the treats still missing for a price.
std::string missingTreatsLine(int price, int treats);

// What sets one shop apart: its name, what it sells, its layout and where its
// records and its selection live in the progress record.
template <class Record>
struct ShopKind {
  const char* className;  // the behaviour's name, for the dump and the log
  const char* rowNoun;    // "skin", "background": for the log
  const char* spendName;  // what the spend event calls a row: "<spendName> at index i"
  ShopLayout layout;
  BuyMarking buyMarking;
  std::vector<Record> DataController::*records;
  int DataController::*selected;
};

}  // namespace menu

template <class Record>
class TreatsShop : public Behaviour {
 public:
  Ref<GameObject> treatsAmount;
  float insufficientTreatsTime = 0;
  Ref<SoundFX> audioSource;
  Color selectedGreen;

  // At start: prices, owned rows opened, the selection marked whether or not it is owned.
  void start() override;
  // Every frame: the "not enough treats" flash ends after half a second, and
  // the missing treats follow the balance.
  void update() override;
  const char* className() const override { return kind_.className; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // A row's button: select an owned row, buy an affordable one, or flash the
  // price and the treats red. The progress is saved in every case.
  void buyOrSelectRow(int index);

 protected:
  explicit TreatsShop(const menu::ShopKind<Record>& kind) : kind_(kind) {}
  // The shops name rows_ by reference; a copy would point at the wrong rows.
  TreatsShop(const TreatsShop&) = delete;
  TreatsShop& operator=(const TreatsShop&) = delete;

  // The rows, in record order; each shop names them as its scene does.
  std::vector<Ref<GameObject>> rows_;

 private:
  const menu::ShopKind<Record>& kind_;

  std::vector<Record>& records();
  int& selected();
  void showOwnedPreview(GameObject& row);
  void labelSelected(GameObject& row);
  void markSelection(int s);
  void markBoughtKeepingColours(int s);
  void addMissingTreatsLine(GameObject& row);
  void showMissingTreats();

  std::vector<Ref<Text>> missingLines_;
  int missingShownFor_ = -1;  // the balance the lines were written for
};

extern template class TreatsShop<Skin>;
extern template class TreatsShop<Background>;

}  // namespace pv
