#pragma once
// The skins shop: buy cat skins with treats and pick the one the cat wears.
// Its rows work as menu/treats_shop.h describes.

#include <vector>

#include "menu/treats_shop.h"

namespace pv {

class SkinsShop : public TreatsShop<Skin> {
 public:
  SkinsShop();

  // Row i stands for skin record i.
  std::vector<Ref<GameObject>>& skins = rows_;

  // Bound to each row's button with the row's index.
  void BuyOrSelect(int skinIndex) { buyOrSelectRow(skinIndex); }
};

}  // namespace pv
