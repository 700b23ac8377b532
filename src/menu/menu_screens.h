#pragma once
// How the menu's buttons lead from one screen to another: a screen shown in
// place of another, the get-more-treats panel that leads back where the
// player came from, the shop's tabs, and the home screen and the backdrop
// showing what was just picked in the shop. Not scene behaviours: the
// buttons hold them.

#include <vector>

#include "data/progress_records.h"
#include "menu/menu_controller.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv {

// The skin's standing picture, for the shop and the home screen.
Sprite idleFrame(const Skin& skin);
// The standing picture of the selected skin (none without a progress record).
Sprite selectedCatPicture();
// The background the player plays in, behind the whole menu (the living room
// without a progress record).
Sprite selectedBackgroundPicture();

// Shows one screen in place of another.
void showScreenInstead(const Ref<GameObject>& from, const Ref<GameObject>& to);
// Shows the home screen ("MainMenuPanel" under the canvas) in place of a
// screen; nothing when the screen or the canvas is gone.
void showHomeInstead(const Ref<GameObject>& screen, const Ref<GameObject>& canvas);

// The screens whose way back depends on the way in.
class MenuScreens {
 public:
  Ref<MenuController> menu;
  Ref<GameObject> home;
  Ref<GameObject> shop;
  Ref<GameObject> treats;
  Ref<Image> heroCat;
  Ref<Image> backdrop;
  bool treatsFromShop = false;  // the get-more-treats panel was opened from the shop

  void openTreatsFromHome();
  void openTreatsFromShop();
  // After the treats panel's own back button (which shows the home screen):
  // from the shop, the shop comes back in its place.
  void backFromTreats();
  // Back home, the hero cat and the backdrop show what was just picked.
  void showPicks();
};

// The shop's tab buttons: one tab's group shown and its button lit, the
// others hidden and dimmed.
class ShopTabs {
 public:
  std::vector<Ref<Image>> faces;
  std::vector<Ref<GameObject>> groups;
  Color selectedFace;
  Color idleFace;

  void select(int tab);
};

// The number beside a volume slider, in the same form as the slider's own label.
void showVolumeValue(const Ref<Text>& label, float value);

}  // namespace pv
