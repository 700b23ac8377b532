/*
 * Lends this shop's fields and the progress's skin records to the shared row steps: start draws
 * the rows, update ends the flash, and a press buys or selects.
 */
#include "menu/skins_shop.h"

#include "menu/shop_rows.h"

namespace pv {

using namespace menu;

namespace {
constexpr ShopLayout kLayout{160, 0, {20, -85}};
}  // namespace

ShopParts SkinsShop::parts() {
  // The last five entries bind to this object's own fields, so changes made by a shared step
  // outlast the bundle.
  return {"SkinsShop",
          "skin",
          "skin",
          kLayout,
          BuyMarking::ResetPriceColours,
          skins,
          treatsAmount,
          insufficientTreatsTime,
          audioSource,
          selectedGreen};
}

void SkinsShop::start() {
  DataController& d = progress();
  showRows(parts(), d.skins, d.selectedSkin);
}

void SkinsShop::update() { endTooDearFlash(parts(), progress().selectedSkin); }

void SkinsShop::BuyOrSelect(int skinIndex) {
  DataController& d = progress();
  buyOrSelectRow(parts(), d.skins, d.selectedSkin, skinIndex);
}

std::vector<std::pair<std::string, std::string>> SkinsShop::debugFields() const {
  return {{"insufficientTreatsTime", std::to_string(insufficientTreatsTime)}};
}

}  // namespace pv
