#pragma once
// The records of the player's progress that the shops and the save file share
// with the DataController: the settings, one per skin, background and item
// upgrade, and the dictionaries of music packs and friend invites. They stand
// apart so that what only reads a record needs no DataController.

#include <string>
#include <vector>

#include "data/net_dictionary.h"
#include "platform/clock.h"
#include "platform/render.h"

namespace pv {

struct Settings {
  float volume = 0;
  bool enableSoundFX = true;
};

struct Skin {
  int price = 0;
  bool isUnlocked = false;
  bool isSelected = false;
  std::string name;
  std::vector<Sprite> animation;
};

struct Background {
  int price = 0;
  bool isUnlocked = false;
  bool isSelected = false;
  std::string name;
  Sprite sprite;
};

struct Pickup {
  std::string name;
  Sprite sprite;
  int priceFrequency = 0;
  int pricePower = 0;
  bool upgradedFrequency = false;
  bool upgradedPower = false;
};

using MusicPacks = NetDictionary<bool>;
using FriendInvites = NetDictionary<DateTime>;

}  // namespace pv
