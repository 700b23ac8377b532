/*
 * Queues a player's actions by frame and hands over one frame's worth on each call of deliver().
 * The front of frames_ is the next frame to run; plain actions join the last frame queued, while
 * touches are spread out one per frame. Actions on controls look up their object only on delivery,
 * so a name is matched against the scene as it is then. Delivered touches also update held_ and
 * heldAt_, from which a resting finger is reported on later frames.
 */
#include "app/headless/player_input.h"

#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/keys.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace pv::headless {

Result<GameObject*> findForPlayer(Engine& engine, const std::string& nameOrPath) {
  bool ambiguous = false;
  GameObject* go = engine.find(nameOrPath, &ambiguous);
  if (go) return go;
  return fail(ambiguous
                  ? "\"" + nameOrPath + "\" names several objects; write its path (A/B/" + nameOrPath + ")"
                  : "no object \"" + nameOrPath + "\"");
}

namespace {
template <class T>
T* control(GameObject* go) {
  return go ? go->getComponent<T>() : nullptr;
}

// The control of kind T on the object, or why a player cannot use it.
template <class T>
Result<T*> usable(Engine& engine, const std::string& nameOrPath, const char* kind) {
  auto go = findForPlayer(engine, nameOrPath);
  if (!go) return go.failure();
  // This check passes for any Selectable, so the lookup of T that follows is what turns away, say,
  // a toggle named where a button is wanted.
  if (auto canUse = usableByPlayer(*go, kind); !canUse) return canUse.failure();
  T* c = control<T>(*go);
  if (!c) return fail("\"" + nameOrPath + "\" has no " + kind);
  return c;
}
}  // namespace

// The kind only words the messages. Reasons are tried in order, from a missing control to one that
// is not interactable, and the first that applies is returned.
Result<> usableByPlayer(GameObject* go, const char* kind) {
  if (!go) return fail("no object");
  Selectable* s = nullptr;
  // Destroyed components can still be in the list and are passed over; with several live controls
  // the last one counts.
  for (auto& c : go->components())
    if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && !sel->destroyed()) s = sel;
  std::string name = '"' + go->path() + '"';
  if (!s) return fail(name + " has no " + kind);
  if (!go->activeInHierarchy())
    return fail(name + (go->activeSelf() ? " is inside an inactive object" : " is inactive"));
  if (!s->enabled) return fail(name + " has its " + kind + " switched off");
  if (!s->interactable) return fail(name + " is not interactable");
  return {};
}

void PlayerInput::add(Action a) {
  // Joining the last frame means a press queued after a tap lands on the frame where the tap ends,
  // not on a frame of its own.
  if (frames_.empty()) frames_.emplace_back();
  frames_.back().push_back(std::move(a));
}

void PlayerInput::addTouches(std::vector<TouchEvent> events, int line) {
  // One finger: a touch starts after the frame of the touch before it.
  bool lastHasTouch = false;
  if (!frames_.empty())
    for (auto& a : frames_.back()) lastHasTouch = lastHasTouch || a.touch.has_value();
  // With only a press queued, a tap begins on that same frame. A second tap queued right after a
  // first one, which fills frames 0 and 1, takes frames 2 and 3.
  size_t at = frames_.empty() ? 0 : (lastHasTouch ? frames_.size() : frames_.size() - 1);
  for (auto& e : events) {
    while (frames_.size() <= at) frames_.emplace_back();
    Action a;
    a.line = line;
    a.touch = e;
    frames_[at].push_back(std::move(a));
    ++at;
  }
}

// The name is copied into the action, as the caller's string may be gone by the time the frame
// comes.
void PlayerInput::press(const std::string& nameOrPath, int line) {
  add({line,
       [nameOrPath](Engine& engine) -> Result<> {
         auto b = usable<Button>(engine, nameOrPath, "button");
         if (!b) return b.failure();
         Navigation::noteDevice(InputDevice::Mouse);
         (*b)->pressFromPlayer();
         return {};
       },
       std::nullopt});
}

void PlayerInput::toggle(const std::string& nameOrPath, bool on, int line) {
  add({line,
       [nameOrPath, on](Engine& engine) -> Result<> {
         auto t = usable<Toggle>(engine, nameOrPath, "toggle");
         if (!t) return t.failure();
         (*t)->setFromPlayer(on);
         return {};
       },
       std::nullopt});
}

void PlayerInput::slider(const std::string& nameOrPath, float value, int line) {
  add({line,
       [nameOrPath, value](Engine& engine) -> Result<> {
         auto s = usable<Slider>(engine, nameOrPath, "slider");
         if (!s) return s.failure();
         (*s)->setFromPlayer(value);
         return {};
       },
       std::nullopt});
}

void PlayerInput::dropdown(const std::string& nameOrPath, int index, int line) {
  add({line,
       [nameOrPath, index](Engine& engine) -> Result<> {
         auto d = usable<Dropdown>(engine, nameOrPath, "drop-down list");
         if (!d) return d.failure();
         int n = static_cast<int>((*d)->options.size());
         // Options count from 0, so a list of 3 takes 0 to 2; any other index fails before the
         // control is touched.
         if (index < 0 || index >= n)
           return fail("\"" + nameOrPath + "\" has " + std::to_string(n) + " options; there is no option " +
                       std::to_string(index));
         (*d)->setFromPlayer(index);
         return {};
       },
       std::nullopt});
}

void PlayerInput::key(const std::string& name, int line) {
  add({line,
       [name](Engine& engine) -> Result<> {
         // Like the keyboard: a key with nothing to do does nothing.
         std::string did = Keys::press(engine, name);
         if (!did.empty()) Debug::log("key: " + did);
         return {};
       },
       std::nullopt});
}

void PlayerInput::command(Command command, InputDevice device, int line) {
  add({line,
       [command, device](Engine& engine) -> Result<> {
         std::string did = Navigation::input(engine, command, device);
         if (!did.empty()) Debug::log(std::string(device == InputDevice::Pad ? "pad: " : "key: ") + did);
         return {};
       },
       std::nullopt});
}

void PlayerInput::call(std::function<Result<>()> call, int line) {
  add({line, [call = std::move(call)](Engine&) { return call(); }, std::nullopt});
}

void PlayerInput::tap(Vec2 px, int line) {
  addTouches({{TouchPhase::Began, px, false, 0}, {TouchPhase::Ended, px, false, 0}}, line);
}

void PlayerInput::touch(TouchPhase phase, Vec2 px, int line) { addTouches({{phase, px, false, 0}}, line); }

// One event per frame, held as offsets because the screen height is known only on delivery. At a
// height of 720 a swipe up goes through y = 360, 450 and 540, a swipe down through 360, 270 and
// 180.
void PlayerInput::swipe(bool up, int line) {
  float dir = up ? 1.0f : -1.0f;
  addTouches({{TouchPhase::Began, {}, true, 0},
              {TouchPhase::Moved, {}, true, dir * 0.5f},
              {TouchPhase::Ended, {}, true, dir * 1.0f}},
             line);
}

void PlayerInput::deliverTouch(Engine& engine, const TouchEvent& t) {
  float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  Vec2 px = t.fromMiddle ? Vec2{w / 2, h / 2 + t.quarters * h / 4} : t.px;
  Navigation::noteDevice(InputDevice::Touch);
  engine.setTouches({Touch{0, px, t.phase}});
  // Ending or cancelling lifts the finger, so the next frame without a touch reports an empty
  // list.
  held_ = t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
  heldAt_ = px;
  // The UI sees the first touch too, in canvas units.
  Vec2 canvas{w > 0 ? px.x * 1280.0f / w : px.x, h > 0 ? px.y * 720.0f / h : px.y};
  // At a view of 1920 by 1080, the pixel (960, 540) reaches the UI as (640, 360). A stationary
  // finger has nothing new to tell the UI.
  switch (t.phase) {
    case TouchPhase::Began:
      UiPointer::down(canvas);
      break;
    case TouchPhase::Moved:
      UiPointer::move(canvas);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      UiPointer::up(canvas);
      break;
    case TouchPhase::Stationary:
      break;
  }
}

std::optional<PlayerInput::Failure> PlayerInput::deliver(Engine& engine) {
  Frame frame;
  if (!frames_.empty()) {
    // The frame leaves the queue before its actions run, so input they queue in turn goes to a
    // later frame.
    frame = std::move(frames_.front());
    frames_.pop_front();
  }
  bool touched = false;
  for (auto& a : frame) touched = touched || a.touch.has_value();
  // The touch list is set even on frames without a touch event; otherwise the engine would go on
  // seeing the last one. This happens before the actions run.
  if (!touched) {
    if (held_)
      engine.setTouches({Touch{0, heldAt_, TouchPhase::Stationary}});
    else
      engine.setTouches({});
  }
  for (auto& a : frame) {
    std::string why;
    // An exception becomes a reason like any other failure, so the line number decides below
    // whether it stops the run.
    try {
      if (a.touch)
        deliverTouch(engine, *a.touch);
      else if (auto delivered = a.run(engine); !delivered)
        why = delivered.why();
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!why.empty() && a.line == 0) {
      // A hook's input that missed is no reason to stop the run.
      Debug::logWarning("input: " + why);
    } else if (!why.empty()) {
      // The rest of the script will not run; drop what was queued after it.
      frames_.clear();
      // The actions left in this frame are dropped as well, while those before the failed one have
      // already taken effect.
      return Failure{a.line, why};
    }
  }
  return std::nullopt;
}

}  // namespace pv::headless
