/*
 * Finds the shortest digits for a float by trial: shortestDigits prints the magnitude at growing
 * lengths, and readsBack tests each candidate through strtof. The sign is kept apart in
 * FloatDigits, so the search works on magnitudes only. scientificText and plainText then lay out
 * the same digits in two ways.
 */
#include "platform/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pv {

namespace {

std::string scientific(const std::string& digits, int exponent, bool negative = false) {
  std::string s;
  if (negative) s += '-';
  s += digits[0];
  if (digits.size() > 1) s.append(".").append(digits, 1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  s.append(e);
  return s;
}

bool readsBack(const std::string& digits, int exponent, float magnitude) {
  return std::strtof(scientific(digits, exponent).c_str(), nullptr) == magnitude;
}

// digits + delta in the last place; false when that changes the length.
bool step(std::string digits, int delta, std::string& out) {
  // Carries or borrows from the last digit leftwards: "199" + 1 gives "200". "999" + 1 runs off
  // the front and "100" - 1 would lead with 0, so both fail; the caller's exponent would no longer
  // fit.
  int i = static_cast<int>(digits.size()) - 1;
  if (delta > 0) {
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) return false;
    ++digits[i];
  } else {
    while (i >= 0 && digits[i] == '0') digits[i--] = '9';
    if (i < 0) return false;
    --digits[i];
    if (digits[0] == '0') return false;
  }
  out = digits;
  return true;
}

// Dropping trailing zeros leaves the exponent right, because it belongs to the first digit. One
// digit always stays.
void trimZeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

FloatDigits shortestDigits(float value) {
  FloatDigits d;
  d.negative = std::signbit(value);
  float magnitude = std::fabs(value);
  // Nine significant digits are enough to tell any two floats apart, so finite values return from
  // within the loop.
  for (int count = 1; count <= 9; ++count) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, static_cast<double>(magnitude));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = std::atoi(p + 1);
    // The nearest decimal of this length, else a neighbour of it: the floats'
    // rounding interval is lopsided at powers of two.
    std::vector<std::string> found;
    if (readsBack(digits, exponent, magnitude)) found.push_back(digits);
    for (int delta : {-1, 1}) {
      std::string other;
      if (step(digits, delta, other) && readsBack(other, exponent, magnitude)) found.push_back(other);
    }
    if (found.empty()) continue;
    const std::string* best = &found[0];
    // Distances are measured in double, since as floats all these candidates equal the magnitude.
    // On a tie the earlier candidate stays.
    double bestDistance = std::fabs(std::strtod(scientific(found[0], exponent).c_str(), nullptr) - magnitude);
    for (const std::string& f : found) {
      double distance = std::fabs(std::strtod(scientific(f, exponent).c_str(), nullptr) - magnitude);
      if (distance < bestDistance) {
        best = &f;
        bestDistance = distance;
      }
    }
    d.digits = *best;
    d.exponent = exponent;
    trimZeros(d.digits);
    return d;
  }
  d.digits.assign(1, '0');
  return d;
}

std::string scientificText(const FloatDigits& d) { return scientific(d.digits, d.exponent, d.negative); }

std::string plainText(const FloatDigits& d) {
  std::string out = d.negative ? "-" : "";
  // With digits "125", exponent -3 gives whole = -2 and "0.00125", exponent 4 gives 5 and "12500",
  // and exponent 0 gives 1 and "1.25".
  int whole = d.exponent + 1;  // digits before the point
  if (whole <= 0) {
    out.append("0.").append(static_cast<size_t>(-whole), '0').append(d.digits);
  } else if (static_cast<size_t>(whole) >= d.digits.size()) {
    out.append(d.digits).append(static_cast<size_t>(whole) - d.digits.size(), '0');
  } else {
    out.append(d.digits, 0, static_cast<size_t>(whole))
        .append(".")
        .append(d.digits, static_cast<size_t>(whole));
  }
  return out;
}

}  // namespace pv
