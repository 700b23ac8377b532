#pragma once
// The skins shop: buy cat skins with treats and pick the one the cat wears.
//
// Rows are addressed by child number: 0 row image, 1 lock image, 2 price text,
// 3 preview frame. Row i stands for skin record i.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pv {

class SoundFX;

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
  void markSelection(int s);
};

}  // namespace pv
