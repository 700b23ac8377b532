/*
 * Feeds the game one spoiled save after another and checks that the start still reaches the menu,
 * logs a single error with the reason, keeps the bad bytes under a dated name and writes a new
 * save that loads. Each case in the table builds its own bytes: some are typed in or cut from a
 * fixture file, others come from a valid record graph that is edited and then written out. The
 * fixture's empty directory and stopped clock make the dated name predictable. The last test
 * covers that name being taken already.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/game_data.h"
#include "nrbf/nrbf.h"
#include "platform/log.h"

namespace pv {
namespace {

using test::DataDirTest;
using test::nrbfFixture;
using test::readBytes;
using test::writeBytes;

// The default save of a catalogue game, as the record graph, changed by `edit`.
std::vector<std::uint8_t> edited(const std::function<void(nrbf::Document&, nrbf::Record&)>& edit) {
  // Only the settings and music packs are taken from the catalogue; the rest of g keeps its
  // defaults.
  DataController d;
  catalogue::applyCatalogue(d);
  GameData g;
  // Six default skins give the edits records to reach: the cases below touch items 0 and 3.
  g.skins.resize(6);
  g.settings = d.settings;
  g.musicPacks = d.musicPacks;
  nrbf::Document doc = savedata::toDocument(g);
  // The edit comes before the writing, so the bytes are laid out from the changed graph and need
  // no patching. The cast is there because doc.root is a pointer to a const record.
  edit(doc, const_cast<nrbf::Record&>(*doc.root));
  return nrbf::write(doc);
}

std::vector<std::uint8_t> longLeaderboardsName() {
  // The reference file with the length of leaderboardsName (one byte at
  // 0x565) replaced by a length of 2^31 - 1.
  auto b = nrbfFixture("fresh_6_4_14.bin");
  // A length is stored seven bits to a byte, low bits first, with the top bit set while more bytes
  // follow. Four times 0xFF gives 28 one bits and 0x07 adds three above them, which makes 2^31 -
  // 1.
  const std::uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  // One byte goes out and five come in at the same place, so all that follows moves back by four
  // bytes.
  b.erase(b.begin() + 0x565);
  b.insert(b.begin() + 0x565, std::begin(huge), std::end(huge));
  return b;
}

std::vector<std::uint8_t> deeplyNested() {
  // A GameData whose unknown member holds structs inside structs, 200 deep.
  std::vector<std::uint8_t> b = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
  // Writes the low byte first: -2 becomes FE FF FF FF. The cast to unsigned keeps the shift on the
  // plain bit pattern of a negative number.
  auto i32 = [&](std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  };
  // A single length byte only does for strings under 128 bytes, as both names used here are.
  auto str = [&](const std::string& s) {
    b.push_back(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  b.push_back(4);
  i32(1);
  str("GameData");
  i32(1);
  str("deep");
  b.push_back(2);
  // Each round opens a record with a new id, from -2 down to -201, that borrows the layout of id
  // 1. That layout has one member, so the next record lands inside the one before it.
  for (int i = 0; i < 200; ++i) {
    b.push_back(1);
    i32(-2 - i);
    i32(1);
  }
  b.push_back(10);
  b.push_back(11);
  return b;
}

struct Damage {
  const char* name;
  // A function rather than ready bytes, so a case is built only when its turn comes.
  std::function<std::vector<std::uint8_t>()> bytes;
  const char* reason;  // part of the error line
};

std::vector<Damage> damages() {
  using nrbf::Primitive;
  using nrbf::Record;
  using nrbf::Value;
  // In the edits below, values[i] belongs to classInfo->members[i], so the two lists must change
  // together. A ClassInfo is copied before it is changed, which leaves other records of the same
  // class as they were.
  return {
      {"empty file", [] { return std::vector<std::uint8_t>{}; }, "ends too early"},
      {"not a save file at all",
       [] {
         return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'};
       },
       "header"},
      {"truncated",
       [] {
         auto b = nrbfFixture("fresh_6_4_14.bin");
         b.resize(2000);
         return b;
       },
       "ends too early"},
      {"root is not a GameData",
       [] {
         nrbf::Document doc;
         auto info = std::make_shared<nrbf::ClassInfo>(
             nrbf::ClassInfo{"Settings",
                             savedata::gameLibrary,
                             {{"volume", nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Single)}}});
         Record& r = doc.addClass(info);
         r.values[0] = Primitive(1.0f);
         doc.root = &r;
         return nrbf::write(doc);
       },
       "not a GameData"},
      {"treats is a string",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
           // The declared type changes along with the value, so the file agrees with itself and
           // only the expected type is wrong.
           info->members[0].type = nrbf::TypeInfo::string();
           root.classInfo = doc.keep(info);
           root.values[0] = Value(&doc.addString("lots"));
         });
       },
       "GameData.treats is a String, not an Int32"},
      {"settings is null",
       [] { return edited([](nrbf::Document&, Record& root) { root.values[2] = Value(); }); },
       "GameData.settings is null"},
      {"a skin is null",
       [] {
         return edited([](nrbf::Document&, Record& root) {
           // The other five skins stay intact: one null item must be enough to refuse the file.
           const_cast<Record*>(root.member("skins")->record())->values[3] = Value();
         });
       },
       "an item of GameData.skins is null"},
      {"music pack value is an int",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           const Record* pairs = root.member("musicPacks")->record()->member("KeyValuePairs")->record();
           Record* pair = const_cast<Record*>(pairs->values[1].record());
           auto info = std::make_shared<nrbf::ClassInfo>(*pair->classInfo);
           info->members[1].type = nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Int32);
           pair->classInfo = doc.keep(info);
           pair->values[1] = Primitive(std::int32_t{1});
         });
       },
       "not a Boolean"},
      {"music pack key twice",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           const Record* pairs = root.member("musicPacks")->record()->member("KeyValuePairs")->record();
           // Relies on the catalogue having calmMusic in a slot other than 2, so that the key now
           // occurs twice.
           const_cast<Record*>(pairs->values[2].record())->values[0] = Value(&doc.addString("calmMusic"));
         });
       },
       "twice"},
      // A member the game always writes, missing: one flipped bit in its name
      // is enough, and the value would silently fall back to its default.
      {"treats renamed by a flipped bit",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           auto info = std::make_shared<nrbf::ClassInfo>(*root.classInfo);
           info->members[0].name = "treaRs";
           root.classInfo = doc.keep(info);
         });
       },
       "GameData.treats is missing"},
      {"a GameData with no members",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           root.classInfo = doc.keep(
               std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{"GameData", savedata::gameLibrary, {}}));
           root.values.clear();
         });
       },
       "is missing"},
      {"skins lack isUnlocked",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           Record* skin = const_cast<Record*>(root.member("skins")->record()->values[0].record());
           auto info = std::make_shared<nrbf::ClassInfo>(*skin->classInfo);
           info->members[1].name = "isUnlockeD";
           skin->classInfo = doc.keep(info);
         });
       },
       "SkinSerializable.isUnlocked is missing"},
      {"settings lack the volume",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           Record* settings = const_cast<Record*>(root.member("settings")->record());
           auto info = std::make_shared<nrbf::ClassInfo>(*settings->classInfo);
           // Member and value go at the same index. Without the second erase, each later value
           // would stand under the wrong member.
           info->members.erase(info->members.begin());
           settings->classInfo = doc.keep(info);
           settings->values.erase(settings->values.begin());
         });
       },
       "Settings.volume is missing"},
      {"music packs lack their comparer",
       [] {
         return edited([](nrbf::Document& doc, Record& root) {
           Record* packs = const_cast<Record*>(root.member("musicPacks")->record());
           auto info = std::make_shared<nrbf::ClassInfo>(*packs->classInfo);
           info->members.erase(info->members.begin() + 1);
           packs->classInfo = doc.keep(info);
           packs->values.erase(packs->values.begin() + 1);
         });
       },
       "musicPacks.Comparer is missing"},
      {"impossible length", longLeaderboardsName, "longer than what is left"},
      {"reference cycle",
       [] { return edited([](nrbf::Document&, Record& root) { root.values[2] = Value(&root); }); }, "circle"},
      {"absurd nesting", deeplyNested, "nested deeper"},
  };
}

using DamagedSaveFile = DataDirTest;

TEST_F(DamagedSaveFile, IsKeptAsideAndTheGameStartsFreshAndReachesTheMenu) {
  for (const Damage& c : damages()) {
    SCOPED_TRACE(c.name);
    // With the clock stopped, every case would keep its file under the same name. Emptying the
    // directory frees that name; otherwise the second case would find it taken and get a suffix.
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    const std::vector<std::uint8_t> bad = c.bytes();
    writeBytes(dataFile(), bad);

    // Declared before the engine's block, so it captures the whole run and can still be read once
    // the engine is gone.
    Debug::Capture log;
    {
      Engine engine;
      runStartScene(engine);
      EXPECT_EQ(engine.activeScene(), "Menu");
      DataController* d = DataController::instance;
      // An ASSERT leaves the whole test, so a failure here also skips the cases still to come.
      ASSERT_TRUE(d);
      // Fresh progress with the catalogue's values.
      EXPECT_EQ(d->treats, 0);
      EXPECT_TRUE(d->isFirstLaunch);
      EXPECT_TRUE(d->skins[0].isUnlocked);
      EXPECT_EQ(d->settings->volume, catalogue::startVolume);
    }
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    // Reads the last captured line, so nothing may be logged after the error.
    const std::string& line = log.lines().back().text;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("data.damaged-20260601-120000"), std::string::npos) << line;

    // The damaged file is kept byte for byte, and a fresh save took its place.
    EXPECT_EQ(readBytes(dir / "data.damaged-20260601-120000"), bad);
    Result<GameData> fresh = savedata::deserialize(readBytes(dataFile()), GameData{});
    EXPECT_TRUE(fresh) << fresh.why();
  }
}

TEST_F(DamagedSaveFile, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
  // Takes the name that the fixed clock will produce, so the start has to find another one.
  writeBytes(dir / "data.damaged-20260601-120000", {1, 2, 3});
  writeBytes(dataFile(), {4, 5, 6});
  Debug::Capture log;
  Engine engine;
  runStartScene(engine);
  EXPECT_EQ(readBytes(dir / "data.damaged-20260601-120000"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(readBytes(dir / "data.damaged-20260601-120000-2"), (std::vector<std::uint8_t>{4, 5, 6}));
}

}  // namespace
}  // namespace pv
