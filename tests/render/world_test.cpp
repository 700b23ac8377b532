// The world through the camera: sprites, colours, mirroring, order, visibility.

#include <gtest/gtest.h>

#include <limits>

#include "platform/log.h"
#include "render/render_fixture.h"

namespace pv::render::testing {
namespace {

// Draws small scenes through the renderer and reads single pixels back to check where sprites
// land, in which colour and in which order. A test builds objects in the fixture's engine, calls
// draw(), then compares at(x, y) with a colour. A changed scale, colour or flag needs another
// draw() before the next check. The caching tests read the texture counter, which adds up over the
// frames of a test. The coordinates rest on 64 pixels per world unit, with y pointing up in the
// world and down in the picture.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

using WorldTest = RenderTest;

// A 2×2 sprite at the origin covers 128×128 pixels around (640, 360).
TEST_F(WorldTest, SpriteLandsWhereTheCameraPutsIt) {
  sprite("Quad", "quadrants", {0, 0, 0});
  draw();
  EXPECT_TRUE(near(at(600, 320), kRed));
  EXPECT_TRUE(near(at(680, 320), kGreen));
  EXPECT_TRUE(near(at(600, 400), kBlue));
  EXPECT_TRUE(near(at(680, 400), kYellow));
  // Edges: 576..703 and 296..423.
  EXPECT_TRUE(near(at(577, 297), kRed));
  EXPECT_TRUE(near(at(574, 360), background()));
  EXPECT_TRUE(near(at(640, 426), background()));
  EXPECT_EQ(renderer->lastFrame().sprites, 1);
}

TEST_F(WorldTest, WorldPositionAndScaleOfParents) {
  GameObject* parent = engine.create("Parent");
  // The parent's scale applies to the child's offset before the position is added: x = 5 + 2 * 1 =
  // 7. The 2-unit picture doubles to 4 units, or 256 pixels, so 120 from the centre is inside and
  // 132 outside.
  parent->localPosition = {5, 2, 0};
  parent->localScale = {2, 2, 1};
  GameObject* child = engine.create("Child", parent);
  child->localPosition = {1, 0, 0};  // world (7, 2), 4×4 units
  child->addComponent<SpriteRenderer>()->sprite = Sprite{"white", {2, 2}, ""};
  draw();
  Vec2 c = worldToTarget(renderer->view(), {7, 2});  // (1088, 232)
  EXPECT_TRUE(near(at(static_cast<int>(c.x) - 120, static_cast<int>(c.y)), {255, 255, 255}));
  EXPECT_TRUE(near(at(static_cast<int>(c.x) + 120, static_cast<int>(c.y) + 120), {255, 255, 255}));
  EXPECT_TRUE(near(at(static_cast<int>(c.x) + 132, static_cast<int>(c.y)), background()));
}

TEST_F(WorldTest, NegativeScaleMirrors) {
  struct Case {
    Vec3 scale;
    Rgb topLeft, topRight, bottomLeft;
  };
  // A negative x swaps left and right, a negative y top and bottom. Scale (-1, 1) brings the green
  // top right quarter to the left, so the three points read green, red, yellow.
  const Case cases[] = {
      {{1, 1, 1}, kRed, kGreen, kBlue},
      {{-1, 1, 1}, kGreen, kRed, kYellow},
      {{1, -1, 1}, kBlue, kYellow, kRed},
      {{-1, -1, 1}, kYellow, kBlue, kGreen},
  };
  auto* r = sprite("Quad", "quadrants", {0, 0, 0});
  for (const auto& c : cases) {
    r->gameObject()->localScale = c.scale;
    draw();
    EXPECT_TRUE(near(at(600, 320), c.topLeft)) << c.scale.x << "," << c.scale.y;
    EXPECT_TRUE(near(at(680, 320), c.topRight)) << c.scale.x << "," << c.scale.y;
    EXPECT_TRUE(near(at(600, 400), c.bottomLeft)) << c.scale.x << "," << c.scale.y;
  }
}

TEST_F(WorldTest, ColourAndAlphaModulate) {
  auto* r = sprite("White", "white", {0, 0, 0});
  Rgb bg = background();
  struct Case {
    Color color;
    Rgb want;
  };
  // The picture is white, so the tint shows unchanged and alpha mixes it in: tint * a + background
  // * (1 - a) per channel. Blue at alpha 0.25 gives (255 + 3 * bg.b) / 4 in the blue channel.
  // Whole number division drops fractions, hence the tolerance of 4 below.
  const Case cases[] = {
      {{1, 1, 1, 1}, {255, 255, 255}},
      {{1, 0, 0, 1}, {255, 0, 0}},
      {{0.5f, 1, 0, 1}, {128, 255, 0}},
      {{1, 1, 1, 0.5f}, {(255 + bg.r) / 2, (255 + bg.g) / 2, (255 + bg.b) / 2}},
      {{0, 0, 1, 0.25f}, {bg.r * 3 / 4, bg.g * 3 / 4, (255 + bg.b * 3) / 4}},
      {{1, 1, 1, 0}, bg},
  };
  for (const auto& c : cases) {
    r->color = c.color;
    draw();
    EXPECT_TRUE(near(at(640, 360), c.want, 4))
        << c.color.r << "," << c.color.g << "," << c.color.b << "," << c.color.a;
  }
}

TEST_F(WorldTest, OrderThenCreationOrder) {
  auto* a = sprite("A", "white", {0, 0, 0}, {2, 2}, 5);
  a->color = {1, 0, 0, 1};
  auto* b = sprite("B", "white", {0, 0, 0}, {2, 2}, 1);
  b->color = {0, 0, 1, 1};
  draw();
  EXPECT_TRUE(near(at(640, 360), kRed));  // higher order on top although created first
  b->order = 5;
  draw();
  EXPECT_TRUE(near(at(640, 360), kBlue));  // same order: the later one on top
  b->order = 6;
  a->order = 7;
  draw();
  EXPECT_TRUE(near(at(640, 360), kRed));
}

TEST_F(WorldTest, OnlyActiveObjectsAndEnabledRenderersDraw) {
  GameObject* parent = engine.create("Parent");
  auto* r = sprite("Quad", "quadrants", {0, 0, 0});
  r->gameObject()->setParent(parent);
  parent->setActive(false);
  draw();
  EXPECT_TRUE(near(at(600, 320), background()));
  parent->setActive(true);
  r->enabled = false;
  draw();
  EXPECT_TRUE(near(at(600, 320), background()));
  r->enabled = true;
  draw();
  EXPECT_TRUE(near(at(600, 320), kRed));
  r->sprite = Sprite{};  // no picture
  draw();
  EXPECT_TRUE(near(at(600, 320), background()));
}

TEST_F(WorldTest, AssetNameOverridesTheSpriteName) {
  auto* r = sprite("Skin", "frame_0", {0, 0, 0});
  r->sprite.asset = "quadrants";
  draw();
  EXPECT_TRUE(near(at(600, 320), kRed));
}

TEST_F(WorldTest, MissingArtDrawsAStandInAndWarnsOnce) {
  Debug::Capture log;
  auto* r = sprite("Ghost", "no_such_sprite_here", {0, 0, 0});
  draw();
  // Magenta and black checker with a white cross through the middle.
  bool magenta = false, black = false;
  // The row lies 60 pixels above the centre, clear of the cross's horizontal arm, and the scan
  // stays within the sprite's 576..703.
  for (int x = 580; x < 700; x += 3) {
    magenta |= at(x, 300) == Rgb{255, 0, 255};
    black |= at(x, 300) == Rgb{0, 0, 0};
  }
  EXPECT_TRUE(magenta);
  EXPECT_TRUE(black);
  EXPECT_EQ(at(640, 360), (Rgb{255, 255, 255}));
  // More frames, other sizes, a second renderer: still one line.
  r->gameObject()->localScale = {3, 3, 1};
  draw();
  draw();
  resize(640, 360);
  draw();
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("'no_such_sprite_here'"), std::string::npos) << log.lines()[0].text;
}

TEST_F(WorldTest, OffscreenSpritesAreNotRasterised) {
  // The centre lands at (640 - 768, 360 + 640) = (-128, 1000), so the square ends at x = -64,
  // outside the picture. Zero rasters show that it is dropped before its picture is made, not
  // merely clipped.
  sprite("Parked", "quadrants", {-12, -10, 0});
  draw();
  EXPECT_EQ(renderer->lastFrame().sprites, 0);
  EXPECT_EQ(renderer->textures().rasterised(), 0);
}

TEST_F(WorldTest, RastersAreCachedAndRedoneWhenTheSizeChanges) {
  auto* r = sprite("Quad", "quadrants", {0, 0, 0});
  draw();
  draw();
  draw();
  EXPECT_EQ(renderer->textures().rasterised(), 1);
  // A colour or a flip is a copy of the raster, not a new one.
  r->color = {1, 0, 0, 1};
  r->gameObject()->localScale = {-1, 1, 1};
  draw();
  EXPECT_EQ(renderer->textures().rasterised(), 1);
  // Twice the size: rasterised anew.
  r->color = Color::white();
  r->gameObject()->localScale = {2, 2, 1};
  // The counter still includes the first raster, so 2 after twelve frames means one new raster for
  // the larger size and no repeats.
  for (int i = 0; i < 12; ++i) draw();
  EXPECT_EQ(renderer->textures().rasterised(), 2);
  EXPECT_TRUE(near(at(640 - 120, 360 - 120), kRed, 3));
  EXPECT_TRUE(near(at(640 + 120, 360 + 120), kYellow, 3));
}

TEST_F(WorldTest, OnePictureAtTwoSizesInAFrameIsExactForBoth) {
  sprite("Small", "quadrants", {-4, 0, 0}, {2, 2});        // 128 pixels
  sprite("Larger", "quadrants", {4, 0, 0}, {2.2f, 2.2f});  // 141 pixels: near, but not the same
  draw();
  // The second frame must find both rasters again. If one size replaced the other the count would
  // pass 2, and if they shared one it would stay at 1.
  draw();
  EXPECT_EQ(renderer->textures().rasterised(), 2);
  Vec2 c = worldToTarget(renderer->view(), {4, 0});
  // The centre is x = 896 and half of 2.2 * 64 is 70.4, so left = round(825.6) = 826 and top =
  // round(289.6) = 290.
  int left = static_cast<int>(std::lround(c.x - 70.4f)), top = static_cast<int>(std::lround(c.y - 70.4f));
  EXPECT_TRUE(near(at(left, top), kRed));
  EXPECT_TRUE(near(at(left + 139, top + 139), kYellow));
  EXPECT_TRUE(near(at(left - 1, top + 70), background()));
}

TEST_F(WorldTest, AnimatedSizeDoesNotRasteriseEveryFrame) {
  auto* r = sprite("Pulse", "quadrants", {0, 0, 0});
  for (int i = 0; i < 30; ++i) {
    float s = 1.0f + 0.005f * i;  // grows by under a pixel and a half a frame
    r->gameObject()->localScale = {s, s, 1};
    draw();
  }
  EXPECT_LT(renderer->textures().rasterised(), 10);
  // The picture still fills its place.
  float half = 64 * 1.145f;
  // The last scale is 1 + 29 * 0.005 = 1.145, so half is 73.28 and the points are x = 570 and x =
  // 710. Both lie outside the unscaled 576..703, so a picture left at its first size fails.
  EXPECT_TRUE(near(at(640 - static_cast<int>(half) + 3, 300), kRed));
  EXPECT_TRUE(near(at(640 + static_cast<int>(half) - 3, 420), kYellow));
}

TEST_F(WorldTest, BadNumbersDrawNothingAndDoNotStopTheFrame) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vec3 pos, scale;
  };
  const Case cases[] = {
      {{nan, 0, 0}, {1, 1, 1}},       {{0, inf, 0}, {1, 1, 1}},        {{0, 0, 0}, {nan, 1, 1}},
      {{0, 0, 0}, {1e30f, 1e30f, 1}}, {{1e30f, -1e30f, 0}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    auto* r = sprite("Bad", "quadrants", c.pos);
    r->gameObject()->localScale = c.scale;
  }
  GameObject* cv = canvas();
  panel(cv, "NaN", {nan, 0, 100, 100}, {1, 0, 0, 1});
  panel(cv, "Huge", {-1e30f, -1e30f, 3e30f, 3e30f}, {0, 1, 0, 0.5f}, 1e30f);
  auto* t = box(cv, "HugeText", {0, 0, 1e30f, 100})->addComponent<Text>();
  t->text = "x";
  t->fontSize = 2000000000;
  sprite("Good", "quadrants", {8, 4, 0}, {1, 1});  // still drawn after all that
  draw();
  // The huge half-green panel covers the whole view; the good sprite shows through.
  Vec2 good = worldToTarget(renderer->view(), {8, 4});
  EXPECT_TRUE(near(at(static_cast<int>(good.x) - 10, static_cast<int>(good.y) - 10), {127, 128, 0}));
  Rgb bg = background();
  // No good sprite lies here, so red from the NaN panel or a quarter of the oversized sprite would
  // show up in this colour.
  EXPECT_TRUE(near(at(20, 700), {bg.r / 2, (bg.g + 255) / 2, bg.b / 2}));
}

TEST_F(WorldTest, LetterboxedWorldStaysInsideTheView) {
  // The 1280-pixel view is centred in 1600, which leaves bars of 160 on each side. World x = -10
  // is the view's left edge, so the sprite would span 32..287 and has to be cut at 160.
  resize(1600, 720);
  sprite("Big", "white", {-10, 0, 0}, {4, 4});  // half of it left of the view
  draw();
  EXPECT_EQ(at(150, 360), (Rgb{0, 0, 0}));  // the bar stays black
  EXPECT_EQ(at(1450, 360), (Rgb{0, 0, 0}));
  EXPECT_TRUE(near(at(165, 360), {255, 255, 255}));
  EXPECT_TRUE(near(at(800, 360), background()));
}

}  // namespace
}  // namespace pv::render::testing
