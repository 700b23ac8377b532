#pragma once
// The shortest decimal that reads back as the same float, found with printf
// and strtof so that every standard library can make it (the web build's has
// no floating-point std::to_chars). Of the shortest ones, the nearest.

#include <string>

namespace pv {

struct FloatDigits {
  bool negative = false;
  std::string digits;  // significant digits, no leading or trailing zeros ("125")
  int exponent = 0;    // of the first digit: 1.25 × 10^exponent
};

// For finite, non-zero values.
FloatDigits shortestDigits(float value);

// "1.25e+02": the digits in printf's %e form.
std::string scientificText(const FloatDigits& d);
// "125", "0.00125", "-3.5": the digits without an exponent.
std::string plainText(const FloatDigits& d);

}  // namespace pv
