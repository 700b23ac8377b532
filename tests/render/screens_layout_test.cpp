// Every screen of the game holds together at every text size: drawn with the
// game's own art by the software renderer, no two texts run into each other,
// no text covers a picture, and no text leaves the panel it is written on.
//
// The same screens in the phone layout (as on a 667×375 phone) give every
// control a touch area of at least 44 points a side and draw no text under
// 12 points.
//
// A new screen is one more row of screens(): how to reach it from the
// scene's start, as a player would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/layout_report.h"
#include "content/catalogue.h"
#include "content/game_scene.h"
#include "content/menu_scene.h"
#include "data/data_controller.h"
#include "menu/player_settings.h"
#include "platform/analytics.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "render/render_fixture.h"
#include "run/first_run_opening.h"

namespace pv::render::testing {
namespace {

// Letters may touch their neighbours' boxes by this much (antialiasing, the
// font's own line gap), in pixels at 1280×720.
constexpr int kSlack = 2;

bool overlap(const PixelRect& a, const PixelRect& b, int slack = kSlack, int gap = 0) {
  return a.x + a.w - slack + gap > b.x && b.x + b.w - slack + gap > a.x && a.y + a.h - slack > b.y &&
         b.y + b.h - slack > a.y;
}
// Two texts on one line need a space between them, or they read as one.
constexpr int kWordGap = 8;
// Texts that are never shrunk to fit: the details' entries and the drop-downs.
constexpr const char* kListsThatPage[] = {"/LegendContentVerbose/", "Dropdown"};
bool inside(const PixelRect& in, const PixelRect& out, int slack = kSlack) {
  return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
         in.y + in.h <= out.y + out.h + slack;
}
bool isAncestor(const GameObject* a, const GameObject* of) {
  for (const GameObject* g = of ? of->parent() : nullptr; g; g = g->parent())
    if (g == a) return true;
  return false;
}
std::string show(const PixelRect& r) {
  std::ostringstream s;
  s << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
  return s.str();
}

// What is wrong with one drawn frame, one line per fault.
std::vector<std::string> layoutFaults(const std::vector<Renderer::Placed>& placed, const ViewRect& view) {
  std::vector<std::string> faults;
  std::unordered_map<const GameObject*, size_t> drawnAt;  // first drawing of each object
  for (size_t i = 0; i < placed.size(); ++i) drawnAt.emplace(placed[i].object, i);
  PixelRect screen{view.x, view.y, view.w, view.h};
  // Seen: not see-through, on the screen, and not under something nearly
  // opaque drawn later (a dialog's backdrop, a screen over the home screen).
  std::vector<bool> seen(placed.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    const Renderer::Placed& p = placed[i];
    seen[i] = p.alpha > 0.05f && p.rect.w > 0 && p.rect.h > 0 && overlap(p.rect, screen, 0);
    for (size_t k = i + 1; seen[i] && k < placed.size(); ++k) {
      const Renderer::Placed& c = placed[k];
      if (!c.text && c.alpha >= 0.8f && !isAncestor(c.object, p.object) && inside(p.rect, c.rect, 0))
        seen[i] = false;
    }
  }
  // The panel a text is written on: the nearest plain panel under the
  // middle of its letters (a card, a button's face, a plate; a text placed
  // beside its button belongs to the card around both), else the whole view.
  auto panelOf = [&](const Renderer::Placed& t) -> const Renderer::Placed* {
    PixelRect mid{t.rect.x + t.rect.w / 2, t.rect.y + t.rect.h / 2, 1, 1};
    for (const GameObject* a = t.object->parent(); a; a = a->parent()) {
      auto it = drawnAt.find(a);
      if (it == drawnAt.end()) continue;
      const Renderer::Placed& p = placed[it->second];
      if (!p.text && !p.picture && inside(mid, p.rect, 0)) return &p;
    }
    return nullptr;
  };
  // Where a text's own layer starts: its panel, or the screen it belongs to
  // (the canvas's child); what was drawn before that lies behind it.
  auto layerStart = [&](const Renderer::Placed& t) -> size_t {
    if (const Renderer::Placed* p = panelOf(t)) return static_cast<size_t>(p - placed.data());
    const GameObject* top = t.object;
    while (top->parent() && top->parent()->parent()) top = top->parent();
    auto it = drawnAt.find(top);
    return it == drawnAt.end() ? 0 : it->second;
  };
  for (size_t i = 0; i < placed.size(); ++i) {
    const Renderer::Placed& t = placed[i];
    if (!t.text || !seen[i]) continue;
    // Entries of a list keep their size: the list pages instead.
    for (const char* list : kListsThatPage)
      if (t.object->path().find(list) != std::string::npos && t.size < t.wanted - 1)
        faults.push_back(t.object->path() + " shrinks to " + std::to_string(static_cast<int>(t.size)) +
                         " px of " + std::to_string(static_cast<int>(t.wanted)));
    const Renderer::Placed* panel = panelOf(t);
    PixelRect room = panel ? panel->rect : screen;
    if (!inside(t.rect, room))
      faults.push_back(t.object->path() + " leaves " + (panel ? panel->object->path() : "the screen") + ": " +
                       show(t.rect) + " outside " + show(room));
    size_t layer = layerStart(t);
    for (size_t j = 0; j < placed.size(); ++j) {
      const Renderer::Placed& o = placed[j];
      if (j == i || !seen[j] || o.object == t.object) continue;
      if (isAncestor(o.object, t.object) || isAncestor(t.object, o.object)) continue;
      if (!overlap(t.rect, o.rect, kSlack, o.text ? kWordGap : 0)) continue;
      if (o.text && j > i)
        faults.push_back(t.object->path() + " runs into " + o.object->path() + ": " + show(t.rect) + " and " +
                         show(o.rect));
      if (o.picture && j > layer)
        faults.push_back(t.object->path() + " overlaps the picture " + o.object->path() + ": " +
                         show(t.rect) + " and " + show(o.rect));
    }
  }
  return faults;
}

// The test's parameter: a text size (0 … 2), or kPhone (normal text, the phone layout).
constexpr int kPhone = 3;

class ScreensLayout : public RenderTest, public ::testing::WithParamInterface<int> {
 protected:
  int measured = 0;  // controls measured in the phone layout
  float textScale() const {
    return GetParam() == kPhone ? 1.0f : PlayerSettings::textScales()[static_cast<size_t>(GetParam())];
  }
  std::filesystem::path dataDir;
  Debug::Capture log;

  void SetUp() override {
    RenderTest::SetUp();
    // The game's own pictures: their places are what is checked.
    renderer = std::make_unique<Renderer>(sdl, std::filesystem::path(PAWVALE_SOURCE_DIR) / "assets");
    SDL_Surface* target = surface;
    renderer->setDirectTarget([target] { return target; });
    renderer->recordLayout = true;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '-';
    // One folder per process: several checkouts may run this test at once.
    dataDir = std::filesystem::temp_directory_path() /
              ("pawvale-layout-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    setAnalytics(std::make_shared<RecordingAnalytics>());
    UiText::setScale(textScale());
    UiLayout::setPointsPerUnit(GetParam() == kPhone ? UiLayout::kSmallPhoneHeight / 720.0f : 0);
  }
  void TearDown() override {
    UiText::setScale(1);
    UiLayout::setPointsPerUnit(0);
    Seeds::clearMaster();
    FirstRunOpening::setShown(false);
    std::filesystem::remove_all(dataDir);
    RenderTest::TearDown();
  }

  void load(const std::string& name, std::function<void()> build, int totalTreats, bool firstRun = false) {
    // The same song, the same items, every time.
    Seeds::setMaster(1);
    FirstRunOpening::setShown(firstRun);
    engine.registerScene(name, [build, totalTreats, firstRun] {
      auto* data = createObject("DataController")->addComponent<DataController>();
      DataController::instance = data;
      catalogue::applyCatalogue(*data);
      data->userIsOver13 = true;
      data->isFirstLaunch = firstRun;
      data->totalTreats = firstRun ? 0 : totalTreats;
      data->treats = 999999999;
      build();
    });
    engine.loadSceneNow(name);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1 / 60.f);
  }

  void check(const std::string& screen) {
    // Transitions and pulses settle first.
    frames(90);
    draw();
    keep("layout-" + std::to_string(GetParam()) + "-" + screen);
    std::string where =
        (GetParam() == kPhone ? std::string("phone") : "text size " + std::to_string(textScale()));
    for (const std::string& f : layoutFaults(renderer->lastLayout(), renderer->view()))
      ADD_FAILURE() << where << ", " << screen << ": " << f;
    if (GetParam() != kPhone) return;
    // Target pixels are canvas units here (1280×720).
    const float points = UiLayout::pointsPerUnit();
    LayoutReport report = layoutReport(*renderer);
    measured += static_cast<int>(report.controls.size());
    for (const auto& c : report.controls)
      if (std::min(c.touch.w, c.touch.h) * points < UiLayout::kMinTouch - 0.5f)
        ADD_FAILURE() << where << ", " << screen << ": " << c.path << " answers a finger over only "
                      << c.touch.w * points << "x" << c.touch.h * points << " points";
    for (const auto& l : report.texts)
      if (l.size * points < UiLayout::kMinText - 0.5f)
        ADD_FAILURE() << where << ", " << screen << ": " << l.path << " is drawn at " << l.size * points
                      << " points";
  }
};

// One step on the way to a screen: press a button, or show or hide an object
// the way the scene does.
struct Step {
  enum Kind { Press, Show, Hide } kind;
  std::string path;
};
struct Screen {
  const char* name;
  bool run;  // the game scene, else the menu
  std::vector<Step> steps;
  bool phoneOnly = false;  // a screen only the phone layout has
  bool firstRun = false;   // a new player's very first run, with its opening shown
};

const std::vector<Screen>& screens() {
  using S = Step;
  static const std::vector<Screen> list = {
      {"home", false, {}},
      {"shop-skins", false, {{S::Press, "Canvas/MainMenuPanel/ShopButton"}}},
      {"shop-backgrounds",
       false,
       {{S::Press, "Canvas/MainMenuPanel/ShopButton"}, {S::Press, "Canvas/ShopPanel/SetScreenBGsButton"}}},
      {"shop-upgrades",
       false,
       {{S::Press, "Canvas/MainMenuPanel/ShopButton"},
        {S::Press, "Canvas/ShopPanel/SetScreenPickupsButton"}}},
      {"settings", false, {{S::Press, "Canvas/MainMenuPanel/SettingsButton"}}},
      {"keys-and-text",
       false,
       {{S::Press, "Canvas/MainMenuPanel/SettingsButton"},
        {S::Press, "Canvas/SettingsPanel/KeysAndTextButton"}}},
      {"privacy",
       false,
       {{S::Press, "Canvas/MainMenuPanel/SettingsButton"},
        {S::Press, "Canvas/SettingsPanel/ViewPrivacyPolicyButton"}}},
      {"reset-question",
       false,
       {{S::Press, "Canvas/MainMenuPanel/SettingsButton"},
        {S::Press, "Canvas/SettingsPanel/ResetProgressButton"}}},
      {"privacy-more",
       false,
       {{S::Press, "Canvas/MainMenuPanel/SettingsButton"},
        {S::Press, "Canvas/SettingsPanel/ViewPrivacyPolicyButton"},
        {S::Press, "Canvas/PrivacyPanel/PrivacyPageButton"}},
       true},
      {"shop-upgrades-more",
       false,
       {{S::Press, "Canvas/MainMenuPanel/ShopButton"},
        {S::Press, "Canvas/ShopPanel/SetScreenPickupsButton"},
        {S::Press, "Canvas/ShopPanel/UpgradesTab/NextRowsButton"}},
       true},
      {"credits", false, {{S::Press, "Canvas/MainMenuPanel/CreditsButton"}}},
      {"records", false, {{S::Press, "Canvas/MainMenuPanel/RecordsButton"}}},
      {"clear-records-question",
       false,
       {{S::Press, "Canvas/MainMenuPanel/RecordsButton"},
        {S::Press, "Canvas/RecordsPanel/ClearRecordsButton"}}},
      {"replay-picker",
       false,
       {{S::Press, "Canvas/MainMenuPanel/RecordsButton"}, {S::Show, "Canvas/RecordsPanel/ReplayPicker"}}},
      {"get-more-treats",
       false,
       {{S::Press, "Canvas/MainMenuPanel/StatusCard/SetScreenGetMoreTreatsButton"}}},
      {"age-question", false, {{S::Show, "Canvas/AgeScreenPanel"}}},
      {"run", true, {{S::Hide, "Canvas/NewItemBG"}, {S::Hide, "Canvas/NewItemsUnlocked"}}},
      {"new-items", true, {}},
      {"first-run-opening", true, {}, false, true},
      {"pause-pictures",
       true,
       {{S::Hide, "Canvas/NewItemBG"},
        {S::Hide, "Canvas/NewItemsUnlocked"},
        {S::Press, "Canvas/ButtonPausePlay"}}},
      {"pause-details",
       true,
       {{S::Hide, "Canvas/NewItemBG"},
        {S::Hide, "Canvas/NewItemsUnlocked"},
        {S::Press, "Canvas/ButtonPausePlay"},
        {S::Press, "Canvas/SwitchLegendType"}}},
      {"pause-settings",
       true,
       {{S::Hide, "Canvas/NewItemBG"},
        {S::Hide, "Canvas/NewItemsUnlocked"},
        {S::Press, "Canvas/ButtonPausePlay"},
        {S::Press, "Canvas/ButtonSettings"}}},
      {"leave-question",
       true,
       {{S::Hide, "Canvas/NewItemBG"},
        {S::Hide, "Canvas/NewItemsUnlocked"},
        {S::Press, "Canvas/ButtonPausePlay"},
        {S::Press, "Canvas/ButtonMainMenu"}}},
      {"continue-offer",
       true,
       {{S::Hide, "Canvas/NewItemBG"},
        {S::Hide, "Canvas/NewItemsUnlocked"},
        {S::Show, "Canvas/SaveMePanel"}}},
      {"game-over",
       true,
       {{S::Hide, "Canvas/NewItemBG"},
        {S::Hide, "Canvas/NewItemsUnlocked"},
        {S::Show, "Canvas/GameOverPanel"}}},
      {"daily-game-over",
       true,
       {{S::Hide, "Canvas/NewItemBG"},
        {S::Hide, "Canvas/NewItemsUnlocked"},
        {S::Show, "Canvas/GameOverPanel"},
        {S::Show, "Canvas/GameOverPanel/DailyResultCard"}}},
  };
  return list;
}

TEST_P(ScreensLayout, EveryScreenHoldsItsTextsApartAndInsideTheirPanels) {
  for (const Screen& screen : screens()) {
    if (screen.phoneOnly && GetParam() != kPhone) continue;
    SCOPED_TRACE(screen.name);
    // Enough lifetime treats for every item and the first new-items notice.
    if (screen.run)
      load("Game", buildGameScene, 1000000000, screen.firstRun);
    else
      load("Menu", buildMenuScene, 1000000000);
    for (const Step& step : screen.steps) {
      GameObject* go = engine.find(step.path);
      ASSERT_NE(go, nullptr) << step.path;
      if (step.kind == Step::Press) {
        Button* b = go->getComponent<Button>();
        ASSERT_NE(b, nullptr) << step.path;
        b->pressFromPlayer();
      } else {
        go->setActive(step.kind == Step::Show);
      }
      frames(2);
    }
    check(screen.name);
    if (std::string(screen.name) == "pause-details") {
      // Every page of the details.
      GameObject* nextPage = engine.find("Canvas/LegendScrollviewVerbose/NextPageButton");
      ASSERT_NE(nextPage, nullptr);
      for (int page = 2; nextPage->getComponent<Button>()->interactable && page < 12; ++page) {
        nextPage->getComponent<Button>()->pressFromPlayer();
        frames(2);
        check(std::string(screen.name) + "-" + std::to_string(page));
      }
    }
  }
  // Every screen but the new-items notice (a tap anywhere closes it) has controls.
  if (GetParam() == kPhone) {
    EXPECT_GT(measured, 100);
  }
}

std::string textSizeName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Normal", "Large", "Larger", "Phone"};
  return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(TextSizes, ScreensLayout, ::testing::Values(0, 1, 2, kPhone), textSizeName);

}  // namespace
}  // namespace pv::render::testing
