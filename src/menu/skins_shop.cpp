/*
 * Sets up the shared TreatsShop body for skins: ShopKind holds the layout numbers and member
 * pointers that find the skin records and selection in DataController.
 */
#include "menu/skins_shop.h"

namespace pv {

namespace {
const menu::ShopKind<Skin> kSkins{"SkinsShop",
                                  "skin",
                                  "skin",
                                  {160, 0, {20, -85}},
                                  menu::BuyMarking::ResetPriceColours,
                                  &DataController::skins,
                                  &DataController::selectedSkin};
}  // namespace

SkinsShop::SkinsShop() : TreatsShop(kSkins) {}

}  // namespace pv
