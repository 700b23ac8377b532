#include "content/game_scene.h"

#include <algorithm>
#include <memory>

#include "audio/random_song_picker.h"
#include "audio/sound_fx.h"
#include "cat/cat.h"
#include "content/audio_content.h"
#include "content/catalogue.h"
#include "content/game_world.h"
#include "content/ui_kit.h"
#include "data/data_controller.h"
#include "data/item_kinds.h"
#include "data/unlock_steps.h"
#include "fx/hud_pulse.h"
#include "fx/panel_shade.h"
#include "fx/pickup_bursts.h"
#include "fx/picture_backings.h"
#include "menu/disable_enable_some_ui.h"
#include "menu/pause_overlays.h"
#include "menu/volume_slider.h"
#include "run/controls_hint.h"
#include "run/first_run_opening.h"
#include "run/game_control.h"
#include "run/legend_backings.h"
#include "run/legend_pager.h"
#include "run/lives_lost_card.h"
#include "run/results_card.h"
#include "run/run_records.h"
#include "run_state/daily_run.h"
#include "tutorial/arrow_follows_pause_button.h"
#include "tutorial/new_items_pictures.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

// --- The scene -------------------------------------------------------------

namespace {

using ui::Anchor;
namespace palette = ui::palette;

// Interface art gets a plain 1 by 1 size, since its size on the canvas is passed to makeImage
// separately, such as {38, 38} for a status icon.
Sprite uiSprite(const char* file) { return Sprite{file, {1, 1}, ""}; }
Sprite itemSprite(const char* file) { return Sprite{file, catalogue::pickupSpriteSize, ""}; }

// The legend's rows: one per entry, in slot order; kinds that share an entry
// give it once, by their first row.
std::vector<const ItemKind*> legendItems() {
  // Holds pointers into the item kind table, not copies, so the table has to outlive the legend's
  // construction. An empty legendEntry keeps a kind out of the legend.
  std::vector<const ItemKind*> items;
  for (const ItemKind& kind : itemKinds()) {
    if (kind.legendEntry[0] == '\0') continue;
    // The std::string makes this a comparison of the text; comparing two plain character pointers
    // would compare their addresses and let repeated entries through.
    bool known = std::any_of(items.begin(), items.end(), [&](const ItemKind* k) {
      return std::string(k->legendEntry) == kind.legendEntry;
    });
    // For a shared entry the first row of the table wins: its picture, explanation and class are
    // shown, and those of later rows with the same entry are ignored. Reordering the table can
    // therefore change what the legend shows.
    if (!known) items.push_back(&kind);
  }
  return items;
}

constexpr const char* lockedText = "Locked: keep collecting treats to find out what comes here.";

// A legend view: a cream card with a title, the content root and page controls.
struct LegendView {
  // The view is the whole card and is shown or hidden as one. The content holds the entries and
  // the backings group holds the shapes behind them; the pager is a component of the view itself.
  GameObject* view;
  GameObject* content;
  LegendPager* pager;
  GameObject* backings;
};

LegendView makeLegendView(GameObject* canvas, const std::string& name, const std::string& contentName,
                          const std::string& title) {
  // As tall as the room between the pause button and the buttons below.
  Image* card = ui::makePanel(canvas, name, {0, -3}, {1220, 505}, palette::panel, 22);
  GameObject* view = card->gameObject();
  ui::makeText(view, "Title", title, {0, -30}, {800, 44}, 30, palette::ink, Text::Align::Center,
               Anchor::top())
      ->bold = true;
  // Backings of the picture view's entries lie under them, in the same place.
  GameObject* backings = ui::makeGroup(view, "Backings", {0, -30}, {-40, -60}, Anchor::stretch());
  GameObject* content = ui::makeGroup(view, contentName, {0, -30}, {-40, -60}, Anchor::stretch());
  auto* pager = view->addComponent<LegendPager>();
  pager->content = content;
  // A phone's page buttons are larger, and clear of the pause button above.
  const bool phone = UiLayout::phone();
  const Vec2 pageButton = phone ? Vec2{80, 64} : Vec2{64, 48};
  const float pageButtonY = phone ? -44.0f : -30.0f;
  Button* prev = ui::makeButton(view, "PreviousPageButton", "<", {pageButton.x / 2 + 8, pageButtonY},
                                pageButton, palette::buttonAlt, 30, Anchor::topLeft());
  Button* next = ui::makeButton(view, "NextPageButton", ">", {-pageButton.x / 2 - 8, pageButtonY}, pageButton,
                                palette::buttonAlt, 30, Anchor::topRight());
  Text* label = ui::makeText(view, "PageLabel", "", {-130, -30}, {110, 40}, 24, palette::ink,
                             Text::Align::Center, Anchor::topRight());
  Ref<LegendPager> p(pager);
  prev->addListener([p] { p->previousPage(); });
  next->addListener([p] { p->nextPage(); });
  pager->previousButton = prev->gameObject();
  pager->nextButton = next->gameObject();
  pager->pageLabel = label;
  view->setActive(false);
  return {view, content, pager, backings};
}

// Text view: the entry is the item's picture, child 0 its explanation beside it.
void makeTextEntry(GameObject* content, const std::string& name, const Sprite& picture,
                   const std::string& text, bool shown) {
  Image* icon = ui::makeImage(content, name, picture, {0, 0}, {76, 76}, Color::white(), Anchor::topLeft());
  // As tall as two rows' room: with larger text the page holds two rows.
  Text* t = ui::makeText(icon->gameObject(), "Text", text, {12, 0}, {490, 216}, 17, palette::ink,
                         Text::Align::Left, {{1, 0.5f}, {1, 0.5f}});
  t->gameObject()->getComponent<RectTransform>()->pivot = {0, 0.5f};
  // The longest explanation fills its room at 28 units: the largest text size stops there.
  t->largestDrawnSize = 28;
  icon->gameObject()->setActive(shown);
}

// Picture view: the picture with its caption below.
// `largestCaption`: how large the caption may be drawn with larger text (0:
// no limit), for columns closer together than the captions would need.
void makePictureEntry(GameObject* content, const std::string& name, const Sprite& picture,
                      const std::string& caption, bool shown, int largestCaption) {
  Image* icon = ui::makeImage(content, name, picture, {0, 0}, {80, 80}, Color::white(), Anchor::topLeft());
  // Below the backing (100 units), so a larger text never reaches it.
  Text* text = ui::makeText(icon->gameObject(), "Caption", caption, {0, -29}, {190, 34}, 20, palette::ink,
                            Text::Align::Center, Anchor::bottom());
  text->bold = true;
  text->largestDrawnSize = largestCaption;
  icon->gameObject()->setActive(shown);
}

// The picture view's columns at the most: the captions still fit side by side.
constexpr int kMostPictureColumns = 7;

// A key to the backings, left of the picture view's title.
void makeBackingKey(GameObject* view) {
  GameObject* key = ui::makeGroup(view, "BackingKey", {250, -30}, {420, 40}, Anchor::topLeft());
  struct Cue {
    ItemClass cls;
    const char* label;
    float x, width;
  };
  // A phone draws the labels larger: they get more room.
  const bool phone = UiLayout::phone();
  for (Cue cue : {Cue{ItemClass::Good, "helps", phone ? -205.0f : -190.0f, phone ? 76.0f : 62.0f},
                  Cue{ItemClass::Tricky, "it depends", phone ? -83.0f : -84.0f, phone ? 150.0f : 120.0f},
                  Cue{ItemClass::Bad, "hurts", phone ? 113.0f : 90.0f, phone ? 80.0f : 62.0f}}) {
    const char* art = catalogue::backingArt(cue.cls);
    ui::makeImage(key, art, uiSprite(art), {cue.x, 0}, {32, 32});
    Text* label = ui::makeText(key, cue.label, cue.label, {cue.x + 22 + cue.width / 2, 0}, {cue.width, 32},
                               20, palette::ink, Text::Align::Left);
    label->bold = true;
    label->wrap = false;
  }
}

void fillLegend(const LegendView& verbose, const LegendView& pictures) {
  // The explanations keep their order; each picture lies on its backing too.
  auto* verboseBackings = verbose.view->addComponent<LegendBackings>();
  const std::vector<const ItemKind*> items = legendItems();
  for (const ItemKind* item : items) {
    bool lockable = item->lockedEntry[0] != '\0';
    makeTextEntry(verbose.content, item->legendEntry, itemSprite(item->picture), item->explanation,
                  !lockable);
    if (item->tag[0] != '\0') {
      const char* art = catalogue::backingArt(item->itemClass);
      Image* under = ui::makeImage(verbose.backings, item->legendEntry, uiSprite(art), {0, 0}, {92, 92},
                                   Color::white(), Anchor::topLeft());
      under->raycastTarget = false;
      verboseBackings->pairs.push_back({verbose.content->find(item->legendEntry), under->gameObject()});
    }
    if (lockable)
      makeTextEntry(verbose.content, item->lockedEntry, uiSprite("legend_locked"), lockedText, true);
  }
  // The pictures go by what they do: the good ones first, the tricky ones,
  // then the bad ones, each on the backing it has in the run.
  std::vector<const ItemKind*> byClass;
  for (const ItemKind* item : items)
    if (item->inPictureView) byClass.push_back(item);
  std::stable_sort(byClass.begin(), byClass.end(),
                   [](const ItemKind* a, const ItemKind* b) { return a->itemClass < b->itemClass; });
  // The pictures all on one page while they fit: six columns, more (closer
  // together, their captions kept from growing into each other) for more
  // kinds, and pages only past the narrowest columns.
  const int pictureRows = 3;
  const int columns =
      std::clamp(static_cast<int>((byClass.size() + pictureRows - 1) / pictureRows), 6, kMostPictureColumns);
  const int largestCaption = columns > 6 ? 22 : 0;
  auto* backings = pictures.view->addComponent<LegendBackings>();
  for (const ItemKind* item : byClass) {
    bool lockable = item->lockedEntry[0] != '\0';
    makePictureEntry(pictures.content, item->legendEntry, itemSprite(item->picture), item->title, !lockable,
                     largestCaption);
    const char* art = catalogue::backingArt(item->itemClass);
    Image* under = ui::makeImage(pictures.backings, item->legendEntry, uiSprite(art), {0, 0}, {100, 100},
                                 Color::white(), Anchor::topLeft());
    under->raycastTarget = false;
    backings->pairs.push_back({pictures.content->find(item->legendEntry), under->gameObject()});
    if (lockable)
      makePictureEntry(pictures.content, item->lockedEntry, uiSprite("legend_locked"), "???", true,
                       largestCaption);
  }
  makeBackingKey(pictures.view);
  // Two columns of explanations, three rows a page (room for six lines of
  // 20 units each), two rows once the text is larger; six columns of pictures.
  verbose.pager->columns = 2;
  verbose.pager->rows = 3;
  verbose.pager->firstCell = {50, -60};
  verbose.pager->cellStep = {590, -148};
  verbose.pager->largeTextRows = 2;
  verbose.pager->largeTextFirstCell = {50, -110};
  verbose.pager->largeTextCellStep = {590, -222};
  pictures.pager->columns = columns;
  pictures.pager->rows = pictureRows;
  pictures.pager->firstCell = {95, -50};
  pictures.pager->cellStep = {std::min(192.0f, 990.0f / static_cast<float>(columns - 1)), -140};
  // The key takes the card's left part: the title is centred in the rest.
  if (GameObject* title = pictures.view->find("Title"))
    if (auto* rt = title->getComponent<RectTransform>()) {
      rt->anchoredPosition = {150, -30};
      rt->sizeDelta = {520, 44};
    }
}

// A status pill: dark rounded background, an icon and the number. The pills
// end above the top lane, so the cat and the items there stay in full view.
struct Status {
  // The background and the icon are kept apart because the run gets both of them, while the amount
  // is handed to whatever writes the number.
  GameObject* background;
  GameObject* icon;
  Text* amount;
};

Status makeStatus(GameObject* canvas, const std::string& bgName, const std::string& iconName,
                  const char* icon, const std::string& amountName, float x, float width) {
  Image* bg = ui::makePanel(canvas, bgName, {x, -31}, {width, 50}, palette::panelDark, 25, Anchor::topLeft());
  Image* pic = ui::makeImage(bg->gameObject(), iconName, uiSprite(icon), {34, 0}, {38, 38}, Color::white(),
                             Anchor::left());
  // The number's box starts 62 units from the pill's left edge, past the icon, which ends at 34 +
  // 19 = 53, and stops 8 units before the right edge. For a pill of 200 the centre is 62 + 65 =
  // 127 and the width 130, so it runs from 62 to 192.
  Text* amount = ui::makeText(bg->gameObject(), amountName, " 0", {62 + (width - 70) / 2, 0},
                              {width - 70, 46}, 30, palette::paper, Text::Align::Left, Anchor::left());
  amount->bold = true;
  return {bg->gameObject(), pic->gameObject(), amount};
}

// A movement button: the arrow is its picture (the button's own plate is not
// drawn; its colour leads the fade). The arrow catches taps a little beyond
// the button, so the narrow one-hand layout stays easy to hit.
Button* makeMoveButton(GameObject* canvas, const std::string& name, const char* arrow, Vec2 pos) {
  GameObject* go = ui::makeGroup(canvas, name, pos, {120, 120}, Anchor::bottom());
  // With the pivot at the bottom middle, pos gives the lower edge of the button and not its
  // centre: a y of 37.8 puts the button between 37.8 and 157.8 above the canvas's bottom.
  go->getComponent<RectTransform>()->pivot = {0.5f, 0};
  Image* plate = go->addComponent<Image>();
  plate->enabled = false;
  auto* button = go->addComponent<Button>();
  Image* pic = ui::makeImage(go, "ImageArrow", uiSprite(arrow), {0, 0}, {116, 116});
  // The Button sits on the parent object and its plate is disabled, so this picture is the part a
  // tap can hit. Without the flag the button could be seen but not pressed.
  pic->raycastTarget = true;
  return button;
}

// The results card beside the game-over texts.
void makeResultsCard(GameObject* gameOver) {
  Image* panel = ui::makePanel(gameOver, "ResultsCard", {400, 10}, {400, 340}, palette::panel, 24);
  GameObject* card = panel->gameObject();
  // The behaviour gets an object of its own instead of sitting on the card. The card lies under
  // the game-over panel, which is switched off during the run, and a behaviour on it would be
  // switched off too.
  auto* results = createObject("Results")->addComponent<ResultsCard>();
  results->card = card;
  ui::makeText(card, "Title", "Your run", {0, -34}, {360, 44}, 32, palette::ink, Text::Align::Center,
               Anchor::top())
      ->bold = true;
  // Makes one line of the card and returns its value text, which the caller stores for the results
  // behaviour to write into. The label is placed from -180 to 40 and the value from 20 to 180;
  // they may share the middle because one is aligned left and the other right.
  auto row = [&](const char* name, const char* label, float y) {
    ui::makeText(card, std::string(name) + "Label", label, {-70, y}, {220, 36}, 26, palette::ink,
                 Text::Align::Left);
    Text* value = ui::makeText(card, std::string(name) + "Value", "0", {100, y}, {160, 36}, 28, palette::ink,
                               Text::Align::Right);
    value->bold = true;
    return value;
  };
  results->scoreValue = row("Score", "Score", 90);
  results->bestValue = row("Best", "Best", 52);
  results->earnedValue = row("Earned", "Treats earned", 6);
  results->balanceValue = row("Balance", "New balance", -32);
  Text* newBest =
      ui::makeText(card, "NewBest", "New best!", {10, 52}, {150, 32}, 22, Color{0.62f, 0.25f, 0, 1});
  // This badge stands at y 52, the height of the "Best" row, in the gap between that row's label
  // and its number. If the row moves, the badge has to move with it.
  newBest->bold = true;
  results->newBest = newBest;
  results->nextUnlock = ui::makeText(card, "NextUnlock", "", {0, -84}, {360, 52}, 20, palette::ink);
  ui::makePanel(card, "ProgressTrack", {0, -130}, {300, 16}, Color{0.80f, 0.76f, 0.84f, 1}, 8);
  // The bar starts with no width at x -150, the left end of the track, which is 300 wide and
  // centred at 0.
  Image* fill = ui::makePanel(card, "ProgressFill", {-150, -130}, {0, 16}, palette::buttonGood, 8);
  auto* fillRect = fill->gameObject()->getComponent<RectTransform>();
  // Pinning the left edge makes the bar grow to the right as its width rises: half full, it is 150
  // wide and runs from -150 to 0. With a centred pivot it would also grow out of the track on the
  // left.
  fillRect->pivot = {0, 0.5f};
  results->progressFill = fillRect;
  // Has to equal the width of ProgressTrack, since this is the width of a full bar.
  results->progressWidth = 300;
  // One name for each of the seven unlock steps, in step order, so the first belongs to step 1. A
  // change to the unlock schedule has to be repeated here by hand.
  results->stepNames = {"Score boost",
                        "Cat hospital",
                        "Fresh fish and vacuum cleaners",
                        "Upside down",
                        "Lambda",
                        "Force up and force down",
                        "Skunk and air freshener"};
}

// A daily run's day, today's best and the streak, under the results card.
void makeDailyResult(GameObject* gameOver) {
  GameObject* card =
      ui::makePanel(gameOver, "DailyResultCard", {400, -206}, {400, 72}, palette::panelDark, 18)
          ->gameObject();
  auto* records = createObject("RunRecords")->addComponent<RunRecords>();
  auto* line = createObject("DailyResult")->addComponent<DailyResult>();
  line->records = records;
  line->card = card;
  line->title = ui::makeText(card, "DailyTitle", "Daily run", {0, 17}, {380, 30}, 22, palette::paper);
  line->title->bold = true;
  line->best =
      ui::makeText(card, "DailyBest", "", {-95, -17}, {200, 30}, 22, palette::paper, Text::Align::Left);
  line->streak =
      ui::makeText(card, "DailyStreak", "", {105, -17}, {180, 30}, 22, palette::paper, Text::Align::Right);
}

// What cost the lives: under the game-over texts, two rows of a picture on
// its backing and the lives it took, and a tip beside them.
void makeLivesLostCard(GameObject* gameOver, Cat* cat) {
  Image* panel = ui::makePanel(gameOver, "LivesLostCard", {-215, -175}, {680, 140}, palette::panel, 22);
  GameObject* card = panel->gameObject();
  auto* lost = createObject("LivesLost")->addComponent<LivesLostCard>();
  lost->cat = cat;
  lost->card = card;
  ui::makeText(card, "Title", "What cost the lives", {-160, 46}, {320, 34}, 22, palette::ink,
               Text::Align::Left)
      ->bold = true;
  for (int i = 0; i < 2; ++i) {
    std::string n = std::to_string(i + 1);
    float y = 6 - 44.0f * static_cast<float>(i);
    GameObject* row = ui::makeGroup(card, "Cause" + n, {-160, y}, {320, 44});
    Image* backing = ui::makeImage(row, "Backing", Sprite{}, {-138, 0}, {44, 44});
    Image* picture = ui::makeImage(row, "Picture", Sprite{}, {-138, 0}, {34, 34});
    Text* line = ui::makeText(row, "Lives", "", {28, 0}, {260, 40}, 22, palette::ink, Text::Align::Left);
    lost->rows.push_back({row, backing, picture, line});
  }
  lost->tip = ui::makeText(card, "Tip", "", {170, 0}, {310, 120}, 22, palette::ink);
  for (const ItemKind& kind : itemKinds()) {
    if (!*kind.tag) continue;
    lost->pictureOf[kind.name] = uiSprite(kind.picture);
    lost->backingOf[kind.name] = uiSprite(catalogue::backingArt(kind.itemClass));
  }
  for (const catalogue::LivesLostTip& t : catalogue::livesLostTips()) lost->tipFor[t.kind] = t.tip;
  lost->wetLightningTip = catalogue::wetLightningTip;
}

// The song label is drawn above the pause menu's and game over's backdrops:
// a shade of the backdrop's colour dims it with them.
void makeSongLabelShade(GameObject* songLabel, const std::vector<GameObject*>& panels) {
  GameObject* pill = songLabel->parent();
  Image* shade = ui::makePanel(pill, "Shade", {0, 0}, {0, 0}, palette::backdrop, 20, Anchor::stretch());
  shade->raycastTarget = false;
  shade->gameObject()->setActive(false);
  auto* dim = createObject("SongLabelShade")->addComponent<PanelShade>();
  dim->shade = shade->gameObject();
  for (GameObject* panel : panels) dim->panels.emplace_back(panel);
}

// The status counters pulse when they change; a light wash over each helps.
void makeHudPulse(const std::vector<std::pair<GameObject*, Text*>>& counters, PickupBursts* bursts) {
  // Takes pairs of a pill and the text to watch. The text may be null, as it is for the treats,
  // whose pulse is instead tied to the pickup bursts through the index set at the end.
  auto* pulse = createObject("HudPulse")->addComponent<HudPulse>();
  for (auto [pill, watched] : counters) {
    // The wash stretches over the whole pill and has the same corner radius of 25, so that it does
    // not show past the rounded ends. Its alpha of 0 keeps it invisible until a pulse.
    Image* wash = ui::makePanel(pill, "Pulse", {0, 0}, {0, 0}, Color{1, 1, 1, 0}, 25, Anchor::stretch());
    wash->raycastTarget = false;
    pulse->counters.push_back({pill, wash, watched, "", 1e9f});
  }
  if (bursts) {
    bursts->pulse = pulse;
    // The treats must be the last pair in the list, since the last index is what the bursts are
    // told: with three counters that is 2. Adding a counter after the treats would make the wrong
    // pill pulse.
    bursts->treatsCounter = static_cast<int>(counters.size()) - 1;
  }
}

// A full-screen backdrop that dims the run behind a screen or notice.
Image* makeBackdrop(GameObject* canvas, const char* name) {
  return ui::makePanel(canvas, name, {0, 0}, {0, 0}, palette::backdrop, 0, Anchor::stretch());
}

struct GameOverPanel {
  GameObject* panel;
  Text* text;
  Button* playAgain;
};

// Game over: the text is child 0; play again shows with the panel.
GameOverPanel buildGameOverPanel(GameObject* canvas) {
  Image* gameOverPanel = makeBackdrop(canvas, "GameOverPanel");
  GameObject* gameOver = gameOverPanel->gameObject();
  // The texts on the left, the results card on the right.
  Text* gameOverText = ui::makeText(gameOver, "GameOverText", "This is the end of the run.", {-215, 60},
                                    {720, 330}, 46, palette::paper);
  gameOverText->bold = true;
  ui::makeText(gameOver, "GameOverTitle", "GAME OVER", {0, -130}, {800, 70}, 56, palette::button,
               Text::Align::Center, Anchor::top())
      ->bold = true;
  Button* playAgain = ui::makeButton(gameOver, "PlayAgainButton", "Play again", {260, 60}, {240, 76},
                                     palette::buttonGood, 30, Anchor::bottom());
  makeResultsCard(gameOver);
  makeDailyResult(gameOver);
  gameOver->setActive(false);
  return {gameOver, gameOverText, playAgain};
}

struct Legend {
  LegendView verbose;
  LegendView images;
  Button* switchType;
};

// The two views of the items' legend and the button that switches between them.
Legend buildLegend(GameObject* canvas) {
  LegendView legendVerbose =
      makeLegendView(canvas, "LegendScrollviewVerbose", "LegendContentVerbose", "Paused - what the items do");
  LegendView legendImages =
      makeLegendView(canvas, "LegendScrollviewImages", "LegendContentImages", "Paused - the items");
  // Needs both views at once, as it goes through the items for the pair of them.
  fillLegend(legendVerbose, legendImages);
  // Its label names the view it leads to (the run starts in the picture view).
  Button* switchLegendType = ui::makeButton(canvas, "SwitchLegendType", "Show details", {260, 60}, {240, 76},
                                            palette::buttonAlt, 26, Anchor::bottom());
  // The button lies on the canvas and not inside either view, so it stays when one view gives way
  // to the other. For the same reason it needs to be hidden on its own.
  switchLegendType->gameObject()->setActive(false);
  return {legendVerbose, legendImages, switchLegendType};
}

struct PauseMenu {
  GameObject* backdrop;
  Legend legend;
  Button* mainMenu;
  Button* settings;
};

// Pause menu: the backdrop, the legend, and the way to the main menu and the settings.
PauseMenu buildPauseMenu(GameObject* canvas) {
  Image* pauseMenuBG = makeBackdrop(canvas, "PauseMenuBG");
  pauseMenuBG->gameObject()->setActive(false);
  Legend legend = buildLegend(canvas);
  Button* buttonMainMenu = ui::makeButton(canvas, "ButtonMainMenu", "Main menu", {-260, 60}, {240, 76},
                                          palette::button, 30, Anchor::bottom());
  buttonMainMenu->gameObject()->setActive(false);
  Button* buttonSettings = ui::makeButton(canvas, "ButtonSettings", "Settings", {0, 60}, {240, 76},
                                          palette::button, 30, Anchor::bottom());
  buttonSettings->gameObject()->setActive(false);
  // One row of buttons, one size of label.
  for (Button* b : {buttonMainMenu, buttonSettings, legend.switchType})
    b->gameObject()->find("Text")->getComponent<Text>()->sizeGroup = "pause buttons";
  return {pauseMenuBG->gameObject(), legend, buttonMainMenu, buttonSettings};
}

struct Hud {
  Status hp;
  Status luck;
  Status treats;
  Text* songNumber;
};

// Status displays of lives, luck and treats, and the track that plays.
Hud buildHud(GameObject* canvas, const DataController* data) {
  // The x values are the pills' centres from the left edge of the canvas. The pills run from 20 to
  // 220, 236 to 436 and 452 to 692, with gaps of 16; widening one means moving those to its right.
  Status hp = makeStatus(canvas, "StatusBGHP", "StatusHP", "ui_heart", "HPAmount", 120, 200);
  // Replaces the " 0" from makeStatus with the nine lives the cat starts with, so that the counter
  // is right even before anything writes to it.
  hp.amount->text = " 9";
  Status luck = makeStatus(canvas, "StatusBGLuck", "StatusLuck", "ui_clover", "LuckAmount", 336, 200);
  Status treats = makeStatus(canvas, "StatusBGTreats", "StatusTreats", "ui_treat", "ScoreText", 572, 240);

  Image* songPill = ui::makePanel(canvas, "SongNumberBG", {-330, -31}, {220, 40}, palette::panelDark, 20,
                                  Anchor::topRight());
  // The music player writes the track here; what it leaves alone is the
  // tutorial track of the first launch, or silence when every pack is off.
  bool anyPack = false;
  // Without saved data or music packs anyPack stays false and the label reads "Music off". A pack
  // missing from the record counts as off too, and one pack that is on is enough for "Tutorial
  // track".
  if (data && data->musicPacks)
    for (const char* pack : {"calmMusic", "mediumMusic", "bouncyMusic"})
      anyPack = anyPack || data->musicPacks->valueOr(pack, false);
  Text* songNumber =
      ui::makeText(songPill->gameObject(), "SongNumberText", anyPack ? "Tutorial track" : "Music off", {0, 0},
                   {0, 0}, 20, palette::paper, Text::Align::Center, Anchor::stretch());
  return {hp, luck, treats, songNumber};
}

struct MoveButtons {
  Button* up;
  Button* down;
};

// Movement buttons: up on the right, down on the left, clear of the cat.
MoveButtons buildMoveButtons(GameObject* canvas) {
  // The two buttons mirror each other at 540 units from the middle. Their pictures are 116 wide,
  // so the inner edges lie at 482 on both sides.
  Button* buttonUp = makeMoveButton(canvas, "ButtonUp", "ui_arrow_up", {540, 37.8f});
  Button* buttonDown = makeMoveButton(canvas, "ButtonDown", "ui_arrow_down", {-540, 37.8f});
  return {buttonUp, buttonDown};
}

struct ControlsHintPill {
  Image* pill;
  Text* line;
};

// How to change lanes, for the first runs: in the strip under the bottom
// lane's items, between the arrows.
ControlsHintPill buildControlsHint(GameObject* canvas) {
  // The strip is centred 21 units above the bottom and 38 high, so it takes the height from 2 to
  // 40. It reaches 380 to each side, which leaves 102 units to the arrow pictures.
  Image* hintPill =
      ui::makePanel(canvas, "ControlsHint", {0, 21}, {760, 38}, palette::panelDark, 19, Anchor::bottom());
  // The strip lies in the play area and is there just to be read, so it must not catch taps.
  hintPill->raycastTarget = false;
  Text* hintLine = ui::makeText(hintPill->gameObject(), "Text", "", {0, 0}, {-24, 0}, 22, palette::paper,
                                Text::Align::Center, Anchor::stretch());
  return {hintPill, hintLine};
}

struct PauseButton {
  // Both faces are returned with the button because the run needs them later to change the
  // picture; the button is built showing the pause face.
  Sprite pauseSprite;
  Sprite playSprite;
  Button* button;
  GameObject* arrow;
  Button* arrowButton;
};

// Pause button: its picture is the face (pause while running, play while
// paused); the arrow that points at it for the first runs.
PauseButton buildPauseButton(GameObject* canvas) {
  Sprite pauseSprite = uiSprite("ui_pause"), playSprite = uiSprite("ui_play");
  Image* pauseFace = ui::makeImage(canvas, "ButtonPausePlay", pauseSprite, {-60, -56}, {88, 88},
                                   Color::white(), Anchor::topRight());
  pauseFace->raycastTarget = true;
  // The Button sits on the same object as the picture, so the object handed to the run carries
  // both the control and the face that changes.
  Button* buttonPausePlay = pauseFace->gameObject()->addComponent<Button>();

  Image* arrowToPause = ui::makeImage(canvas, "ArrowToPause", uiSprite("ui_arrow_hint"), {-170, -110},
                                      {120, 120}, Color::white(), Anchor::topRight());
  arrowToPause->raycastTarget = true;
  // The arrow is a button of its own because it stands beside the pause button and does not cover
  // it; a tap on the arrow would otherwise miss.
  Button* arrowButton = arrowToPause->gameObject()->addComponent<Button>();
  arrowToPause->gameObject()->setActive(false);
  return {pauseSprite, playSprite, buttonPausePlay, arrowToPause->gameObject(), arrowButton};
}

struct SaveMePanel {
  GameObject* panel;
  Button* saveMe;
  Button* noThanks;
};

// The continue offer.
SaveMePanel buildSaveMePanel(GameObject* canvas) {
  // Opaque, so the frozen world does not show through the offer.
  Color offerCard = palette::panelDark;
  offerCard.a = 1;
  Image* saveMePanel = ui::makePanel(canvas, "SaveMePanel", {0, 20}, {560, 360}, offerCard, 26);
  GameObject* saveMe = saveMePanel->gameObject();
  ui::makeText(saveMe, "Title", "Out of lives!", {0, -48}, {500, 56}, 42, palette::paper, Text::Align::Center,
               Anchor::top())
      ->bold = true;
  ui::makeText(saveMe, "Question", "Pay treats to keep going?", {0, -100}, {500, 40}, 26, palette::paper,
               Text::Align::Center, Anchor::top());
  Button* saveMeButton =
      ui::makeButton(saveMe, "SaveMeButton", "Continue", {0, -15}, {380, 120}, palette::buttonGood, 34);
  GameObject* saveMeButtonObject = saveMeButton->gameObject();
  auto* label = saveMeButtonObject->find("Text")->getComponent<RectTransform>();
  label->anchorMin = {0, 0.6f};
  label->sizeDelta = {-12, 0};
  ui::makeImage(saveMeButtonObject, "TreatIcon", uiSprite("ui_treat"), {-55, -10}, {40, 40});
  Text* price = ui::makeText(saveMeButtonObject, "TreatsText", "500", {45, -10}, {140, 44}, 34,
                             palette::paper, Text::Align::Left);
  price->bold = true;
  Scrollbar* timeLeft =
      ui::makeScrollbar(saveMeButtonObject, "Scrollbar", {0, 14}, {340, 18}, Anchor::bottom());
  timeLeft->interactable = false;
  Button* noThanks = ui::makeButton(saveMe, "DontSaveMeButton", "No thanks", {0, 45}, {220, 56},
                                    palette::buttonBad, 26, Anchor::bottom());
  saveMe->setActive(false);
  return {saveMe, saveMeButton, noThanks};
}

struct LeaveConfirmation {
  GameObject* panel;
  Button* leave;
  Button* stay;
};

// Leave-run confirmation.
LeaveConfirmation buildLeaveConfirmation(GameObject* canvas) {
  Image* confirmationPanel = ui::makePanel(canvas, "Confirmation", {0, 20}, {600, 300}, palette::panel, 26);
  GameObject* confirmation = confirmationPanel->gameObject();
  ui::makeText(confirmation, "Question", "Leave this run?", {0, -56}, {540, 56}, 38, palette::ink,
               Text::Align::Center, Anchor::top())
      ->bold = true;
  ui::makeText(confirmation, "Note", "The treats you collected so far are kept.", {0, 28}, {540, 40}, 26,
               palette::ink);
  Button* leave = ui::makeButton(confirmation, "GoToMainMenuButton", "Leave", {-130, 60}, {220, 72},
                                 palette::buttonBad, 30, Anchor::bottom());
  Button* stay = ui::makeButton(confirmation, "EnableForConfirmationButton", "Stay", {130, 60}, {220, 72},
                                palette::buttonGood, 30, Anchor::bottom());
  // The question is a separate panel on the canvas and not a child of the pause backdrop, so it
  // starts switched off by its own flag.
  confirmation->setActive(false);
  return {confirmation, leave, stay};
}

struct SettingsMenu {
  GameObject* panel;
  Slider* volumeSlider;
  VolumeSlider* volume;
  Toggle* soundFX;
  Button* close;
};

// Settings of the pause menu: music volume and sound effects.
SettingsMenu buildSettingsMenu(GameObject* canvas, const DataController* data) {
  Image* settingsPanel = ui::makePanel(canvas, "SettingsMenu", {0, 20}, {640, 400}, palette::panel, 26);
  GameObject* settingsMenu = settingsPanel->gameObject();
  ui::makeText(settingsMenu, "Title", "Settings", {0, -46}, {500, 56}, 40, palette::ink, Text::Align::Center,
               Anchor::top())
      ->bold = true;
  ui::makeText(settingsMenu, "VolumeCaption", "Volume", {-200, 50}, {160, 44}, 30, palette::ink,
               Text::Align::Left);
  float volume = data ? data->settings->volume : catalogue::startVolume;
  Slider* volumeSlider =
      ui::makeSlider(settingsMenu, "VolumeSlider", {40, 50}, {300, 40}, 0, 100, volume, true);
  Text* volumeLabel = ui::makeText(settingsMenu, "VolumeLabel", shortDecimal(volumeSlider->value()),
                                   {245, 50}, {90, 44}, 30, palette::ink);
  volumeLabel->bold = true;
  auto* volumeBehaviour = volumeLabel->gameObject()->addComponent<VolumeSlider>();
  Toggle* soundFXToggle = ui::makeToggle(settingsMenu, "SoundFXToggle", "Sound effects",
                                         {-90, UiLayout::phone() ? -45.0f : -30.0f}, {380, 52},
                                         data ? data->settings->enableSoundFX : true);
  soundFXToggle->gameObject()->find("Label")->getComponent<Text>()->fontSize = 30;
  Button* closeSettings = ui::makeButton(settingsMenu, "EnableForSettingsMenuButton", "Done", {0, 55},
                                         {220, 70}, palette::buttonGood, 30, Anchor::bottom());
  settingsMenu->setActive(false);
  return {settingsMenu, volumeSlider, volumeBehaviour, soundFXToggle, closeSettings};
}

struct NewItemsNotice {
  GameObject* backdrop;
  GameObject* card;
  std::vector<std::pair<Image*, Image*>> pictures;  // each picture and the backing under it
};

// As many picture slots as the step that brings the most kinds needs.
size_t noticeSlots() {
  size_t most = 1;
  for (int step = 1; step <= unlockStepCount; ++step) most = std::max(most, itemsBroughtBy(step).size());
  return most;
}

// New-items notice, above everything; a tap anywhere closes it.
NewItemsNotice buildNewItemsNotice(GameObject* canvas) {
  Image* newItemBG = makeBackdrop(canvas, "NewItemBG");
  newItemBG->gameObject()->setActive(false);
  Image* noticeCard = ui::makePanel(canvas, "NewItemsUnlocked", {0, 10}, {660, 440}, palette::panel, 28);
  GameObject* newItemsUnlocked = noticeCard->gameObject();
  ui::makeText(newItemsUnlocked, "Title", "New items unlocked!", {0, -52}, {600, 60}, 44, palette::ink,
               Text::Align::Center, Anchor::top())
      ->bold = true;
  const size_t slots = noticeSlots();
  auto slotName = [](const char* name, size_t i) {
    return i == 0 ? std::string(name) : std::string(name) + " (" + std::to_string(i) + ")";
  };
  // Under each picture the backing of its kind (set once the items exist).
  std::vector<Image*> backings, pictures;
  for (size_t i = 0; i < slots; ++i)
    backings.push_back(ui::makeImage(newItemsUnlocked, slotName("ImageBacking", i), Sprite{},
                                     {i == 0 ? 0.0f : 85.0f, 15}, {192, 192}, Color{1, 1, 1, 0}));
  // The first slot shows until the tutorial says otherwise; the others are see-through.
  for (size_t i = 0; i < slots; ++i)
    pictures.push_back(ui::makeImage(newItemsUnlocked, slotName("Image", i), itemSprite("item_scoreboost"),
                                     {i == 0 ? 0.0f : 85.0f, 15}, {160, 160},
                                     i == 0 ? Color::white() : Color{1, 1, 1, 0}));
  auto* layout = newItemsUnlocked->addComponent<NewItemsPictures>();
  NewItemsNotice notice{newItemBG->gameObject(), newItemsUnlocked, {}};
  for (size_t i = 0; i < slots; ++i) {
    layout->pictures.emplace_back(pictures[i]);
    layout->backings.emplace_back(backings[i]);
    notice.pictures.emplace_back(pictures[i], backings[i]);
  }
  layout->spacing = 100;  // room for two backings side by side
  layout->room = 620;
  ui::makeText(newItemsUnlocked, "Hint", "See what they do in the pause menu.\nTap anywhere to go on.",
               {0, 62}, {600, 80}, 26, palette::ink, Text::Align::Center, Anchor::bottom());
  newItemsUnlocked->setActive(false);
  return notice;
}

// The first run's opening: over everything, a card with the three backings,
// one real item on each and what to do with it, and the controls.
void buildFirstRunOpening(GameObject* canvas, TutorialHandler* tutorial, SoundFX* soundFX) {
  Image* backdrop =
      ui::makePanel(canvas, "FirstRunOpening", {0, 0}, {0, 0}, palette::backdrop, 0, Anchor::stretch());
  GameObject* panel = backdrop->gameObject();
  ui::dialogKeys(panel, nullptr, nullptr)->anyCommandTaps = true;
  GameObject* card = ui::makePanel(panel, "Card", {0, 10}, {860, 470}, palette::panel, 28)->gameObject();
  ui::makeText(card, "Title", "Your first run", {0, -46}, {780, 56}, 40, palette::ink, Text::Align::Center,
               Anchor::top())
      ->bold = true;
  struct Kind {
    const char* group;
    const char* item;
    const char* line;
    Color colour;
  };
  const Kind kinds[] = {{"Good", "Milk", "catch", Color{0.10f, 0.45f, 0.15f, 1}},
                        {"Tricky", "RandomCutesy", "careful", Color{0.55f, 0.33f, 0.0f, 1}},
                        {"Bad", "Doggo", "dodge", Color{0.70f, 0.12f, 0.12f, 1}}};
  for (int i = 0; i < 3; ++i) {
    const ItemKind* kind = itemKindNamed(kinds[i].item);
    if (!kind) throw MissingObject(std::string("no item kind ") + kinds[i].item);
    GameObject* group =
        ui::makeGroup(card, kinds[i].group, {-270.0f + 270.0f * static_cast<float>(i), 50}, {240, 210});
    ui::makeImage(group, "Backing", uiSprite(catalogue::backingArt(kind->itemClass)), {0, 25}, {150, 150});
    ui::makeImage(group, "Picture", uiSprite(kind->picture), {0, 25}, {110, 110});
    Text* line = ui::makeText(group, "Line", kinds[i].line, {0, -78}, {220, 44}, 32, kinds[i].colour);
    line->bold = true;
  }
  auto* opening = createObject("Opening")->addComponent<FirstRunOpening>();
  opening->card = panel;
  opening->controls =
      ui::makeText(card, "Controls", "", {0, -125}, {800, 40}, 26, palette::ink, Text::Align::Center);
  opening->goOn = ui::makeText(card, "GoOn", "", {0, -180}, {800, 36}, 24, Color{0.42f, 0.36f, 0.48f, 1});
  opening->tutorial = tutorial;
  opening->soundFX = soundFX;
  panel->setActive(false);
}

// The run itself, with every part of the scene it shows and hides.
GameControl* makeGameControl(const GameOverPanel& over, const PauseMenu& pause, const Hud& hud,
                             const MoveButtons& move, const PauseButton& pauseButton,
                             const LeaveConfirmation& leaveRun, const SaveMePanel& offer,
                             const SettingsMenu& settings, const GameWorld& world) {
  // Collects the pointers from the structs and copies them into the new GameControl, so all the
  // parts and the world must be built before this call. The sound effects are not among them:
  // buildGameScene sets audioSourceFX afterwards.
  GameObject* gameOver = over.panel;
  GameObject* pauseMenuBG = pause.backdrop;
  const LegendView& legendVerbose = pause.legend.verbose;
  const LegendView& legendImages = pause.legend.images;
  Button* switchLegendType = pause.legend.switchType;
  Button* buttonMainMenu = pause.mainMenu;
  Button* buttonSettings = pause.settings;
  const Status &hp = hud.hp, &luck = hud.luck, &treats = hud.treats;
  Button* buttonUp = move.up;
  Button* buttonDown = move.down;
  Button* buttonPausePlay = pauseButton.button;
  GameObject* confirmation = leaveRun.panel;
  GameObject* saveMe = offer.panel;
  Toggle* soundFXToggle = settings.soundFX;
  GameObject* runObject = createObject("GameControl");
  // The controller stands on its own object outside the canvas, so no panel that it hides can
  // switch it off as well.
  auto* run = runObject->addComponent<GameControl>();
  run->gameOverPanel = gameOver;
  run->scoreText = treats.amount;
  run->buttonPausePlay = buttonPausePlay->gameObject();
  run->playSprite = pauseButton.playSprite;
  run->pauseSprite = pauseButton.pauseSprite;
  run->pauseMenuBG = pauseMenuBG;
  run->buttonMainMenu = buttonMainMenu->gameObject();
  run->buttonSettings = buttonSettings->gameObject();
  run->confirmation = confirmation;
  run->buttonUp = buttonUp->gameObject();
  run->buttonDown = buttonDown->gameObject();
  run->saveMePanel = saveMe;
  run->statusBGHP = hp.background;
  run->statusBGLuck = luck.background;
  run->statusBGTreats = treats.background;
  run->statusHP = hp.icon;
  run->statusLuck = luck.icon;
  run->statusTreats = treats.icon;
  run->BG1 = world.BG1;
  run->BG2 = world.BG2;
  run->fureballCast = world.fureballCast;
  run->legendContentVerbose = legendVerbose.content;
  run->legendContentImages = legendImages.content;
  run->legendScrollviewVerbose = legendVerbose.view;
  run->legendScrollviewImages = legendImages.view;
  run->switchLegendType = switchLegendType;
  // Must agree with the "Show details" label that buildLegend gives the switch button, since the
  // label names the view that is not showing. Starting in the text view would need both changed.
  run->isVerboseLegend = false;
  run->plus50 = world.plus50;
  run->cat = world.cat;
  run->baseDifficulty = 5;
  run->soundFXToggle = soundFXToggle;

  return run;
}

// The lessons of the first runs: the new-items notice and the arrow to the pause button.
TutorialHandler* makeTutorialHandler(const NewItemsNotice& notice, const PauseButton& pauseButton,
                                     const GameWorld& world) {
  GameObject* newItemsUnlocked = notice.card;
  Button* buttonPausePlay = pauseButton.button;
  GameObject* tutorialObject = createObject("TutorialHandler");
  auto* tutorial = tutorialObject->addComponent<TutorialHandler>();
  tutorial->newItemBG = notice.backdrop;
  tutorial->newItemsUnlocked = newItemsUnlocked;
  tutorial->itemPictures = world.itemPictures;
  tutorial->scoreToEndTutorial = catalogue::scoreToEndTutorial;
  tutorial->arrowToPause = pauseButton.arrow;
  auto* arrowFollows = createObject("ArrowFollowsPauseButton")->addComponent<ArrowFollowsPauseButton>();
  arrowFollows->arrow = pauseButton.arrow;
  arrowFollows->pauseButton = buttonPausePlay->gameObject();

  return tutorial;
}

// What the pause menu and its panels show and hide of each other.
DisableEnableSomeUI* makePanelSwitcher(const GameOverPanel& over, const PauseMenu& pause,
                                       const PauseButton& pauseButton, const LeaveConfirmation& leaveRun,
                                       const SettingsMenu& settings) {
  GameObject* pauseMenuBG = pause.backdrop;
  const LegendView& legendVerbose = pause.legend.verbose;
  const LegendView& legendImages = pause.legend.images;
  Button* switchLegendType = pause.legend.switchType;
  Button* buttonMainMenu = pause.mainMenu;
  Button* buttonSettings = pause.settings;
  Button* buttonPausePlay = pauseButton.button;
  GameObject* confirmation = leaveRun.panel;
  GameObject* settingsMenu = settings.panel;
  Button* playAgain = over.playAgain;
  Text* gameOverText = over.text;
  GameObject* panelsObject = createObject("DisableEnableSomeUI");
  // Works on the same objects as GameControl, so both can show and hide them. A panel added to the
  // pause menu may have to be given to both.
  auto* panels = panelsObject->addComponent<DisableEnableSomeUI>();
  panels->PauseUnpase = buttonPausePlay->gameObject();
  panels->MainMenu = buttonMainMenu->gameObject();
  panels->Confirmation = confirmation;
  panels->Settings = buttonSettings->gameObject();
  panels->SettingsMenu = settingsMenu;
  // Despite the field's name, this is the dark backdrop of the pause menu in the run and not a
  // panel of the main menu scene.
  panels->mainMenuPanel = pauseMenuBG;
  panels->playAgain = playAgain->gameObject();
  panels->gameOverText = gameOverText->gameObject();
  panels->legendScrollviewVerbose = legendVerbose.view;
  panels->legendScrollviewImages = legendImages.view;
  panels->switchLegendTypeButton = switchLegendType->gameObject();

  return panels;
}

// Under each picture of the new-items notice the backing of its item's kind.
void addNoticeBackings(const NewItemsNotice& notice, const GameWorld& world) {
  auto* noticeBackings = notice.card->addComponent<PictureBackings>();
  for (auto [picture, backing] : notice.pictures) {
    backing->raycastTarget = false;
    noticeBackings->pairs.push_back({picture, backing});
  }
  for (GameObject* item : world.items)
    if (auto* r = item->getComponent<SpriteRenderer>())
      noticeBackings->backingFor.emplace(r->sprite.name,
                                         uiSprite(catalogue::backingArt(itemClassOf(item->tag))));
  noticeBackings->backingFor.emplace(world.plus50.name, uiSprite(catalogue::backingArt(ItemClass::Good)));
}

// Keys and pads: what Enter and Esc press on each panel.
void addDialogKeys(const GameOverPanel& over, const PauseMenu& pause, const PauseButton& pauseButton,
                   const SaveMePanel& offer, const LeaveConfirmation& leaveRun, const SettingsMenu& settings,
                   const NewItemsNotice& notice) {
  // Both come up while the player's hand is on the run's keys.
  for (DialogKeys* underHand : {ui::dialogKeys(over.panel, over.playAgain, pause.mainMenu),
                                ui::dialogKeys(offer.panel, offer.saveMe, offer.noThanks)}) {
    underHand->dialog = true;
    underHand->runKeyGrace = catalogue::runKeyGrace;
  }
  ui::dialogKeys(pause.backdrop, nullptr, pauseButton.button);
  ui::dialogKeys(leaveRun.panel, leaveRun.stay, leaveRun.stay)->dialog = true;
  ui::dialogKeys(settings.panel, settings.close, settings.close);
  ui::dialogKeys(notice.backdrop, nullptr, nullptr)->tapCloses = true;
}

// The hint counts lane changes; a key or a swipe fades the buttons (they stay usable).
ControlsHint* makeControlsHint(const ControlsHintPill& pill) {
  // The controller has an object separate from the strip it controls, so hiding the strip does not
  // stop it from counting.
  auto* hint = createObject("ControlsHintController")->addComponent<ControlsHint>();
  hint->hint = Ref<GameObject>(pill.pill->gameObject());
  hint->hintText = Ref<Text>(pill.line);
  return hint;
}

// Every control to its operation.
void wireGameScene(GameControl* run, TutorialHandler* tutorial, DisableEnableSomeUI* panels,
                   const GameOverPanel& over, const PauseMenu& pause, const MoveButtons& move,
                   const ControlsHintPill& hintPill, const PauseButton& pauseButton, const SaveMePanel& offer,
                   const LeaveConfirmation& leaveRun, const SettingsMenu& settings) {
  // The listeners below run long after this function has returned, so they capture these
  // references by value.
  Ref<GameControl> r(run);
  Ref<TutorialHandler> tut(tutorial);
  Ref<DisableEnableSomeUI> p(panels);
  Ref<VolumeSlider> volumeRef(settings.volume);
  Button* switchLegendType = pause.legend.switchType;
  // The overlays helper is not a component of an object, so nothing in the scene holds it. The
  // listeners that capture the shared pointer keep it alive, and it lasts as long as the last of
  // them.
  auto overlays = std::make_shared<PauseOverlays>();
  overlays->panels = p;
  overlays->confirmation = Ref<GameObject>(leaveRun.panel);
  overlays->settingsMenu = Ref<GameObject>(settings.panel);
  overlays->legendSwitchLabel = Ref<Text>(switchLegendType->gameObject()->find("Text")->getComponent<Text>());

  // The arrow teaches the pause button; pressing either ends the lesson.
  pauseButton.button->addListener([tut] { tut->stopShowingArrowToPause(); });
  pauseButton.arrowButton->addListener([tut] { tut->stopShowingArrowToPause(); });
  Ref<ControlsHint> hintRef(makeControlsHint(hintPill));
  move.up->addListener([hintRef] { hintRef->buttonPressed(); });
  move.down->addListener([hintRef] { hintRef->buttonPressed(); });

  // The button has two listeners, one for the run and one for the overlays. Both are needed for
  // the confirmation, so neither should be dropped as a duplicate.
  pause.mainMenu->addListener([r] { r->clickMainMenuButton(); });
  pause.mainMenu->addListener([overlays] { overlays->clearWayForConfirmation(); });
  leaveRun.leave->addListener([r] { r->goToMainMenu(); });
  leaveRun.stay->addListener([overlays] { overlays->stayInRun(); });
  pause.settings->addListener([overlays] { overlays->openSettingsMenu(); });
  settings.close->addListener([overlays] { overlays->closeSettingsMenu(); });
  switchLegendType->addListener([p] { p->switchLegendType(); });
  // Added after the listener that switches the view, because the label depends on which view is
  // showing once the switch is done.
  switchLegendType->addListener([overlays] { overlays->nameOtherLegendView(); });
  over.playAgain->addListener([r] { r->loadGameScene(); });
  offer.saveMe->addListener([r] { r->saveMe(); });
  offer.noThanks->addListener([r] { r->dontSaveMe(); });
  // The toggle and the slider got their starting values in buildSettingsMenu, before these
  // listeners existed, so setting up the scene does not count as a change by the player.
  settings.soundFX->onValueChanged.push_back([r](bool on) { r->toggleSoundFX(on); });
  settings.volumeSlider->onValueChanged.push_back(
      [volumeRef](float v) { volumeRef->changeValueFromSlider(v); });
}

}  // namespace

void buildGameScene() {
  // A daily run takes its seeds from its day before anything draws one.
  daily::beginRun();
  DataController* data = DataController::instance;

  // Music first: on the very first launch it must see the first-launch flag
  // before the run controller clears it.
  RandomSongPicker* music = content::makeSongPicker(nullptr, nullptr);

  GameObject* canvas = ui::makeCanvas("Canvas");
  GameOverPanel over = buildGameOverPanel(canvas);
  PauseMenu pause = buildPauseMenu(canvas);
  Hud hud = buildHud(canvas, data);
  MoveButtons move = buildMoveButtons(canvas);
  ControlsHintPill hintPill = buildControlsHint(canvas);
  PauseButton pauseButton = buildPauseButton(canvas);
  SaveMePanel offer = buildSaveMePanel(canvas);
  LeaveConfirmation leaveRun = buildLeaveConfirmation(canvas);
  SettingsMenu settings = buildSettingsMenu(canvas, data);
  NewItemsNotice notice = buildNewItemsNotice(canvas);

  // The world, then the run and its helpers.
  GameWorldInputs in;
  in.canvas = canvas;
  in.buttonUp = move.up;
  in.buttonDown = move.down;
  in.HPAmount = hud.hp.amount;
  in.luckAmount = hud.luck.amount;
  GameWorld world = buildGameWorld(in);
  addNoticeBackings(notice, world);
  makeLivesLostCard(over.panel, world.cat);
  makeHudPulse({{hud.hp.background, hud.hp.amount},
                {hud.luck.background, hud.luck.amount},
                {hud.treats.background, nullptr}},
               world.bursts);

  GameControl* run = makeGameControl(over, pause, hud, move, pauseButton, leaveRun, offer, settings, world);
  TutorialHandler* tutorial = makeTutorialHandler(notice, pauseButton, world);

  SoundFX* soundFX = content::makeSoundFX();
  run->audioSourceFX = soundFX;
  tutorial->soundFX = soundFX;

  music->volumeSlider = settings.volumeSlider;
  music->songNumberText = hud.songNumber->gameObject();
  makeSongLabelShade(hud.songNumber->gameObject(), {over.panel, pause.backdrop});

  buildFirstRunOpening(canvas, tutorial, soundFX);

  DisableEnableSomeUI* panels = makePanelSwitcher(over, pause, pauseButton, leaveRun, settings);
  addDialogKeys(over, pause, pauseButton, offer, leaveRun, settings, notice);
  wireGameScene(run, tutorial, panels, over, pause, move, hintPill, pauseButton, offer, leaveRun, settings);
}

void showFirstRunOpening(bool shown) { FirstRunOpening::setShown(shown); }
bool firstRunOpeningShown() { return FirstRunOpening::shown(); }

}  // namespace pv
