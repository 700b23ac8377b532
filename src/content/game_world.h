#pragma once
// The world of the "Game" scene: the cat, the items and their pool, the two
// background strips, the feedback icons and the furball projectile.
//
// The game scene builder makes its HUD first (canvas, movement buttons, the
// lives and luck displays), hands them in here, and gets back what its run
// controller and tutorial refer to.

#include <map>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv {

class Cat;
class PickUpPool;
class PickupBursts;

struct GameWorldInputs {
  // The scene's UI canvas. The magnitude text "EffectMagnitude" is placed in
  // its units, on a canvas of its own ("EffectsCanvas") drawn just under it.
  GameObject* canvas = nullptr;
  // The movement buttons "ButtonUp" / "ButtonDown"; buildGameWorld binds their
  // clicks to the cat (move(1) / move(-1), then logControlsButton).
  Button* buttonUp = nullptr;
  Button* buttonDown = nullptr;
  // The status displays of lives and luck (the cat writes " 9", " 0", ...).
  Text* HPAmount = nullptr;
  Text* luckAmount = nullptr;
};

struct GameWorld {
  Cat* cat = nullptr;                  // on the object "Cat" (tag "Player")
  GameObject* BG1 = nullptr;           // "BG1", tag "Background1"
  GameObject* BG2 = nullptr;           // "BG2", tag "Background2"
  GameObject* fureballCast = nullptr;  // "FureballCast" (spelt so on purpose), inactive while waiting
  PickUpPool* pool = nullptr;          // on the object "PickUpPool"
  PickupBursts* bursts = nullptr;      // on the object "PickupBursts"

  // Picture of an upgraded score boost (the pool and the legend use it).
  Sprite plus50;
  // Every item picture by the item's scene-object name, which is its kind's
  // name ("Milk", "Doggo", ...): for the legend and the new-items notice.
  std::map<std::string, Sprite> itemPictures;
  // Every item object of the scene (each with a "Backing" child of its class).
  std::vector<GameObject*> items;
};

// Builds the world objects into the scene being built. Call it from the
// "Game" scene builder after the HUD exists (inputs may be null in small
// test scenes: the cat then simply has no such references).
GameWorld buildGameWorld(const GameWorldInputs& in);

}  // namespace pv
