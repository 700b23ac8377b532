/*
 * Connects the backgrounds to the shared shop rows: each entry point builds a fresh ShopParts and
 * hands it over with what the call needs from progress(), so the buying and selecting rules stay
 * in the row code.
 */
#include "menu/backgrounds_shop.h"

#include "menu/shop_rows.h"

namespace pv {

using namespace menu;

namespace {
constexpr ShopLayout kLayout{280, -50, {75, -220}};
}  // namespace

ShopParts BackgroundsShop::parts() {
  // The values are matched by position, so their order must follow ShopParts.
  return {"BackgroundsShop",
          "background",
          "BG",
          kLayout,
          BuyMarking::KeepPriceColours,
          Backgrounds,
          treatsAmount,
          insufficientTreatsTime,
          audioSource,
          selectedGreen};
}

void BackgroundsShop::start() {
  DataController& d = progress();
  showRows(parts(), d.backgrounds, d.selectedBackground);
}

void BackgroundsShop::update() { endTooDearFlash(parts(), progress().selectedBackground); }

void BackgroundsShop::buyOrSelect(int BGIndex) {
  DataController& d = progress();
  buyOrSelectRow(parts(), d.backgrounds, d.selectedBackground, BGIndex);
}

std::vector<std::pair<std::string, std::string>> BackgroundsShop::debugFields() const {
  return {{"insufficientTreatsTime", std::to_string(insufficientTreatsTime)}};
}

}  // namespace pv
