/*
 * Sends known values through a real save file and back out as printed JSON. One DataController is
 * filled from the field table, copied to a GameData, serialized to a temporary file and read by
 * saveShow; the printed names must then match the whole table, and the plain values those noted
 * while filling.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "app/headless/save_tool.h"
#include "content/catalogue.h"
#include "data/difficulties.h"
#include "data/saved_fields.h"

namespace pv {
namespace {

using nlohmann::ordered_json;
using savedfields::Overloaded;

// A value the field can hold in play, taken from `n` (as n itself where it can).
int reachable(const savedfields::Int32& f, const DataController& d, int n) {
  const auto& r = f.reachable;
  // n wraps around the difficulty rows: with 3 rows, 100 would pick row 1.
  if (r.known) {
    const auto& rows = difficulties();
    return rows[static_cast<std::size_t>(n) % rows.size()].saved;
  }
  // positionIn gives the divisor, so it must not be 0; a count of 6 would turn 100 into 4.
  if (r.positionIn) {
    GameData g;
    savedfields::copyOut(d, g);
    return n % static_cast<int>(r.positionIn(g));
  }
  return std::clamp(n, r.min, r.max);
}

// `pawvale save show` prints the saved fields under their names, in the
// table's order, each plain one with the value the game saved.
TEST(SaveShowFields, PrintEverySavedFieldUnderItsNameWithTheSavedValue) {
  DataController d;
  catalogue::applyCatalogue(d);
  ordered_json expected = ordered_json::object();
  // Counting up gives each plain field its own starting number, which helps to expose a value
  // printed under another field's name.
  int next = 100;
  for (const savedfields::SavedField& field : savedfields::table())
    std::visit(
        Overloaded{
            [&](const savedfields::Int32& f) { expected[field.name] = d.*f.game = reachable(f, d, next++); },
            [&](const savedfields::Boolean& f) { expected[field.name] = d.*f.game = (next++ % 2 == 0); },
            [&](const savedfields::String& f) {
              d.*f.game = "Whiskers " + std::to_string(next++);
              expected[field.name] = *(d.*f.game);
            },
            [](const auto&) {},
        },
        field.place);
  GameData g;
  savedfields::copyOut(d, g);
  const auto file = std::filesystem::temp_directory_path() / ("pawvale-fields-" + std::to_string(::getpid()));
  {
    // The inner scope closes the stream, so the bytes are written out before saveShow opens the
    // file.
    const auto bytes = savedata::serialize(g);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::ostringstream out, err;
  ASSERT_EQ(headless::saveShow(file, out, err), 0) << err.str();
  std::filesystem::remove(file);
  const ordered_json shown = ordered_json::parse(out.str());

  std::vector<std::string> names, table;
  for (const auto& [name, value] : shown.items()) names.push_back(name);
  for (const savedfields::SavedField& field : savedfields::table()) table.push_back(field.name);
  // Fields of the other kinds are checked here, by name and place; they have no entry in expected.
  EXPECT_EQ(names, table);
  for (const auto& [name, value] : expected.items()) EXPECT_EQ(shown[name], value) << name;
}

}  // namespace
}  // namespace pv
