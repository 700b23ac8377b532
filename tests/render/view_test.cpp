#include "app/render/view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "app/render/raster.h"
#include "app/render/renderer.h"
#include "app/render/text_cache.h"

namespace pv::render {
namespace {

// The wanted view is in target pixels: its left and top edges, then its width and height.
struct LetterboxCase {
  int w, h;
  ViewRect want;
};

// For 1000×720 the height is 1000 × 9 / 16 = 562.5, rounded to 563. That leaves 157 rows for the
// bars, 78 above and 79 below. A side of zero or less gives a view of all zeros.
TEST(Letterbox, LargestCentredSixteenByNine) {
  const LetterboxCase cases[] = {
      {1280, 720, {0, 0, 1280, 720}},     // exact
      {1920, 1080, {0, 0, 1920, 1080}},   // exact, larger
      {1600, 720, {160, 0, 1280, 720}},   // too wide: bars left and right
      {1280, 1000, {0, 140, 1280, 720}},  // too tall: bars top and bottom
      {1000, 720, {0, 78, 1000, 563}},    // 562.5 rounds up
      {801, 600, {0, 74, 801, 451}},      // odd width and odd bars
      {1, 1, {0, 0, 1, 1}},               // degenerate but not empty
      {0, 720, {0, 0, 0, 0}},
      {1280, -5, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(Letterbox, TargetPixelsMapToViewAndCanvas) {
  ViewRect v = letterbox(1600, 720);  // x 160..1440
  struct Case {
    Vec2 target, view, canvas;
    bool inside;
  };
  // The view covers its top and left edges but not its bottom and right ones: row 719 is inside,
  // row 720 is not.
  const Case cases[] = {
      {{160, 720}, {0, 0}, {0, 0}, false},          // bottom-left corner of the view (just below it)
      {{160, 0}, {0, 720}, {0, 720}, true},         // top-left
      {{800, 360}, {640, 360}, {640, 360}, true},   // centre
      {{1439, 719}, {1279, 1}, {1279, 1}, true},    // last pixel
      {{100, 360}, {-60, 360}, {-60, 360}, false},  // in the left bar
  };
  for (const auto& c : cases) {
    // Points outside the view are mapped on, not clamped: x 100 lies 60 pixels left of the view's
    // edge at 160 and gives -60.
    Vec2 vp = targetToView(v, c.target);
    EXPECT_EQ(vp, c.view) << c.target.x << "," << c.target.y;
    EXPECT_EQ(viewToCanvas(v, vp), c.canvas);
    EXPECT_EQ(insideView(v, c.target), c.inside) << c.target.x << "," << c.target.y;
  }
  // A half-size view: canvas units are two view pixels.
  ViewRect small = letterbox(640, 500);  // 640x360 at y 70
  // The view's bottom is at 70 + 360 = 430, so row 250 is 180 view pixels up. Times 1280 / 640 =
  // 2, that is canvas height 360.
  EXPECT_EQ(viewToCanvas(small, targetToView(small, {320, 250})), (Vec2{640, 360}));
}

TEST(Letterbox, WorldAndCanvasToTarget) {
  ViewRect v = letterbox(1600, 720);
  EXPECT_EQ(worldToTarget(v, {0, 0}), (Vec2{800, 360}));
  // The world's origin is the centre of the view, which is 20 units wide and 11.25 high. At 1280 /
  // 20 = 64 pixels a unit, -10 lies 640 pixels left of 800.
  EXPECT_EQ(worldToTarget(v, {-10, 5.625f}), (Vec2{160, 0}));
  EXPECT_EQ(worldToTarget(v, {10, -5.625f}), (Vec2{1440, 720}));
  EXPECT_FLOAT_EQ(pixelsPerUnit(v), 64);
  PixelRect r = canvasRectToTarget(v, {0, 0, 100, 50});
  EXPECT_EQ(r.x, 160);
  // A canvas rectangle starts at its bottom edge, a pixel rectangle at its top: 720 - (0 + 50) =
  // 670.
  EXPECT_EQ(r.y, 670);
  EXPECT_EQ(r.w, 100);
  EXPECT_EQ(r.h, 50);
}

TEST(ToPixel, RoundsAndKeepsBadNumbersFarAway) {
  // Halves round away from zero, on both sides.
  EXPECT_EQ(toPixel(1.5f), 2);
  EXPECT_EQ(toPixel(-1.5f), -2);
  // Turning a float that is too large into an int is undefined in C++, so the value is held within
  // ten million either way.
  EXPECT_EQ(toPixel(1e30f), 10000000);
  EXPECT_EQ(toPixel(-1e30f), -10000000);
  EXPECT_EQ(toPixel(std::numeric_limits<float>::infinity()), 10000000);
  // NaN has no side of its own and goes to the negative limit.
  EXPECT_EQ(toPixel(std::numeric_limits<float>::quiet_NaN()), -10000000);
  PixelRect r =
      canvasRectToTarget(letterbox(1280, 720), {std::numeric_limits<float>::quiet_NaN(), 0, 10, 10});
  // One bad number empties the whole rectangle: the height is 0 too, though y and the height given
  // were good.
  EXPECT_EQ(r.w, 0);
  EXPECT_EQ(r.h, 0);
}

TEST(StretchedSvg, RewritesTheRootSizeOnly) {
  std::string svg =
      R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="10px" height='20' viewBox="0 0 10 20" preserveAspectRatio="xMidYMid"><rect width="5" height="5" stroke-width="2"/></svg>)";
  std::string out = raster::stretchedSvg(svg, 64, 32);
  // The old width and height are gone, whichever quotes they had, and the viewBox stays. With
  // preserveAspectRatio set to none the picture fills 64×32 instead of keeping its shape.
  EXPECT_NE(
      out.find(
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20" width="64" height="32" preserveAspectRatio="none">)"),
      std::string::npos)
      << out;
  // Child elements have widths and heights too, and stroke-width contains the same word; none of
  // them may change.
  EXPECT_NE(out.find(R"(<rect width="5" height="5" stroke-width="2"/>)"), std::string::npos) << out;
}

TEST(StretchedSvg, AddsAViewBoxFromTheOldSize) {
  std::string out = raster::stretchedSvg(R"(<svg width="30" height="15"><rect/></svg>)", 60, 60);
  // Without a viewBox a new width and height would enlarge the area but not the drawing in it, so
  // the old size becomes the viewBox.
  EXPECT_NE(out.find("viewBox=\"0 0 30"), std::string::npos) << out;
  EXPECT_NE(out.find("width=\"60\" height=\"60\""), std::string::npos) << out;
  // Not an svg at all: left alone.
  EXPECT_EQ(raster::stretchedSvg("<svgx/>", 5, 5), "<svgx/>");
}

TEST(RasteriseSvg, StretchesToTheAskedSize) {
  std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="0" y="0" width="50" height="100" fill="#ff0000"/></svg>)";
  SDL_Surface* s = raster::rasteriseSvg(svg, 200, 50);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 200);
  EXPECT_EQ(s->h, 50);
  auto px = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
  };
  // The picture is 100 units wide and drawn 200 wide, so red ends at x 100. The samples at 95 and
  // 105 keep clear of the blended edge.
  EXPECT_EQ(px(10, 25), 0xFFFF0000u);  // left half red
  EXPECT_EQ(px(95, 45), 0xFFFF0000u);  // red reaches the middle
  // Only alpha is compared.
  EXPECT_EQ(px(105, 25) >> 24, 0u);    // right half empty
  SDL_FreeSurface(s);
  // Text that is no SVG gives null, so a caller has to check before using the surface.
  EXPECT_EQ(raster::rasteriseSvg("not svg", 10, 10), nullptr);
}

TEST(LayoutLines, BreaksAtWordsAndNewlines) {
  // Ten pixels a character.
  auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
  struct Case {
    std::string text;
    int wrap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 75, {"one two", "three"}},
      {"one two three", 70, {"one two", "three"}},  // exactly fits
      {"one two three", 69, {"one", "two", "three"}},
      {"a\nb", 0, {"a", "b"}},
      {"a\n\nb", 100, {"a", "", "b"}},                                   // blank line kept
      {"enormousword x", 50, {"enormousword", "x"}},                     // a long word overflows whole
      {"see /abc/defgh/ij x", 60, {"see /", "abc/", "defgh/", "ij x"}},  // a long folder breaks after slashes
      {"/enormousword/", 50, {"/", "enormousword/"}},
      {"ab  cd", 100, {"ab  cd"}},   // spaces kept inside a line
      {"ab cd ", 40, {"ab", "cd"}},  // and dropped at a break
      {"", 100, {""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(layoutLines(c.text, c.wrap, width), c.lines) << c.text << " @" << c.wrap;
}

}  // namespace
}  // namespace pv::render
