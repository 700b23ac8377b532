// The page's program. Normally it starts the game; with "?scenario" in the
// address it waits for the page's script to run a scenario script through
// pv_run_scenario instead (the same steps, seed and clock as
// `pawvale --headless --script`), which is how the page's dumps are compared
// with the native ones.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/headless/headless_game.h"
#include "app/headless/scene_dump.h"
#include "app/headless/script.h"
#include "app/web/web_page.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_services.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {
std::string scenarioResult;
}

extern "C" {

// Runs `script` headless with the given seed and clock on fresh progress and
// returns {"status": "finished"|"failed"|"stopped"|"bad", "why": ..., "dump": ...}.
EMSCRIPTEN_KEEPALIVE const char* pv_run_scenario(const char* script, const char* seed, const char* clock) {
  using namespace pv;
  nlohmann::ordered_json out;
  try {
    Seeds::setMaster(std::strtoull(seed, nullptr, 10));
    if (auto start = DateTime::parse(clock)) Clock::setFixed(*start);
    std::filesystem::remove_all("/scenario");
    std::filesystem::create_directories("/scenario");
    Files::setDataDir("/scenario");
    setAnalytics(std::make_shared<LocalAnalytics>("/scenario/analytics.jsonl"));
    Application::setUrlOpener([](const std::string& url) { Debug::log("Would open " + url); });
    local::setInteractive(false);

    headless::Script parsed;
    headless::Script::Failure failure;
    if (!headless::Script::parse(script, parsed, failure)) {
      out["status"] = "bad";
      out["why"] = "line " + std::to_string(failure.line) + ": " + failure.why;
    } else {
      headless::RunOptions options;
      options.headless = true;
      headless::HeadlessGame game(options);
      if (auto started = game.start(); !started) {
        out["status"] = "bad";
        out["why"] = started.why();
      } else {
        auto outcome = parsed.run(game, failure);
        out["status"] = outcome == headless::Script::Outcome::Finished ? "finished"
                        : outcome == headless::Script::Outcome::Failed ? "failed"
                                                                       : "stopped";
        if (outcome == headless::Script::Outcome::Failed)
          out["why"] = "line " + std::to_string(failure.line) + ": " + failure.why;
        out["dump"] = headless::sceneDumpText(game.engine());
      }
    }
  } catch (const std::exception& e) {
    out["status"] = "failed";
    out["why"] = e.what();
  }
  scenarioResult = out.dump();
  return scenarioResult.c_str();
}

}  // extern "C"

int main() {
  if (pv::web::page::option("scenario").empty() &&
      !EM_ASM_INT({ return new URLSearchParams(location.search).has("scenario") ? 1 : 0; })) {
    std::string seed = pv::web::page::option("seed");
    if (!seed.empty()) pv::Seeds::setMaster(std::strtoull(seed.c_str(), nullptr, 10));
    if (auto start = pv::DateTime::parse(pv::web::page::option("clock"))) pv::Clock::setFixed(*start);
    pv::web::startLiveGame();
  }
  return 0;
}
