/*
 * Builds the records screen, its two dialogs and the home panel's two entries, all once and up
 * front. Each builder makes its widgets with starting text and leaves references to them in the
 * one RecordsScreen component, so that component has to exist before the cards are filled in.
 * Clicks travel back through the same component, looked up again at every press. The screen and
 * both dialogs end up inactive, and showing one another is a matter of switching panels, not of
 * building them again.
 */
#include "content/records_panel.h"

#include <string>

#include "content/ui_kit.h"
#include "data/difficulties.h"
#include "data/item_kinds.h"
#include "data/records.h"
#include "menu/daily_menu.h"
#include "menu/menu_screens.h"
#include "platform/ui.h"

namespace pv::content {

using namespace ui;

namespace {

constexpr Color kScreen{0.17f, 0.13f, 0.26f, 1};
constexpr Color kSoft{1, 1, 1, 0.85f};
constexpr Color kBar{0.98f, 0.62f, 0.25f, 1};
constexpr Color kTrack{1, 1, 1, 0.10f};

Sprite uiSprite(const std::string& name) { return Sprite{name, {1, 1}, ""}; }

// The handler outlives this call, so it keeps its own Refs by value instead of the raw pointers.
std::function<void()> switchPanels(GameObject* from, GameObject* to) {
  Ref<GameObject> f(from), t(to);
  return [f, t] { showScreenInstead(f, t); };
}

// Wraps a click so that the screen is fetched when the button is pressed, and nothing happens if
// it is gone. The handler f is stored in the listener, so anything it captures must still be valid
// long after building.
template <class F>
void onClick(Button* b, Ref<RecordsScreen> screen, F f) {
  b->addListener([screen, f] {
    if (RecordsScreen* s = screen.get()) f(*s);
  });
}

// Runs, time and the best score of every difficulty and spawn mode.
void buildRunsCard(GameObject* panel, RecordsScreen* screen) {
  GameObject* card = makePanel(panel, "RunsCard", {-395, 80}, {450, 300}, palette::panelDark)->gameObject();
  screen->runs = makeText(card, "RunsPlayed", "Runs played: 0", {0, 122}, {420, 34}, 26, palette::paper);
  screen->runs->bold = true;
  screen->time = makeText(card, "TimePlayed", "Time played: 0 s", {0, 88}, {420, 32}, 24, kSoft);
  makeText(card, "BestHeading", "Best scores", {-120, 50}, {180, 30}, 22, kSoft, Text::Align::Left);
  // Narrower than their columns, so the two headings never touch; a phone's
  // larger letters move the columns apart.
  const float columnX[] = {UiLayout::phone() ? 50.0f : 60.0f, UiLayout::phone() ? 172.0f : 170.0f};
  for (Text* heading :
       {makeText(card, "ScatteredHeading", "Scattered", {columnX[0], 50}, {100, 30}, 22, kSoft),
        makeText(card, "ColumnsHeading", "Columns", {columnX[1], 50}, {100, 30}, 22, kSoft)})
    heading->sizeGroup = "records columns";
  const auto& levels = difficulties();
  // The row count comes from Records, not from the difficulty table. A row beyond the table's end
  // gets an empty label but still gets its score texts, which keeps screen->best at its full size.
  // Rows step down by 32: y is 16, then -16, then -48.
  for (int d = 0; d < Records::kDifficulties; ++d) {
    float y = 16 - 32.0f * static_cast<float>(d);
    // A phone's larger letters leave room for the short names only.
    std::string label = d >= static_cast<int>(levels.size()) ? ""
                        : UiLayout::phone()                  ? levels[static_cast<size_t>(d)].name
                                                             : levels[static_cast<size_t>(d)].menuLabel;
    makeText(card, "Difficulty" + std::to_string(d), label, {-120, y}, {180, 30}, 22, palette::paper,
             Text::Align::Left);
    for (int m = 0; m < Records::kSpawnModes; ++m) {
      // Mode 0 stands under "Scattered" and mode 1 under "Columns".
      Text* t = makeText(card, "Best" + std::to_string(d) + "_" + std::to_string(m), "0",
                         {columnX[m == 0 ? 0 : 1], y}, {110, 30}, 22, palette::paper);
      t->bold = true;
      // Stored row by row, so a score's index is d * kSpawnModes + m; with two modes, difficulty 1
      // in mode 1 is entry 3.
      screen->best.push_back(Ref<Text>(t));
    }
  }
}

// The streak and a bar for each of the last 30 days.
void buildDailyCard(GameObject* panel, RecordsScreen* screen) {
  GameObject* card = makePanel(panel, "DailyCard", {240, 80}, {780, 300}, palette::panelDark)->gameObject();
  makeText(card, "DailyHeading", "Daily runs: the last 30 days", {0, 122}, {740, 34}, 26, palette::paper)
      ->bold = true;
  screen->streak = makeText(card, "Streak", "Streak: 0 days", {0, 88}, {740, 30}, 22, kSoft);
  constexpr int kDays = static_cast<int>(Records::kDailyDays);
  for (int i = 0; i < kDays; ++i) {
    // With 30 days the bars run from x = -348 to -348 + 24 * 29 = 348, centred on the card. Each
    // is 18 wide, which leaves a gap of 6.
    float x = -348 + 24.0f * static_cast<float>(i);
    makePanel(card, "Track" + std::to_string(i), {x, -10}, {18, 150}, kTrack, 4)->raycastTarget = false;
    // Starts with no height at y = -85, the bottom edge of the track (centre -10, less half of
    // 150).
    Image* bar = makePanel(card, "Bar" + std::to_string(i), {x, -85}, {18, 0}, kBar, 4);
    bar->raycastTarget = false;
    auto* rect = bar->gameObject()->getComponent<RectTransform>();
    // With the pivot on the bottom edge a bar grows upwards from the track's foot; a centred pivot
    // would make it spread both ways.
    rect->pivot = {0.5f, 0};
    // Kept from left to right, so entry 0 is the bar above "30 days ago" and the last one is above
    // "today".
    screen->bars.push_back(Ref<RectTransform>(rect));
  }
  // The height of a full bar. It must match the track's 150 above, or a full bar would stop short
  // or stick out.
  screen->barHeight = 150;
  makeText(card, "DaysAgo", "30 days ago", {-290, -105}, {160, 26}, 18, kSoft, Text::Align::Left);
  makeText(card, "Today", "today", {320, -105}, {100, 26}, 18, kSoft, Text::Align::Right);
  screen->dailyBest = makeText(card, "DailyBest", "", {0, -128}, {500, 28}, 22, palette::paper);
}

// Every item kind's picture with the items caught and the lives they took.
void buildItemsCard(GameObject* panel, RecordsScreen* screen) {
  GameObject* card = makePanel(panel, "ItemsCard", {0, -168}, {1230, 150}, palette::panelDark)->gameObject();
  makeText(card, "CaughtHeading", "caught", {-555, -8}, {110, 28}, 20, palette::paper, Text::Align::Left);
  makeText(card, "LostHeading", "lives lost", {-555, -42}, {110, 28}, 20, Color{1, 0.6f, 0.6f, 1},
           Text::Align::Left);
  int i = 0;
  for (const ItemKind& kind : itemKinds()) {
    // A kind with an empty tag gets no tile. As i only advances for tiles that are made, the
    // skipped kind leaves no gap either.
    if (!*kind.tag) continue;
    // Tiles start at -468 and step by 58, so the second is at -410. The card's right edge is at
    // 615, which leaves room for 19 tiles.
    float x = -468 + 58.0f * static_cast<float>(i++);
    // The group sits at y = 0 of the card, so the counts' heights of -8 and -42 line up with the
    // two headings on the left.
    GameObject* tile = makeGroup(card, std::string("Kind") + kind.name, {x, 0}, {56, 140});
    makeImage(tile, "Picture", uiSprite(kind.picture), {0, 38}, {46, 46});
    Text* c = makeText(tile, "Caught", "0", {0, -8}, {58, 28}, 20, palette::paper);
    c->wrap = false;
    Text* l = makeText(tile, "Lost", "0", {0, -42}, {58, 28}, 20, Color{1, 0.6f, 0.6f, 1});
    l->wrap = false;
    // kinds, caught and lost run in parallel: the same index means the same item kind, so all
    // three must be added to together.
    screen->kinds.push_back(kind.name);
    screen->caught.push_back(Ref<Text>(c));
    screen->lost.push_back(Ref<Text>(l));
  }
}

// "Clear your records?": nothing is cleared until the player says so.
GameObject* buildClearQuestion(GameObject* panel, Ref<RecordsScreen> screen) {
  GameObject* confirm =
      makePanel(panel, "ClearRecordsConfirmation", {0, 0}, {1280, 720}, palette::backdrop, 0)->gameObject();
  GameObject* card = makePanel(confirm, "Card", {0, 0}, {700, 330}, palette::panel)->gameObject();
  makeText(card, "Question", "Clear your records?", {0, 110}, {640, 50}, 38, palette::ink)->bold = true;
  makeText(
      card, "Warning",
      "Runs played, best scores, time played, items caught, the daily streak and the daily scores go. Your "
      "progress, treats and shop items stay.",
      {0, 25}, {620, 100}, 24, palette::ink);
  Button* yes = makeButton(card, "ConfirmClearRecordsButton", "Yes, clear", {-160, -95}, {280, 66},
                           palette::buttonBad, 28);
  Button* no =
      makeButton(card, "KeepRecordsButton", "Keep them", {160, -95}, {280, 66}, palette::buttonGood, 28);
  // Both button arguments are "Keep them", so neither names the button that clears.
  dialogKeys(confirm, no, no);
  onClick(yes, screen, [](RecordsScreen& s) { s.clearRecords(); });
  onClick(no, screen, [](RecordsScreen& s) { s.keepRecords(); });
  confirm->setActive(false);
  return confirm;
}

// Where there is no file picker: the replays the game finds, one a row.
GameObject* buildReplayPicker(GameObject* panel, RecordsScreen* screen) {
  Ref<RecordsScreen> s(screen);
  GameObject* picker =
      makePanel(panel, "ReplayPicker", {0, 0}, {1280, 720}, palette::backdrop, 0)->gameObject();
  GameObject* card = makePanel(picker, "Card", {0, 0}, {820, 560}, palette::panel)->gameObject();
  makeText(card, "Heading", "Watch a replay", {0, 235}, {760, 50}, 36, palette::ink)->bold = true;
  // Six rows, 66 apart, run from y = 165 down to -165, just clear of the heading above and the
  // Close button below.
  for (int i = 0; i < 6; ++i) {
    Button* row = makeButton(card, "ReplayRow" + std::to_string(i), "", {0, 165 - 66.0f * i}, {740, 58},
                             palette::buttonAlt, 22);
    // The row number is captured by value, so each button passes on its own index.
    onClick(row, s, [i](RecordsScreen& r) { r.watchRow(i); });
    row->gameObject()->setActive(false);
    screen->pickerRows.push_back(Ref<Button>(row));
  }
  // Its box covers the place of the second to fourth rows, so it reads properly only while those
  // are hidden.
  screen->pickerEmpty = makeText(card, "Empty", "", {0, 40}, {740, 120}, 24, palette::ink);
  Button* close =
      makeButton(card, "CloseReplayPickerButton", "Close", {0, -235}, {240, 62}, palette::button, 28);
  onClick(close, s, [](RecordsScreen& r) { r.closePicker(); });
  dialogKeys(picker, nullptr, close);
  picker->setActive(false);
  return picker;
}

}  // namespace

DailyScreens buildDailyScreens(GameObject* canvas, GameObject* home) {
  GameObject* panel = makePanel(canvas, "RecordsPanel", {0, 0}, {1280, 720}, kScreen, 0)->gameObject();
  makeText(panel, "Title", "Records", {0, 318}, {700, 70}, 50, palette::paper)->bold = true;
  auto* screen = panel->addComponent<RecordsScreen>();
  Ref<RecordsScreen> s(screen);
  screen->notice = makeText(panel, "RecordsNotice", "", {0, 262}, {1200, 36}, 22, Color{1, 0.85f, 0.4f, 1});
  screen->message = makeText(panel, "RecordsMessage", "", {0, -262}, {1230, 30}, 20, palette::paper);
  buildRunsCard(panel, screen);
  buildDailyCard(panel, screen);
  buildItemsCard(panel, screen);

  Button* share =
      makeButton(panel, "ShareReplayButton", "Share", {-400, -318}, {300, 62}, palette::buttonGood, 28);
  Button* watch =
      makeButton(panel, "WatchReplayButton", "Watch a replay", {0, -318}, {300, 62}, palette::buttonAlt, 28);
  Button* clear = makeButton(panel, "ClearRecordsButton", "Clear records", {400, -318}, {300, 62},
                             palette::buttonBad, 28);
  // Share is the only one of these three buttons the screen keeps a reference to; the others need
  // just their click handlers.
  screen->shareButton = Ref<Button>(share);
  onClick(share, s, [](RecordsScreen& r) { r.share(); });
  onClick(watch, s, [](RecordsScreen& r) { r.watch(); });
  onClick(clear, s, [](RecordsScreen& r) { r.askClear(); });

  // Made before the dialogs, so their backdrops cover it.
  Button* back =
      makeButton(panel, "RecordsBackButton", "Back", {-545, 318}, {170, 62}, palette::buttonAlt, 28);
  back->addListener(switchPanels(panel, home));
  // Leaving the screen also empties the share status, so an old message is not carried over to the
  // next visit.
  back->addListener([] { dailyshare::setStatus(""); });
  dialogKeys(panel, nullptr, back);
  screen->confirmation = Ref<GameObject>(buildClearQuestion(panel, s));
  screen->picker = Ref<GameObject>(buildReplayPicker(panel, screen));
  panel->setActive(false);

  // The home screen's two entries, beside Shop, Settings and Credits.
  // On an object of its own: --daily starts the run even while the home panel is hidden.
  auto* entry = createObject("DailyEntry")->addComponent<DailyEntry>();
  Button* dailyButton =
      makeButton(home, "DailyRunButton", "Daily run", {-416, -112}, {196, 64}, palette::buttonGood, 30);
  Button* recordsButton =
      makeButton(home, "RecordsButton", "Records", {-208, -112}, {196, 64}, palette::buttonAlt, 30);
  // Relies on makeButton naming its label object "Text"; the result is used unchecked, so renaming
  // that child would break this.
  for (Button* b : {dailyButton, recordsButton})
    b->gameObject()->find("Text")->getComponent<Text>()->sizeGroup = "home";
  entry->dailyButton = Ref<GameObject>(dailyButton->gameObject());
  entry->recordsButton = Ref<GameObject>(recordsButton->gameObject());
  // A child of the button, so it moves and hides with it. Its top edge, -44 + 12 = -32, meets the
  // button's bottom edge.
  entry->dailyCaption =
      makeText(dailyButton->gameObject(), "TodayBest", "", {0, -44}, {196, 24}, 18, palette::paper);
  Ref<DailyEntry> e(entry);
  // The same check at click time as in onClick, which only takes a RecordsScreen.
  dailyButton->addListener([e] {
    if (DailyEntry* d = e.get()) d->startDaily();
  });
  recordsButton->addListener(switchPanels(home, panel));
  return {panel};
}

}  // namespace pv::content
