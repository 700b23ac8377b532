/*
 * Holds the table of saved fields and the three walks over it: start values, DataController to
 * GameData, and back. Each row stores member pointers for both sides, and std::visit picks the
 * handling by the kind of row. Plain values are copied, settings and dictionaries are passed on as
 * shared pointers, and catalogues exchange only their flags, matched by position. Because the
 * catalogues start empty, they must be filled before copyIn for a save's flags to land anywhere.
 */
#include "data/saved_fields.h"

#include <algorithm>
#include <array>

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
// Price and name have no row here, so copyOut leaves them as a fresh item has them and copyIn
// ignores what the save holds for them.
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
// The order differs from the two catalogues above: name comes first here and last there. Keep it,
// since the order is the file's.
const RecordMember<PickupSerializable> pickupMembers[] = {
    {"name", &PickupSerializable::name},
    {"priceFrequency", &PickupSerializable::priceFrequency},
    {"pricePower", &PickupSerializable::pricePower},
    {"upgradedFrequency", &PickupSerializable::upgradedFrequency},
    {"upgradedPower", &PickupSerializable::upgradedPower},
};
// A pickup carries two separate upgrade flags in place of the unlocked and selected pair.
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

}  // namespace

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
      {"selectedSkin", Int32{&G::selectedSkin, &C::selectedSkin, 0}},
      {"selectedBackground", Int32{&G::selectedBackground, &C::selectedBackground, 0}},
      {"spawnMode", Int32{&G::spawnMode, &C::spawnMode, 0}},
      {"userIsOver13", Boolean{&G::userIsOver13, &C::userIsOver13, false}},
      {"musicPacks", MusicPacksField{&G::musicPacks, &C::musicPacks, startMusicPacks}},
      {"friendsInvitedThisWeek",
       FriendInvitesField{&G::friendsInvitedThisWeek, &C::friendsInvitedThisWeek, {}}},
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
      {"userDifficulty", Int32{&G::userDifficulty, &C::userDifficulty, 0}},
      // Nothing in the game reads it; a null name stays null.
      {"leaderboardsName", String{&G::leaderboardsName, &C::leaderboardsName, ""}},
      {"isOneHandControls", Boolean{&G::isOneHandControls, &C::isOneHandControls, false}},
      {"isLeftHanded", Boolean{&G::isLeftHanded, &C::isLeftHanded, false}},
      {"showArrowToPause", Boolean{&G::showArrowToPause, &C::showArrowToPause, false}},
  };
  // The span refers to static storage, so callers may hold on to it for as long as the program
  // runs.
  return savedFields;
}

// Each kind of row has its own lambda and there is no catch-all, so a new kind added to Place does
// not compile until it is handled here. Catalogues are cleared, so calling this on a
// DataController whose catalogues are already filled empties them.
void setStartValues(DataController& data) {
  for (const SavedField& field : table())
    std::visit(Overloaded{
                   [&](const SettingsRecord& f) { data.*f.game = std::make_shared<Settings>(); },
                   [&]<class V>(const Dictionary<V>& f) {
                     // A new object per call, so two DataControllers never start out sharing one
                     // dictionary.
                     auto d = std::make_shared<NetDictionary<V>>();
                     // Each add also counts as a change. The three music packs therefore start
                     // with version 3 and capacity 3, while the friend invites, with no start
                     // entries, stay at version 0 and capacity 0.
                     for (const auto& [key, value] : f.start) d->add(key, value);
                     data.*f.game = std::move(d);
                   },
                   [&]<class S, class E>(const Catalogue<S, E>& f) { (data.*f.game).clear(); },
                   [&]<class T>(const Plain<T>& f) { data.*f.game = f.start; },
               },
               field.place);
}

// The catalogue lambda is more specialised than the generic one, so it wins for catalogues and
// everything else is a plain assignment. For settings and dictionaries that assignment copies a
// pointer: changes made later through the DataController also show in `into` until one side gets
// another object.
void copyOut(const DataController& data, GameData& into) {
  for (const SavedField& field : table())
    std::visit(Overloaded{
                   [&]<class S, class E>(const Catalogue<S, E>& f) {
                     const std::vector<E>& entries = data.*f.game;
                     std::vector<S>& items = into.*f.saved;
                     // Resets every item as well as the size, so nothing from an earlier use of
                     // `into` survives. The loop below can then index both vectors by the same i.
                     items.assign(entries.size(), S{});
                     for (std::size_t i = 0; i < entries.size(); ++i)
                       for (const auto& flag : f.flags) items[i].*flag.saved = entries[i].*flag.entry;
                   },
                   [&](const auto& f) { into.*f.saved = data.*f.game; },
               },
               field.place);
}

// The reverse of copyOut with the same choice of lambdas. Fields other than catalogues are
// overwritten without a check, so a null settings or dictionary pointer in `from` arrives as null.
void copyIn(const GameData& from, DataController& data) {
  for (const SavedField& field : table())
    std::visit(Overloaded{
                   [&]<class S, class E>(const Catalogue<S, E>& f) {
                     std::vector<E>& entries = data.*f.game;
                     const std::vector<S>& items = from.*f.saved;
                     // The two lengths may differ, for instance when a save holds fewer items than
                     // the catalogue. With 8 entries and 5 items, the first 5 entries take the
                     // saved flags and the last 3 keep theirs; surplus items are ignored. Names
                     // are not compared, so reordering a catalogue would give saved flags to the
                     // wrong entries.
                     for (std::size_t i = 0; i < std::min(entries.size(), items.size()); ++i)
                       for (const auto& flag : f.flags) entries[i].*flag.entry = items[i].*flag.saved;
                   },
                   [&](const auto& f) { data.*f.game = from.*f.saved; },
               },
               field.place);
}

}  // namespace pv::savedfields
