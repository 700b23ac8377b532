#pragma once
// The skins shop: buy cat skins with treats and pick the one the cat wears.
// Row i stands for skin record i; the rows work as menu/shop_rows.h describes.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pv {

class SoundFX;
namespace menu {
struct ShopParts;
}

class SkinsShop : public Behaviour {
 public:
  std::vector<Ref<GameObject>> skins;
  Ref<GameObject> treatsAmount;
  float insufficientTreatsTime = 0;
  Ref<SoundFX> audioSource;
  Color selectedGreen;

  void start() override;
  void update() override;
  const char* className() const override { return "SkinsShop"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;

  // Bound to each row's button with the row's index.
  void BuyOrSelect(int skinIndex);

 private:
  menu::ShopParts parts();
};

}  // namespace pv
