/*
 * Draws with an SDL software renderer into a surface in memory, so tests can read back single
 * pixels. A test builds objects in the engine with the small builders, calls draw(), then compares
 * at() with a wanted colour through near(). SetUp makes a 1280×720 target. resize() replaces the
 * surface, the SDL renderer and the Renderer together but leaves the engine alone, so a scene
 * already built is drawn again at the new size.
 */
#pragma once
// A software-rendered target with an engine of its own, for pixel tests.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/render/renderer.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv::render::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
  }
};

// Within `tol` per channel (anti-aliasing and rounding of blends).
inline ::testing::AssertionResult near(Rgb got, Rgb want, int tol = 3) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << got << " is not near " << want;
}

inline Rgb rgb8(Color c) {
  auto f = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {f(c.r), f(c.g), f(c.b)};
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { resize(1280, 720); }
  void TearDown() override { release(); }

  // Goes from user to used: the Renderer was built on sdl, and sdl draws into the surface. Nulling
  // the pointers makes a second call harmless, which resize() relies on when it starts with
  // nothing made yet.
  void release() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    sdl = nullptr;
    surface = nullptr;
  }

  void resize(int w, int h) {
    release();
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    renderer =
        std::make_unique<Renderer>(sdl, std::filesystem::path(PAWVALE_SOURCE_DIR) / "tests" / "fixtures");
    // Fills go straight into the surface, as in screenshots and the window.
    SDL_Surface* target = surface;
    // The lambda keeps this one surface's pointer, so it has to be set again for each new surface.
    renderer->setDirectTarget([target] { return target; });
  }

  void draw() {
    renderer->draw(engine);
    // SDL may hold drawing commands back in a queue; presenting carries them out, and at() reads
    // the surface's memory directly.
    SDL_RenderPresent(sdl);
  }

  // With PAWVALE_TEST_SHOTS=DIR set, keeps the picture for a person to look at.
  void keep(const std::string& name) const {
    if (const char* dir = std::getenv("PAWVALE_TEST_SHOTS"); dir && *dir)
      IMG_SavePNG(surface, (std::filesystem::path(dir) / (name + ".png")).string().c_str());
  }

  // Row 0 is the top. The pitch counts bytes, so the row is found with a byte pointer before it is
  // read as 32-bit pixels. In ARGB8888 the pixel 0xFFFF8000 gives (255,128,0). The caller keeps x
  // and y inside the surface.
  Rgb at(int x, int y) const {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    Uint32 p = row[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }

  Rgb background() const { return rgb8(renderer->background); }

  SpriteRenderer* sprite(const std::string& name, const std::string& file, Vec3 pos, Vec2 size = {2, 2},
                         int order = 0) {
    GameObject* go = engine.create(name);
    go->localPosition = pos;
    auto* r = go->addComponent<SpriteRenderer>();
    r->sprite = Sprite{file, size, ""};
    r->order = order;
    return r;
  }

  GameObject* canvas(int sortOrder = 0) {
    GameObject* go = engine.create("Canvas");
    go->addComponent<Canvas>()->sortOrder = sortOrder;
    return go;
  }

  // A rectangle at canvas position (x, y) of the bottom-left corner.
  GameObject* box(GameObject* parent, const std::string& name, Rect r) {
    GameObject* go = engine.create(name, parent);
    auto* rt = go->addComponent<RectTransform>();
    // With both anchors and the pivot at the bottom-left, the position is a plain offset from the
    // parent's corner and sizeDelta is the size itself.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.w, r.h};
    return go;
  }

  Image* panel(GameObject* parent, const std::string& name, Rect r, Color c, float radius = 0) {
    auto* img = box(parent, name, r)->addComponent<Image>();
    img->color = c;
    img->cornerRadius = radius;
    return img;
  }

  Engine engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace pv::render::testing
