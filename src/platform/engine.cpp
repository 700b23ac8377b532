/*
 * Runs the game's objects frame by frame. Components enter per-kind lists in the shared State when
 * they register, and the passes of runFrame walk those lists, skipping whatever is destroyed,
 * disabled or inactive. Destroying sets flags first, and compact later drops the flagged entries.
 * Calls into behaviours go through guarded, so a std::exception from one becomes a log line and
 * the frame goes on. Destroy requests, and loads asked for through loadScene, are held until
 * deferred at the end of the frame.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/engine_state.h"
#include "platform/input_log.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace pv {

namespace {
// The constructor puts the new engine here and keeps the former one in previous_, so nested
// engines behave like a stack.
Engine* currentEngine = nullptr;

// The order of the tests matters: null and destroyed components are ruled out before the game
// object is touched.
bool liveAndActive(const Component* c) {
  return c && !c->destroyed() && c->enabled && c->gameObject() && c->gameObject()->activeInHierarchy();
}
}  // namespace

Engine::Engine() : state_(std::make_unique<State>()) {
  previous_ = currentEngine;
  currentEngine = this;
}

// Routines go first, while the objects they refer to still exist. The onDestroy calls run before
// currentEngine is handed back, so Engine::current() still answers in them. The handing back is
// skipped when a newer engine has taken the place.
Engine::~Engine() {
  state_->routines.clear();
  for (auto* root : roots()) destroyNow(root);
  compact();
  state_->byName.clear();
  state_->objects.clear();
  if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
  if (!currentEngine) throw std::logic_error("no engine");
  return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::registerScene(const std::string& name, std::function<void()> builder) {
  state_->scenes[name] = std::move(builder);
}

bool Engine::hasScene(const std::string& name) const { return state_->scenes.count(name) > 0; }

// Keeps one request: a second call in the same frame replaces the first. The name is checked only
// when the load is carried out, and an empty name counts as no request.
void Engine::loadScene(const std::string& name) { state_->pendingLoad = name; }

const std::string& Engine::activeScene() const { return state_->activeScene; }

bool Engine::loadPending() const { return !state_->pendingLoad.empty(); }

// An unknown name leaves the present scene untouched. Otherwise the roots without keepAlive_ go,
// with their onDestroy calls, before the new scene's builder runs.
void Engine::loadSceneNow(const std::string& name) {
  if (!hasScene(name)) {
    Debug::logError("Scene '" + name + "' couldn't be loaded: no such scene");
    return;
  }
  std::vector<GameObject*> leaving;
  for (auto* root : roots())
    if (!root->keepAlive_) leaving.push_back(root);
  for (auto* root : leaving) destroyNow(root);
  compact();
  build(name);
}

GameObject* Engine::create(const std::string& name, GameObject* parent) {
  auto go = std::make_shared<GameObject>();
  go->name = name;
  go->engine_ = this;
  if (parent) go->setParent(parent);
  // This shared pointer is the engine's hold on the object. The raw pointers in byName, and the
  // one returned, rely on it until compact lets go of the destroyed object.
  state_->objects.push_back(go);
  state_->byName[name].push_back(go.get());
  ++objectsVersion_;
  return go.get();
}

// Only queues the object, which stays live until deferred runs. pendingDestroy_ keeps a second
// call from queuing it twice.
void Engine::destroy(GameObject* go) {
  if (!go || go->destroyed() || go->pendingDestroy_) return;
  go->pendingDestroy_ = true;
  state_->pendingDestroy.push_back(go);
}

void Engine::dontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->parent_) go = go->parent_;  // only whole trees survive a load
  go->keepAlive_ = true;
}

void Engine::setTouches(std::vector<Touch> touches) {
  if (InputLog::listening()) {
    auto same = [](const Touch& a, const Touch& b) {
      return a.fingerId == b.fingerId && a.phase == b.phase && a.position.x == b.position.x &&
             a.position.y == b.position.y;
    };
    bool changed = touches.size() != touches_.size();
    for (size_t i = 0; !changed && i < touches.size(); ++i) changed = !same(touches[i], touches_[i]);
    if (changed) {
      // Only changes are input: the list stays as it is until the next one.
      std::vector<std::string> words;
      for (const Touch& t : touches) {
        words.push_back(std::to_string(t.fingerId));
        words.push_back(std::to_string(static_cast<int>(t.phase)));
        words.push_back(InputLog::number(t.position.x));
        words.push_back(InputLog::number(t.position.y));
      }
      // Four words for each touch: finger, phase, x, y. Two touches give eight words, and an
      // emptied list gives an entry with none, which records that the touches ended.
      InputLog::Entry input("touches", std::move(words));
    }
  }
  touches_ = std::move(touches);
}

void Engine::setScreenSize(int w, int h) {
  if (w != screenW_ || h != screenH_) InputLog::Entry input("screen", {std::to_string(w), std::to_string(h)});
  screenW_ = w;
  screenH_ = h;
}

void Engine::step(float dt) {
  {
    // The inner scope ends this guard before frameEnded is called, so only runFrame counts as
    // inside the frame.
    InputLog::InsideFrame inside;
    runFrame(dt);
  }
  InputLog::frameEnded(*this, dt);
}

void Engine::runFrame(float dt) {
  unscaledDt_ = dt;
  // With dt 0.02 and a time scale of 0.5, dt_ is 0.01: time_ gains 0.01 and realtime_ 0.02. At
  // scale 0 game time stands still, but updates are still called.
  dt_ = dt * timeScale_;
  time_ += dt_;
  realtime_ += dt;
  ++frame_;
  stepping_ = true;
  // Clears stepping_ on every way out, also when something other than a std::exception passes
  // through guarded. Left set, it would make routineFrame() count later input as part of the old
  // frame.
  struct EndOfStep {
    bool& stepping;
    ~EndOfStep() { stepping = false; }
  } endOfStep{stepping_};

  // The queue is moved aside first, so a call that posts another one grows a new list and not the
  // one being walked.
  auto calls = std::move(state_->posted);
  state_->posted.clear();
  for (auto& call : calls) guarded(nullptr, "service answer", call);

  physics();

  runStarts();

  // The count is taken before the pass, so behaviours added by an update are left out of it.
  // Indexing is used because such an addition may reallocate the vector.
  size_t n = state_->behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = state_->behaviours[i];
    if (!b->started_ || !liveAndActive(b)) continue;
    guarded(b, "update", [b] { b->update(); });
  }

  runRoutines();

  for (size_t i = 0, m = state_->animators.size(); i < m; ++i) {
    Animator* a = state_->animators[i];
    if (liveAndActive(a)) a->advance(dt_);
  }

  // The count is taken anew, but a behaviour made during update is still passed over here, because
  // its start has not run.
  n = state_->behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = state_->behaviours[i];
    if (!b->started_ || !liveAndActive(b)) continue;
    guarded(b, "lateUpdate", [b] { b->lateUpdate(); });
  }

  deferred();
}

void Engine::runStarts() {
  for (size_t i = 0, n = state_->behaviours.size(); i < n; ++i) {
    Behaviour* b = state_->behaviours[i];
    if (b->started_ || !b->awoken_ || !liveAndActive(b)) continue;
    // Set before the call, so a start that throws is not tried again. A behaviour that is disabled
    // or inactive now gets its start in the first pass that finds it live.
    b->started_ = true;
    guarded(b, "start", [b] { b->start(); });
  }
}

void Engine::post(std::function<void()> call) { state_->posted.push_back(std::move(call)); }

void Engine::physics() {
  for (size_t i = 0, n = state_->bodies.size(); i < n; ++i) {
    Rigidbody2D* body = state_->bodies[i];
    if (!liveAndActive(body)) continue;
    GameObject* go = body->gameObject();
    Vec3 p = go->position();
    // Moves by scaled time: a velocity of 5 with dt_ at 0.02 shifts the object by 0.1. Depth is
    // left alone.
    go->setPosition({p.x + body->velocity.x * dt_, p.y + body->velocity.y * dt_, p.z});
  }

  // The boxes are taken after the bodies have moved, so contacts reflect this frame's positions.
  // The indices used by the sweep point into this list and hold for this frame only.
  state_->areas.clear();
  for (auto* c : state_->colliders) {
    if (!liveAndActive(c)) continue;
    State::Area a{c, {}, {}};
    c->bounds(a.min, a.max);
    state_->areas.push_back(a);
  }
  // True while a live behaviour on the collider's object has yet to start. A disabled behaviour
  // does not hold the contact back.
  auto waitsForStart = [](const Collider2D* c) {
    for (auto& comp : c->gameObject()->components()) {
      auto* b = dynamic_cast<const Behaviour*>(comp.get());
      if (b && !b->started_ && liveAndActive(b)) return true;
    }
    return false;
  };
  state_->contactsNow.clear();
  state_->fresh.clear();
  findOverlaps();
  // Areas are listed in the order their colliders were made, so the keys come
  // sorted as a rule: last frame's contacts are then walked alongside instead
  // of searched, and this frame's need no sort.
  const std::vector<State::ContactKey>& before = state_->contacts;
  bool keysInOrder = true;
  size_t cursor = 0;
  State::ContactKey lastKey{};
  bool anyKey = false;
  for (auto [i, j] : state_->overlapping) {
    const State::Area& a = state_->areas[i];
    const State::Area& b = state_->areas[j];
    long long ida = a.c->instanceId(), idb = b.c->instanceId();
    // The smaller id goes first, so a pair has one key whichever way round it is met: ids 12 and 5
    // give (5, 12).
    State::ContactKey key{std::min(ida, idb), std::max(ida, idb)};
    if (anyKey && key < lastKey) keysInOrder = false;
    lastKey = key;
    anyKey = true;
    bool known;
    if (keysInOrder) {
      while (cursor < before.size() && before[cursor] < key) ++cursor;
      known = cursor < before.size() && before[cursor] == key;
    } else {
      // The cursor cannot go back, so from the first key out of order onwards each lookup searches
      // last frame's sorted list. After (3, 7) and (3, 9), a key (2, 8) causes the change.
      known = std::binary_search(before.begin(), before.end(), key);
    }
    // A lasting contact is carried over without a report. One that has ended is missing from
    // contactsNow, so the same pair is reported as new when it meets again.
    if (known) {
      state_->contactsNow.push_back(key);
      continue;
    }
    // Physics runs before start: a contact on an object's first frame waits
    // for its behaviours to start instead of being swallowed unreported.
    if (waitsForStart(a.c) || waitsForStart(b.c)) continue;
    state_->contactsNow.push_back(key);
    state_->fresh.emplace_back(a.c, b.c);
  }
  // Next frame's cursor walk and binary search both need this list sorted.
  if (!keysInOrder) std::sort(state_->contactsNow.begin(), state_->contactsNow.end());
  // Swapping keeps both buffers' memory for reuse. The reference `before` names contacts, so from
  // here on it shows the new list.
  state_->contacts.swap(state_->contactsNow);

  // Reports come after the whole contact pass, and liveness is tested again for each, because an
  // earlier callback may have disabled or destroyed either side.
  auto report = [this](Collider2D* self, Collider2D* other) {
    if (!liveAndActive(self) || !liveAndActive(other)) return;
    for (auto& comp : self->gameObject()->components()) {
      auto* b = dynamic_cast<Behaviour*>(comp.get());
      if (!b || !b->started_ || !liveAndActive(b)) continue;
      guarded(b, "onTriggerEnter2D", [b, other] { b->onTriggerEnter2D(*other); });
    }
  };
  for (auto& [a, b] : state_->fresh) {
    report(a, b);
    report(b, a);
  }
}

// The pairs of areas of different objects whose boxes overlap, in the order of
// a test of every pair (i < j, by i, then j), so contacts are told in the same
// order however the areas lie. A sweep along x keeps it from testing every pair.
void Engine::findOverlaps() {
  const std::vector<State::Area>& areas = state_->areas;
  auto& byLeft = state_->byLeft;
  auto& unsorted = state_->unsorted;
  auto& out = state_->overlapping;
  unsorted.clear();
  out.clear();
  auto finite = [](const State::Area& a) {
    return std::isfinite(a.min.x) && std::isfinite(a.max.x) && std::isfinite(a.min.y) &&
           std::isfinite(a.max.y);
  };
  // Equal left edges are ordered by index, which makes the order strict and the same on each run.
  auto before = [&](unsigned i, unsigned j) {
    return areas[i].min.x < areas[j].min.x || (areas[i].min.x == areas[j].min.x && i < j);
  };
  bool allFinite = std::all_of(areas.begin(), areas.end(), finite);
  // Last frame's order is reused only if it held every index and the count is unchanged. It is
  // then a permutation of today's indices, even where an index now stands for another collider.
  if (allFinite && state_->byLeftCoversAll && byLeft.size() == areas.size()) {
    // Items move a little from frame to frame: last frame's order is nearly sorted.
    for (size_t k = 1; k < byLeft.size(); ++k) {
      unsigned v = byLeft[k];
      size_t m = k;
      for (; m > 0 && before(v, byLeft[m - 1]); --m) byLeft[m] = byLeft[m - 1];
      byLeft[m] = v;
    }
  } else {
    byLeft.clear();
    for (unsigned i = 0; i < areas.size(); ++i) (finite(areas[i]) ? byLeft : unsorted).push_back(i);
    std::sort(byLeft.begin(), byLeft.end(), before);
  }
  state_->byLeftCoversAll = allFinite;
  auto meet = [&](unsigned i, unsigned j) {
    const State::Area& a = areas[i];
    const State::Area& b = areas[j];
    if (a.c->gameObject() == b.c->gameObject()) return;
    // Boxes that only touch do not meet: x from 0 to 2 against 2 to 4 fails on 2 >= 2. A
    // comparison with NaN is false, so a NaN bound does not rule a pair out.
    if (a.min.x >= b.max.x || b.min.x >= a.max.x || a.min.y >= b.max.y || b.min.y >= a.max.y) return;
    out.emplace_back(std::min(i, j), std::max(i, j));
  };
  // Sorted by left edge, the inner loop can stop at the first box starting at or past `right`,
  // since later ones start no earlier. With 0 to 3, 1 to 2 and 4 to 5, the first box is tested
  // against the second only.
  for (size_t k = 0; k < byLeft.size(); ++k) {
    float right = areas[byLeft[k]].max.x;
    for (size_t m = k + 1; m < byLeft.size() && areas[byLeft[m]].min.x < right; ++m)
      meet(byLeft[k], byLeft[m]);
  }
  // Boxes with a bound that is not a number are tested against every other.
  for (size_t k = 0; k < unsorted.size(); ++k) {
    for (unsigned j : byLeft) meet(unsorted[k], j);
    for (size_t m = k + 1; m < unsorted.size(); ++m) meet(unsorted[k], unsorted[m]);
  }
  // In the order of the test of every pair: a counting sort by the second
  // index, then a stable one by the first.
  auto& scratch = state_->pairScratch;
  auto& count = state_->pairCount;
  scratch.resize(out.size());
  // Pairs (1,2), (0,2), (0,1) become (0,1), (1,2), (0,2) after the first pass and (0,1), (0,2),
  // (1,2) after the second. The second pass must be stable to keep the order made by the first.
  for (int pass = 0; pass < 2; ++pass) {
    auto digit = [pass](const std::pair<unsigned, unsigned>& p) { return pass == 0 ? p.second : p.first; };
    count.assign(areas.size() + 1, 0);
    // Counting one slot higher makes the running sum give each index its first output position. In
    // the example's first pass with three areas the sums are 0, 0, 1, 3, so second index 1 starts
    // at 0 and 2 starts at 1.
    for (const auto& p : out) ++count[digit(p) + 1];
    for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
    for (const auto& p : out) scratch[count[digit(p)]++] = p;
    out.swap(scratch);
  }
}

void Engine::runRoutines() {
  using Wait = Routine::promise_type::Wait;
  for (size_t i = 0, n = state_->routines.size(); i < n; ++i) {
    // The entry is held by its own unique_ptr, so this reference survives a resumed routine that
    // starts another and makes the list grow.
    State::Running& r = *state_->routines[i];
    if (r.stopped) continue;
    // The weak pointer is asked first, because owner is a raw pointer and may be followed only
    // while its object exists.
    if (r.alive.expired() || r.owner->destroyed() || !r.owner->gameObject()->activeInHierarchy()) {
      r.stopped = true;
      continue;
    }
    auto& pr = r.routine.promise();
    // A step stamped with frame 7 is not resumed before frame 8, even if its wait is already over.
    if (pr.suspendedFrame >= frame_) continue;
    // time_ is a sum of many small steps, and the 1e-9 keeps rounding from putting off a due wait
    // by a frame. Timed waits follow scaled time.
    bool due = pr.wait == Wait::NextFrame || (pr.wait == Wait::Seconds && time_ + 1e-9 >= pr.resumeAt);
    if (!due) continue;
    guarded(r.owner, r.name.c_str(), [&r] { r.routine.resume(); });
    if (r.routine.done()) r.stopped = true;
  }
  // Stopping a routine only marks it, so compact is asked for each frame to drop the marked ones.
  state_->dirty = true;
}

void Engine::startRoutine(Behaviour* owner, const std::string& name, Routine routine) {
  if (!routine.valid() || !owner || !owner->gameObject()->activeInHierarchy()) return;
  auto r = std::make_unique<State::Running>();
  r->owner = owner;
  r->alive = owner->weak_from_this();
  r->name = name;
  r->routine = std::move(routine);
  State::Running* raw = r.get();
  // Listed before its first step, so that stopRoutine called from within that step finds it. raw
  // stays valid if the step starts more routines and the list grows.
  state_->routines.push_back(std::move(r));
  // The first step runs at once.
  guarded(owner, name.c_str(), [raw] { raw->routine.resume(); });
  if (raw->routine.done()) raw->stopped = true;
}

// Stops all of the owner's routines with this name. They are only marked, since the caller may be
// one of them and its coroutine must not be freed while it runs.
void Engine::stopRoutine(Behaviour* owner, const std::string& name) {
  for (auto& r : state_->routines)
    if (r->owner == owner && r->name == name) r->stopped = true;
}

void Engine::stopAllRoutines(Behaviour* owner) {
  for (auto& r : state_->routines)
    if (r->owner == owner) r->stopped = true;
}

int Engine::routineCount() const {
  int n = 0;
  for (auto& r : state_->routines) n += r->stopped ? 0 : 1;
  return n;
}

// An error in update of class Hinge on object door is logged as door.Hinge.update: and the
// message. The behaviour is not disabled, so it is called again next frame.
void Engine::guarded(const Behaviour* b, const char* what, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    std::string who = b && b->gameObject() ? b->gameObject()->name + "." + b->className() : "engine";
    Debug::logError(who + "." + what + ": " + e.what());
  }
}

void Engine::registerComponent(Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    state_->behaviours.push_back(b);
    // While a scene is being built, awake waits for build, so that it runs with the scene's
    // objects in place. On an inactive object it waits for objectActivated.
    if (!state_->building && c->gameObject()->activeInHierarchy()) {
      b->awoken_ = true;
      guarded(b, "awake", [b] { b->awake(); });
    }
  }
  if (auto* body = dynamic_cast<Rigidbody2D*>(c)) state_->bodies.push_back(body);
  if (auto* col = dynamic_cast<Collider2D*>(c)) state_->colliders.push_back(col);
  if (auto* an = dynamic_cast<Animator*>(c)) state_->animators.push_back(an);
}

// The engine's lists keep the pointer until compact reads its flag and drops it, so the component
// has to exist until then.
void Engine::unregisterComponent(Component* c) {
  c->destroyed_ = true;
  state_->dirty = true;
}

void Engine::objectActivated(GameObject* go) {
  if (state_->building) return;
  awakeTree(go);
}

void Engine::awakeTree(GameObject* go) {
  for (auto* b : go->getComponentsInChildren<Behaviour>()) {
    // Tested for each behaviour in turn, because the awake of an earlier one may have destroyed or
    // deactivated it. Setting awoken_ before the call keeps awake from running twice.
    if (b->awoken_ || b->destroyed() || !b->gameObject()->activeInHierarchy()) continue;
    b->awoken_ = true;
    guarded(b, "awake", [b] { b->awake(); });
  }
}

void Engine::objectDeactivated(GameObject* go) {
  (void)go;
  // Looks through the routines of every owner, since deactivating a parent also makes its children
  // inactive. Activating the object again does not revive them.
  for (auto& r : state_->routines)
    if (!r->stopped && (r->alive.expired() || !r->owner->gameObject()->activeInHierarchy()))
      r->stopped = true;
}

void Engine::destroyNow(GameObject* go) {
  if (go->destroyed()) return;
  ++objectsVersion_;
  std::vector<GameObject*> tree;
  std::vector<GameObject*> todo{go};
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    tree.push_back(g);
    for (auto* c : g->children_) todo.push_back(c);
  }
  // Two passes: the onDestroy calls come first, while the tree is not yet marked destroyed and its
  // objects can still use one another. Behaviours that never had awake get no onDestroy.
  for (auto* g : tree) {
    for (auto& comp : g->components_) {
      auto* b = dynamic_cast<Behaviour*>(comp.get());
      if (b && b->awoken_ && !b->destroyed()) guarded(b, "onDestroy", [b] { b->onDestroy(); });
    }
  }
  for (auto* g : tree) {
    for (auto& comp : g->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) stopAllRoutines(b);
      comp->destroyed_ = true;
    }
    g->destroyed_ = true;
  }
  // Only the top of the tree is unlinked from its parent. The links inside the tree stay, as it
  // goes as a whole.
  if (go->parent_) {
    auto& sib = go->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go), sib.end());
    go->parent_ = nullptr;
  }
  if (selected_.get() == nullptr) selected_ = nullptr;
  state_->dirty = true;
}

void Engine::deferred() {
  // Moved aside, so objects that an onDestroy asks to destroy are queued for the next frame. If a
  // parent and its child are both queued, the child may already be gone when its turn comes.
  auto pending = std::move(state_->pendingDestroy);
  state_->pendingDestroy.clear();
  for (auto* go : pending)
    if (!go->destroyed()) destroyNow(go);
  if (!state_->pendingLoad.empty()) {
    // The request is cleared before the load, so one made by the new scene's awake or start is
    // kept for the next frame.
    std::string name = std::move(state_->pendingLoad);
    state_->pendingLoad.clear();
    loadSceneNow(name);
    runStarts();
  }
  if (state_->dirty) compact();
}

void Engine::compact() {
  auto gone = [](auto* c) { return c->destroyed(); };
  // The component lists are cleaned before the objects, because the test reads components that are
  // freed along with their objects.
  std::erase_if(state_->behaviours, gone);
  std::erase_if(state_->bodies, gone);
  std::erase_if(state_->colliders, gone);
  std::erase_if(state_->animators, gone);
  std::erase_if(state_->routines, [](const std::unique_ptr<State::Running>& r) { return r->stopped; });
  if (std::erase_if(state_->objects, [](const std::shared_ptr<GameObject>& g) { return g->destroyed(); }) >
      0) {
    // Rebuilt from the present names, so this is also when a renamed object moves to its new
    // entry.
    state_->byName.clear();
    for (auto& g : state_->objects) state_->byName[g->name].push_back(g.get());
    ++objectsVersion_;
  }
  state_->dirty = false;
}

void Engine::build(const std::string& name) {
  state_->activeScene = name;
  state_->building = true;
  try {
    state_->scenes[name]();
  } catch (const std::exception& e) {
    // A builder that throws leaves what it made so far, and those behaviours still get awake
    // below.
    Debug::logError("Scene '" + name + "' failed to build: " + e.what());
  }
  state_->building = false;
  for (size_t i = 0; i < state_->behaviours.size(); ++i) {
    Behaviour* b = state_->behaviours[i];
    if (b->awoken_ || b->destroyed() || !b->gameObject()->activeInHierarchy()) continue;
    b->awoken_ = true;
    guarded(b, "awake", [b] { b->awake(); });
  }
}

std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  out.reserve(state_->objects.size());
  for (auto& g : state_->objects)
    if (!g->destroyed()) out.push_back(g.get());
  return out;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (auto& g : state_->objects)
    if (!g->destroyed() && !g->parent_) out.push_back(g.get());
  return out;
}

GameObject* Engine::find(const std::string& nameOrPath, bool* ambiguous) const {
  if (ambiguous) *ambiguous = false;
  if (nameOrPath.find('/') != std::string::npos) {
    std::vector<std::string> parts;
    std::stringstream ss(nameOrPath);
    // Even a lone slash yields one part, an empty one, so parts[0] exists. When several roots
    // share the first name, the first that leads to a full match wins.
    for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
    for (auto* root : roots()) {
      if (root->name != parts[0]) continue;
      GameObject* g = root;
      for (size_t i = 1; g && i < parts.size(); ++i) g = g->find(parts[i]);
      if (g) return g;
    }
    return nullptr;
  }
  GameObject* activeMatch = nullptr;
  GameObject* anyMatch = nullptr;
  int activeCount = 0, anyCount = 0;
  auto named = state_->byName.find(nameOrPath);
  if (named == state_->byName.end()) return nullptr;
  for (GameObject* g : named->second) {
    // An object renamed since it was filed here no longer counts as a match.
    if (g->destroyed() || g->name != nameOrPath) continue;
    ++anyCount;
    anyMatch = g;
    if (g->activeInHierarchy()) {
      ++activeCount;
      activeMatch = g;
    }
  }
  // One active match wins over any number of inactive ones. Two inactive objects of the same name
  // give null with ambiguous set, while no match gives null with it false.
  if (activeCount == 1) return activeMatch;
  if (activeCount == 0 && anyCount == 1) return anyMatch;
  if (ambiguous && (activeCount > 1 || (activeCount == 0 && anyCount > 1))) *ambiguous = true;
  return nullptr;
}

// Uses routineFrame, not frameCount, so a step taken between frames is counted with the frame
// about to run.
long long currentFrameForRoutines() { return Engine::current().routineFrame(); }
double currentTimeForRoutines() { return Engine::current().time(); }

namespace SceneManager {
void loadScene(const std::string& name) { Engine::current().loadScene(name); }
const std::string& activeScene() { return Engine::current().activeScene(); }
}  // namespace SceneManager

}  // namespace pv
