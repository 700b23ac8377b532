/*
 * Builds the whole menu as one object tree: the home screen, the shop, the settings, the credits,
 * the age question and the panels made by other builders. buildMenuScene makes the controller and
 * its sound first, then the canvas from back to front, and wires the home and shop buttons last,
 * when every panel they lead to exists. The builders hand Refs to their texts, buttons and toggles
 * to MenuController and the shop behaviours, which work on them later. A navigation button usually
 * carries two listeners, one that swaps the panels and one that tells the controller.
 */
#include "content/menu_scene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/menu_purring_audio.h"
#include "audio/sound_fx.h"
#include "content/audio_content.h"
#include "content/catalogue.h"
#include "content/privacy_panel.h"
#include "content/progress_buttons.h"
#include "content/records_panel.h"
#include "content/save_notice.h"
#include "content/treats_panel.h"
#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "data/difficulties.h"
#include "data/item_kinds.h"
#include "data/preferences.h"
#include "data/spawn_modes.h"
#include "fx/motion.h"
#include "menu/backgrounds_shop.h"
#include "menu/idle_cat.h"
#include "menu/menu_controller.h"
#include "menu/menu_screens.h"
#include "menu/panel_transitions.h"
#include "menu/player_settings.h"
#include "menu/row_pages.h"
#include "menu/skins_shop.h"
#include "menu/upgrades_shop.h"
#include "menu/volume_slider.h"
#include "platform/log.h"
#include "run/legend_backings.h"
#include "run_state/daily_run.h"

namespace pv {

using namespace ui;

namespace {

// Full-screen panels, the shop cards (white, red and the selected green all
// read on them) and the cream stages the pictures stand on.
constexpr Color kScreen{0.17f, 0.13f, 0.26f, 1};
// Lies between the backdrop and the screens; at 0.55 alpha the chosen background still shows
// through, only darker.
constexpr Color kShade{0.10f, 0.08f, 0.16f, 0.55f};
constexpr Color kCard{0.10f, 0.08f, 0.14f, 1};
constexpr Color kStage = palette::panel;
// Given to the tab buttons when they are made and again to ShopTabs as the idle face, so a tab
// looks the same before and after the first switch.
constexpr Color kTabIdle{0.45f, 0.40f, 0.56f, 1};
constexpr Color kSoft{1, 1, 1, 0.85f};

// For pictures known by name alone; the other two fields are the same for every picture made
// through here.
Sprite uiSprite(const std::string& name) { return Sprite{name, {1, 1}, ""}; }

// A click handler that reaches a behaviour through its handle: a missing
// behaviour is reported by the control, not a crash.
template <class B>
std::function<void()> call(Ref<B> b, void (B::*op)()) {
  // The arrow operator is called by name because ->* does not go through a class's own operator->.
  // It yields the pointer that the member pointer is then applied to, and it runs at each click,
  // not when the listener is made.
  return [b, op] { (b.operator->()->*op)(); };
}

// Shows one panel in place of another.
std::function<void()> switchPanels(GameObject* from, GameObject* to) {
  // The listener keeps handles, not the raw pointers, so it does not hold on to the address of a
  // panel that may be gone by the time of the click.
  Ref<GameObject> f(from), t(to);
  return [f, t] { showScreenInstead(f, t); };
}

// A full-screen panel with a title and a back button, inactive until shown.
GameObject* screenPanel(GameObject* canvas, const std::string& name, const std::string& title) {
  GameObject* panel = makePanel(canvas, name, {0, 0}, {1280, 720}, kScreen, 0)->gameObject();
  makeText(panel, "Title", title, {0, 318}, {700, 70}, 50, palette::paper)->bold = true;
  // Switched off before the callers fill it, so everything they add starts out under a hidden
  // panel.
  panel->setActive(false);
  return panel;
}

// The shop, the settings and the credits each use this, so the object name is not unique in the
// scene. Callers keep the returned pointer and add their own listeners to it; nothing is wired
// here.
Button* backButton(GameObject* panel) {
  return makeButton(panel, "SetScreenHomeButton", "Back", {-545, 318}, {170, 62}, palette::buttonAlt, 28);
}

// The treats balance with its picture; the text is the one the behaviours write.
Text* treatsDisplay(GameObject* parent, const std::string& name, Vec2 pos, int fontSize) {
  // The icon's right edge is 62 units left of pos.x, whatever its size, and the text box starts 55
  // left of it (40 - 190 / 2), which leaves a gap of 7. At font size 44 the icon is 57.2 wide and
  // its middle lies 90.6 left of pos.x.
  float icon = static_cast<float>(fontSize) * 1.3f;
  makeImage(parent, name + "Icon", uiSprite("ui_treat"), {pos.x - 62 - icon / 2, pos.y}, {icon, icon});
  Text* t = makeText(parent, name, "0", {pos.x + 40, pos.y}, {190, fontSize * 1.4f}, fontSize, palette::paper,
                     Text::Align::Left);
  t->bold = true;
  t->wrap = false;
  return t;
}

// ---------------------------------------------------------------------------
// Home screen.

struct Home {
  // The panel and the buttons wireScreens needs. Play is not among them, because buildHome wires
  // it itself.
  GameObject* panel;
  Image* heroCat;
  Button* shop;
  Button* settings;
  Button* credits;
  Button* moreTreats;
};

// One entry of the item gallery: the real entry and its locked placeholder on
// the same spot, for that kind.
void galleryTile(GameObject* gallery, MenuController* menu, Vec2 pos, const ItemKind& kind,
                 LegendBackings* backings) {
  // The object names grow from the kind's name: "Milk" gives "MilkBacking", "Milk" and
  // "LockedMilk".
  std::string field = kind.name;
  // On the backing it has in the run, shown with it.
  const char* backingArt = catalogue::backingArt(kind.itemClass);
  // Made before the item's picture so that it is drawn beneath it; at 90 units against 78 it shows
  // 6 units of rim on each side.
  Image* under = makeImage(gallery, field + "Backing", uiSprite(backingArt), pos, {90, 90});
  under->raycastTarget = false;
  Image* found = makeImage(gallery, field, uiSprite(kind.picture), pos, {78, 78});
  // The backing is a sibling of the picture, not its child, so switching the picture off would not
  // hide it. The pair is what ties the two together.
  backings->pairs.push_back({found->gameObject(), under->gameObject()});
  // Below the backing, with room for larger text.
  makeText(found->gameObject(), "Caption", kind.title, {0, -66}, {150, 28}, 20, palette::paper)->wrap = false;
  // Every tile starts as locked: the real entry is off and the placeholder on. The controller gets
  // both, with the kind's unlock step, in the gallery list below.
  found->gameObject()->setActive(false);
  Image* lock = makeImage(gallery, "Locked" + field, uiSprite("legend_locked"), pos, {78, 78});
  makeText(lock->gameObject(), "Caption", "???", {0, -66}, {150, 28}, 20, kSoft)->wrap = false;
  menu->gallery.push_back(
      {Ref<GameObject>(found->gameObject()), Ref<GameObject>(lock->gameObject()), kind.unlockStep});
}

// The gallery's kinds: those a step brings that have a shop record, by step
// and then in table order.
std::vector<const ItemKind*> galleryKinds() {
  // The loop takes references, so these pointers lead to the table's own entries and not to copies
  // that end with the loop.
  std::vector<const ItemKind*> out;
  for (const ItemKind& kind : itemKinds()) {
    // Wrapping one side in std::string makes this a comparison of the text, not of two addresses.
    bool inShop =
        std::any_of(catalogue::pickupEntries.begin(), catalogue::pickupEntries.end(),
                    [&](const catalogue::PickupEntry& e) { return std::string(e.name) == kind.name; });
    if (kind.unlockStep > 0 && inShop) out.push_back(&kind);
  }
  // The sort has to be stable to keep table order within a step: kinds with steps 2, 1, 2 come out
  // as the 1, then the two 2s in the order they had.
  std::stable_sort(out.begin(), out.end(),
                   [](const ItemKind* a, const ItemKind* b) { return a->unlockStep < b->unlockStep; });
  return out;
}

// The tiles side by side, centred, 150 apart while they fit the panel's width.
void buildGallery(GameObject* gallery, MenuController* menu, float width) {
  auto* backings = gallery->addComponent<LegendBackings>();
  std::vector<const ItemKind*> kinds = galleryKinds();
  float count = static_cast<float>(kinds.size());
  // With a width of 1000, five kinds could have 200 each but are held to 150, with centres from
  // -300 to 300. Eight kinds get 125 each, with centres from -437.5 to 437.5. The inner max keeps
  // an empty list from dividing by zero.
  float pitch = std::min(150.0f, width / std::max(count, 1.0f));
  for (size_t i = 0; i < kinds.size(); ++i)
    galleryTile(gallery, menu, {(static_cast<float>(i) - (count - 1) / 2) * pitch, -4}, *kinds[i], backings);
}

// Builds the home group and hands the controller the texts, buttons and gallery entries it works
// with. Play is the only button wired here; the others lead to panels that do not exist yet and
// get their listeners in wireScreens.
Home buildHome(GameObject* canvas, MenuController* menu) {
  GameObject* panel = makeGroup(canvas, "MainMenuPanel", {0, 0}, {1280, 720});
  Text* title = makeText(panel, "Title", "Pawvale", {0, 280}, {800, 100}, 84, palette::paper);
  title->bold = true;
  // A dark band under the tagline keeps it readable on any background.
  makePanel(panel, "TaglineBacking", {0, 212}, {1040, 50}, kCard, 25)->color.a = 0.7f;
  makeText(panel, "Tagline", "Steer the cat between five lanes. Catch the good stuff, dodge the rest!",
           {0, 212}, {1000, 40}, 26, kSoft);

  // Shows the skin selected at the time the scene is built. A later choice in the shop reaches
  // this picture through MenuScreens, which is why it is part of Home.
  Image* hero = makeImage(panel, "HeroCat", selectedCatPicture(), {-430, 40}, {300, 240});
  // Blinks and tail flicks are drawn by a second picture in the cat's place.
  Image* pose = makeImage(panel, "HeroCatPose", selectedCatPicture(), {-430, 40}, {300, 240});
  // The pose lies exactly over the hero cat, so it must not catch the pointer in its place.
  pose->raycastTarget = false;
  auto* idle = panel->addComponent<IdleCat>();
  idle->cat = hero;
  idle->pose = pose;
  // Hidden through its drawing adjustment and not with setActive, so the object itself stays
  // active. Without this the cat would be drawn twice from the start.
  fx::adjustOf(*pose->gameObject()).hidden = true;

  Button* start = makeButton(panel, "StartGameButton", "Play", {0, 40}, {330, 110}, palette::button, 52);
  // One row under Play: the daily run and the records (content/records_panel.cpp) on its left.
  Button* shop = makeButton(panel, "ShopButton", "Shop", {0, -112}, {196, 64}, palette::buttonAlt, 30);
  // The row steps by 208 for buttons 196 wide, a gap of 12: Shop at 0, Settings at 208, Credits at
  // 416.
  Button* settings =
      makeButton(panel, "SettingsButton", "Settings", {208, -112}, {196, 64}, palette::buttonAlt, 30);
  Button* credits =
      makeButton(panel, "CreditsButton", "Credits", {416, -112}, {196, 64}, palette::buttonAlt, 30);
  // makeButton keeps its caption in a child called "Text"; this line and similar ones further down
  // rely on that name.
  for (Button* b : {shop, settings, credits})
    b->gameObject()->find("Text")->getComponent<Text>()->sizeGroup = "home";
  menu->shopButton = Ref<GameObject>(shop->gameObject());
  menu->settingsButton = Ref<GameObject>(settings->gameObject());
  menu->creditsButton = Ref<GameObject>(credits->gameObject());

  GameObject* status =
      makePanel(panel, "StatusCard", {440, 50}, {350, 220}, palette::panelDark)->gameObject();
  menu->treatsAmountInMainMenu = Ref<Text>(treatsDisplay(status, "TreatsAmountInMainMenu", {-20, 60}, 44));
  Text* high = makeText(status, "HighScore", "High Score: 0", {0, 0}, {330, 40}, 28, palette::paper);
  menu->highScore = Ref<Text>(high);
  Button* more = makeButton(status, "SetScreenGetMoreTreatsButton", "Get more treats", {0, -62}, {290, 60},
                            palette::buttonGood, 28);

  GameObject* gallery =
      makePanel(panel, "ItemGallery", {0, -245}, {1000, 190}, palette::panelDark)->gameObject();
  makeText(gallery, "Heading", "Items to discover", {0, 68}, {600, 34}, 26, palette::paper)->bold = true;
  buildGallery(gallery, menu, 1000);

  Ref<MenuController> m(menu);
  // Copied here and not looked up at the click, so buildMenuScene has to set audioSource before it
  // calls buildHome. Set later, the copy would stay empty and Play would be silent.
  Ref<SoundFX> fx = m->audioSource;
  // The sound is optional: with no SoundFX this listener does nothing, and the next one still
  // starts the game.
  start->addListener([fx] {
    if (SoundFX* s = fx.get()) s->startGame();
  });
  start->addListener(call(m, &MenuController::startGame));
  // Enter presses Play. There is no screen behind this one, so Esc gets no button.
  dialogKeys(panel, start, nullptr);
  return {panel, hero, shop, settings, credits, more};
}

// ---------------------------------------------------------------------------
// Shop.

// A skins row: 0 name banner, 1 lock, 2 price, 3 the stage the cat stands on
// (it grows when the skin is owned). Row height 300.
GameObject* skinRow(GameObject* tab, int i, const Skin& skin) {
  // Laid out for six cards: the centres run from -512.5 to 512.5, cards of 190 leave gaps of 15,
  // and the outer edges at 607.5 stay inside the half width of 640.
  Vec2 pos{(static_cast<float>(i) - 2.5f) * 205.0f, -10};
  Image* card = makePanel(tab, "Skin" + std::to_string(i), pos, {190, 300}, kCard);
  GameObject* row = card->gameObject();
  // The child numbers above are simply the order of creation in this function. Anything new has to
  // be added after the stage, or the numbers shift.
  Image* banner = makePanel(row, "RowImage", {0, -127}, {170, 34}, Color::white(), 10);
  makeText(banner->gameObject(), "Name", skin.name, {0, 0}, {160, 32}, 22, palette::ink)->bold = true;
  makeImage(row, "Lock", uiSprite("ui_lock"), {-38, -85}, {32, 32});
  // The shop puts the selected row's label at (20, -85); the pivot sits 20
  // units right of the box's middle, so "SELECTED" is centred on the card
  // there, while a price stands right of its lock.
  Text* price = makeText(row, "Price", std::to_string(skin.price), {40, -85}, {160, 36}, 24, palette::paper);
  // The pivot becomes 0.625, a point 100 units from the left edge. At x = 20 the box then spans
  // -80 to 80, centred on the card; at the price's x = 40 it spans -60 to 100, centred 20 to the
  // right.
  price->gameObject()->getComponent<RectTransform>()->pivot = {0.5f + 20 / 160.0f, 0.5f};
  price->bold = true;
  price->wrap = false;
  // The stage hangs from a line 10 units below the card's top, so growing
  // keeps the cat in place.
  constexpr float kHang = 1 - 10 / 300.0f;
  Image* stage =
      makePanel(row, "PreviewFrame", {0, -20}, {170, 120}, kStage, 14, Anchor{{0.5f, kHang}, {0.5f, kHang}});
  // With the pivot on the top edge, added height goes downwards. The hanging line is 140 above the
  // card's middle, so the stage's top stays at 120 and, at height 120, its foot is at 0.
  stage->gameObject()->getComponent<RectTransform>()->pivot = {0.5f, 1};
  makeImage(stage->gameObject(), "Picture", idleFrame(skin), {0, 0}, {150, 120});
  return row;
}

// A backgrounds row: 0 name banner, 1 lock, 2 price, 3 the stage with the
// picture (it grows when owned). Row height 400; the lock, the price and the
// stage are placed from a point a little above the card's middle.
GameObject* backgroundRow(GameObject* tab, int i, const Background& bg) {
  // Laid out for four cards, with centres at -465, -155, 155 and 465. Cards of 300 leave gaps of
  // 10, and the outer edges are at 615.
  Vec2 pos{(static_cast<float>(i) - 1.5f) * 310.0f, -10};
  Image* card = makePanel(tab, "Background" + std::to_string(i), pos, {300, 400}, kCard);
  GameObject* row = card->gameObject();
  Image* banner = makePanel(row, "RowImage", {0, 167}, {270, 40}, Color::white(), 10);
  makeText(banner->gameObject(), "Name", bg.name, {0, 0}, {260, 38}, 24, palette::ink)->bold = true;
  // 0.6125 of the card's 400 units is 245 from its foot, or 45 above the middle. The lock's y of
  // -220 is therefore 175 below the middle, and the stage's -10 is 35 above it. The name banner
  // does not use this anchor and is placed from the middle itself.
  const Anchor ref{{0.5f, 0.6125f}, {0.5f, 0.6125f}};
  makeImage(row, "Lock", uiSprite("ui_lock"), {-30, -220}, {34, 34}, Color::white(), ref);
  // As in the skins row: at the shop's (75, -220) "SELECTED" is centred on
  // the card; a price stands right of its lock.
  Text* price = makeText(row, "Price", std::to_string(bg.price), {100, -220}, {180, 36}, 24, palette::paper,
                         Text::Align::Center, ref);
  // The pivot lies 165 units from the left of the 180 wide box. At x = 75 the box spans -90 to 90;
  // at the price's x = 100 it spans -65 to 115, so a price is centred 25 right of the middle,
  // while the lock ends at -13.
  price->gameObject()->getComponent<RectTransform>()->pivot = {0.5f + 75 / 180.0f, 0.5f};
  price->bold = true;
  price->wrap = false;
  // Centred on a point close to its lock: larger text would run into it.
  price->largestDrawnSize = 27;
  Image* stage = makePanel(row, "PreviewFrame", {0, -10}, {270, 200}, kStage, 14, ref);
  makeImage(stage->gameObject(), "Picture", bg.sprite, {0, 0}, {250, 125});
  return row;
}

// One upgrade panel: 0 label on its plate, 1 lock, 2 price; the panel is the buy button.
GameObject* upgradePanel(GameObject* row, const char* buttonName, const char* label, float x, int price) {
  // A group draws nothing itself, so what shows of this button is its label plate, lock and price.
  // The caller fetches the Button back from the returned object to add the click.
  GameObject* panel = makeGroup(row, buttonName, {x, 0}, {190, 64});
  panel->addComponent<Button>();
  Text* l = makeText(panel, "Label", label, {0, 14}, {172, 28}, 20, palette::ink);
  l->bold = true;
  l->sizeGroup = "upgrade labels";
  // The plate is a second component on the label's own object. As a separate child it would push
  // the lock and the price out of places 1 and 2.
  Image* plate = l->gameObject()->addComponent<Image>();
  plate->color = kStage;
  plate->cornerRadius = 10;
  makeImage(panel, "Lock", uiSprite("ui_lock"), {-50, -17}, {22, 22});
  Text* p = makeText(panel, "Price", std::to_string(price), {14, -17}, {120, 26}, 22, palette::paper);
  p->bold = true;
  p->wrap = false;
  p->sizeGroup = "upgrade prices";
  return panel;
}

// Builds one row of the upgrades table. Its children are, in order, the Info group, the Frequency
// button and, where the kind has one, the Power button; picture and name sit inside Info so that
// they take up a single place.
GameObject* upgradeRow(GameObject* tab, int i, const Pickup& pickup, UpgradesShop* shop) {
  // A record no kind has still gets its row, under its own name, with both upgrades.
  const ItemKind* kind = itemKindNamed(pickup.name);
  // Seven rows to a column, so the table has room for 14 records; record 14 would land on the
  // place of record 7.
  int column = i < 7 ? 0 : 1;
  // Record 9 goes to the right column, third row: x = 318, y = 216 - 72 * 2 = 72. Rows of 64 leave
  // gaps of 8, the lowest row is at -216, and the two columns are 10 apart.
  Vec2 pos{column == 0 ? -318.0f : 318.0f, 216.0f - 72.0f * static_cast<float>(i % 7)};
  GameObject* row = makePanel(tab, "Pickup" + std::to_string(i), pos, {626, 64}, kCard, 14)->gameObject();
  GameObject* info = makeGroup(row, "Info", {0, 0}, {0, 0}, Anchor::stretch());
  // The tag is tested by its first character: a kind with an empty tag has no backing, and neither
  // has a record without a kind.
  if (kind && kind->tag[0] != '\0') {
    const char* art = catalogue::backingArt(kind->itemClass);
    makeImage(info, "Backing", uiSprite(art), {-280, 0}, {56, 56})->raycastTarget = false;
  }
  makeImage(info, "Picture", pickup.sprite, {-280, 0}, {50, 50});
  Text* name = makeText(info, "Name", kind ? kind->title : pickup.name.c_str(), {-168, 0}, {170, 56}, 22,
                        palette::paper, Text::Align::Left);
  name->bold = true;
  name->sizeGroup = "upgrade names";
  Ref<UpgradesShop> s(shop);
  Button* freq =
      upgradePanel(row, "FrequencyBuyButton", "Frequency", 15, pickup.priceFrequency)->getComponent<Button>();
  freq->addListener([s, i] { s->BuyUpgrade(i); });
  // A kind without a power upgrade gets the Frequency button alone, and the place at x = 215 stays
  // empty.
  if (!kind || kind->powerUpgrade) {
    Button* power =
        upgradePanel(row, "PowerBuyButton", "Power", 215, pickup.pricePower)->getComponent<Button>();
    power->addListener([s, i] { s->BuyUpgrade(i); });
  }
  return row;
}

// What buildShop passes on: the upgrades behaviour goes to the treats panel's builder, the panel
// and the two buttons to wireScreens.
struct Shop {
  GameObject* panel;
  UpgradesShop* upgrades;
  Button* back;
  Button* moreTreats;
};

// The three tab buttons and their groups; the first tab shows.
std::vector<GameObject*> buildShopTabs(GameObject* panel, MenuController* menu) {
  struct Tab {
    const char* button;
    const char* label;
    const char* group;
    // The controller method told about the switch, kept as a member pointer so that one loop can
    // wire all three tabs.
    void (MenuController::*report)();
  };
  const Tab tabs[] = {
      {"SetScreenSkinsButton", "Skins", "SkinsTab", &MenuController::setScreenSkins},
      {"SetScreenBGsButton", "Backgrounds", "BackgroundsTab", &MenuController::setScreenBGs},
      {"SetScreenPickupsButton", "Upgrades", "UpgradesTab", &MenuController::setScreenPickups}};
  // Only the listeners below hold on to the switcher after this function returns; the shared
  // pointer keeps it alive as long as one of them is.
  auto switcher = std::make_shared<ShopTabs>();
  switcher->selectedFace = palette::button;
  switcher->idleFace = kTabIdle;
  std::vector<GameObject*> groups;
  std::vector<Button*> buttons;
  for (int t = 0; t < 3; ++t) {
    Button* b = makeButton(panel, tabs[t].button, tabs[t].label, {(static_cast<float>(t) - 1) * 260.0f, 242},
                           {240, 58}, t == 0 ? palette::button : kTabIdle, 28);
    b->gameObject()->find("Text")->getComponent<Text>()->sizeGroup = "shop tabs";
    GameObject* g = makeGroup(panel, tabs[t].group, {0, -70}, {1280, 560});
    // The group that starts active must belong to the button that starts with the selected colour,
    // and both are number 0.
    g->setActive(t == 0);
    // Faces and groups are filled side by side, so the number passed to select means the same tab
    // in both lists.
    switcher->faces.emplace_back(b->gameObject()->getComponent<Image>());
    switcher->groups.emplace_back(g);
    groups.push_back(g);
    buttons.push_back(b);
  }
  Ref<MenuController> m(menu);
  for (int t = 0; t < 3; ++t) {
    buttons[static_cast<size_t>(t)]->addListener([switcher, t] { switcher->select(t); });
    buttons[static_cast<size_t>(t)]->addListener(call(m, tabs[t].report));
  }
  // The order is that of the table above: skins, backgrounds, upgrades. buildShop picks the groups
  // by these positions.
  return groups;
}

// Makes the behaviour that sells the skins and one card per skin. Without a DataController there
// are no cards, but the behaviour and the hint are still made.
void buildSkinsTab(GameObject* skinsTab, const DataController* d, Text* treats, SoundFX* fx) {
  auto* skins = createObject("SkinsShop")->addComponent<SkinsShop>();
  skins->treatsAmount = Ref<GameObject>(treats->gameObject());
  skins->audioSource = Ref<SoundFX>(fx);
  Ref<SkinsShop> skinsRef(skins);
  for (int i = 0; d && i < static_cast<int>(d->skins.size()); ++i) {
    GameObject* row = skinRow(skinsTab, i, d->skins[static_cast<size_t>(i)]);
    // The Button sits on the card itself, so the whole card can be tapped. The same i picks the
    // skin's data, its click and its place in the behaviour's list, so no row may be skipped or
    // reordered in this loop.
    row->addComponent<Button>()->addListener([skinsRef, i] { skinsRef->BuyOrSelect(i); });
    skins->skins.emplace_back(row);
  }

  makeText(skinsTab, "Hint", "Tap a cat to buy it, or to dress up in one you own.", {0, 222}, {1000, 34}, 24,
           kSoft);
}

// Works like the skins tab, with the same rule that card i, its click and entry i of the
// behaviour's list all mean background i.
void buildBackgroundsTab(GameObject* bgTab, const DataController* d, Text* treats, SoundFX* fx) {
  auto* bgs = createObject("BackgroundsShop")->addComponent<BackgroundsShop>();
  bgs->treatsAmount = Ref<GameObject>(treats->gameObject());
  bgs->audioSource = Ref<SoundFX>(fx);
  Ref<BackgroundsShop> bgsRef(bgs);
  for (int i = 0; d && i < static_cast<int>(d->backgrounds.size()); ++i) {
    GameObject* row = backgroundRow(bgTab, i, d->backgrounds[static_cast<size_t>(i)]);
    row->addComponent<Button>()->addListener([bgsRef, i] { bgsRef->buyOrSelect(i); });
    bgs->Backgrounds.emplace_back(row);
  }

  makeText(bgTab, "Hint", "Tap a background to buy it, or to play in one you own.", {0, 232}, {1000, 34}, 24,
           kSoft);
}

// Makes a row for every pickup record and, on a phone, the paging buttons. The behaviour is
// returned because the treats panel needs it too.
UpgradesShop* buildUpgradesTab(GameObject* upTab, const DataController* d, Text* treats, SoundFX* fx) {
  auto* ups = createObject("UpgradesShop")->addComponent<UpgradesShop>();
  ups->treatsAmount = Ref<GameObject>(treats->gameObject());
  ups->audioSource = Ref<SoundFX>(fx);
  for (int i = 0; d && i < static_cast<int>(d->pickups.size()); ++i)
    ups->pickups.emplace_back(upgradeRow(upTab, i, d->pickups[static_cast<size_t>(i)], ups));
  makeText(
      upTab, "Explanation",
      "Frequency: good items come more often, bad ones less often.   Power: the item works better for you.",
      {0, -262}, {1240, 30}, 21, kSoft);
  if (UiLayout::phone()) {
    // The rows stay where they are; a finger gets every other one at a time.
    auto* pages = upTab->addComponent<RowPages>();
    // The rows are found again by the name upgradeRow gave them, so the two places must build that
    // name in the same way.
    for (int i = 0; d && i < static_cast<int>(d->pickups.size()); ++i)
      pages->rows.emplace_back(upTab->find("Pickup" + std::to_string(i)));
    Ref<RowPages> p(pages);
    // The tab group is centred 70 below the panel's middle, so y = 306 here is 236 in the panel.
    // That puts the two arrows level with the tab buttons, just outside their outer edges at 380.
    Button* previous = makeButton(upTab, "PreviousRowsButton", "<", {-455, 306}, {80, 58}, kTabIdle, 30);
    Button* next = makeButton(upTab, "NextRowsButton", ">", {455, 306}, {80, 58}, kTabIdle, 30);
    previous->addListener([p] { p->previousPage(); });
    next->addListener([p] { p->nextPage(); });
    pages->previousButton = Ref<Button>(previous);
    pages->nextButton = Ref<Button>(next);
  }
  return ups;
}

// Builds the panel from the frame inwards. The balance text comes before the tabs' contents
// because all three shop behaviours are given a handle to it.
Shop buildShop(GameObject* canvas, MenuController* menu, SoundFX* fx) {
  GameObject* panel = screenPanel(canvas, "ShopPanel", "Shop");
  Button* back = backButton(panel);
  Text* treats = treatsDisplay(panel, "TreatsAmountInShop", {385, 318}, 38);
  treats->color = Color::white();
  menu->treatsAmountInShop = Ref<Text>(treats);
  Button* more =
      makeButton(panel, "SetScreenGetMoreTreatsButton", "+", {590, 318}, {64, 60}, palette::buttonGood, 40);
  std::vector<GameObject*> tabs = buildShopTabs(panel, menu);

  DataController* d = DataController::instance;
  // Building goes on after the report: the tabs, the hints and the way back still work, and the
  // row loops stop at once on the null pointer.
  if (!d) Debug::logError("Menu: no DataController while building the shop; the shop has no rows");

  // The shops live outside the panel, so a flash that is running when the
  // player switches tabs or leaves still ends on time.
  buildSkinsTab(tabs[0], d, treats, fx);
  buildBackgroundsTab(tabs[1], d, treats, fx);
  UpgradesShop* ups = buildUpgradesTab(tabs[2], d, treats, fx);

  dialogKeys(panel, nullptr, back);
  return {panel, ups, back, more};
}

// ---------------------------------------------------------------------------
// Settings.

// Our own preference, kept in the preferences file: no shakes, bursts or slides.
void addReducedMotionToggle(GameObject* card, float y) {
  // Starts from the stored preference, or off when none is stored yet.
  Toggle* t = makeToggle(card, "ReducedMotionToggle", "Reduced motion", {0, y}, {480, 46},
                         Preferences::shared().getBool(PreferenceKeys::reducedMotion, false));
  // Saves at each change and goes straight to the shared preferences, so it captures nothing and
  // needs no behaviour on the panel.
  t->onValueChanged.push_back([](bool on) { Preferences::shared().set(PreferenceKeys::reducedMotion, on); });
}

// Keys and text: the run's keys, each chosen by pressing it, and the text size.
GameObject* buildKeysAndText(GameObject* canvas) {
  GameObject* panel = screenPanel(canvas, "KeysAndTextPanel", "Keys and text");
  auto* behaviour = panel->addComponent<KeyBindingsPanel>();
  Ref<KeyBindingsPanel> b(behaviour);
  GameObject* card = makePanel(panel, "KeysCard", {-310, 25}, {580, 470}, palette::panel)->gameObject();
  makeText(card, "Heading", "Keys in a run", {0, 200}, {540, 44}, 32, palette::ink)->bold = true;
  makeText(card, "Hint", "Pick an action, then press its new key.", {0, 150}, {520, 36}, 22, palette::ink);
  // The position in these lists is the action's number for KeyBindingsPanel: 0 lane up, 1 lane
  // down, 2 pause.
  const char* names[] = {"KeyUpButton", "KeyDownButton", "KeyPauseButton"};
  const char* captions[] = {"Lane up", "Lane down", "Pause"};
  // A phone's finger needs the rows a little further apart.
  const float pitch = UiLayout::phone() ? 88.0f : 80.0f;
  for (int i = 0; i < 3; ++i) {
    // Centres the three rows on the card's middle: 80, 0 and -80, or 88, 0 and -88 on a phone.
    float y = pitch - pitch * static_cast<float>(i);
    makeText(card, std::string(names[i]) + "Caption", captions[i], {-150, y}, {200, 44}, 28, palette::ink,
             Text::Align::Left);
    // Made without a caption. Its Text goes to the behaviour at place i, matching the number that
    // chooseKey receives, so the labels must be added in this order.
    Button* key = makeButton(card, names[i], "", {110, y}, {280, 62}, palette::buttonAlt, 26);
    behaviour->keyLabels.emplace_back(key->gameObject()->find("Text")->getComponent<Text>());
    key->addListener([b, i] { b->chooseKey(i); });
  }
  makeButton(card, "ResetKeysButton", "Default keys", {0, -185}, {280, 60}, palette::button, 26)
      ->addListener([b] { b->resetKeys(); });

  GameObject* text = makePanel(panel, "TextCard", {310, 25}, {580, 470}, palette::panel)->gameObject();
  makeText(text, "Heading", "Text and motion", {0, 200}, {540, 44}, 32, palette::ink)->bold = true;
  makeText(text, "TextSizeCaption", "Text size", {0, 150}, {480, 36}, 24, palette::ink, Text::Align::Left);
  Dropdown* size = makeDropdown(text, "TextSizeDropdown", {"Normal", "Large", "Larger"}, {0, 110}, {480, 46});
  // The number passed on is the option's position: 0 Normal, 1 Large, 2 Larger. Reordering the
  // options would change what a choice means.
  size->onValueChanged.push_back([b](int v) { b->setTextSize(v); });
  behaviour->textSize = Ref<Dropdown>(size);
  addReducedMotionToggle(text, UiLayout::phone() ? 10 : 40);
  Text* menuKeys = makeText(
      text, "MenuKeys",
      "In the menus: Tab and the arrows move, Enter or Space press, Esc goes back. A game pad works too: "
      "the stick or the d-pad, A to press, B to go back, Start to pause.",
      {0, -105}, {500, 190}, 22, palette::ink);
  behaviour->keysCard = Ref<GameObject>(card);
  behaviour->menuKeys = Ref<GameObject>(menuKeys->gameObject());
  behaviour->textCard = Ref<GameObject>(text);

  // Not made with backButton, because addSettingsScreens looks this one up by its own name.
  Button* back = makeButton(panel, "KeysBackButton", "Back", {-545, 318}, {170, 62}, palette::buttonAlt, 28);
  dialogKeys(panel, nullptr, back);
  return panel;
}

// Makes a toggle that passes its new state to a controller method, which the handlers made by call
// cannot do as they take no argument. No starting state is set here; the callers store the toggle
// in the controller.
Toggle* settingToggle(GameObject* card, const char* name, const char* label, float y,
                      void (MenuController::*op)(bool), Ref<MenuController> m) {
  Toggle* t = makeToggle(card, name, label, {0, y}, {480, 48});
  t->onValueChanged.push_back([m, op](bool on) { (m.operator->()->*op)(on); });
  return t;
}

// Where the sound card's rows go: a phone spreads them for fingers and puts
// two tunes side by side.
struct SoundRows {
  float volume, soundFX, music;
  // Full positions and not just heights, since the phone layout needs two columns.
  Vec2 calm, medium, bouncy;
  float tuneWidth;
};
SoundRows soundRows() {
  // Tunes 250 wide at -130 and 130 span -255 to -5 and 5 to 255, a gap of 10. The third goes under
  // the first, 90 lower.
  if (UiLayout::phone()) return {135, 50, -5, {-130, -70}, {130, -70}, {-130, -160}, 250};
  // One column here: the tunes are 60 apart and as wide as the other toggles.
  return {140, 80, 15, {0, -40}, {0, -100}, {0, -160}, 480};
}

void buildSoundCard(GameObject* panel, MenuController* menu) {
  Ref<MenuController> m(menu);
  const SoundRows rows = soundRows();
  GameObject* sound = makePanel(panel, "SoundCard", {-310, 25}, {580, 470}, palette::panel)->gameObject();
  makeText(sound, "Heading", "Sound", {0, 200}, {540, 44}, 32, palette::ink)->bold = true;
  makeText(sound, "VolumeCaption", "Volume", {-170, rows.volume}, {140, 40}, 26, palette::ink,
           Text::Align::Left);
  // Without a DataController the slider simply starts at 0.
  float volume = DataController::instance ? DataController::instance->settings->volume : 0;
  Slider* slider = makeSlider(sound, "VolumeSlider", {20, rows.volume}, {280, 36}, 0, 100, volume, true);
  // Read back from the slider and not from the setting, so the number shows what the slider really
  // holds.
  Text* value = makeText(sound, "VolumeValue", shortDecimal(slider->value()), {225, rows.volume}, {90, 40},
                         26, palette::ink);
  value->bold = true;
  Ref<Text> valueRef(value);
  // Added after the slider has its starting value, so building the card does not write the volume
  // back. One listener stores the value, the next shows it.
  slider->onValueChanged.push_back([m](float v) { m->updateVolumeInDataController(v); });
  slider->onValueChanged.push_back([valueRef](float v) { showVolumeValue(valueRef, v); });
  menu->volumeSlider = Ref<Slider>(slider);
  menu->soundFXToggle = Ref<Toggle>(settingToggle(sound, "SoundFXToggle", "Sound effects", rows.soundFX,
                                                  &MenuController::toggleSoundFX, m));
  makeText(sound, "MusicCaption", "Music in a run", {0, rows.music}, {480, 40}, 28, palette::ink,
           Text::Align::Left)
      ->bold = true;
  // settingToggle only takes a height and makes every toggle 480 wide in the middle, so the x and
  // the width are set afterwards on its RectTransform.
  auto tune = [&](const char* name, const char* label, Vec2 at, void (MenuController::*op)(bool)) {
    Toggle* t = settingToggle(sound, name, label, at.y, op, m);
    auto* rt = t->gameObject()->getComponent<RectTransform>();
    rt->anchoredPosition.x = at.x;
    rt->sizeDelta.x = rows.tuneWidth;
    return Ref<Toggle>(t);
  };
  menu->calmToggle = tune("CalmToggle", "Calm tunes", rows.calm, &MenuController::toggleCalmMusic);
  menu->mediumToggle = tune("MediumToggle", "Medium tunes", rows.medium, &MenuController::toggleMediumMusic);
  menu->bouncyToggle = tune("BouncyToggle", "Bouncy tunes", rows.bouncy, &MenuController::toggleBouncyMusic);
}

void buildGameplayCard(GameObject* panel, MenuController* menu) {
  Ref<MenuController> m(menu);
  GameObject* play = makePanel(panel, "GameplayCard", {310, 25}, {580, 470}, palette::panel)->gameObject();
  makeText(play, "Heading", "Gameplay", {0, 200}, {540, 44}, 32, palette::ink)->bold = true;
  makeText(play, "SpawnModeCaption", "Item placement", {0, 150}, {480, 36}, 24, palette::ink,
           Text::Align::Left);
  std::vector<std::string> modes;
  // The options follow the table's order, so the number handed to setSpawnMode is a position in
  // spawnModes(). The difficulty list below works the same way with difficulties().
  for (const SpawnMode& mode : spawnModes()) modes.push_back(mode.menuLabel);
  Dropdown* spawn = makeDropdown(play, "SpawnModeDropdown", modes, {0, 110}, {480, 46});
  spawn->onValueChanged.push_back([m](int v) { m->setSpawnMode(v); });
  menu->spawnModeDropdown = Ref<Dropdown>(spawn);
  makeText(play, "DifficultyCaption", "Difficulty", {0, 55}, {480, 36}, 24, palette::ink, Text::Align::Left);
  std::vector<std::string> levels;
  for (const Difficulty& level : difficulties()) levels.push_back(level.menuLabel);
  Dropdown* difficulty = makeDropdown(play, "DifficultyDropdown", levels, {0, 15}, {480, 46});
  difficulty->onValueChanged.push_back([m](int v) { m->setDifficulty(v); });
  menu->difficultyDropdown = Ref<Dropdown>(difficulty);
  makeText(play, "ControlsCaption", "On-screen buttons", {0, -45}, {480, 40}, 28, palette::ink,
           Text::Align::Left)
      ->bold = true;
  // The two toggles are 85 apart on a phone and 52 otherwise; at a height of 48 that leaves gaps
  // of 37 and 4.
  const bool phone = UiLayout::phone();
  menu->oneHandControlsToggle =
      Ref<Toggle>(settingToggle(play, "OneHandControlsToggle", "One-hand controls", phone ? -105 : -92,
                                &MenuController::toggleOneHandControls, m));
  menu->leftHandedToggle =
      Ref<Toggle>(settingToggle(play, "LeftHandedToggle", "Left-handed layout", phone ? -190 : -144,
                                &MenuController::toggleLeftHanded, m));
}

// The keys-and-text screen and the privacy statement, each there and back.
void addSettingsScreens(GameObject* canvas, GameObject* panel, Button* keys, Button* privacy) {
  // Both panels are made on the canvas and not inside the settings panel, because switching to
  // them turns the settings off and would hide any child with them.
  GameObject* keysPanel = buildKeysAndText(canvas);
  keys->addListener(switchPanels(panel, keysPanel));
  if (GameObject* b = keysPanel->find("KeysBackButton"))
    b->getComponent<Button>()->addListener(switchPanels(keysPanel, panel));
  // The statement is shown in the game: it works in the window, headless and on the web alike.
  GameObject* privacyPanel = buildPrivacyPanel(canvas);
  privacy->addListener(switchPanels(panel, privacyPanel));
  if (GameObject* b = privacyPanel->find("PrivacyBackButton"))
    b->getComponent<Button>()->addListener(switchPanels(privacyPanel, panel));
}

// Resetting asks first: it wipes everything and closes the game. Esc on the
// question keeps the progress; on the settings it goes back.
void buildResetQuestion(GameObject* panel, Button* reset, Button* back, MenuController* menu) {
  // This one is a child of the settings panel: it lies over the settings, which stay open below,
  // and choosing no only has to hide it.
  GameObject* confirm =
      makePanel(panel, "ResetConfirmation", {0, 0}, {1280, 720}, palette::backdrop, 0)->gameObject();
  GameObject* card = makePanel(confirm, "Card", {0, 0}, {700, 330}, palette::panel)->gameObject();
  makeText(card, "Question", "Reset all progress?", {0, 110}, {640, 50}, 38, palette::ink)->bold = true;
  makeText(card, "Warning",
           "Your treats, skins, backgrounds, upgrades and high score will be gone for good. The game closes "
           "afterwards.",
           {0, 30}, {620, 90}, 24, palette::ink);
  Button* yes =
      makeButton(card, "ConfirmResetButton", "Yes, reset", {-160, -95}, {280, 66}, palette::buttonBad, 28);
  Button* no = makeButton(card, "CancelResetButton", "Keep my progress", {160, -95}, {280, 66},
                          palette::buttonGood, 26);
  // Enter and Esc both lead to the button that keeps the progress, so neither key resets anything
  // unless the player moves to the other button first.
  dialogKeys(confirm, no, no)->dialog = true;
  dialogKeys(panel, nullptr, back);
  Ref<GameObject> confirmRef(confirm);
  reset->addListener([confirmRef] { confirmRef->setActive(true); });
  no->addListener([confirmRef] { confirmRef->setActive(false); });
  yes->addListener(call(Ref<MenuController>(menu), &MenuController::resetProgress));
  // Without a save file there is nothing to reset and the game goes on.
  yes->addListener([confirmRef] { confirmRef->setActive(false); });
  // Hidden last, once its buttons and keys are in place; the reset button is what shows it.
  confirm->setActive(false);
}

// Builds the two cards, the row of buttons under them and the screens those open. The order also
// decides what is drawn on top, so the reset question comes after everything else on the panel.
GameObject* buildSettings(GameObject* canvas, MenuController* menu) {
  GameObject* panel = screenPanel(canvas, "SettingsPanel", "Settings");
  buildSoundCard(panel, menu);
  buildGameplayCard(panel, menu);

  Button* reset = makeButton(panel, "ResetProgressButton", "Reset progress", {-410, -290}, {320, 64},
                             palette::buttonBad, 28);
  Button* keys =
      makeButton(panel, "KeysAndTextButton", "Keys and text", {0, -290}, {320, 64}, palette::buttonAlt, 28);
  Button* privacy = makeButton(panel, "ViewPrivacyPolicyButton", "Privacy policy", {410, -290}, {320, 64},
                               palette::buttonAlt, 28);
  for (Button* b : {reset, keys, privacy})
    b->gameObject()->find("Text")->getComponent<Text>()->sizeGroup = "settings screens";
  addSettingsScreens(canvas, panel, keys, privacy);
  content::addProgressTransfer(panel);

  // Made before the question below, so the question's backdrop covers it.
  Button* back = backButton(panel);
  buildResetQuestion(panel, reset, back, menu);

  Ref<MenuController> m(menu);
  // The home panel is read from the controller now, not at the click, so buildMenuScene must have
  // stored it before this runs. The credits depend on the same order.
  back->addListener(switchPanels(panel, menu->mainMenuPanel.get()));
  back->addListener(call(m, &MenuController::setScreenHome));
  return panel;
}

// ---------------------------------------------------------------------------
// Credits and the age question.

GameObject* buildCredits(GameObject* canvas, MenuController* menu) {
  GameObject* panel = screenPanel(canvas, "CreditsPanel", "Credits");
  GameObject* card = makePanel(panel, "Card", {0, -10}, {900, 520}, palette::panel)->gameObject();
  makeImage(card, "Paw", uiSprite("ui_paw"), {0, 190}, {90, 90});
  makeText(card, "Name", "Pawvale", {0, 105}, {820, 56}, 44, palette::ink)->bold = true;
  makeText(card, "Lines",
           "Game design, code, pictures and sounds: the Pawvale team.\n\n"
           "Every picture is drawn by us, and every sound and tune is made by the game as it starts.\n\n"
           "Thanks to every cat who sat on a keyboard while we worked.",
           {0, -80}, {860, 250}, 25, palette::ink);
  Button* back = backButton(panel);
  dialogKeys(panel, nullptr, back);
  Ref<MenuController> m(menu);
  back->addListener(switchPanels(panel, menu->mainMenuPanel.get()));
  back->addListener(call(m, &MenuController::setScreenHome));
  return panel;
}

// Built without screenPanel because it has neither a title bar nor a way back: the two answers are
// the only buttons.
GameObject* buildAgeQuestion(GameObject* canvas, MenuController* menu) {
  GameObject* panel = makePanel(canvas, "AgeScreenPanel", {0, 0}, {1280, 720}, kScreen, 0)->gameObject();
  GameObject* card = makePanel(panel, "Card", {0, 0}, {760, 440}, palette::panel)->gameObject();
  makeImage(card, "Paw", uiSprite("ui_paw"), {0, 145}, {90, 90});
  makeText(card, "Welcome", "Welcome to Pawvale!", {0, 70}, {700, 56}, 42, palette::ink)->bold = true;
  makeText(card, "Question", "Before we start: are you 13 years old or older?", {0, 10}, {700, 44}, 28,
           palette::ink);
  Ref<MenuController> m(menu);
  makeButton(card, "ConfirmOver13Button", "Yes, I'm 13 or older", {-175, -90}, {330, 72}, palette::buttonGood,
             26)
      ->addListener(call(m, &MenuController::confirmOver13));
  makeButton(card, "DeclineOver13Button", "No", {175, -90}, {330, 72}, palette::buttonBad, 28)
      ->addListener(call(m, &MenuController::declineOver13));
  makeText(card, "Note", "Answering no closes the game.", {0, -170}, {700, 34}, 22, palette::ink);
  // No answer is pressed for the player: Enter shows the focus first.
  dialogKeys(panel, nullptr, nullptr)->dialog = true;
  // The menu shows it when the question is still open.
  panel->setActive(false);
  return panel;
}

// The home screen's ways to the other screens and back.
void wireScreens(MenuController* menu, const Home& home, const Shop& shop, GameObject* settings,
                 GameObject* credits, GameObject* treats, Image* backdrop) {
  Ref<MenuController> m(menu);
  // Shared by all the listeners below, which alone keep it alive once this function returns.
  auto screens = std::make_shared<MenuScreens>();
  screens->menu = m;
  screens->home = Ref<GameObject>(home.panel);
  screens->shop = Ref<GameObject>(shop.panel);
  screens->treats = Ref<GameObject>(treats);
  screens->heroCat = Ref<Image>(home.heroCat);
  screens->backdrop = Ref<Image>(backdrop);
  // The panels are swapped first and the controller is told second; the other buttons here keep to
  // that order.
  home.shop->addListener(switchPanels(home.panel, shop.panel));
  home.shop->addListener(call(m, &MenuController::setScreenShop));
  home.settings->addListener(switchPanels(home.panel, settings));
  home.settings->addListener(call(m, &MenuController::setScreenSettings));
  home.credits->addListener(switchPanels(home.panel, credits));
  shop.back->addListener(switchPanels(shop.panel, home.panel));
  shop.back->addListener(call(m, &MenuController::setScreenHome));
  // The hero cat and the backdrop were filled from the choice made before the shop was opened, and
  // the player may just have picked another, so they are brought up to date on the way home.
  shop.back->addListener([screens] { screens->showPicks(); });
  // Without a treats panel the two buttons that open it stay unwired. Everything above does not
  // depend on it and is already connected.
  if (!treats) return;
  // The treats panel can be opened from home or from the shop but has a single back button. Both
  // ways in and the way back therefore go through the same MenuScreens object.
  home.moreTreats->addListener([screens] { screens->openTreatsFromHome(); });
  home.moreTreats->addListener(call(m, &MenuController::setScreenGetMoreTreats));
  shop.moreTreats->addListener([screens] { screens->openTreatsFromShop(); });
  shop.moreTreats->addListener(call(m, &MenuController::setScreenGetMoreTreats));
  // After the treats panel's own back button.
  if (GameObject* back = treats->find("BackButton")) {
    Button* b = back->getComponent<Button>();
    b->addListener([screens] { screens->backFromTreats(); });
    b->addListener([screens] { screens->showPicks(); });
  }
}

}  // namespace

// Entry point of the menu scene. The order of the steps matters: the sound comes before the
// screens that copy its handle, the home panel before the screens that lead back to it, and the
// shop before the treats panel, which needs its upgrades behaviour.
void buildMenuScene() {
  // Back at the menu: the next run is a normal one again.
  daily::cancel();
  daily::endRun();
  GameObject* root = createObject("MenuController");
  auto* menu = root->addComponent<MenuController>();
  menu->privacyPolicyUrl = catalogue::privacyPolicyUrl;
  SoundFX* fx = content::makeSoundFX(nullptr, "SoundFX");
  menu->audioSource = Ref<SoundFX>(fx);
  content::makeMenuPurring(nullptr, "MenuPurringAudio");

  GameObject* canvas = makeCanvas("Canvas");
  // Made first, so it is drawn behind everything. It reaches 80 units past each side of the 1280
  // wide screens and has the same 2:1 shape as the shop's previews of 250 by 125.
  Image* backdrop = makeImage(canvas, "Backdrop", selectedBackgroundPicture(), {0, 0}, {1440, 720});
  // Covers the whole screen but lets the pointer through.
  makePanel(canvas, "Shade", {0, 0}, {1280, 720}, kShade, 0)->raycastTarget = false;

  Home home = buildHome(canvas, menu);
  // Has to stay above buildSettings and buildCredits, which read this handle for their back
  // buttons while they are being built.
  menu->mainMenuPanel = Ref<GameObject>(home.panel);
  content::DailyScreens dailyScreens = content::buildDailyScreens(canvas, home.panel);
  Shop shop = buildShop(canvas, menu, fx);
  GameObject* settings = buildSettings(canvas, menu);
  GameObject* credits = buildCredits(canvas, menu);
  GameObject* treats = buildTreatsPanel(canvas, shop.upgrades);
  menu->ageScreenPanel = Ref<GameObject>(buildAgeQuestion(canvas, menu));
  buildSaveNotice(canvas);  // last, so that it shows above every panel

  auto* transitions = createObject("PanelTransitions")->addComponent<PanelTransitions>();
  // The treats panel may be null, as wireScreens also allows for, so each entry is checked and
  // only existing panels are registered.
  for (GameObject* screen :
       {home.panel, shop.panel, settings, credits, treats, dailyScreens.records, menu->ageScreenPanel.get()})
    if (screen) transitions->panels.push_back({screen});

  wireScreens(menu, home, shop, settings, credits, treats, backdrop);
}

}  // namespace pv
