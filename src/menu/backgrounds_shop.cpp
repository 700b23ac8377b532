/*
 * Supplies the settings that turn the shared treats shop into the backgrounds shop; the rows,
 * buying and selecting run in TreatsShop.
 */
#include "menu/backgrounds_shop.h"

namespace pv {

namespace {
// The last two entries are pointers to members, so they name fields without needing a
// DataController to exist yet.
const menu::ShopKind<Background> kBackgrounds{"BackgroundsShop",
                                              "background",
                                              "BG",
                                              {280, -50, {75, -220}},
                                              menu::BuyMarking::KeepPriceColours,
                                              &DataController::backgrounds,
                                              &DataController::selectedBackground};
}  // namespace

BackgroundsShop::BackgroundsShop() : TreatsShop(kBackgrounds) {}

}  // namespace pv
