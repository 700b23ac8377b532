/*
 * Switches menu screens by turning objects on and off, and looks up the pictures that follow the
 * player's picks. The two open calls record in treatsFromShop where the player came from, and
 * backFromTreats reads it to choose the way back. Pictures are read from DataController::instance
 * at the moment of the call, so showPicks must run again after a pick changes.
 */
#include "menu/menu_screens.h"

#include "data/data_controller.h"
#include "menu/volume_slider.h"

namespace pv {

Sprite idleFrame(const Skin& skin) {
  for (const Sprite& s : skin.animation)
    if (s.name == "cat_idle") return s;
  return skin.animation.empty() ? Sprite{} : skin.animation.front();
}

Sprite selectedCatPicture() {
  DataController* d = DataController::instance;
  // The index is checked before use: with 3 skins, -1 and 3 both give an empty sprite.
  if (!d || d->selectedSkin < 0 || d->selectedSkin >= static_cast<int>(d->skins.size())) return {};
  return idleFrame(d->skins[static_cast<size_t>(d->selectedSkin)]);
}

Sprite selectedBackgroundPicture() {
  DataController* d = DataController::instance;
  if (!d || d->selectedBackground < 0 || d->selectedBackground >= static_cast<int>(d->backgrounds.size()))
    return Sprite{"bg_livingroom", {22.5f, 11.25f}, ""};
  return d->backgrounds[static_cast<size_t>(d->selectedBackground)].sprite;
}

void showScreenInstead(const Ref<GameObject>& from, const Ref<GameObject>& to) {
  from->setActive(false);
  to->setActive(true);
}

void showHomeInstead(const Ref<GameObject>& screen, const Ref<GameObject>& canvas) {
  if (!screen || !canvas) return;
  screen->setActive(false);
  if (GameObject* home = canvas->find("MainMenuPanel")) home->setActive(true);
}

void MenuScreens::openTreatsFromHome() {
  treatsFromShop = false;
  showScreenInstead(home, treats);
}

void MenuScreens::openTreatsFromShop() {
  treatsFromShop = true;
  showScreenInstead(shop, treats);
}

void MenuScreens::backFromTreats() {
  if (treatsFromShop) {
    // The panel's back button has already shown home, so it must be hidden again here.
    home->setActive(false);
    shop->setActive(true);
    menu->setScreenShop();
  } else {
    menu->setScreenHome();
  }
}

void MenuScreens::showPicks() {
  heroCat->sprite = selectedCatPicture();
  backdrop->sprite = selectedBackgroundPicture();
}

void ShopTabs::select(int tab) {
  // One index serves both lists, so faces needs at least as many entries as groups.
  for (int o = 0; o < static_cast<int>(groups.size()); ++o) {
    groups[static_cast<size_t>(o)]->setActive(o == tab);
    faces[static_cast<size_t>(o)]->color = o == tab ? selectedFace : idleFace;
  }
}

void showVolumeValue(const Ref<Text>& label, float value) { label->text = shortDecimal(value); }

}  // namespace pv
