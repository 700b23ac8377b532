#include "world/scrolling_object.h"

#include <string_view>

#include "data/data_controller.h"
#include "platform/random.h"
#include "run_state/daily_run.h"
#include "run_state/run_state.h"
#include "tutorial/tutorial_handler.h"

namespace pv {

void ScrollingObject::start() {
  rb2d = gameObject()->getComponent<Rigidbody2D>();
  // Each item draws its own constant extra speed, repeatable per object. In
  // the daily run the number counts from the run's first object, and the
  // day's seed joins in, so every player's run of that day draws the same.
  long long id = gameObject()->instanceId();
  if (auto day = daily::current())
    id = id - daily::firstObjectId() + static_cast<long long>(daily::seedFor(*day) & 0xFFFFFF);
  Random::initState(static_cast<int>(id));
  int spawnMode = DataController::instance ? DataController::instance->spawnMode : 0;
  if (spawnMode != 0)
    randomVelocityOffset = 0;
  else
    randomVelocityOffset = Random::value() * maxVelocityOffset;
}

void ScrollingObject::update() {
  const RunState* run = RunState::current;
  bool stopped = !run || run->died || run->gameOver || run->isPaused ||
                 (TutorialHandler::instance && TutorialHandler::instance->pauseForExplanation);
  // Views compare lengths first: most objects here are items, of other lengths.
  std::string_view tag = gameObject()->tag;
  if (tag == std::string_view("Background1")) {
    Vec2 v{0, 0};
    if (!stopped)
      v = {run->scrollSpeed * run->difficulty / (2.0f * static_cast<float>(run->baseDifficulty)), 0};
    for (const Ref<GameObject>& strip : {BG1, BG2})
      if (auto* body = strip->getComponent<Rigidbody2D>()) body->velocity = v;
  } else if (tag == std::string_view("Background2")) {
    // Moved by its twin's behaviour.
  } else {
    Vec2 v{0, 0};
    if (!stopped)
      v = {(run->scrollSpeed - randomVelocityOffset) * run->difficulty /
               static_cast<float>(run->baseDifficulty),
           0};
    rb2d->velocity = v;
  }
}

}  // namespace pv
