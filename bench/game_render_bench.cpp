// One rendered frame of the real "Game" scene at 1280×720 with the software
// renderer, as busy as a run gets: every item kind unlocked and 30 items on
// screen, the cat just hit (its feedback showing) and the status bars full.
// Items move and the score changes every frame.
//
//   RenderGameScene/bg:0  living room     RenderGameScene/bg:2  night

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/render/renderer.h"
#include "cat/cat.h"
#include "content/catalogue.h"
#include "content/game_scene.h"
#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "run/game_control.h"

namespace {

using namespace pv;

// Data folder, master seed and analytics are process-wide, so they are set before the engine
// exists. The scene is built and stepped until a hit is showing; the timed loop then only moves
// items, rewrites the score and draws, without stepping the engine again.
void RenderGameScene(benchmark::State& state) {
  int background = static_cast<int>(state.range(0));
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "pawvale-bench-game-render";
  std::filesystem::create_directories(dir);
  Files::setDataDir(dir);
  Seeds::setMaster(7);
  setAnalytics(std::make_shared<RecordingAnalytics>());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    // This block ends the renderer and the engine before the SDL renderer and its surface are
    // destroyed below.
    Engine engine;
    engine.registerScene("Menu", [] {});
    // The progress is filled in before buildGameScene runs, so the scene is built with everything
    // already unlocked and the chosen background selected.
    engine.registerScene("Game", [background] {
      auto* data = createObject("DataController")->addComponent<DataController>();
      DataController::instance = data;
      catalogue::applyCatalogue(*data);
      data->userIsOver13 = true;
      data->isFirstLaunch = false;
      data->isTutorialOver = true;
      data->totalTreats = 30000;
      for (int* g :
           {&data->gamesAfterFirstUnlock, &data->gamesAfterSecondUnlock, &data->gamesAfterThirdUnlock,
            &data->gamesAfterFourthUnlock, &data->gamesAfterFifthUnlock, &data->gamesAfterSixthUnlock})
        *g = 5;
      for (bool* s : {&data->shownFirst, &data->shownSecond, &data->shownThird, &data->shownFourth,
                      &data->shownFifth, &data->shownSixth, &data->shownSeventh})
        *s = true;
      data->backgrounds[static_cast<size_t>(background)].isUnlocked = true;
      data->selectedBackground = background;
      buildGameScene();
    });
    engine.loadSceneNow("Game");
    engine.step(1 / 60.f);
    engine.find("PickUpPool")->setActive(false);
    std::vector<GameObject*> items;
    Cat* cat = nullptr;
    // Takes the first 30 objects with a collider; the cat is caught by the first branch, so it
    // never ends up among the moving items.
    for (GameObject* g : engine.objects()) {
      if (g->getComponent<Cat>())
        cat = g->getComponent<Cat>();
      else if (g->getComponent<Collider2D>() && items.size() < 30)
        items.push_back(g);
    }
    // Lays the items out in columns of five: item 7 is in column 1, row 2, at x = -3 + 2.2 = -0.8
    // and y = -4 + 4 = 0.
    for (size_t i = 0; i < items.size(); ++i)
      items[i]->setPosition(
          {-3.0f + 2.2f * static_cast<float>(i / 5), -4 + 2.0f * static_cast<float>(i % 5), 0});
    // Calls the cat's trigger handler directly, so the hit doesn't depend on physics finding a
    // contact. The break keeps it to one hit.
    for (GameObject* g : engine.objects())
      if (g->tag == "HPDecrease" && g->getComponent<Collider2D>()) {
        g->setPosition(cat->gameObject()->position());
        cat->onTriggerEnter2D(*g->getComponent<Collider2D>());
        break;
      }
    // Fifteen steps are a quarter of a second. No step follows, so the feedback stays at this
    // point in every measured frame.
    for (int i = 0; i < 15; ++i) engine.step(1 / 60.f);  // the feedback well on its way in
    render::Renderer renderer(sdl);
    renderer.setDirectTarget([surface] { return surface; });
    // An untimed first draw, so that filling the caches isn't measured.
    renderer.draw(engine);
    SDL_RenderPresent(sdl);
    Text* score = GameControl::instance->scoreText.get();
    long long frame = 0;
    for (auto _ : state) {
      ++frame;
      for (GameObject* item : items) {
        Vec3 p = item->position();
        p.x -= 0.05f;
        // Wraps by 21 units: an item going from -10.48 to -10.53 comes back at 10.47, so the
        // number of items in play stays constant.
        if (p.x < -10.5f) p.x += 21;
        item->setPosition(p);
      }
      std::string shown = " ";
      shown += std::to_string(frame);
      score->text = shown;
      renderer.draw(engine);
      SDL_RenderPresent(sdl);
    }
    const auto& st = renderer.lastFrame();
    // These counts describe the last frame drawn, not a sum or an average.
    state.counters["sprites"] = st.sprites;
    state.counters["texts"] = st.texts;
    state.counters["images"] = st.images;
  }
  Seeds::clearMaster();
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  // With an error code, a failed removal doesn't throw.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(RenderGameScene)->ArgName("bg")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
