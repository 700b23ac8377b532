/*
 * Keeps one table with a row for each saved member, and the functions that walk it to set start
 * values, copy progress out to its saved form and back in, and explain a saved value that play
 * could not give. Each row's place holds pointers to the same member in GameData and
 * DataController, and std::visit picks the lambda for its kind, so a new row of an existing kind
 * needs no further code here. Catalogues have to be filled before copyIn, which merges flags into
 * entries already there.
 */
#include "data/saved_fields.h"

#include <algorithm>
#include <array>

#include "data/difficulties.h"
#include "data/spawn_modes.h"

namespace pv::savedfields {

namespace {

// The items of the three catalogues: members in the file's order, and the
// flags that travel.
const RecordMember<SkinSerializable> skinMembers[] = {
    {"price", &SkinSerializable::price},
    {"isUnlocked", &SkinSerializable::isUnlocked},
    {"isSelected", &SkinSerializable::isSelected},
    {"name", &SkinSerializable::name},
};
// Pairs only the two flags, so copyOut leaves an item's price and name at the values of a default
// SkinSerializable, although skinMembers lists both.
const ItemFlag<SkinSerializable, Skin> skinFlags[] = {
    {&SkinSerializable::isUnlocked, &Skin::isUnlocked},
    {&SkinSerializable::isSelected, &Skin::isSelected},
};
const RecordMember<BackgroundSerializable> backgroundMembers[] = {
    {"price", &BackgroundSerializable::price},
    {"isUnlocked", &BackgroundSerializable::isUnlocked},
    {"isSelected", &BackgroundSerializable::isSelected},
    {"name", &BackgroundSerializable::name},
};
const ItemFlag<BackgroundSerializable, Background> backgroundFlags[] = {
    {&BackgroundSerializable::isUnlocked, &Background::isUnlocked},
    {&BackgroundSerializable::isSelected, &Background::isSelected},
};
const RecordMember<PickupSerializable> pickupMembers[] = {
    {"name", &PickupSerializable::name},
    {"priceFrequency", &PickupSerializable::priceFrequency},
    {"pricePower", &PickupSerializable::pricePower},
    {"upgradedFrequency", &PickupSerializable::upgradedFrequency},
    {"upgradedPower", &PickupSerializable::upgradedPower},
};
const ItemFlag<PickupSerializable, Pickup> pickupFlags[] = {
    {&PickupSerializable::upgradedFrequency, &Pickup::upgradedFrequency},
    {&PickupSerializable::upgradedPower, &Pickup::upgradedPower},
};
const RecordMember<Settings> settingsMembers[] = {
    {"volume", &Settings::volume},
    {"enableSoundFX", &Settings::enableSoundFX},
};

// The music player and the menu's music settings look these up by name.
const std::pair<const char*, bool> startMusicPacks[] = {
    {"calmMusic", false},
    {"mediumMusic", true},
    {"bouncyMusic", true},
};

// The values of the fields that name a row of a table or an entry of a
// catalogue. A selection is a position in the file's own catalogue: a build
// with a shorter catalogue falls back to its first entry (DataController::apply).
bool isDifficulty(int saved) { return difficultyFor(saved) != nullptr; }
// Counts the items in the save being checked, not those of the running catalogue, so a selection
// saved by a build with more skins still passes.
std::size_t skinsInFile(const GameData& g) { return g.skins.size(); }
std::size_t backgroundsInFile(const GameData& g) { return g.backgrounds.size(); }
// The highest row number: two rows give 1, so a saved 0 or 1 passes and 2 does not. Appending a
// mode raises this limit too.
const int lastSpawnMode = static_cast<int>(spawnModes().size()) - 1;

// Tests the limits in turn and returns the first one broken as text; an empty string means none
// is. With three skins saved, a selectedSkin of 3 gives "GameData.selectedSkin is 3, past the 3
// entries saved".
std::string outOfReach(const char* name, int value, const Reachable<int>& r, const GameData& g) {
  const std::string what = std::string("GameData.") + name + " is " + std::to_string(value);
  if (value < r.min) return what + ", below " + std::to_string(r.min);
  if (value > r.max) return what + ", above " + std::to_string(r.max);
  if (r.known && !r.known(value)) return what + ", not one of the game's";
  if (r.positionIn) {
    // No row lowers min below 0, so value cannot be negative by now and the cast to an unsigned
    // size below keeps it as it is.
    const std::size_t n = r.positionIn(g);
    // An empty catalogue still has its selection at 0.
    if (static_cast<std::size_t>(value) >= std::max<std::size_t>(n, 1))
      return what + ", past the " + std::to_string(n) + " entries saved";
  }
  return "";
}

template <class V>
std::string outOfReach(const char* name, const NetDictionary<V>& d, const Reachable<V>& r) {
  std::string why;
  // Has to be if constexpr: Reachable<bool> has no firstYear or lastYear, so a plain if would not
  // compile for the music packs. Dictionaries of other value types get an empty answer.
  if constexpr (std::is_same_v<V, DateTime>) {
    d.forEachEntry([&](const std::string& key, const DateTime& when) {
      int y, mo, day, h, mi, sec;
      when.toCivil(y, mo, day, h, mi, sec);
      // The lambda cannot end the walk, so why.empty() keeps the first bad date's message. Both
      // end years are allowed: by default 1970 and 2199 pass, 1969 and 2200 do not.
      if (why.empty() && (y < r.firstYear || y > r.lastYear))
        why = std::string("GameData.") + name + "[\"" + key + "\"] is dated " + std::to_string(y) +
              ", outside " + std::to_string(r.firstYear) + " to " + std::to_string(r.lastYear);
    });
  }
  return why;
}

}  // namespace

// The span points into a static array, so callers may keep it. An Int32 row that names no limits
// takes the defaults, 0 to INT_MAX, which makes a negative count unreachable; naming one, such as
// .max, leaves the others at their defaults.
std::span<const SavedField> table() {
  using C = DataController;
  using G = GameData;
  // Built on first use, so that a DataController made before main finds it.
  static const SavedField savedFields[] = {
      {"treats", Int32{&G::treats, &C::treats, 0}},
      {"highScore", Int32{&G::highScore, &C::highScore, 0}},
      {"settings", SettingsRecord{&G::settings, &C::settings, "Settings", settingsMembers}},
      {"skins", Skins{&G::skins, &C::skins, "SkinSerializable", skinMembers, skinFlags}},
      {"backgrounds", Backgrounds{&G::backgrounds, &C::backgrounds, "BackgroundSerializable",
                                  backgroundMembers, backgroundFlags}},
      {"pickups", Pickups{&G::pickups, &C::pickups, "PickupSerializable", pickupMembers, pickupFlags}},
      {"selectedSkin", Int32{&G::selectedSkin, &C::selectedSkin, 0, {.positionIn = skinsInFile}}},
      {"selectedBackground",
       Int32{&G::selectedBackground, &C::selectedBackground, 0, {.positionIn = backgroundsInFile}}},
      {"spawnMode", Int32{&G::spawnMode, &C::spawnMode, 0, {.max = lastSpawnMode}}},
      {"userIsOver13", Boolean{&G::userIsOver13, &C::userIsOver13, false}},
      {"musicPacks", MusicPacksField{&G::musicPacks, &C::musicPacks, startMusicPacks}},
      {"friendsInvitedThisWeek",
       FriendInvitesField{&G::friendsInvitedThisWeek, &C::friendsInvitedThisWeek, {}, {}}},
      {"invitesSoFar", Int32{&G::invitesSoFar, &C::invitesSoFar, 0}},
      {"hasAllUpgrades", Boolean{&G::hasAllUpgrades, &C::hasAllUpgrades, false}},
      {"isFirstLaunch", Boolean{&G::isFirstLaunch, &C::isFirstLaunch, true}},
      {"isTutorialOver", Boolean{&G::isTutorialOver, &C::isTutorialOver, false}},
      {"totalTreats", Int32{&G::totalTreats, &C::totalTreats, 0}},
      {"shownFirst", Boolean{&G::shownFirst, &C::shownFirst, false}},
      {"shownSecond", Boolean{&G::shownSecond, &C::shownSecond, false}},
      {"shownThird", Boolean{&G::shownThird, &C::shownThird, false}},
      {"shownFourth", Boolean{&G::shownFourth, &C::shownFourth, false}},
      {"shownFifth", Boolean{&G::shownFifth, &C::shownFifth, false}},
      {"shownSixth", Boolean{&G::shownSixth, &C::shownSixth, false}},
      {"shownSeventh", Boolean{&G::shownSeventh, &C::shownSeventh, false}},
      {"totalGamesPlayed", Int32{&G::totalGamesPlayed, &C::totalGamesPlayed, 0}},
      {"gamesAfterFirstUnlock", Int32{&G::gamesAfterFirstUnlock, &C::gamesAfterFirstUnlock, 0}},
      {"gamesAfterSecondUnlock", Int32{&G::gamesAfterSecondUnlock, &C::gamesAfterSecondUnlock, 0}},
      {"gamesAfterThirdUnlock", Int32{&G::gamesAfterThirdUnlock, &C::gamesAfterThirdUnlock, 0}},
      {"gamesAfterFourthUnlock", Int32{&G::gamesAfterFourthUnlock, &C::gamesAfterFourthUnlock, 0}},
      {"gamesAfterFifthUnlock", Int32{&G::gamesAfterFifthUnlock, &C::gamesAfterFifthUnlock, 0}},
      {"gamesAfterSixthUnlock", Int32{&G::gamesAfterSixthUnlock, &C::gamesAfterSixthUnlock, 0}},
      {"gamesAfterSeventhUnlock", Int32{&G::gamesAfterSeventhUnlock, &C::gamesAfterSeventhUnlock, 0}},
      {"userDifficulty", Int32{&G::userDifficulty, &C::userDifficulty, 0, {.known = isDifficulty}}},
      // Nothing in the game reads it; a null name stays null.
      {"leaderboardsName", String{&G::leaderboardsName, &C::leaderboardsName, ""}},
      {"isOneHandControls", Boolean{&G::isOneHandControls, &C::isOneHandControls, false}},
      {"isLeftHanded", Boolean{&G::isLeftHanded, &C::isLeftHanded, false}},
      {"showArrowToPause", Boolean{&G::showArrowToPause, &C::showArrowToPause, false}},
  };
  return savedFields;
}

// Overload resolution prefers the Int32 and Dictionary lambdas to the const auto& one, which takes
// the remaining kinds and reports nothing. A null dictionary also counts as holding no bad value.
std::string unreachable(const SavedField& field, const GameData& g) {
  return std::visit(Overloaded{
                        [&](const Int32& f) { return outOfReach(field.name, g.*f.saved, f.reachable, g); },
                        [&]<class V>(const Dictionary<V>& f) {
                          const auto& d = g.*f.saved;
                          return d ? outOfReach(field.name, *d, f.reachable) : std::string();
                        },
                        [](const auto&) { return std::string(); },
                    },
                    field.place);
}

// Makes new Settings and dictionary objects on each call, so two DataControllers set up here do
// not share them. Catalogues are emptied, so a call after they are filled discards their entries.
void setStartValues(DataController& data) {
  for (const SavedField& field : table())
    std::visit(Overloaded{
                   [&](const SettingsRecord& f) { data.*f.game = std::make_shared<Settings>(); },
                   [&]<class V>(const Dictionary<V>& f) {
                     auto d = std::make_shared<NetDictionary<V>>();
                     for (const auto& [key, value] : f.start) d->add(key, value);
                     data.*f.game = std::move(d);
                   },
                   [&]<class S, class E>(const Catalogue<S, E>& f) { (data.*f.game).clear(); },
                   [&]<class T>(const Plain<T>& f) { data.*f.game = f.start; },
               },
               field.place);
}

// Settings and dictionaries are copied as shared pointers, so a later change to one made through
// data shows in into as well; plain fields keep their value from the call.
void copyOut(const DataController& data, GameData& into) {
  for (const SavedField& field : table())
    std::visit(Overloaded{
                   [&]<class S, class E>(const Catalogue<S, E>& f) {
                     const std::vector<E>& entries = data.*f.game;
                     std::vector<S>& items = into.*f.saved;
                     // Drops the items into already held and makes one per entry, with members
                     // outside flags at their defaults. Five entries give five items even if into
                     // came with eight.
                     items.assign(entries.size(), S{});
                     for (std::size_t i = 0; i < entries.size(); ++i)
                       for (const auto& flag : f.flags) items[i].*flag.saved = entries[i].*flag.entry;
                   },
                   [&](const auto& f) { into.*f.saved = data.*f.game; },
               },
               field.place);
}

// Takes values as they come: the limits in the table are tested by unreachable, not here.
// Catalogue members outside the flags are left alone.
void copyIn(const GameData& from, DataController& data) {
  for (const SavedField& field : table())
    std::visit(Overloaded{
                   [&]<class S, class E>(const Catalogue<S, E>& f) {
                     std::vector<E>& entries = data.*f.game;
                     const std::vector<S>& items = from.*f.saved;
                     // The shorter list sets the end. With five entries and three saved items,
                     // entries 0 to 2 take the saved flags and 3 and 4 keep their own; with three
                     // entries and five items, the last two items are ignored.
                     for (std::size_t i = 0; i < std::min(entries.size(), items.size()); ++i)
                       for (const auto& flag : f.flags) entries[i].*flag.entry = items[i].*flag.saved;
                   },
                   [&](const auto& f) { data.*f.game = from.*f.saved; },
               },
               field.place);
}

}  // namespace pv::savedfields
