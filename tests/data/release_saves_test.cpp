// The saves of every release, frozen as that release's game wrote them
// (tests/fixtures/saves/<version>/, made by freeze.sh there): this build
// loads each of them without a word of damage and with every field the
// release saved as that release's `save show` printed it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "data/data_controller.h"
#include "data/data_fixture.h"
#include "data/saved_fields.h"
#include "platform/log.h"

namespace pv {
namespace {

using nlohmann::json;
using savedfields::Overloaded;
using savedfields::SavedField;
using test::DataDirTest;
using test::readBytes;
using test::writeBytes;

const std::filesystem::path releaseSaves = std::filesystem::path(PAWVALE_SOURCE_DIR) / "tests/fixtures/saves";

// The name a catalogue flag has in the file.
template <class S>
std::string memberNamed(std::span<const savedfields::RecordMember<S>> members, bool S::*flag) {
  for (const auto& m : members)
    if (const auto* p = std::get_if<bool S::*>(&m.where); p && *p == flag) return m.name;
  return "";
}

json shownAs(const DateTime& t) { return t.toString(); }
json shownAs(bool b) { return b; }

// Where the loaded progress differs from what the release saved in `field`.
std::vector<std::string> differences(const SavedField& field, const json& saved, const DataController& d) {
  std::vector<std::string> out;
  auto differ = [&](const std::string& where, const json& now, const json& then) {
    if (now != then) out.push_back(where + ": " + now.dump() + ", saved " + then.dump());
  };
  std::visit(Overloaded{
                 [&](const savedfields::SettingsRecord& f) {
                   differ("volume", (d.*f.game)->volume, saved.at("volume"));
                   differ("enableSoundFX", (d.*f.game)->enableSoundFX, saved.at("enableSoundFX"));
                 },
                 [&]<class V>(const savedfields::Dictionary<V>& f) {
                   json now = json::object();
                   (d.*f.game)->forEachEntry([&](const std::string& k, const V& v) { now[k] = shownAs(v); });
                   differ("entries", now, saved);
                 },
                 [&]<class S, class E>(const savedfields::Catalogue<S, E>& f) {
                   const std::vector<E>& entries = d.*f.game;
                   // Items past this build's catalogue are not taken.
                   for (std::size_t i = 0; i < std::min(entries.size(), saved.size()); ++i)
                     for (const auto& flag : f.flags) {
                       const std::string name = memberNamed(f.members, flag.saved);
                       differ(std::to_string(i) + "." + name, entries[i].*flag.entry, saved[i].at(name));
                     }
                 },
                 [&](const savedfields::String& f) {
                   const auto& s = d.*f.game;
                   differ("value", s ? json(*s) : json(nullptr), saved);
                 },
                 [&]<class T>(const savedfields::Plain<T>& f) { differ("value", d.*f.game, saved); },
             },
             field.place);
  return out;
}

using ReleaseSaves = DataDirTest;

TEST_F(ReleaseSaves, EveryReleasesSaveLoadsWithItsProgressIntact) {
  std::set<std::string> frozen;
  for (const auto& e : std::filesystem::directory_iterator(releaseSaves))
    if (e.is_directory()) frozen.insert(e.path().filename().string());
  // The first release's save at least; each later one joins when it ships.
  EXPECT_TRUE(frozen.count(savedfields::releases[0]));
  ASSERT_FALSE(frozen.empty());

  for (const std::string& release : frozen) {
    SCOPED_TRACE(release);
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    writeBytes(dataFile(), readBytes(releaseSaves / release / "data"));
    json saved;
    std::ifstream(releaseSaves / release / "progress.json") >> saved;

    Debug::Capture log;
    Engine engine;
    runStartScene(engine);
    DataController* d = DataController::instance;
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->takeSaveNotices().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);

    std::set<std::string> fields;
    for (const SavedField& field : savedfields::table()) {
      fields.insert(field.name);
      if (!saved.contains(field.name)) continue;  // added after that release
      for (const std::string& diff : differences(field, saved.at(field.name), *d))
        ADD_FAILURE() << field.name << " " << diff;
    }
    // Every field the release saved is still read.
    for (const auto& [name, value] : saved.items()) EXPECT_TRUE(fields.count(name)) << name;
  }
}

// The frozen save is what that release's game made, not a hand-made file:
// a few of the things its generator did, read back.
TEST_F(ReleaseSaves, TheFirstReleasesSaveHoldsARealPlayersProgress) {
  writeBytes(dataFile(), readBytes(releaseSaves / "0.1.0" / "data"));
  Engine engine;
  runStartScene(engine);
  DataController* d = DataController::instance;
  ASSERT_TRUE(d);
  EXPECT_GT(d->totalGamesPlayed, 10);
  EXPECT_GT(d->treats, 50000 - 5000);  // a pack of 50,000, less the shop
  EXPECT_TRUE(d->skins.at(2).isUnlocked);
  EXPECT_EQ(d->selectedSkin, 2);
  EXPECT_EQ(d->selectedBackground, 3);
  EXPECT_TRUE(d->pickups.at(0).upgradedFrequency);
  EXPECT_TRUE(d->pickups.at(8).upgradedPower);
  EXPECT_EQ(d->userDifficulty, 2);
  EXPECT_EQ(d->spawnMode, 1);
  EXPECT_TRUE(d->isOneHandControls);
  EXPECT_EQ(d->friendsInvitedThisWeek->count(), 3);
  EXPECT_TRUE(d->shownSixth);
}

}  // namespace
}  // namespace pv
