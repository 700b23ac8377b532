// The volume label behaviour and its number form.

#include "menu/volume_slider.h"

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

INSTANTIATE_TEST_SUITE_P(Values, ShortDecimalTest,
                         ::testing::Values(FormCase{70, "70"}, FormCase{33.5f, "33.5"}, FormCase{0, "0"},
                                           FormCase{-0.0f, "0"}, FormCase{100, "100"}, FormCase{0.1f, "0.1"},
                                           FormCase{12.345f, "12.345"}, FormCase{-3.25f, "-3.25"},
                                           FormCase{1e7f, "1E+07"}, FormCase{0.000001f, "1E-06"}));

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
    saves->take();
  }
};

TEST_F(VolumeSliderTest, EachValueChangeShowsStoresAndSavesOnce) {
  beginSlider();
  const float drag[] = {10, 33.5f, 70, 70};  // the last one is no change
  for (float v : drag) slider->setFromPlayer(v);
  EXPECT_EQ(label->text, "70");
  EXPECT_EQ(data->settings->volume, 70);
  EXPECT_EQ(saves->take(), 3);
}

TEST_F(VolumeSliderTest, ALabelWithoutATextIsReportedAndNothingIsStored) {
  beginSlider();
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
