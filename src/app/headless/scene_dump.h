#pragma once
// The scene dump: the active scene's name, the game time and every scene
// object (kept-alive ones too) with its path, tag, active flags, position,
// scale, the state of its UI and sprite components and its behaviours' own
// fields. Deterministic: the same seed and script give the same bytes (no
// addresses, no wall-clock values; floats written in their shortest form).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/result.h"

namespace pv {
class Engine;
}

namespace pv::headless {

nlohmann::ordered_json sceneDump(const Engine& engine);
// The dump as indented JSON text with a final line break.
std::string sceneDumpText(const Engine& engine);
// Written, or why the file cannot be written.
Result<> writeSceneDump(const Engine& engine, const std::filesystem::path& file);

// A float as the JSON number that reads back as the same float ("0.1", not
// "0.10000000149011612"); -0 is written as 0.
double tidy(float v);

}  // namespace pv::headless
