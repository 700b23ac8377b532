/*
 * Plain aggregates for positions, sizes and colours, with componentwise arithmetic on the vectors.
 */
#pragma once
// Small value types shared by the engine and the game.

#include <cmath>

namespace pv {

struct Vec2 {
  float x = 0, y = 0;
  // Compares the floats exactly, without a tolerance, so computed values that are merely close
  // count as different.
  friend bool operator==(const Vec2&, const Vec2&) = default;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
};

// Red, green, blue and alpha, each 0 to 1.
struct Color {
  // The default is opaque white, and an initialiser with three values leaves alpha at 1.
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Transparent black, so it is not equal to white with zero alpha.
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace pv
