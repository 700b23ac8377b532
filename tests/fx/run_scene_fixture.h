#pragma once
// The real "Game" scene with a progress of our choosing (every item unlocked,
// a background picked), drawn by the real renderer: for what a player sees of
// items, hits, pickups and the results.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/render/screenshot.h"
#include "cat/cat.h"
#include "content/catalogue.h"
#include "content/game_scene.h"
#include "data/data_controller.h"
#include "data/preferences.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "run/game_control.h"

namespace pv::test {

// Relative luminance of an sRGB pixel (0..1), as contrast ratios use it.
inline double luminance(Uint32 argb) {
  auto lin = [](int v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin((argb >> 16) & 0xFF) + 0.7152 * lin((argb >> 8) & 0xFF) + 0.0722 * lin(argb & 0xFF);
}

struct Shot {
  SDL_Surface* s = nullptr;
  explicit Shot(SDL_Surface* surface) : s(surface) {}
  ~Shot() {
    if (s) SDL_FreeSurface(s);
  }
  Shot(Shot&& o) noexcept : s(o.s) { o.s = nullptr; }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  Uint32 at(int x, int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
  }
  // The contrast of the letters inside a canvas rectangle against what is
  // behind them: the brightest fiftieth of its pixels (the letters' fill)
  // against the darkest tenth (what the letters stand on).
  double contrastIn(const Rect& r) const {
    std::vector<double> l;
    int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(s->w, static_cast<int>(r.x + r.w));
    int y0 = std::max(0, static_cast<int>(720 - r.y - r.h)), y1 = std::min(s->h, static_cast<int>(720 - r.y));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) l.push_back(luminance(at(x, y)));
    if (l.size() < 20) return 0;
    std::sort(l.begin(), l.end());
    double dark = l[l.size() / 10], bright = l[l.size() - 1 - l.size() / 50];
    return (bright + 0.05) / (dark + 0.05);
  }
};

inline bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class RunLooks : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  DataController* data = nullptr;
  Cat* cat = nullptr;
  int background = 0;  // 0 living room, 2 night

  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dataDir =
        std::filesystem::temp_directory_path() / ("pawvale-looks-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Files::setDataDir(dataDir);
    Clock::setFixed(DateTime::fromCivil(2026, 6, 1, 12, 0, 0));
    // The same draws every time (the game-over text, the cat's luck).
    Seeds::setMaster(7);
    Random::initState(7);
    setAnalytics(std::make_shared<RecordingAnalytics>());
  }
  void TearDown() override {
    Clock::useRealClock();
    Seeds::clearMaster();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // A run with every item unlocked and announced, on `bg`; no waves come (the
  // tests place the items), so every picture is the same each time.
  void begin(int bg = 0) {
    background = bg;
    engine.registerScene("Menu", [] {});
    engine.registerScene("Game", [this] {
      data = createObject("DataController")->addComponent<DataController>();
      DataController::instance = data;
      catalogue::applyCatalogue(*data);
      data->userIsOver13 = true;
      data->isFirstLaunch = false;
      data->isTutorialOver = true;
      data->totalTreats = 30000;
      data->treats = 900;
      data->highScore = 40;
      for (int* games :
           {&data->gamesAfterFirstUnlock, &data->gamesAfterSecondUnlock, &data->gamesAfterThirdUnlock,
            &data->gamesAfterFourthUnlock, &data->gamesAfterFifthUnlock, &data->gamesAfterSixthUnlock})
        *games = 5;
      for (bool* shown : {&data->shownFirst, &data->shownSecond, &data->shownThird, &data->shownFourth,
                          &data->shownFifth, &data->shownSixth, &data->shownSeventh})
        *shown = true;
      data->showArrowToPause = false;
      data->backgrounds[static_cast<size_t>(background)].isUnlocked = true;
      data->selectedBackground = background;
      buildGameScene();
    });
    engine.loadSceneNow("Game");
    engine.step(1 / 60.f);
    at("PickUpPool")->setActive(false);
    cat = at("Cat")->getComponent<Cat>();
    ASSERT_NE(cat, nullptr);
    frames(2);
  }

  GameObject* at(const std::string& path) const { return engine.find(path); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1 / 60.f);
  }
  void toLane(int lane) {
    for (int i = 0; i < 5 && std::lround(cat->gameObject()->position().y / 2) != lane; ++i) {
      cat->move(1);
      frames(12);  // past the slide
    }
  }
  // Items of the scene with this tag, in creation order.
  std::vector<GameObject*> items(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* g : engine.objects())
      if (g->tag == tag && g->getComponent<Collider2D>()) out.push_back(g);
    return out;
  }
  // The cat meets an item of `tag` where it stands (as its trigger area would).
  void meet(const std::string& tag) {
    GameObject* item = items(tag).at(0);
    item->setPosition(cat->gameObject()->position());
    cat->onTriggerEnter2D(*item->getComponent<Collider2D>());
  }
  Rect rectOf(const std::string& path) const { return at(path)->getComponent<RectTransform>()->rect(); }
  // The cat's lane from its nose to the right edge, where it is drawn (a
  // slide included), in canvas units from the bottom left.
  Rect laneAhead() const {
    GameObject& body = *cat->gameObject();
    DrawAdjust drawn = DrawAdjust::composed(body);
    float x = (body.position().x + drawn.offset.x + catalogue::catSpriteSize.x / 2) * 64 + 640;
    float y = (body.position().y + drawn.offset.y) * 64 + 360;
    return {x, y - 64, 1280 - x, 128};
  }
  // With PAWVALE_TEST_SHOTS=DIR set, each shot is kept there for a person to look at.
  Shot shoot() {
    Shot shot(render::renderToSurface(engine));
    if (const char* dir = std::getenv("PAWVALE_TEST_SHOTS"); dir && *dir && shot.s) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(name.begin(), name.end(), '/', '_');
      IMG_SavePNG(shot.s, (std::filesystem::path(dir) / (name + ".png")).string().c_str());
    }
    return shot;
  }

  // Compares a shot, a quarter the size, with the reference image of that
  // name; PAWVALE_UPDATE_REFERENCES=1 writes it instead.
  void matchesReference(const Shot& shot, const std::string& name) {
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(small, nullptr);
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        int r = 0, g = 0, b = 0;
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 4; ++dx) {
            Uint32 p = shot.at(4 * x + dx, 4 * y + dy);
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
          }
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(small->pixels) + y * small->pitch)[x] =
            0xFF000000u | (Uint32(r / 16) << 16) | (Uint32(g / 16) << 8) | Uint32(b / 16);
      }
    std::filesystem::path file =
        std::filesystem::path(PAWVALE_SOURCE_DIR) / "tests" / "fx" / "reference" / (name + ".png");
    if (const char* update = std::getenv("PAWVALE_UPDATE_REFERENCES"); update && *update == '1') {
      IMG_SavePNG(small, file.string().c_str());
      SDL_FreeSurface(small);
      return;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr)
        << "no reference image " << file
        << "; write it with PAWVALE_UPDATE_REFERENCES=1 ctest --preset release -R RunLooks";
    SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(want->w, 320);
    ASSERT_EQ(want->h, 180);
    // Within a few levels on average; a few pixels may differ more (text
    // and edges round differently on other machines).
    long long total = 0;
    int far = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        Uint32 a =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(small->pixels) + y * small->pitch)[x];
        Uint32 b =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(want->pixels) + y * want->pitch)[x];
        int d = 0;
        for (int shift : {16, 8, 0})
          d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        total += d;
        if (d > 48) ++far;
      }
    SDL_FreeSurface(small);
    SDL_FreeSurface(want);
    double mean = static_cast<double>(total) / (320 * 180);
    std::string update = " (";
    update += file.string();
    update +=
        "); if the change was meant, write the new picture with PAWVALE_UPDATE_REFERENCES=1 "
        "ctest --preset release -R RunLooks and commit it";
    EXPECT_LE(mean, 4.0) << name << ": the picture differs from its reference" << update;
    EXPECT_LE(far, 320 * 180 / 50) << name << ": too many pixels differ from the reference" << update;
  }
};

}  // namespace pv::test
