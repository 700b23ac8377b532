#include "menu/volume_slider.h"

#include <cmath>

#include "data/data_controller.h"
#include "menu/menu_support.h"
#include "platform/float_text.h"

namespace pv {

std::string shortDecimal(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // also for -0
  // The shortest digits that read back as the same float; plain notation for
  // everyday sizes, an exponent only for very large or very small values.
  float a = std::fabs(value);
  FloatDigits digits = shortestDigits(value);
  std::string out = (a >= 1e-5f && a < 1e7f) ? plainText(digits) : scientificText(digits);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

void VolumeSlider::changeValueFromSlider(float value) {
  menu::textOn(*gameObject()).text = shortDecimal(value);
  DataController& d = menu::progress();
  d.settings->volume = value;
  d.saveToFile();
}

}  // namespace pv
