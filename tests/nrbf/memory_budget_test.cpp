// What a read may take from memory is bounded by the stream's size: streams
// that make much from few bytes are turned away before they take it. The
// whole test program counts its allocations, so the bound is checked on what
// the reader really holds, not on its own accounting.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "nrbf/nrbf.h"
#include "nrbf/stream_bytes.h"

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of it.
constexpr std::size_t header = alignof(std::max_align_t);

void* counted(std::size_t n) {
  void* p = std::malloc(n + header);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const std::size_t now = heldBytes += n;
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + header;
}

void uncounted(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - header;
  heldBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

namespace pv::nrbf {
namespace {

using test::Bytes;
using test::fixture;

// The most a read of `bytes` held at once beyond what was held before, and
// whether it was turned away for its memory.
struct Outcome {
  std::size_t peak = 0;
  bool rejected = false;
  std::string why;
};

Outcome measuredRead(const std::vector<std::uint8_t>& bytes) {
  Outcome o;
  const std::size_t before = heldBytes.load();
  peakBytes = before;
  try {
    Document doc = read(bytes);
  } catch (const FormatError& e) {
    o.rejected = true;
    o.why = e.what();
  }
  o.peak = peakBytes.load() - before;
  return o;
}

struct Hostile {
  const char* name;
  Bytes bytes;
};

std::vector<Hostile> hostileStreams() {
  std::vector<Hostile> cases;
  {
    // Unreferenced empty strings: six bytes each.
    Bytes b;
    b.header();
    for (std::int32_t id = 1; id <= 400'000; ++id) b.u8(6).i32(id).u8(0);
    cases.push_back({"unreferenced empty strings", b.end()});
  }
  // An array of two billion nulls in one run: 30 bytes.
  cases.push_back(
      {"one long run of nulls", Bytes{}.header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end()});
  {
    // Runs of 255 nulls in two bytes each.
    Bytes b;
    b.header().u8(16).i32(1).i32(0x7FFFFFFF);
    for (int i = 0; i < 20'000; ++i) b.u8(13).u8(255);
    cases.push_back({"many short runs of nulls", b.end()});
  }
  {
    // A class of a million members with empty names, and objects of it.
    Bytes b;
    b.header().u8(4).i32(1).str("X").i32(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) b.u8(0);
    for (int i = 0; i < 1'000'000; ++i) b.u8(0);
    for (int i = 0; i < 1'000'000; ++i) b.u8(1);
    for (int i = 0; i < 1'000'000; ++i) b.u8(0);
    cases.push_back({"a class of a million members", b.end()});
  }
  {
    // Small objects that each refer to the same class description.
    Bytes b;
    b.header().u8(4).i32(1).str("X").i32(4).str("a").str("b").str("c").str("d");
    for (int i = 0; i < 4; ++i) b.u8(0);
    for (int i = 0; i < 4; ++i) b.u8(1);
    b.u8(0).u8(0).u8(0).u8(0);
    for (std::int32_t id = 2; id <= 200'000; ++id) b.u8(1).i32(id).i32(1).u8(0).u8(0).u8(0).u8(0);
    cases.push_back({"many small objects", b.end()});
  }
  return cases;
}

TEST(NrbfMemoryBudget, StreamsThatMakeMuchFromFewBytesAreTurnedAwayWithinTheBudget) {
  const ReadOptions defaults;
  for (const Hostile& c : hostileStreams()) {
    SCOPED_TRACE(c.name);
    const std::size_t budget = defaults.memoryBase + defaults.memoryPerByte * c.bytes.b.size();
    const Outcome o = measuredRead(c.bytes.b);
    EXPECT_TRUE(o.rejected);
    EXPECT_NE(o.why.find("more memory than a stream of"), std::string::npos) << o.why;
    // The budget counts records, values and tables; the allocator's own
    // rounding and the tables' spare room come on top.
    EXPECT_LE(o.peak, budget + budget / 2) << "held " << o.peak << " bytes for a budget of " << budget;
  }
}

TEST(NrbfMemoryBudget, SaveFilesReadWellWithinIt) {
  for (const char* name : {"fresh_6_4_14.bin", "two_friends.bin"}) {
    SCOPED_TRACE(name);
    const auto bytes = fixture(name);
    ASSERT_FALSE(bytes.empty());
    const Outcome o = measuredRead(bytes);
    EXPECT_FALSE(o.rejected) << o.why;
    EXPECT_LT(o.peak, ReadOptions{}.memoryBase / 4);
  }
}

TEST(NrbfMemoryBudget, ALargerBudgetLetsAStreamThrough) {
  Bytes b;
  b.header().u8(16).i32(1).i32(100'000).u8(14).i32(100'000).end();
  EXPECT_THROW(read(b.b), FormatError);
  ReadOptions roomy;
  roomy.memoryBase = 64 << 20;
  EXPECT_EQ(read(b.b, roomy).root->values.size(), 100'000u);
}

}  // namespace
}  // namespace pv::nrbf
