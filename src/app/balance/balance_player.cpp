#include "app/balance/balance_player.h"

#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <unordered_set>

#include "app/headless/autoplay.h"
#include "app/headless/headless_game.h"
#include "app/headless/shared_options.h"
#include "app/replay/recorder.h"
#include "cat/cat.h"
#include "data/data_controller.h"
#include "data/item_kinds.h"
#include "data/utils.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv::balance {

namespace {

// Where the cat puts an item it touched, out of sight.
constexpr float kTakenX = -12, kTakenY = -10;
// Frames between the steps of leaving a run that went on too long.
constexpr int kLeaveStepFrames = 10;

// The number the score display shows, or `fallback`.
int shownScore(Engine& engine, int fallback) {
  GameObject* go = engine.find("ScoreText");
  Text* t = go ? go->getComponent<Text>() : nullptr;
  if (!t) return fallback;
  std::istringstream in(t->text);
  int n = 0;
  return in >> n ? n : fallback;
}

bool takesLives(const std::string& tag) {
  return tag == "HPDecrease" || tag == "Lightning" || tag == "Lambda";
}

// The treats the shops still ask for everything not owned yet.
long long priceOfTheRest(const DataController& d) {
  long long sum = 0;
  for (const Skin& s : d.skins)
    if (!s.isUnlocked) sum += s.price;
  for (const Background& b : d.backgrounds)
    if (!b.isUnlocked) sum += b.price;
  for (const Pickup& p : d.pickups) {
    if (!p.upgradedFrequency) sum += p.priceFrequency;
    if (!p.upgradedPower) sum += p.pricePower;
  }
  return sum;
}

// Watches the autoplay play: what took the cat's lives, what each run earned,
// how far the progress got. Sets the difficulty and item placement as the
// menu would, and leaves a run that goes on for too long.
class Watcher : public headless::FrameHook {
 public:
  Watcher(const PlayerSetup& setup, const headless::Autoplay& autoplay, std::ostream& out)
      : setup_(setup), autoplay_(autoplay), out_(out) {}

  void beforeFrame(headless::FrameContext& ctx) override {
    Engine& engine = ctx.engine;
    const std::string& scene = engine.activeScene();
    DataController* data = DataController::instance;
    if (scene == "Menu" && data && !settingsDone_) {
      // Before the menu starts, like a player who picked them there earlier.
      data->userDifficulty = setup_.difficulty;
      data->spawnMode = setup_.spawnMode;
      settingsDone_ = true;
    }
    if (scene == "Game" && !inRun_) {
      inRun_ = true;
      runStartTotal_ = data ? data->totalTreats : 0;
      runFrames_ = 0;
      lostBy_.clear();
      taken_.clear();
      lastHP_ = -1;
      shownScore_ = 0;
      cat_ = nullptr;
    }
    if (inRun_ && scene == "Game") {
      ++runFrames_;
      if (runFrames_ % 30 == 0) shownScore_ = shownScore(engine, shownScore_);
      if (runFrames_ * ctx.dt > setup_.maxRunMinutes * 60) leave(ctx);
    }
    if (autoplay_.runs().size() > reported_ && scene == "Menu" && data) report(engine, *data);
    if (scene != "Game") inRun_ = false;
  }

  void afterFrame(headless::FrameContext& ctx) override {
    audioBus().drain();
    if (!inRun_ || ctx.engine.activeScene() != "Game") return;
    Engine& engine = ctx.engine;
    if (!cat_) cat_ = Ref<GameObject>(engine.find("Cat"));
    GameObject* catObject = cat_.get();
    Cat* cat = catObject ? catObject->getComponent<Cat>() : nullptr;
    if (!cat) return;
    // Items the cat touched this frame have just been put out of sight.
    std::string hitBy;
    for (GameObject* go : items_.of(engine)) {
      Vec3 p = go->position();
      bool taken = p.x == kTakenX && p.y == kTakenY;
      if (!taken) {
        taken_.erase(go);
      } else if (taken_.insert(go).second && hitBy.empty() && takesLives(go->tag)) {
        hitBy = go->name;
      }
    }
    int hp = cat->getHP();
    if (lastHP_ >= 0 && hp < lastHP_) {
      if (hitBy.empty()) {
        GameObject* poisoned = engine.find("PoisonedEffect");
        hitBy = poisoned && poisoned->activeInHierarchy() ? "Poison" : "Other";
      }
      lostBy_[hitBy] += lastHP_ - hp;
    }
    lastHP_ = hp;
  }

  bool finished() const override { return static_cast<int>(reported_) >= setup_.runs; }

 private:
  // Pause, main menu, yes: the way a player leaves a run.
  void leave(headless::FrameContext& ctx) {
    if (runFrames_ % kLeaveStepFrames != 0) return;
    auto usable = [&](const char* name) {
      GameObject* go = ctx.engine.find(name);
      return go && go->getComponent<Button>() && headless::usableByPlayer(go, "button").ok();
    };
    for (const char* name : {"GoToMainMenuButton", "ButtonMainMenu", "ButtonPausePlay"})
      if (usable(name)) {
        ctx.input.press(name);
        return;
      }
  }

  void report(Engine& engine, DataController& data) {
    const auto& run = autoplay_.runs()[reported_];
    ++reported_;
    int lost = 0;
    for (auto& [kind, n] : lostBy_) lost += n;
    std::vector<bool> unlocked;
    for (const UnlockStep& step : unlockSteps) unlocked.push_back(Utils::isUnlocked(step.number));
    nlohmann::ordered_json line = {
        {"run", reported_},
        // A run left before its end has no game-over score: the one last on screen.
        {"score", run.ended == "game over" ? run.score : std::max(run.score, shownScore_)},
        {"seconds", run.seconds},
        {"continues", run.continues},
        {"livesLost", lost},
        {"lostBy", lostBy_},
        {"treatsEarned", data.totalTreats - runStartTotal_},
        {"treats", data.treats},
        {"sessionSeconds", engine.realtime()},
        {"unlocked", unlocked},
        {"canBuyAll", data.treats >= priceOfTheRest(data)},
        {"earnedShop", data.totalTreats >= priceOfTheRest(data)},
        {"ended", run.ended}};
    out_ << line.dump() << "\n";
    out_.flush();
  }

  const PlayerSetup& setup_;
  const headless::Autoplay& autoplay_;
  std::ostream& out_;
  bool settingsDone_ = false;
  bool inRun_ = false;
  size_t reported_ = 0;
  int runStartTotal_ = 0;
  long long runFrames_ = 0;
  int lastHP_ = -1;
  int shownScore_ = 0;
  Ref<GameObject> cat_;
  std::map<std::string, int> lostBy_;
  std::unordered_set<const GameObject*> taken_;
  headless::ItemObjects items_;
};

}  // namespace

int playBalancePlayer(const PlayerSetup& setup, std::ostream& out, std::ostream& err) {
  headless::RunOptions o;
  o.headless = true;
  o.autoplay = true;
  o.seed = setup.seed;
  o.clock = kBalanceClock;
  o.dataDir = setup.dataDir;
  if (auto applied = headless::applySharedOptions(o); !applied) {
    err << "pawvale: " << applied.why() << "\n";
    return 2;
  }
  if (!setup.save.empty()) {
    std::error_code ec;
    std::filesystem::copy_file(setup.save, setup.dataDir / replay::kSaveFileName,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      err << "pawvale: --save: cannot copy " << setup.save.string() << ": " << ec.message() << "\n";
      return 2;
    }
  }
  // The game's log says nothing the report needs.
  Debug::Capture quiet;
  headless::HeadlessGame game(o);
  auto autoplay = std::make_unique<headless::Autoplay>(o);
  const headless::Autoplay& player = *autoplay;
  game.addHook(std::move(autoplay));
  game.addHook(std::make_unique<Watcher>(setup, player, out));
  // A generous bound, should the game stop offering runs.
  game.setFrameBudget(game.framesFor(setup.runs * (setup.maxRunMinutes * 60 + 300)));
  if (auto started = game.start(); !started) {
    err << "pawvale: " << started.why() << "\n";
    return 2;
  }
  while (game.frame() == headless::HeadlessGame::Frame::Ran) {
  }
  return 0;
}

}  // namespace pv::balance
