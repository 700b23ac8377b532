// The replay file: what is written reads back the same, and a damaged or
// hostile file gives one clear error before anything runs. The input log
// hears each piece of input once, at the outermost place it entered.

#include "app/replay/replay_file.h"

#include <gtest/gtest.h>

#include "platform/input_log.h"

namespace pv::replay {
namespace {

// The tests below share this replay, and the damage cases reach into its JSON by position: input 1
// is the touch, 2 the pointer, 3 the press and 5 the store answer. Reordering or removing events
// here makes those cases damage something else.
Replay sample() {
  Replay r;
  r.game = gameVersion();
  r.seed = 18446744073709551615ULL;  // the largest seed survives JSON
  r.clockTicks = 639'000'000'000'000'000LL;
  r.interactive = true;
  // The explicit length of 10 is needed because the bytes start with a NUL: built from the literal
  // alone, the string would be empty. It counts three control bytes, six letters and 0xff.
  r.save = std::string("\0\1\2binary\xff", 10);
  r.preferences = {{"reducedMotion", true}};
  // This has to agree with the two hashes in checks, since a replay holds frames / checkEvery of
  // them, rounded down. The last event sits on frame 130 itself, which is still accepted; 131 is
  // out of range.
  r.frames = 130;
  // Pairs of frame number and seconds. The first pair has to be for frame 1: moving it to 2 is one
  // of the refused cases below.
  r.frameTimes = {{1, 1.0f / 60}, {70, 0.0123f}};
  r.events = {{0, "screen", {"1280", "720"}},
              {3, "touches", {"0", "0", "640.5", "360.25"}},
              {3, "pointer", {"down", "640.5", "360.25"}},
              {4, "press", {"Canvas/Panel/My Button"}},
              {9, "invite", {"picked", "ann", "a \"quoted\" friend"}},
              {130, "store", {"fail", "PaymentDeclined"}}};
  r.checks = {hashOf("a"), hashOf("b")};
  r.endDump = hashOf("dump");
  r.endSave = hashOf("save");
  return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  Replay in = sample();
  auto read = fromText(toText(in));
  // An assertion rather than an expectation, because the next line dereferences the result.
  ASSERT_TRUE(read) << read.why();
  const Replay& out = *read;
  EXPECT_EQ(out.seed, in.seed);
  EXPECT_EQ(out.clockTicks, in.clockTicks);
  EXPECT_EQ(out.save, in.save);
  // The sample never sets friends, so an unset field has to come back unset rather than as an
  // empty value.
  EXPECT_FALSE(out.friends);
  EXPECT_EQ(out.preferences, in.preferences);
  EXPECT_EQ(out.frameTimes, in.frameTimes);  // floats exactly
  // The loop indexes both lists by the same i, so a difference in length has to stop the test
  // first.
  ASSERT_EQ(out.events.size(), in.events.size());
  for (size_t i = 0; i < in.events.size(); ++i) {
    EXPECT_EQ(out.events[i].frame, in.events[i].frame);
    EXPECT_EQ(out.events[i].kind, in.events[i].kind);
    EXPECT_EQ(out.events[i].args, in.events[i].args);
  }
  EXPECT_EQ(out.checks, in.checks);
  EXPECT_EQ(out.endSave, in.endSave);
}

TEST(ReplayFile, Base64RoundTripsEveryLengthAndRejectsJunk) {
  std::string bytes;
  // Lengths 0 to 7 cover each remainder modulo 3, and so each amount of padding, more than once.
  // The bytes run up from 250, and the seventh wraps from 256 to 0, so high bytes and a NUL are
  // both encoded.
  for (int n = 0; n < 8; ++n) {
    std::string back;
    ASSERT_TRUE(base64Decode(base64Encode(bytes), back));
    EXPECT_EQ(back, bytes);
    bytes += static_cast<char>(250 + n);
  }
  EXPECT_EQ(base64Encode("Man"), "TWFu");
  EXPECT_EQ(base64Encode("Ma"), "TWE=");
  std::string out;
  // In turn: a length that is not a multiple of four, padding in the middle, a character outside
  // the alphabet, padding at the front, and a group made only of padding.
  for (const char* junk : {"TWF", "TW=u", "T*Fu", "=TWF", "TWFu===="})
    EXPECT_FALSE(base64Decode(junk, out)) << junk;
}

// A damaged or hostile replay: one line that says what is wrong.
TEST(ReplayFile, DamagedOrHostileFilesGiveOneClearError) {
  nlohmann::json good = nlohmann::json::parse(toText(sample()));
  struct Case {
    const char* name;
    // Edits the parsed JSON in place. An input entry is one flat array of frame, kind and then the
    // arguments, so [1][3] is the second argument of the second event.
    std::function<void(nlohmann::json&)> damage;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"another format", [](auto& j) { j["format"] = "something else"; }, "not a Pawvale replay"},
      {"a newer version", [](auto& j) { j["version"] = 2; }, "format version 2"},
      {"no frames", [](auto& j) { j.erase("frames"); }, "no \"frames\""},
      {"frames as text", [](auto& j) { j["frames"] = "130"; }, "wrong type"},
      {"too many frames", [](auto& j) { j["frames"] = 1LL << 40; }, "out of range"},
      {"a negative seed", [](auto& j) { j["seed"] = -1; }, "negative"},
      {"an unknown input", [](auto& j) { j["input"][1][1] = "teleport"; }, "unknown input \"teleport\""},
      {"an input after the end", [](auto& j) { j["input"][5][0] = 131; }, "out of range"},
      {"input out of order", [](auto& j) { j["input"][0][0] = 5; }, "not in frame order"},
      {"a touch with a phase of 9", [](auto& j) { j["input"][1][3] = "9"; }, "phase"},
      {"a position that is not a number", [](auto& j) { j["input"][2][3] = "1e999"; }, "pointer"},
      {"a store answer it does not know", [](auto& j) { j["input"][5][3] = "Bribe"; }, "store:"},
      {"an endless word", [](auto& j) { j["input"][3][2] = std::string(5000, 'x'); }, "too long"},
      {"a frame time of a minute", [](auto& j) { j["frameTimes"][1][1] = 60; }, "from 0 to 1 s"},
      {"no time for the first frame", [](auto& j) { j["frameTimes"][0][0] = 2; }, "first frame"},
      {"a missing scene hash", [](auto& j) { j["checks"]["hashes"].erase(0); }, "do not fit"},
      {"a hash that is not one", [](auto& j) { j["end"]["dump"] = "../../etc/passwd"; }, "not a hash"},
      {"a save that is not base64", [](auto& j) { j["start"]["save"] = "!!!!"; }, "not base64"},
      {"a kind with control characters", [](auto& j) { j["input"][1][1] = "a\nb\x1b[2J"; },
       "unknown input \"a\\x0ab\\x1b[2J\""},
      {"preferences nested without end",
       [](auto& j) {
         nlohmann::json deep = nlohmann::json::object();
         // Each pass wraps the previous value in one more object, far past the limit of 16. Moving
         // it avoids copying the whole chain every time.
         for (int i = 0; i < 10000; ++i) deep = nlohmann::json{{"k", std::move(deep)}};
         j["start"]["preferences"] = std::move(deep);
       },
       "\"preferences\": the preferences nest deeper than 16 levels"},
      {"preferences too large",
       [](auto& j) {
         // 70000 characters in a single value pass 64 KiB (65536 bytes) without any deep nesting,
         // so the size limit is reached on its own.
         j["start"]["preferences"] = {{"big", std::string(70000, 'x')}};
       },
       "the preferences are larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh copy, so one case's damage never carries over into the next.
    nlohmann::json j = good;
    c.damage(j);
    auto read = fromText(j.dump());
    EXPECT_FALSE(read) << c.name;
    const std::string& error = read.why();
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    // No byte below 0x20 may appear, which rules out newlines and escape sequences in the message.
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail
    // here.
    for (char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << c.name << ": " << error;
  }
  // A JSON error quotes what it read: written out too.
  auto quoted = fromText("{\"format\": \"pawvale replay\"\x01\r\x1b}");
  EXPECT_FALSE(quoted);
  for (char ch : quoted.why()) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << quoted.why();
  auto cut = fromText(toText(sample()).substr(0, 200));
  EXPECT_FALSE(cut);
  EXPECT_NE(cut.why().find("not valid JSON"), std::string::npos) << cut.why();
  // One byte over the limit. Spaces alone are not valid JSON either, so expecting "larger than"
  // shows that the size is what gets reported.
  auto large = fromText(std::string(kMaxFileBytes + 1, ' '));
  EXPECT_FALSE(large);
  EXPECT_NE(large.why().find("larger than"), std::string::npos) << large.why();
}

// Bytes flipped, cut off or repeated anywhere: the reader says yes or gives
// one line, and what it accepts is still within its bounds.
TEST(ReplayFile, MangledFilesNeverGetPastTheChecks) {
  const std::string good = toText(sample());
  // A fixed start makes the xorshift below give the same edits on every run, so a failure can be
  // repeated. It must not be zero, because zero would stay zero.
  std::uint64_t x = 12345;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  // An array of single characters, not a string literal, so sizeof counts exactly the 14 listed
  // bytes, the NUL among them.
  const char junk[] = {'"', '\\', '[', ']', '{', '}', ',', ':', '0', '9', '-', 'e', '\0', '\xff'};
  int accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = good;
    // One to four edits, each applied to the result of the one before.
    for (int edits = 1 + static_cast<int>(next() % 4); edits > 0; --edits) {
      size_t at = next() % text.size();
      switch (next() % 3) {
        case 0:
          text[at] = junk[next() % sizeof junk];
          break;
        case 1:
          text.resize(at);
          break;
        default:
          // Repeats up to 39 bytes in front of themselves; substr stops at the end of the text
          // when fewer are left.
          text.insert(at, text.substr(at, next() % 40));
      }
      // Cutting at position 0 empties the text, and the next edit would then take a remainder by
      // zero.
      if (text.empty()) text.push_back('x');
    }
    auto read = fromText(text);
    if (read) {
      ++accepted;
      const Replay& out = *read;
      EXPECT_LE(out.frames, kMaxFrames);
      for (const Event& e : out.events) EXPECT_TRUE(checkEvent(e)) << checkEvent(e).why();
      // The count has to match exactly: the sample's 130 frames go with two hashes.
      EXPECT_EQ(out.checks.size(), static_cast<size_t>(out.frames / out.checkEvery));
    } else {
      EXPECT_FALSE(read.why().empty());
      EXPECT_EQ(read.why().find('\n'), std::string::npos) << read.why();
    }
  }
  EXPECT_LT(accepted, 3000);  // the mangling does reach the checks
}

// Keeps only the kind of each input it hears, in order, which is enough to tell which entries got
// through.
class Heard : public InputListener {
 public:
  void onInput(const InputEvent& e) override { events.push_back(e.kind); }
  void onFrame(Engine&, float) override {}
  std::vector<std::string> events;
};

TEST(InputLog, HearsTheOutermostInputOnlyAndNothingInsideAFrame) {
  Heard heard;
  // The log is given the address of a local, so the listener is cleared again before the test
  // ends.
  InputLog::setListener(&heard);
  {
    // An entry lasts as long as its scope. The press is built while the pointer entry is still
    // open, so it counts as nested and is not heard.
    InputLog::Entry touch("pointer", {"up", "1", "2"});
    InputLog::Entry click("press", {"Button"});  // the click the touch made
  }
  // The block above has closed both of its entries, so this one is outermost again and is heard.
  InputLog::Entry key("key", {"up"});
  {
    InputLog::InsideFrame frame;
    InputLog::Entry answer("store", {"approve"});  // a dialog answering during a frame
  }
  InputLog::setListener(nullptr);
  InputLog::Entry unheard("key", {"down"});
  EXPECT_EQ(heard.events, (std::vector<std::string>{"pointer", "key"}));
}

}  // namespace
}  // namespace pv::replay
