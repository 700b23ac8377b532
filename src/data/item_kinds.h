#pragma once
// The item kinds: one row per kind, read by everything that knows a kind (the
// cat, the world's items, the legend, the effects, the menu's gallery and shop
// rows, the autoplay). Rows are looked up by name or by tag; no reader counts
// positions. Adding a kind is one row here, plus its art, its effect on contact
// (Cat::onTriggerEnter2D) and, when it has upgrades, its prices in the catalogue
// and its legend text (GameControl::setUpLegend) when the text shows a number.

#include <string>
#include <vector>

namespace pv {

// Whether an item helps, hurts or plays a trick: its backing in the run, the
// burst where it is taken and its place in the legend's picture view.
enum class ItemClass { Good, Tricky, Bad };

// One item of a kind in the run's pool (world/pick_up_pool.h).
struct PoolPlace {
  // Its place in its list: the base list for a kind in play from the start
  // (unlock step 0), the unlock steps' additions for the others. Each list is
  // built and drawn from in the order of the places (ties in table order);
  // that order drives the waves, so the places of today's items stay as they
  // are and a new kind takes places after the last.
  int place;
  // A stand-by item of the base list: the unlock step that takes it out to
  // make room for what the step brings (0: it stays all game).
  int givenUpAt = 0;
};

struct ItemKind {
  // The name of its items' scene objects and, where the kind has upgrades,
  // the name of its Pickup catalogue record (the cat finds the record so).
  const char* name;
  // What the cat compares on contact; "" for a row that is no item (an
  // upgrade, or a legend entry that stands for nothing).
  const char* tag;
  // The item's art file; also its legend entry, shop row and gallery tile.
  const char* picture;
  // What the player reads: the legend's caption, the shop row, the gallery.
  const char* title;
  ItemClass itemClass;
  // 0: in play from the start (or only in the scene's base list); 1 to 7: the
  // unlock step that brings it.
  int unlockStep;
  // Its effect on contact grows with the record's power upgrade.
  bool readsPower;
  // Its shop row offers a power upgrade as well as the frequency one.
  bool powerUpgrade;
  // Its entry in both legend views ("" none); kinds may share one entry, the
  // first row of it gives the picture and the text.
  const char* legendEntry;
  // The entry's placeholder while its step is locked ("" always shown).
  const char* lockedEntry;
  // The text view's fixed text; "" where the run writes it at start.
  const char* explanation;
  bool inPictureView;
  // Its items in the run's pool; none for a row that is no item.
  std::vector<PoolPlace> pool = {};
  // A good kind with a shop record: the place of the spare item its frequency
  // upgrade adds, among the spares (a bad kind's upgrade takes its first item
  // out instead).
  int sparePlace = 0;
  // Once its power upgrade is bought, its items and its legend entry show the
  // powered picture (plus50).
  bool poweredPicture = false;
};

// Every row, in the legend's slot order, which is also the order the
// new-items notice and the menu's gallery show kinds in.
const std::vector<ItemKind>& itemKinds();

// The row of that name, or null.
const ItemKind* itemKindNamed(const std::string& name);
// True when some item kind bears this tag.
bool isItemTag(const std::string& tag);
// The class of an item tag; Tricky for a tag no kind bears.
ItemClass itemClassOf(const std::string& tag);
// Whether the effect of an item with this tag reads its record's power upgrade.
bool tagReadsPower(const std::string& tag);
// The unlock step of a catalogue record's kind; 0 for a name no row has.
int unlockStepOf(const std::string& name);
// Whether unlock step 1 to 7 is reached; step 0 always is.
bool unlockStepReached(int step);
// The rows that unlock step 1 to 7 brings, in table order.
std::vector<const ItemKind*> kindsBroughtBy(int step);
// Of those, the kinds that have items in the run (what the new-items notice shows).
std::vector<const ItemKind*> itemsBroughtBy(int step);

// The record of the single-use extra life.
inline constexpr const char* extraLifeRecord = "ExtraHP";

}  // namespace pv
