/*
 * Plays the game by queueing button presses and taps at the start of frames. Each frame first
 * checks for a change of scene, then counts down one wait shared by menu and game, and then lets
 * the handler of the current scene act. In a run, steering scores five lanes from the items in
 * view and presses at most one button per look. The tallies of a run gather in one report, which
 * is stored when the run ends; its treats are filled in later, from the menu or at the end.
 */
#include "app/headless/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "app/headless/player_input.h"
#include "data/data_controller.h"
#include "data/item_kinds.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pv::headless {

namespace {

// How the player plays.
constexpr int reactionFrames = 5;    // frames between two looks at the lanes
constexpr float lookAhead = 10;      // world units to the right of the cat
constexpr float freshSeconds = 30;   // attention is sharp this long into a run
constexpr float tiringSeconds = 90;  // then lapses grow to nearly always over this long
constexpr int menuPause = 30;        // frames spent looking at a screen before pressing
constexpr int gameOverPause = 90;    // frames spent looking at the game-over screen

// Null both for a missing object and for an inactive one, so callers treat the two alike.
GameObject* shown(Engine& engine, const char* name) {
  GameObject* go = engine.find(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}

// Asked before a press is queued, because a hook's press that misses only logs a warning.
bool usable(Engine& engine, const char* name) {
  GameObject* go = shown(engine, name);
  return go && go->getComponent<Button>() && usableByPlayer(go, "button").ok();
}

// The number a display shows (" 9", "120"), or `fallback`.
int shownNumber(Engine& engine, const char* name, int fallback) {
  GameObject* go = engine.find(name);
  Text* t = go ? go->getComponent<Text>() : nullptr;
  if (!t) return fallback;
  // Reading skips leading blanks and ignores what follows the number; text that does not start
  // with a number gives the fallback.
  std::istringstream in(t->text);
  int n = 0;
  return in >> n ? n : fallback;
}

// What the player knows of the cat from the screen.
struct Seen {
  int lives = 0;
  int mostLives = 0;
  bool wet = false, furball = false, poisoned = false, upsideDown = false;
};

// How much the player wants an item of this kind, given what it sees.
float worth(const std::string& tag, const Seen& s) {
  // While furball or poison is on, harmful items cost far less: HPDecrease drops from -5 to -0.5.
  bool shielded = s.furball || s.poisoned;
  int half = (s.mostLives + 1) / 2;
  if (tag == "HPIncrease") return s.lives < s.mostLives ? 3.f : 1.f;
  if (tag == "HPDecrease") return shielded ? -0.5f : -5.f;
  if (tag == "Lightning") return shielded ? -0.5f : (s.wet ? -6.f : -3.f);
  if (tag == "Water") return -1.f;
  if (tag == "BlowDryer") return s.wet ? 2.f : 0.3f;
  if (tag == "LuckUp") return 1.5f;
  if (tag == "LuckDown") return shielded ? -0.3f : -2.f;
  if (tag == "ScoreBoost") return 2.f;
  if (tag == "Fureball") return s.furball ? 0.5f : 2.f;
  if (tag == "Poison") return s.poisoned ? 0.f : (s.furball ? -0.5f : -4.f);
  if (tag == "Antidote") return s.poisoned ? 3.f : 0.2f;
  if (tag == "UpsideDown") return s.upsideDown ? 1.f : -1.5f;
  if (tag == "CatHospital") return s.wet || s.poisoned || s.upsideDown ? 2.f : 1.f;
  // Wanted below half of the most lives seen, shunned above it. With 9 as the most, half is 5: 3
  // lives give 2, 5 give 0, and 7 give -3, or 0 when poisoned.
  if (tag == "Lambda") return s.lives < half ? 2.f : s.lives > half ? (s.poisoned ? 0.f : -3.f) : 0.f;
  if (tag == "ForceUp" || tag == "ForceDown") return -0.3f;
  // Any other kind by what it looks like: a cute thing, or one not met above.
  switch (itemClassOf(tag)) {
    case ItemClass::Good:
      return 1.f;
    case ItemClass::Bad:
      return shielded ? -0.5f : -2.f;
    case ItemClass::Tricky:
      break;
  }
  // Slightly positive, so a tricky item draws the cat a little and never counts as danger.
  return 0.1f;
}

// Lanes lie 2 units apart around y = 0: -4 is lane 0, 0 is lane 2, 4 is lane 4. Heights beyond
// them are clamped to the outer lanes.
int laneOf(float y) { return std::clamp(static_cast<int>(std::lround(y / 2)) + 2, 0, 4); }

}  // namespace

const std::vector<GameObject*>& ItemObjects::of(const Engine& engine) {
  // The engine is compared as well as the version, since another engine could have reached the
  // same count. The list is refilled in place, so a later call can change what an earlier
  // reference shows.
  if (engine_ != &engine || version_ != engine.objectsVersion()) {
    engine_ = &engine;
    version_ = engine.objectsVersion();
    items_.clear();
    for (GameObject* go : engine.objects())
      if (isItemTag(go->tag)) items_.push_back(go);
  }
  return items_;
}

Result<std::unique_ptr<FrameHook>> makeAutoplay(const RunOptions& options) {
  return std::unique_ptr<FrameHook>(std::make_unique<Autoplay>(options));
}

// Without a seed the choices start from 1. The mask keeps the low 31 bits, so the int is never
// negative.
Autoplay::Autoplay(const RunOptions& options)
    : rng_(static_cast<int>(options.seed.value_or(1) & 0x7FFFFFFF)) {}

void Autoplay::beforeFrame(FrameContext& ctx) {
  Engine& engine = ctx.engine;
  const std::string& scene = engine.activeScene();
  if (scene != scene_) {
    // Must come before the resets below, which would wipe the report and the reason the run ended.
    if (inRun_ && scene != "Game") closeRun(overSeen_ ? "game over" : "leaving the run");
    scene_ = scene;
    sceneFrames_ = 0;
    wait_ = menuPause;
    if (scene == "Game") {
      inRun_ = true;
      overSeen_ = false;
      current_ = {};
      // -1 means no reading yet, so the first number shown is not taken for a loss.
      shownLives_ = -1;
      mostLives_ = 0;
      runSeconds_ = 0;
    }
  }
  ++sceneFrames_;
  // Counted down before the handlers act: a wait of 5 set in frame k lets the next action happen
  // in frame k + 5.
  if (wait_ > 0) --wait_;
  if (scene == "Menu") inMenu(ctx);
  if (scene == "Game") inGame(ctx);
}

void Autoplay::inMenu(FrameContext& ctx) {
  Engine& engine = ctx.engine;
  if (wait_ > 0) return;
  // Read once the menu pause is over and before a new run can start. closeRun stores a report
  // whenever it sets this flag, so runs_ is not empty here.
  if (awaitingTreats_) {
    int fallback = DataController::instance ? DataController::instance->treats : 0;
    runs_.back().treatsAfter = shownNumber(engine, "TreatsAmountInMainMenu", fallback);
    awaitingTreats_ = false;
  }
  if (usable(engine, "ConfirmOver13Button")) {
    ctx.input.press("ConfirmOver13Button");
    wait_ = menuPause;
  } else if (usable(engine, "StartGameButton")) {
    ctx.input.press("StartGameButton");
    wait_ = menuPause;
  }
}

void Autoplay::inGame(FrameContext& ctx) {
  Engine& engine = ctx.engine;
  // Before the cat's first frame the display still shows the scene's placeholder.
  if (sceneFrames_ <= 1) return;
  // An unreadable display repeats the last number, so it counts as no change.
  int lives = shownNumber(engine, "HPAmount", shownLives_);
  // Only drops add up: 9 to 7 adds 2, and a later gain takes nothing back. This stands above the
  // wait check so that losses during a pause count too.
  if (shownLives_ >= 0 && lives < shownLives_) current_.livesLost += shownLives_ - lives;
  shownLives_ = lives;
  mostLives_ = std::max(mostLives_, lives);

  if (!overSeen_ && shown(engine, "GameOverPanel")) {
    overSeen_ = true;
    current_.score = shownNumber(engine, "ScoreText", current_.score);
    wait_ = gameOverPause;
  }
  GameObject* cat = shown(engine, "Cat");
  // Usable movement buttons are the sign that play is going on; time is added only then, including
  // frames spent waiting.
  bool running = !overSeen_ && cat && usable(engine, "ButtonUp") && usable(engine, "ButtonDown");
  if (running) runSeconds_ += ctx.dt;
  if (wait_ > 0) return;

  // From here the first match wins: game over, then the notice, then the continue offer, and
  // steering only when none of them is up.
  if (overSeen_) {
    if (usable(engine, "ButtonMainMenu")) {
      ctx.input.press("ButtonMainMenu");
      wait_ = menuPause;
    }
    return;
  }
  if (shown(engine, "NewItemsUnlocked")) {
    ctx.input.tap(
        {static_cast<float>(engine.screenWidth()) / 2, static_cast<float>(engine.screenHeight()) / 2});
    wait_ = menuPause;
    return;
  }
  if (usable(engine, "SaveMeButton")) {
    ctx.input.press("SaveMeButton");
    ++current_.continues;
    wait_ = menuPause;
    return;
  }
  if (running) steer(ctx, cat);
}

void Autoplay::steer(FrameContext& ctx, GameObject* cat) {
  Engine& engine = ctx.engine;
  // Set before anything else, so a lapse or a decision to stay also uses up the reaction time.
  wait_ = reactionFrames;

  // A tired player looks away now and then, and sometimes presses a button by mistake.
  float tiredness =
      std::clamp((static_cast<float>(runSeconds_) - freshSeconds) / tiringSeconds, 0.03f, 0.97f);
  // Tiredness is roughly the chance of a lapse: 3% up to about 33 s, 50% at 75 s, 97% from about
  // 117 s.
  if (rng_.next(0, 1000) < static_cast<int>(tiredness * 1000)) {
    if (rng_.next(0, 4) == 0) ctx.input.press(rng_.next(0, 2) == 0 ? "ButtonUp" : "ButtonDown");
    return;
  }

  Seen seen;
  seen.lives = shownLives_;
  seen.mostLives = mostLives_;
  seen.wet = shown(engine, "WetEffect") != nullptr;
  seen.furball = shown(engine, "FureballEffect") != nullptr;
  seen.poisoned = shown(engine, "PoisonedEffect") != nullptr;
  seen.upsideDown = cat->localScale.y < 0;

  Vec3 at = cat->position();
  int here = laneOf(at.y);
  std::array<float, 5> want{};
  std::array<float, 5> danger{};  // bad items about to reach the cat's column
  for (GameObject* go : items_.of(engine)) {
    if (!go->activeInHierarchy() || !go->getComponent<SpriteRenderer>()) continue;
    Vec3 p = go->position();
    float dx = p.x - at.x;
    if (dx < -1 || dx > lookAhead) continue;
    int lane = laneOf(p.y);
    // Skips items more than 0.3 off a lane's centre: y = 2.4 rounds to lane 3, whose centre is 2,
    // and is left out.
    if (std::fabs(p.y - (lane - 2) * 2.f) > 0.3f) continue;
    float w = worth(go->tag, seen);
    // Nearer items weigh more: a worth of 3 counts as 1 at distance 5, and in full at or behind
    // the cat.
    want[static_cast<size_t>(lane)] += w / (1 + 0.4f * std::max(dx, 0.f));
    if (w < 0 && dx < 1.8f) danger[static_cast<size_t>(lane)] += w;
  }

  // The best lane within reach; the lanes wrap around, so any lane is at most two steps away.
  int best = here;
  float bestScore = want[static_cast<size_t>(here)];
  for (int lane = 0; lane < 5; ++lane) {
    int d = std::abs(lane - here);
    // The shorter way round: lanes 0 and 4 are one step apart, not four. Each step costs 0.25, and
    // the 0.05 margin below keeps the cat from switching between near-equal lanes.
    int steps = std::min(d, 5 - d);
    float score = want[static_cast<size_t>(lane)] - 0.25f * static_cast<float>(steps);
    if (score > bestScore + 0.05f) {
      best = lane;
      bestScore = score;
    }
  }
  if (best == here) return;
  // Up when the target is one or two lanes above, counting past the top: 4 to 0 gives 1, so up; 0
  // to 3 gives 3, so down.
  int up = (best - here + 5) % 5 <= 2 ? 1 : -1;
  int next = (here + up + 5) % 5;
  // Only the next lane matters, as a press moves one lane. With -5 here and -1 there the cat still
  // moves; with equal danger it stays.
  if (danger[static_cast<size_t>(next)] < 0 &&
      danger[static_cast<size_t>(next)] <= danger[static_cast<size_t>(here)])
    return;  // wait until the way is clear
  // Upside-down, the buttons work the other way round.
  bool pressUp = (up > 0) != seen.upsideDown;
  ctx.input.press(pressUp ? "ButtonUp" : "ButtonDown");
}

// Treats are not known yet, so the flag leaves them for the menu, or for finish, to fill in on the
// last report.
void Autoplay::closeRun(const std::string& how) {
  if (!inRun_) return;
  current_.ended = how;
  current_.seconds = runSeconds_;
  runs_.push_back(current_);
  inRun_ = false;
  awaitingTreats_ = true;
}

std::string Autoplay::describe(int number, const RunReport& run) {
  std::ostringstream line;
  line << "run " << number << ": score " << run.score << ", lives lost " << run.livesLost << ", ended by "
       << run.ended;
  if (run.continues > 0)
    line << " after " << run.continues << (run.continues == 1 ? " continue" : " continues");
  // The cast drops the fraction: 59.9 seconds print as 59.
  line << ", " << static_cast<int>(run.seconds) << " s, treats " << run.treatsAfter;
  return line.str();
}

bool Autoplay::finish(std::ostream& out, std::ostream& err) {
  (void)err;
  Engine* engine = Engine::exists() ? &Engine::current() : nullptr;
  // A run still going is reported as it stands, with the score taken from the display while there
  // is an engine to ask.
  if (inRun_ && engine) {
    current_.score = shownNumber(*engine, "ScoreText", current_.score);
    current_.ended = "the end of the play time";
    current_.seconds = runSeconds_;
    runs_.push_back(current_);
    inRun_ = false;
    awaitingTreats_ = true;
  }
  if (awaitingTreats_ && !runs_.empty()) {
    // No menu will be shown any more, so the count comes straight from the data.
    runs_.back().treatsAfter =
        DataController::instance ? DataController::instance->treats : runs_.back().treatsAfter;
    awaitingTreats_ = false;
  }
  for (size_t i = 0; i < runs_.size(); ++i) out << describe(static_cast<int>(i) + 1, runs_[i]) << "\n";
  return true;
}

}  // namespace pv::headless
