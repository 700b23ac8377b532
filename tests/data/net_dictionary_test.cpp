#include "data/net_dictionary.h"

#include <gtest/gtest.h>

#include <functional>

namespace pv {
namespace {

using Dict = NetDictionary<bool>;

std::vector<std::string> keys(const Dict& d) {
  std::vector<std::string> out;
  for (auto& [k, v] : d.entries()) out.push_back(k);
  return out;
}

struct Step {
  const char* what;
  std::function<void(Dict&)> change;
  int version;
  int hashSize;
  std::vector<std::string> slotOrder;
};

// One dictionary taken through these steps; the expected counters and order
// are what Mono's Dictionary reports after each.
TEST(NetDictionary, CountsChangesGrowsAndReusesSlotsLikeDotNet) {
  const std::vector<Step> steps = {
      {"new", [](Dict&) {}, 0, 0, {}},
      {"clear while empty", [](Dict& d) { d.clear(); }, 1, 0, {}},
      {"remove a missing key", [](Dict& d) { d.remove("x"); }, 1, 0, {}},
      {"set a new key", [](Dict& d) { d.set("a", true); }, 2, 3, {"a"}},
      {"set the same value again", [](Dict& d) { d.set("a", true); }, 3, 3, {"a"}},
      {"add b and c", [](Dict& d) { d.add("b", false), d.add("c", true); }, 5, 3, {"a", "b", "c"}},
      {"add an existing key", [](Dict& d) { EXPECT_FALSE(d.add("a", false)); }, 5, 3, {"a", "b", "c"}},
      {"remove b", [](Dict& d) { d.remove("b"); }, 6, 3, {"a", "c"}},
      {"add d into b's slot", [](Dict& d) { d.add("d", true); }, 7, 3, {"a", "d", "c"}},
      {"remove a then c", [](Dict& d) { d.remove("a"), d.remove("c"); }, 9, 3, {"d"}},
      {"add e then f: last freed first",
       [](Dict& d) { d.add("e", true), d.add("f", true); },
       11,
       3,
       {"f", "d", "e"}},
      {"add g when full", [](Dict& d) { d.add("g", true); }, 12, 7, {"f", "d", "e", "g"}},
      {"clear keeps the capacity", [](Dict& d) { d.clear(); }, 13, 7, {}},
      {"clear again", [](Dict& d) { d.clear(); }, 14, 7, {}},
  };
  Dict d;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(d);
    EXPECT_EQ(d.version(), s.version);
    EXPECT_EQ(d.hashSize(), s.hashSize);
    EXPECT_EQ(keys(d), s.slotOrder);
  }
}

TEST(NetDictionary, CapacityFollowsThePrimeTable) {
  // Entries -> capacity, as observed on .NET.
  const std::pair<int, int> sizes[] = {{1, 3},    {3, 3},     {4, 7},    {7, 7},   {8, 17},
                                       {17, 17},  {18, 37},   {37, 37},  {38, 89}, {89, 89},
                                       {90, 197}, {198, 431}, {431, 431}};
  for (auto [entries, capacity] : sizes) {
    Dict d;
    for (int i = 0; i < entries; ++i) d.add(std::to_string(i), true);
    EXPECT_EQ(d.hashSize(), capacity) << entries << " entries";
  }
}

TEST(NetDictionary, ReadFromAFileKeepsTheCountersAndGrowsOnlyWhenFull) {
  Dict d = Dict::fromFile(9, 3, {{"x", true}, {"y", false}});
  EXPECT_EQ(d.version(), 9);
  EXPECT_EQ(d.hashSize(), 3);
  d.add("z", true);
  EXPECT_EQ(d.hashSize(), 3);
  d.add("w", true);
  EXPECT_EQ(d.hashSize(), 7);
  EXPECT_EQ(d.version(), 11);
  // A capacity too small for its entries grows as the entries go in.
  EXPECT_EQ(Dict::fromFile(1, 3, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}).hashSize(), 7);
  // A capacity of 0 with entries (the peer would drop them) takes the first size.
  EXPECT_EQ(Dict::fromFile(1, 0, {{"a", 1}}).hashSize(), 3);
  // An odd stored capacity is kept as it is.
  EXPECT_EQ(Dict::fromFile(1, 5, {{"a", 1}}).hashSize(), 5);
}

TEST(NetDictionary, TheChangeCounterWraps) {
  Dict d = Dict::fromFile(2147483647, 0, {});
  d.clear();
  EXPECT_EQ(d.version(), -2147483647 - 1);
}

}  // namespace
}  // namespace pv
