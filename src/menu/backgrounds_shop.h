#pragma once
// The backgrounds shop: buy backgrounds with treats and pick the one runs show.
// Its rows work as menu/treats_shop.h describes; buying keeps a running "not
// enough treats" flash red.

#include <vector>

#include "menu/treats_shop.h"

namespace pv {

class BackgroundsShop : public TreatsShop<Background> {
 public:
  BackgroundsShop();

  // Row i stands for background record i.
  std::vector<Ref<GameObject>>& Backgrounds = rows_;

  // Bound to each row's button with the row's index.
  void buyOrSelect(int BGIndex) { buyOrSelectRow(BGIndex); }
};

}  // namespace pv
