#pragma once
// The backgrounds shop: buy backgrounds with treats and pick the one runs show.
// Row i stands for background record i; the rows work as menu/shop_rows.h
// describes. Buying keeps a running "not enough treats" flash red.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pv {

class SoundFX;
namespace menu {
struct ShopParts;
}

class BackgroundsShop : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Backgrounds;
  Ref<GameObject> treatsAmount;
  float insufficientTreatsTime = 0;
  Ref<SoundFX> audioSource;
  Color selectedGreen;

  void start() override;
  void update() override;
  const char* className() const override { return "BackgroundsShop"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // Bound to each row's button with the row's index.
  void buyOrSelect(int BGIndex);

 private:
  menu::ShopParts parts();
};

}  // namespace pv
