// The user interface: images, texts and the look of every control.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/render/screenshot.h"
#include "render/render_fixture.h"

namespace pv::render::testing {
namespace {

using UiTest = RenderTest;

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Canvas point → pixel of a 1280×720 target.
int px(float x) { return static_cast<int>(x); }
int py(float y) { return static_cast<int>(720 - y); }

TEST_F(UiTest, PlainImageWithAlphaBlendsOverWhatIsUnder) {
  GameObject* c = canvas();
  panel(c, "Red", {100, 100, 400, 300}, {1, 0, 0, 1});
  panel(c, "HalfBlue", {300, 200, 400, 300}, {0, 0, 1, 0.5f});
  draw();
  EXPECT_TRUE(near(at(px(200), py(150)), {255, 0, 0}));    // red alone
  EXPECT_TRUE(near(at(px(400), py(300)), {128, 0, 127}));  // half blue over red
  Rgb bg = background();
  EXPECT_TRUE(
      near(at(px(650), py(450)), {bg.r / 2, bg.g / 2, (bg.b + 255) / 2}));  // half blue over the world
  EXPECT_EQ(renderer->lastFrame().images, 2);
}

// Fills written straight into the surface look exactly like SDL's own.
TEST_F(UiTest, DirectFillsMatchSdlBlending) {
  GameObject* c = canvas();
  sprite("World", "quadrants", {0, 0, 0}, {8, 8});
  panel(c, "Opaque", {100, 100, 300, 300}, {0.3f, 0.6f, 0.9f, 1}, 20);
  const Color colours[] = {{1, 0, 0, 0.5f}, {0, 1, 0.5f, 0.1f}, {0.2f, 0.1f, 0.9f, 0.85f}, {1, 1, 1, 0.99f}};
  for (int i = 0; i < 4; ++i)
    panel(c, "See-through" + std::to_string(i), {200.0f + i * 150, 150.0f + i * 60, 400, 250}, colours[i],
          i * 8.0f);
  draw();
  std::vector<Rgb> direct;
  for (int y = 0; y < 720; y += 3)
    for (int x = 0; x < 1280; x += 3) direct.push_back(at(x, y));
  renderer->setDirectTarget(nullptr);
  draw();
  int worst = 0;
  size_t i = 0;
  for (int y = 0; y < 720; y += 3)
    for (int x = 0; x < 1280; x += 3, ++i) {
      Rgb p = at(x, y);
      worst = std::max(
          {worst, std::abs(p.r - direct[i].r), std::abs(p.g - direct[i].g), std::abs(p.b - direct[i].b)});
    }
  EXPECT_EQ(worst, 0);
}

TEST_F(UiTest, RoundedCornersLeaveTheCornerEmpty) {
  GameObject* c = canvas();
  panel(c, "Card", {100, 100, 200, 100}, {1, 1, 1, 1}, 30);
  draw();
  EXPECT_TRUE(near(at(101, py(199)), background()));  // the very corner
  EXPECT_TRUE(near(at(px(130), py(170)), kWhite));    // inside the corner's circle
  EXPECT_TRUE(near(at(px(101), py(150)), kWhite));    // the straight edge
  EXPECT_TRUE(near(at(px(200), py(101)), kWhite));
}

TEST_F(UiTest, RoundedCornersDoNotDependOnOtherPanels) {
  GameObject* c = canvas();
  panel(c, "Card", {100, 100, 200, 100}, {1, 1, 1, 1}, 16);
  draw();
  std::vector<Rgb> alone;
  for (int y = py(200); y < py(180); ++y)
    for (int x = 100; x < 120; ++x) alone.push_back(at(x, y));
  GameObject* under = canvas(-1);  // drawn first: nearby radii in the same frame
  panel(under, "Other", {600, 100, 200, 100}, {1, 1, 1, 1}, 17);
  panel(under, "Third", {900, 100, 200, 100}, {1, 1, 1, 1}, 15);
  resize(1280, 720);  // fresh caches
  draw();
  size_t i = 0;
  for (int y = py(200); y < py(180); ++y)
    for (int x = 100; x < 120; ++x, ++i) EXPECT_EQ(at(x, y), alone[i]) << x << "," << y;
}

TEST_F(UiTest, SpriteImageIsStretchedToItsRect) {
  GameObject* c = canvas();
  auto* img = panel(c, "Quad", {100, 100, 400, 100}, {1, 1, 1, 1});
  img->sprite = Sprite{"quadrants", {1, 1}, ""};
  draw();
  EXPECT_TRUE(near(at(px(110), py(190)), {255, 0, 0}));
  EXPECT_TRUE(near(at(px(490), py(190)), {0, 255, 0}));
  EXPECT_TRUE(near(at(px(110), py(110)), {0, 0, 255}));
  EXPECT_TRUE(near(at(px(490), py(110)), {255, 255, 0}));
  // Tinted: the colour multiplies.
  img->color = {0, 1, 1, 1};
  draw();
  EXPECT_TRUE(near(at(px(490), py(110)), {0, 255, 0}));
  // Disabled: gone.
  img->enabled = false;
  draw();
  EXPECT_TRUE(near(at(px(110), py(190)), background()));
}

TEST_F(UiTest, ScaleGrowsAndMirrorsAboutThePivotWithTheChildren) {
  GameObject* c = canvas();
  auto* img = panel(c, "Quad", {500, 300, 200, 100}, {1, 1, 1, 1});
  img->sprite = Sprite{"quadrants", {1, 1}, ""};
  img->gameObject()->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  img->gameObject()->getComponent<RectTransform>()->anchoredPosition = {600, 350};  // centred on (600, 350)
  auto* dot = panel(img->gameObject(), "Dot", {0, 0, 20, 20}, {0, 0, 0, 1});        // bottom-left corner
  img->gameObject()->localScale = {-2, 1, 1};
  draw();
  // 400 wide now, left and right swapped; the child moved with its parent.
  EXPECT_TRUE(near(at(px(405), py(390)), {0, 255, 0}));
  EXPECT_TRUE(near(at(px(795), py(390)), {255, 0, 0}));
  EXPECT_TRUE(near(at(px(795), py(305)), {0, 0, 0}));
  EXPECT_TRUE(near(at(px(395), py(350)), background()));
  (void)dot;
}

TEST_F(UiTest, InactiveUiIsNotDrawn) {
  GameObject* c = canvas();
  GameObject* group = box(c, "Group", {0, 0, 1280, 720});
  panel(group, "Red", {100, 100, 100, 100}, {1, 0, 0, 1});
  group->setActive(false);
  draw();
  EXPECT_TRUE(near(at(px(150), py(150)), background()));
  EXPECT_EQ(renderer->lastFrame().images, 0);
}

TEST_F(UiTest, CanvasesDrawInSortOrderOverTheWorld) {
  sprite("World", "white", {0, 0, 0}, {20, 11.25f});
  GameObject* top = canvas(10);
  panel(top, "Green", {600, 300, 80, 80}, {0, 1, 0, 1});
  GameObject* bottom = canvas(0);
  panel(bottom, "Red", {600, 300, 200, 200}, {1, 0, 0, 1});
  draw();
  EXPECT_TRUE(near(at(px(640), py(340)), {0, 255, 0}));
  EXPECT_TRUE(near(at(px(750), py(450)), {255, 0, 0}));
  EXPECT_TRUE(near(at(px(100), py(100)), kWhite));
}

TEST_F(UiTest, LetterboxedCanvasFillsOnlyTheView) {
  resize(1000, 720);  // view 1000×563 at y 78
  GameObject* c = canvas();
  GameObject* full = box(c, "Full", {0, 0, 0, 0});
  auto* rt = full->getComponent<RectTransform>();
  rt->anchorMax = {1, 1};  // stretched over the whole canvas
  full->addComponent<Image>()->color = {1, 0, 0, 1};
  panel(c, "Corner", {0, 0, 128, 72}, {0, 0, 1, 1});  // a tenth of the canvas, bottom-left
  draw();
  const ViewRect& v = renderer->view();
  EXPECT_EQ(v, (ViewRect{0, 78, 1000, 563}));
  EXPECT_EQ(at(500, 77), kBlack);   // bar above
  EXPECT_EQ(at(500, 641), kBlack);  // bar below
  EXPECT_EQ(at(500, 0), kBlack);
  EXPECT_EQ(at(500, 719), kBlack);
  EXPECT_TRUE(near(at(500, 78), {255, 0, 0}));
  EXPECT_TRUE(near(at(500, 640), {255, 0, 0}));
  // The corner panel: 100×56 pixels at the view's bottom-left.
  EXPECT_TRUE(near(at(2, 638), {0, 0, 255}));
  EXPECT_TRUE(near(at(98, 586), {0, 0, 255}));
  EXPECT_TRUE(near(at(102, 638), {255, 0, 0}));
  // The same spot through the input mapping lands in the panel.
  Vec2 canvasPt = viewToCanvas(v, targetToView(v, {50, 620}));
  EXPECT_TRUE((Rect{0, 0, 128, 72}.contains(canvasPt))) << canvasPt.x << "," << canvasPt.y;
}

class TextTest : public RenderTest {
 protected:
  Text* label(const std::string& s, Rect r, int size = 40) {
    GameObject* c = engine.find("Canvas") ? engine.find("Canvas") : canvas();
    panel(c, "Back" + s, r, {1, 1, 1, 1});
    auto* t = box(c, "Text" + s, r)->addComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = {0, 0, 0, 1};
    return t;
  }
  // Bounding box of dark pixels inside a pixel rectangle.
  struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
  };
  Box ink(int x, int y, int w, int h) const {
    Box b;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        Rgb p = at(i, j);
        if (p.r < 128 && p.g < 128 && p.b < 128) {
          b.x0 = std::min(b.x0, i);
          b.y0 = std::min(b.y0, j);
          b.x1 = std::max(b.x1, i);
          b.y1 = std::max(b.y1, j);
        }
      }
    return b;
  }
};

TEST_F(TextTest, TextIsDrawnInItsColourInsideItsRect) {
  Text* t = label("HELLO", {100, 300, 600, 100});
  draw();
  Box b = ink(100, py(400), 600, 100);
  ASSERT_FALSE(b.empty());
  // Centred both ways.
  EXPECT_NEAR((b.x0 + b.x1) / 2.0, 400, 4);
  EXPECT_NEAR((b.y0 + b.y1) / 2.0, py(350), 4);
  // 40-unit capitals are about 29 pixels tall at 1280×720.
  EXPECT_NEAR(b.y1 - b.y0, 29, 3);
  t->color = {1, 0, 0, 1};
  draw();
  EXPECT_TRUE(ink(100, py(400), 600, 100).empty());
  bool red = false;
  for (int x = b.x0; x <= b.x1 && !red; ++x) red = near(at(x, (b.y0 + b.y1) / 2), {255, 0, 0}, 10);
  EXPECT_TRUE(red);
}

TEST_F(TextTest, AlignmentPlacesTheText) {
  struct Case {
    Text::Align h;
    Text::VAlign v;
    int wantX0, wantX1;  // -1: not checked
    bool top;
  };
  const Case cases[] = {
      {Text::Align::Left, Text::VAlign::Top, 100, -1, true},
      {Text::Align::Right, Text::VAlign::Bottom, -1, 699, false},
  };
  Text* t = label("Wide", {100, 300, 600, 200});
  for (const auto& c : cases) {
    t->alignment = c.h;
    t->verticalAlignment = c.v;
    draw();
    Box b = ink(100, py(500), 600, 200);
    ASSERT_FALSE(b.empty());
    if (c.wantX0 >= 0) {
      EXPECT_NEAR(b.x0, c.wantX0, 6);
    }
    if (c.wantX1 >= 0) {
      EXPECT_NEAR(b.x1, c.wantX1, 6);
    }
    if (c.top) {
      EXPECT_LT(b.y0, py(500) + 20);
    } else {
      EXPECT_GT(b.y1, py(300) - 20);
    }
  }
}

TEST_F(TextTest, WrapsToTheRectAndBreaksLines) {
  Text* t = label("one two three four", {100, 100, 150, 500}, 40);
  draw();
  keep("text-wrap");
  Box wrapped = ink(100, py(600), 150, 500);
  ASSERT_FALSE(wrapped.empty());
  EXPECT_GT(wrapped.y1 - wrapped.y0, 3 * 47);  // a word a line
  EXPECT_LE(wrapped.x1, 250);
  t->wrap = false;
  t->text = "one\ntwo";
  draw();
  Box broken = ink(100, py(600), 150, 500);
  EXPECT_NEAR(broken.y1 - broken.y0, 29 + 47, 8);  // two lines of capitals-height plus a line gap
}

TEST_F(TextTest, FontSizeScalesWithTheCanvas) {
  resize(640, 360);
  label("HELLO", {100, 300, 600, 100});
  draw();
  Box b = ink(50, 360 - 200, 300, 50);  // the card, at half scale
  ASSERT_FALSE(b.empty());
  EXPECT_NEAR(b.y1 - b.y0, 14.5, 2);
}

// What is drawn may differ from the font size the scene sets: small text
// grows to the smallest readable size and with the player's text size, and
// text that would leave its box shrinks until it fits, on one line if it
// fitted on one.
TEST_F(TextTest, DrawnSizeFollowsTheFloorTheSettingAndTheBox) {
  struct Case {
    const char* what;
    std::string text;
    int fontSize;
    Rect box;
    bool wrap;
    float scale;
    double capitals;  // expected height of the ink in pixels (capitals, or capitals and digits)
    bool oneLine;
  };
  // 40-unit capitals are about 29 pixels tall: 0.72 px per unit.
  const Case cases[] = {
      {"small text is drawn at 20", "HELLO", 14, {100, 300, 600, 100}, true, 1, 14.5, true},
      {"text above the floor keeps its size", "HELLO", 30, {100, 300, 600, 100}, true, 1, 21.7, true},
      {"the text size setting scales it", "HELLO", 30, {100, 300, 600, 100}, true, 1.5f, 32.6, true},
      {"a nine-digit number shrinks into its box", "123456789", 40, {100, 300, 150, 60}, false, 1, -1, true},
      {"a line that fitted on one stays on one",
       "HIGH SCORE: 123456789",
       28,
       {100, 300, 330, 40},
       true,
       1,
       -1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (GameObject* g : engine.roots()) engine.destroy(g);
    engine.step(0);
    UiText::setScale(c.scale);
    panel(canvas(), "Paper", {0, 0, 1280, 720}, {1, 1, 1, 1});
    Text* t = label(c.text, c.box, c.fontSize);
    t->wrap = c.wrap;
    EXPECT_EQ(t->fontSize, c.fontSize) << "the scene's font size is left as it is";
    draw();
    keep(std::string("text-fit-") + std::to_string(&c - cases));
    // Look a little beyond the box: nothing of the text may be there.
    Box wide = ink(0, 0, 1280, 720);
    ASSERT_FALSE(wide.empty());
    EXPECT_GE(wide.x0, static_cast<int>(c.box.x));
    EXPECT_LE(wide.x1, static_cast<int>(c.box.x + c.box.w));
    if (c.capitals > 0) {
      EXPECT_NEAR(wide.y1 - wide.y0, c.capitals, 2.5);
    }
    if (c.oneLine) {
      EXPECT_LT(wide.y1 - wide.y0, c.box.h) << "it wrapped";
    }
  }
  UiText::setScale(1);
}

TEST_F(TextTest, TexturesAreBuiltOnlyWhenTheTextChanges) {
  Text* t = label("Score 1", {100, 100, 400, 100});
  draw();
  draw();
  EXPECT_EQ(renderer->texts().built(), 1);
  t->text = "Score 2";
  draw();
  EXPECT_EQ(renderer->texts().built(), 2);
  t->color = {0, 0, 1, 0.5f};  // a new colour is a new texture; alpha alone is not
  draw();
  t->color = {0, 0, 1, 0.2f};
  draw();
  EXPECT_EQ(renderer->texts().built(), 3);
}

// Controls: each shows what it is and its state.
class ControlTest : public RenderTest {
 protected:
  GameObject* c = nullptr;
  void SetUp() override {
    RenderTest::SetUp();
    c = canvas();
    panel(c, "Backdrop", {0, 0, 1280, 720}, {0.9f, 0.9f, 0.9f, 1});
  }
};

TEST_F(ControlTest, ButtonFaceDarkensWhilePressedAndGreysWhenNotInteractable) {
  auto* face = panel(c, "Button", {100, 100, 200, 80}, {0.98f, 0.62f, 0.25f, 1}, 10);
  auto* b = face->gameObject()->addComponent<Button>();
  panel(face->gameObject(), "Icon", {20, 20, 20, 20}, {1, 1, 1, 1});  // on the face, like a label
  draw();
  Rgb normal = at(px(200), py(140));
  EXPECT_TRUE(near(normal, rgb8(face->color)));
  EXPECT_TRUE(near(at(px(130), py(130)), kWhite));
  b->pressed = true;
  draw();
  Rgb pressed = at(px(200), py(140));
  EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b - 100);
  EXPECT_GT(pressed.r, pressed.b);                  // still orange, only darker
  EXPECT_TRUE(near(at(px(130), py(130)), kWhite));  // what is on it stays readable
  b->pressed = false;
  b->interactable = false;
  draw();
  Rgb grey = at(px(200), py(140));
  EXPECT_LT(std::abs(grey.r - grey.b), 40);  // nearly no colour left
  Rgb icon = at(px(130), py(130));
  EXPECT_LT(icon.r, 245);  // greyed along with the face
  // Held but not interactable: greyed only.
  b->pressed = true;
  draw();
  EXPECT_EQ(at(px(200), py(140)), grey);
}

TEST_F(ControlTest, ToggleShowsACheckWhenOn) {
  GameObject* go = box(c, "Toggle", {100, 100, 300, 60});
  auto* t = go->addComponent<Toggle>();
  draw();
  // Off: a white box with a dark frame at the left.
  EXPECT_TRUE(near(at(px(130), py(130)), kWhite));
  Rgb frame = at(px(108), py(130));
  EXPECT_LT(frame.r + frame.g + frame.b, 300);
  EXPECT_TRUE(near(at(px(250), py(130)), {230, 230, 230}));  // the rest is the label's place
  t->setIsOn(true);
  draw();
  // On: green box, white check through it.
  EXPECT_TRUE(near(at(px(120), py(140)), {77, 184, 97}, 6));
  int white = 0;
  for (int y = py(150); y < py(110); ++y)
    for (int x = px(106); x < px(154); ++x) white += at(x, y) == kWhite;
  EXPECT_GT(white, 100);
}

TEST_F(ControlTest, SliderFillsUpToItsValue) {
  GameObject* go = box(c, "Slider", {100, 100, 400, 40});
  auto* s = go->addComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  s->setValue(2.5f);  // handle at x 200
  draw();
  Rgb fill = at(px(140), py(120));
  Rgb track = at(px(400), py(120));
  EXPECT_TRUE(near(fill, {250, 158, 64}, 6));
  EXPECT_TRUE(near(track, {204, 199, 217}, 6));
  EXPECT_TRUE(near(at(px(200), py(120)), kWhite));  // the handle's centre
  Rgb rim = at(px(200), py(138));
  EXPECT_LT(rim.r + rim.g + rim.b, 300);  // its dark rim
  s->setValue(7.5f);
  draw();
  EXPECT_TRUE(near(at(px(400), py(120)), kWhite));
  EXPECT_TRUE(near(at(px(300), py(120)), {250, 158, 64}, 6));
}

TEST_F(ControlTest, DropdownShowsItsOptionAndOpensAList) {
  GameObject* go = box(c, "Dropdown", {100, 500, 300, 60});
  auto* d = go->addComponent<Dropdown>();
  d->options = {"Easy", "Normal", "Hard"};
  d->setValue(1);
  draw();
  EXPECT_TRUE(near(at(px(250), py(505)), kWhite));  // the box
  EXPECT_EQ(renderer->lastFrame().controls, 1);
  int builtClosed = renderer->texts().built();
  EXPECT_EQ(builtClosed, 1);  // only the current option
  // The chevron at the right is dark.
  bool chevron = false;
  for (int x = px(350); x < px(385) && !chevron; ++x)
    for (int y = py(545); y < py(515); ++y) chevron |= at(x, y).r < 100;
  EXPECT_TRUE(chevron);
  // A panel drawn later does not cover the open list.
  panel(c, "Later", {100, 300, 300, 100}, {0, 0, 0, 1});
  d->expanded = true;
  draw();
  Rect row1 = d->optionRect(1);  // the current one: highlighted
  Rect row2 = d->optionRect(2);
  EXPECT_TRUE(near(at(px(row1.x + 250), py(row1.y + 5)), {199, 222, 255}, 4));
  EXPECT_TRUE(near(at(px(row2.x + 250), py(row2.y + 30)), kWhite));  // over the black panel
  EXPECT_GE(renderer->texts().built(), 3);                           // every option is written out
}

TEST_F(ControlTest, ScrollbarHandleLengthIsItsSize) {
  GameObject* go = box(c, "Scrollbar", {100, 100, 30, 400});
  auto* sb = go->addComponent<Scrollbar>();
  auto handleRows = [&] {
    int n = 0;
    for (int y = py(500); y < py(100); ++y) {
      Rgb p = at(px(115), y);
      n += p.r < 120;
    }
    return n;
  };
  sb->setSize(0.25f);
  sb->value = 1;  // at the top
  draw();
  EXPECT_NEAR(handleRows(), 100 - 8, 6);
  EXPECT_LT(at(px(115), py(450)).r, 120);
  EXPECT_GT(at(px(115), py(150)).r, 120);
  sb->value = 0;
  draw();
  EXPECT_GT(at(px(115), py(450)).r, 120);
  EXPECT_LT(at(px(115), py(150)).r, 120);
  sb->setSize(0.5f);
  draw();
  EXPECT_NEAR(handleRows(), 200 - 8, 6);
}

TEST_F(ControlTest, ScreenshotWritesWhatIsDrawn) {
  panel(c, "Mark", {0, 620, 100, 100}, {0, 0, 1, 1});
  auto file =
      std::filesystem::temp_directory_path() / ("pawvale-shot-" + std::to_string(::getpid()) + "/a.png");
  ASSERT_TRUE(saveScreenshot(engine, file, 640, 360));
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 360);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x] &
           0xFFFFFF;
  };
  EXPECT_EQ(pixel(10, 10), 0x0000FFu);
  EXPECT_EQ(pixel(300, 200), 0xE6E6E6u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace pv::render::testing
