#pragma once
// The backgrounds shop: buy backgrounds with treats and pick the one runs show.
// Same row convention as the skins shop (0 row image, 1 lock image, 2 price
// text, 3 preview frame); row i stands for background record i.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pv {

class SoundFX;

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
  void markSelection(int s);
};

}  // namespace pv
