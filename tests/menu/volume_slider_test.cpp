// The volume label behaviour and its number form.

#include "menu/volume_slider.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "menu_fixture.h"

namespace pv::test {
namespace {

struct FormCase {
  float value;
  const char* text;
};

class ShortDecimalTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ShortDecimalTest, ShowsTheShortestPlainForm) {
  EXPECT_EQ(shortDecimal(GetParam().value), GetParam().text);
}

// The edges of the plain form are here: negative zero loses its sign, 1e7f is the first value
// large enough for an exponent, and 0.000001f is small enough for one. The exponent has a capital
// E, a sign and two digits.
INSTANTIATE_TEST_SUITE_P(Values, ShortDecimalTest,
                         ::testing::Values(FormCase{70, "70"}, FormCase{33.5f, "33.5"}, FormCase{0, "0"},
                                           FormCase{-0.0f, "0"}, FormCase{100, "100"}, FormCase{0.1f, "0.1"},
                                           FormCase{12.345f, "12.345"}, FormCase{-3.25f, "-3.25"},
                                           FormCase{1e7f, "1E+07"}, FormCase{0.000001f, "1E-06"}));

// The label's own formatting against the standard library's shortest form,
// over floats of every size the slider and a save file can hold.
TEST(ShortDecimal, MatchesTheStandardShortestFormAcrossMagnitudes) {
  // A fixed seed repeats the same bit patterns from run to run, so a failure can be reproduced.
  std::mt19937 gen(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t b = bits(gen);
    float v;
    // Random bits, not random values, spread the floats over the exponents, tiny ones included.
    std::memcpy(&v, &b, sizeof v);
    // Zero is left to the table above: to_chars keeps the sign of negative zero, while the label
    // shows "0".
    if (!std::isfinite(v) || v == 0) continue;
    float a = std::fabs(v);
    auto format = (a >= 1e-5f && a < 1e7f) ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, format);
    std::string want(buf, res.ptr);
    for (char& c : want)
      if (c == 'e') c = 'E';
    ASSERT_EQ(shortDecimal(v), want) << "bits " << b;
    ++checked;
  }
  // Values at or near the limits, such as 1e-5f, the smallest one written plainly. None takes an
  // exponent, so no 'e' needs replacing here.
  for (float v : {0.3f, 1e-5f, 9.999999e6f, 123456.7f, 0.0001234f, 50.000004f, 1.0f / 3}) {
    char buf[64];
    float a = std::fabs(v);
    auto format = (a >= 1e-5f && a < 1e7f) ? std::chars_format::fixed : std::chars_format::scientific;
    auto res = std::to_chars(buf, buf + sizeof buf, v, format);
    EXPECT_EQ(shortDecimal(v), std::string(buf, res.ptr));
  }
  // Guards against a loop that skips nearly everything; only about one pattern in 256 is infinite
  // or not a number.
  EXPECT_GT(checked, 100000);
}

class VolumeSliderTest : public MenuTest {
 protected:
  Slider* slider = nullptr;
  Text* label = nullptr;

  void beginSlider() {
    begin([this] {
      makeData();
      GameObject* canvas = ui::makeCanvas();
      slider = ui::makeSlider(canvas, "VolumeSlider", {0, 0}, {300, 30}, 0, 100, 50);
      label = ui::makeText(canvas, "VolumeLabel", "", {0, 40}, {100, 30});
      Ref<VolumeSlider> v(label->gameObject()->addComponent<VolumeSlider>());
      slider->onValueChanged.push_back([v](float value) { v->changeValueFromSlider(value); });
    });
    // Drops the saves made during setup, so that a test counts only its own.
    saves->take();
  }
};

TEST_F(VolumeSliderTest, EachValueChangeShowsStoresAndSavesOnce) {
  beginSlider();
  // The slider starts at 50, so 10, 33.5 and 70 are three changes and three saves.
  const float drag[] = {10, 33.5f, 70, 70};  // the last one is no change
  for (float v : drag) slider->setFromPlayer(v);
  EXPECT_EQ(label->text, "70");
  EXPECT_EQ(data->settings->volume, 70);
  EXPECT_EQ(saves->take(), 3);
}

TEST_F(VolumeSliderTest, ALabelWithoutATextIsReportedAndNothingIsStored) {
  beginSlider();
  // Neither the slider's starting 50 nor the 20 passed below, so a stray store would show.
  data->settings->volume = 5;
  Ref<VolumeSlider> bare(createObject("Bare")->addComponent<VolumeSlider>());
  Debug::Capture cap;
  engine.guarded(bare.get(), "test", [&] { bare->changeValueFromSlider(20); });
  EXPECT_EQ(cap.count(LogLevel::Error), 1);
  EXPECT_EQ(data->settings->volume, 5);
  EXPECT_EQ(saves->take(), 0);
}

}  // namespace
}  // namespace pv::test
