#pragma once
// The saved fields in one table: a row per member of the save file's
// GameData record, in the file's order, with its type, where it lives in the
// DataController, the value a new DataController starts with, the values
// play can give it and the release that first saved it. Writing and reading
// the save file, the copy between the DataController and its saved form, and
// the save tool all walk this table. Adding a saved field is the field in
// DataController, the field in GameData and a row at the end here, naming
// the release it comes with (docs/ARCHITECTURE.md has the whole recipe).

#include <climits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "data/data_controller.h"
#include "data/game_data.h"

namespace pv::savedfields {

// A member of one of the small records inside GameData (a catalogue item,
// the settings), by its name in the file. Its saved type follows from its C++
// type: int Int32, bool Boolean, float Single, optional string String.
template <class Record>
struct RecordMember {
  const char* name;
  std::variant<int Record::*, bool Record::*, float Record::*, std::optional<std::string> Record::*> where;
};

// A flag of a catalogue entry that its saved item carries.
template <class Saved, class Entry>
struct ItemFlag {
  bool Saved::*saved;
  bool Entry::*entry;
};

// The releases of the game whose saves later builds load, oldest first. Only
// ever appended to: a saved field names the release that brought it by its
// position here.
inline constexpr const char* releases[] = {"0.1.0"};
inline constexpr int firstRelease = 0;

// The values of a saved field that play can give it. A save holding another
// value is damaged (a flipped bit, a half-copied file): it is refused like any
// damage, and the previous save restored. By default a field of a type may
// hold any value of that type.
template <class T>
struct Reachable {};

// An int: between `min` and `max`; where set, also a number that `known`
// accepts (a row of one of the game's tables), and a position in the file's
// own catalogue that `positionIn` gives the length of (0 when it is empty).
template <>
struct Reachable<int> {
  int min = 0;
  int max = INT_MAX;
  bool (*known)(int) = nullptr;
  std::size_t (*positionIn)(const GameData&) = nullptr;
};

// A date: in the years from `firstYear` to `lastYear`. A phone whose clock
// lost its time starts again at 1970, so that is as early as an invite can be.
template <>
struct Reachable<DateTime> {
  int firstYear = 1970;
  int lastYear = 2199;
};

// A plain field: the same type in GameData and in the DataController.
// `start` is the value a new DataController has.
template <class T>
struct Plain {
  T GameData::*saved;
  T DataController::*game;
  T start;
  Reachable<T> reachable{};
};

// The settings record, saved whole: GameData shares the DataController's
// record and loading takes the file's. A new DataController starts with a
// Settings of its own defaults.
struct SettingsRecord {
  std::shared_ptr<Settings> GameData::*saved;
  std::shared_ptr<Settings> DataController::*game;
  const char* className;
  std::span<const RecordMember<Settings>> members;
};

// A dictionary, shared like the settings. A new DataController starts with a
// dictionary of its own holding `start`'s entries, added in order.
template <class V>
struct Dictionary {
  std::shared_ptr<NetDictionary<V>> GameData::*saved;
  std::shared_ptr<NetDictionary<V>> DataController::*game;
  std::span<const std::pair<const char*, V>> start;
  Reachable<V> reachable{};  // of each value
};

// A catalogue, saved as an array of items in catalogue order. Only `flags`
// travel between the catalogue and the file; the catalogue itself comes from
// the start scene (a new DataController's is empty). Items are matched by
// position, so a catalogue only ever grows at its end.
template <class Saved, class Entry>
struct Catalogue {
  std::vector<Saved> GameData::*saved;
  std::vector<Entry> DataController::*game;
  const char* className;  // of the items
  std::span<const RecordMember<Saved>> members;
  std::span<const ItemFlag<Saved, Entry>> flags;
};

using Int32 = Plain<int>;
using Boolean = Plain<bool>;
using String = Plain<std::optional<std::string>>;
using Skins = Catalogue<SkinSerializable, Skin>;
using Backgrounds = Catalogue<BackgroundSerializable, Background>;
using Pickups = Catalogue<PickupSerializable, Pickup>;
using MusicPacksField = Dictionary<bool>;
using FriendInvitesField = Dictionary<DateTime>;

// The type of a saved field and where it lives.
using Place = std::variant<Int32, Boolean, String, SettingsRecord, Skins, Backgrounds, Pickups,
                           MusicPacksField, FriendInvitesField>;

struct SavedField {
  const char* name;  // the member's name in the file
  Place place;
  // The release (a position in `releases`) whose saves first held it. A file
  // without a member of the first release is damaged; a file without a later
  // member comes from before it, and the field keeps its start value.
  int since = firstRelease;
};

// Lambdas, one per kind of row, as one visitor of a row's place.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Every member of GameData, in the file's order. Rows are only ever appended.
std::span<const SavedField> table();

// Why the saved form holds a value that play cannot give `field`, or "" when
// it holds none.
std::string unreachable(const SavedField& field, const GameData& g);

// Gives a new DataController every saved field's start value.
void setStartValues(DataController& data);
// The saved form of the progress: every field from the DataController, the
// settings and dictionaries shared, the catalogues as flag-only items.
void copyOut(const DataController& data, GameData& into);
// Takes a save's progress into the DataController: every field, the file's
// settings and dictionaries, and the catalogue flags merged by position.
void copyIn(const GameData& from, DataController& data);

}  // namespace pv::savedfields
