// Drawn-only adjustments: an object drawn elsewhere, fainter, tinted, scaled
// or not at all, with its children, while its own state stays; and text with
// an outline.

#include <gtest/gtest.h>

#include "render/render_fixture.h"

namespace pv::render::testing {
namespace {

using DrawAdjustTest = RenderTest;

// Draws small scenes and samples single pixels, to check that an adjustment changes the picture
// while the object's own position, colour and active state stay as they were. Each test keeps one
// adjustment component and changes it between draws, so a field is put back before the next one is
// tried. Sampled rows count from the top, while world and canvas y go up.
constexpr Rgb kWhite{255, 255, 255};

// A 2×2 sprite at the origin covers 128×128 pixels around (640, 360).
TEST_F(DrawAdjustTest, AWorldObjectAndItsChildrenAreDrawnWhereTheAdjustmentSays) {
  auto* parent = sprite("Parent", "white", {0, 0, 0});
  GameObject* child = engine.create("Child", parent->gameObject());
  // One unit is 64 pixels, so the child's centre is 256 pixels to the right of its parent's.
  child->localPosition = {4, 0, 0};
  child->addComponent<SpriteRenderer>()->sprite = Sprite{"white", {2, 2}, ""};
  auto* adjust = parent->gameObject()->addComponent<DrawAdjust>();
  adjust->offset = {0, 2};  // 128 pixels up
  draw();
  EXPECT_TRUE(near(at(640, 232), kWhite));
  EXPECT_TRUE(near(at(640 + 256, 232), kWhite)) << "the child goes along";
  EXPECT_TRUE(near(at(640, 360), background()));
  EXPECT_EQ(parent->gameObject()->position().y, 0) << "drawn only";

  adjust->offset = {};
  adjust->tint = {1, 0, 0, 1};
  draw();
  EXPECT_TRUE(near(at(640, 360), {255, 0, 0}));
  EXPECT_EQ(parent->color, Color::white());

  adjust->tint = Color::white();
  adjust->alpha = 0.5f;
  draw();
  Rgb bg = background();
  // At half alpha each channel is the average of white and the background; the tolerance of 4
  // leaves room for rounding.
  EXPECT_TRUE(near(at(640, 360), {(255 + bg.r) / 2, (255 + bg.g) / 2, (255 + bg.b) / 2}, 4));

  adjust->hidden = true;
  draw();
  EXPECT_TRUE(near(at(640, 360), bg));
  EXPECT_TRUE(near(at(640 + 256, 360), bg)) << "the child is hidden with it";
}

TEST_F(DrawAdjustTest, AUserInterfaceObjectMovesScalesAndHidesWithItsChildren) {
  GameObject* c = canvas();
  Image* card = panel(c, "Card", {100, 100, 200, 100}, {1, 0, 0, 1});
  Image* inner = panel(card->gameObject(), "Inner", {0, 0, 50, 50}, {0, 0, 1, 1});
  card->gameObject()->addComponent<Button>();
  auto* adjust = card->gameObject()->addComponent<DrawAdjust>();
  adjust->offset = {300, 0};
  draw();
  // Canvas y is up: the card spans y 100..200 from the bottom, rows 520..620.
  EXPECT_TRUE(near(at(500, 560), {255, 0, 0}));
  // The card's old place: it spanned x 100 to 300 and now spans 400 to 600.
  EXPECT_TRUE(near(at(200, 560), background()));
  EXPECT_TRUE(near(at(120, 600), background())) << "its child moved too";
  (void)inner;

  adjust->offset = {};
  adjust->scale = {2, 1};  // about the pivot, its bottom-left corner: 100..500 wide
  draw();
  // Only a card stretched to the right reaches x=480, as it used to end at 300. Scaled about its
  // centre it would span 0 to 400, missing 480 and covering the 90 sampled next.
  EXPECT_TRUE(near(at(480, 560), {255, 0, 0}));
  EXPECT_TRUE(near(at(90, 560), background()));

  adjust->scale = {1, 1};
  // The pointer position is in canvas units with y up, so y=150 lies inside the card's 100 to 200.
  // This hit before hiding shows that the later miss comes from the hidden flag.
  EXPECT_EQ(UiPointer::hit({150, 150}), card->gameObject());
  adjust->hidden = true;
  draw();
  EXPECT_TRUE(near(at(150, 560), background()));
  EXPECT_EQ(UiPointer::hit({150, 150}), nullptr) << "what is not drawn is not there for the pointer";
  EXPECT_TRUE(card->gameObject()->activeSelf());
}

TEST_F(DrawAdjustTest, AnOutlinedTextHasDarkEdgesOnAnyBackground) {
  GameObject* c = canvas();
  panel(c, "Wall", {0, 0, 1280, 720}, {0.5f, 0.5f, 0.5f, 1});
  GameObject* label = box(c, "Label", {400, 300, 480, 120});
  auto* t = label->addComponent<Text>();
  t->text = "88";
  t->fontSize = 80;
  t->bold = true;
  t->color = Color::white();
  // Counts nearly black pixels in the label's box. Its y range of 300 to 420 gives the same rows
  // from the top, since 720 - 420 = 300.
  auto darkPixels = [&] {
    int n = 0;
    for (int y = 300; y < 420; ++y)
      for (int x = 400; x < 880; ++x) {
        Rgb p = at(x, y);
        if (p.r < 40 && p.g < 40 && p.b < 40) ++n;
      }
    return n;
  };
  draw();
  // White letters on mid grey blend to nothing darker than the grey, so any dark pixel counted
  // later comes from the outline.
  EXPECT_EQ(darkPixels(), 0);
  auto* outline = label->addComponent<TextOutline>();
  outline->color = Color::black();
  outline->width = 3;
  draw();
  // A loose lower bound, because the exact count depends on the shapes of the letters.
  EXPECT_GT(darkPixels(), 200);
  EXPECT_TRUE(near(at(0, 0), {128, 128, 128}, 2)) << "only around the letters";
}

}  // namespace
}  // namespace pv::render::testing
