// One rendered frame at 1280×720 with the software renderer (what screenshots
// and a window without a GPU use): a background of two strips, 58 item and cat
// sprites, 30 texts and 10 panels. Pictures and labels are cached after the
// first frame, as in play.
//
//   RenderFrame/case:0  static: nothing changes between frames
//   RenderFrame/case:1  moving: every sprite moves and the score text changes each frame
//   RenderFrame/case:2  overlay: moving, under a full-screen see-through backdrop (pause, game over)

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/render/renderer.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

using namespace pv;

// Indexed with i % 10 in build, so the list must keep at least ten names.
const char* kItems[] = {"item_fish",   "item_milk",    "item_doggo", "item_vacuum",     "item_lightning",
                        "item_clover", "item_octopus", "item_water", "item_scoreboost", "item_fureball"};

// Plain pointers to objects the engine owns, valid only while it lives. The two backgrounds come
// first in sprites, and RenderFrame relies on that order to leave them still.
struct Scene {
  std::vector<GameObject*> sprites;
  Text* score = nullptr;
};

// Anchors and pivot all sit at {0, 0}, so r.x and r.y are the offset from the parent's corner, and
// sizeDelta is the full size because the anchors don't stretch.
GameObject* rect(Engine& e, GameObject* parent, const std::string& name, Rect r) {
  GameObject* go = e.create(name, parent);
  auto* rt = go->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.w, r.h};
  return go;
}

Scene build(Engine& e, bool overlay) {
  Scene s;
  for (int i = 0; i < 2; ++i) {
    GameObject* bg = e.create("Background" + std::to_string(i));
    // Centres at -4 and 16 with a width of 20 make the strips meet at x = 6, without gap or
    // overlap.
    bg->localPosition = {-4.0f + 20.0f * i, 0, 0};
    bg->addComponent<SpriteRenderer>()->sprite = Sprite{"bg_garden", {20, 11.25f}, ""};
    s.sprites.push_back(bg);
  }
  for (int i = 0; i < 57; ++i) {
    GameObject* item = e.create("Item" + std::to_string(i));
    // Column and row both come from i. As 12 and 5 share no factor, the 57 items get 57 different
    // places: item 13 is in column 1, row 3, at (-7.4, 2).
    item->localPosition = {-9.0f + (i % 12) * 1.6f, -4.0f + (i % 5) * 2.0f, 0};
    auto* r = item->addComponent<SpriteRenderer>();
    r->sprite = Sprite{kItems[i % 10], {1.2f, 1.2f}, ""};
    r->order = 2;
    // Tints nine of the 57 items, 0, 7 and so on up to 56, so plain and coloured sprites are
    // mixed.
    if (i % 7 == 0) r->color = {1, 0.6f, 0.6f, 1};
    s.sprites.push_back(item);
  }
  GameObject* cat = e.create("Cat");
  cat->localPosition = {-6, 0, 0};
  auto* cr = cat->addComponent<SpriteRenderer>();
  cr->sprite = Sprite{"cat_ginger_run_0", {2.5f, 2}, ""};
  cr->order = 3;
  s.sprites.push_back(cat);

  GameObject* canvas = e.create("Canvas");
  canvas->addComponent<Canvas>();
  // Added before the panels and texts, so it is the canvas's first child. At alpha 0.85 the
  // sprites still show through and have to be drawn.
  if (overlay)
    rect(e, canvas, "Backdrop", {0, 0, 1280, 720})->addComponent<Image>()->color = {0.1f, 0.08f, 0.16f,
                                                                                    0.85f};
  for (int i = 0; i < 10; ++i) {
    // Five columns and two rows: the last panel spans x 1020 to 1240 and y 370 to 670, inside the
    // 1280×720 frame.
    auto* img =
        rect(e, canvas, "Panel" + std::to_string(i), {40.0f + (i % 5) * 245, 40.0f + (i / 5) * 330, 220, 300})
            ->addComponent<Image>();
    // Panels 0, 3, 6 and 9 are see-through and need blending; the other six are opaque.
    img->color = i % 3 == 0 ? Color{0.24f, 0.19f, 0.33f, 0.9f} : Color{0.99f, 0.95f, 0.88f, 1};
    img->cornerRadius = 18;
  }
  for (int i = 0; i < 30; ++i) {
    auto* t =
        rect(e, canvas, "Text" + std::to_string(i), {50.0f + (i % 5) * 245, 60.0f + (i / 5) * 105, 200, 60})
            ->addComponent<Text>();
    t->text = i == 0 ? "Score 0" : "Label " + std::to_string(i);
    // Gives four sizes, 24, 30, 36 and 42; text 7, for instance, gets 24 + 3 * 6 = 42.
    t->fontSize = 24 + (i % 4) * 6;
    t->bold = i % 3 == 0;
    t->color = {0.2f, 0.15f, 0.25f, 1};
    if (i == 0) s.score = t;
  }
  return s;
}

// Cases 1 and 2 both move the sprites; only case 2 adds the backdrop. The engine is never stepped,
// so the cost is that of the edits, the draw and the present.
void RenderFrame(benchmark::State& state) {
  bool moving = state.range(0) != 0;
  bool overlay = state.range(0) == 2;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    // The renderer and the engine end with this block, while the SDL renderer and surface still
    // exist.
    Engine engine;
    Scene scene = build(engine, overlay);
    render::Renderer renderer(sdl);
    renderer.setDirectTarget([surface] { return surface; });  // as screenshots and the window do
    renderer.draw(engine);                                    // rasterise and build the labels once
    SDL_RenderPresent(sdl);
    long long frame = 0;
    for (auto _ : state) {
      if (moving) {
        ++frame;
        // Starts at 2 to skip the background strips; the 57 items and the cat move.
        for (size_t i = 2; i < scene.sprites.size(); ++i) {
          Vec3& p = scene.sprites[i]->localPosition;
          p.x -= 0.05f;
          if (p.x < -10.5f) p.x += 21;
        }
        // A new number each frame keeps the score label from being reused, while the other 29
        // texts stay the same.
        scene.score->text = "Score " + std::to_string(frame);
      }
      renderer.draw(engine);
      SDL_RenderPresent(sdl);
    }
    const auto& st = renderer.lastFrame();
    state.counters["sprites"] = st.sprites;
    state.counters["texts"] = st.texts;
    state.counters["panels"] = st.images;
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
void cases(benchmark::internal::Benchmark* b) {
  b->ArgName("case")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}
BENCHMARK(RenderFrame)->Apply(cases);

}  // namespace
