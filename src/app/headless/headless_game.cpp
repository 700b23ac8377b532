/*
 * Owns an engine with a fixed 1280×720 view and runs it one frame at a time. The constructor
 * registers the scenes, start() loads the first, and each frame() then passes input from the hooks
 * to the engine before stepping it.
 */
#include "app/headless/headless_game.h"

#include <cmath>

#include "content/scenes.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace pv::headless {

std::optional<float> layoutPointsPerUnit(const RunOptions& options) {
  if (options.layout == "phone") return UiLayout::kSmallPhoneHeight / 720.0f;
  if (options.layout == "desktop") return 0.0f;
  // An unknown layout name is treated like an empty one.
  return std::nullopt;
}

HeadlessGame::HeadlessGame(const RunOptions& options)
    : engine_(std::make_unique<Engine>()),
      startScene_(options.startScene.empty() ? content::firstScene() : options.startScene),
      dt_(options.dt) {
  engine_->setScreenSize(1280, 720);
  UiLayout::setPointsPerUnit(layoutPointsPerUnit(options).value_or(0));
  // The quit request is static state: one left by an earlier game would make stopped() true at
  // once.
  Application::clearQuit();
  content::registerScenes(*engine_, startScene_);
}

Result<> HeadlessGame::start() {
  if (!engine_->hasScene(startScene_)) return fail("there is no scene \"" + startScene_ + "\"");
  engine_->loadSceneNow(startScene_);
  return {};
}

HeadlessGame::~HeadlessGame() {
  // Hooks go before the engine because they may keep pointers to its objects, as the autoplay's
  // item list does.
  hooks_.clear();
  engine_.reset();
}

void HeadlessGame::addHook(std::unique_ptr<FrameHook> hook) {
  if (hook) hooks_.push_back(std::move(hook));
}

// The game quitting (declining the age question, resetting progress) ends the run too.
bool HeadlessGame::stopped() const {
  // A budget of 0 stops the run before its first frame.
  return hookDone_ || (budget_ && frames_ >= *budget_) || Application::quitRequested();
}

long long HeadlessGame::framesFor(double seconds) const {
  double n = std::round(seconds / dt_);
  // Written this way round so that NaN gives 0 too; the cap below keeps huge values within what
  // the cast can hold.
  if (!(n > 0)) return 0;
  return n < 1e15 ? static_cast<long long>(n) : static_cast<long long>(1e15);
}

namespace {
// A part that throws is reported and the run goes on, like a behaviour.
template <class F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::logError(std::string(what) + ": " + e.what());
  }
}
}  // namespace

HeadlessGame::Frame HeadlessGame::frame() {
  if (stopped()) return Frame::Stopped;
  FrameContext ctx{*engine_, input_, dt_, frames_};
  for (auto& h : hooks_) guarded("beforeFrame", [&] { h->beforeFrame(ctx); });
  // On a failure the engine does not step, the frame is not counted and afterFrame is not called.
  if (auto failure = input_.deliver(*engine_)) {
    inputFailure_ = failure;
    return Frame::InputFailed;
  }
  engine_->step(static_cast<float>(dt_));
  // Counted before afterFrame, so hooks see 1 there after the first frame.
  ++frames_;
  ctx.frame = frames_;
  for (auto& h : hooks_) {
    guarded("afterFrame", [&] { h->afterFrame(ctx); });
    // A finished hook does not cut this frame short: the other hooks still get their turn, and the
    // next call returns Stopped.
    hookDone_ = hookDone_ || h->finished();
  }
  return Frame::Ran;
}

}  // namespace pv::headless
