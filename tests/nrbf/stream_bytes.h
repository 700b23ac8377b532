/*
 * Builds a byte stream field by field, each call returning the same object so that calls chain,
 * and loads stored streams from the source tree's fixture folder.
 */
#pragma once
// Builds streams byte by byte, for inputs no writer would make.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pv::nrbf::test {

struct Bytes {
  std::vector<std::uint8_t> b;

  Bytes& u8(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Bytes& i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // The length goes first, seven bits per byte with the lowest bits first; 0x80 marks that more
  // follow. 200 becomes C8 01, and an empty string still writes one zero byte.
  Bytes& str(const std::string& s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t x = n & 0x7F;
      n >>= 7;
      if (n) x |= 0x80;
      b.push_back(x);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(std::int32_t id, const std::string& name) { return u8(12).i32(id).str(name); }
  Bytes& end() { return u8(11); }
};

inline std::vector<std::uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(PAWVALE_SOURCE_DIR) / "tests" / "fixtures" / "nrbf" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace pv::nrbf::test
