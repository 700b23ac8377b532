#include "platform/engine.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "platform/input_log.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace pv {

namespace {
Engine* currentEngine = nullptr;

bool liveAndActive(const Component* c) {
  return c && !c->destroyed() && c->enabled && c->gameObject() && c->gameObject()->activeInHierarchy();
}
}  // namespace

Engine::Engine() {
  previous_ = currentEngine;
  currentEngine = this;
}

Engine::~Engine() {
  routines_.clear();
  for (auto* root : roots()) destroyNow(root);
  compact();
  objects_.clear();
  if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
  if (!currentEngine) throw std::logic_error("no engine");
  return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::registerScene(const std::string& name, std::function<void()> builder) {
  scenes_[name] = std::move(builder);
}

bool Engine::hasScene(const std::string& name) const { return scenes_.count(name) > 0; }

void Engine::loadScene(const std::string& name) { pendingLoad_ = name; }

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
  objects_.push_back(go);
  return go.get();
}

void Engine::destroy(GameObject* go) {
  if (!go || go->destroyed() || go->pendingDestroy_) return;
  go->pendingDestroy_ = true;
  pendingDestroy_.push_back(go);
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
    InputLog::InsideFrame inside;
    runFrame(dt);
  }
  InputLog::frameEnded(*this, dt);
}

void Engine::runFrame(float dt) {
  unscaledDt_ = dt;
  dt_ = dt * timeScale_;
  time_ += dt_;
  realtime_ += dt;
  ++frame_;
  stepping_ = true;
  struct EndOfStep {
    bool& stepping;
    ~EndOfStep() { stepping = false; }
  } endOfStep{stepping_};

  auto calls = std::move(posted_);
  posted_.clear();
  for (auto& call : calls) guarded(nullptr, "service answer", call);

  physics();

  runStarts();

  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->started_ || !liveAndActive(b)) continue;
    guarded(b, "update", [b] { b->update(); });
  }

  runRoutines();

  for (size_t i = 0, m = animators_.size(); i < m; ++i) {
    Animator* a = animators_[i];
    if (liveAndActive(a)) a->advance(dt_);
  }

  n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->started_ || !liveAndActive(b)) continue;
    guarded(b, "lateUpdate", [b] { b->lateUpdate(); });
  }

  deferred();
}

void Engine::runStarts() {
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ || !b->awoken_ || !liveAndActive(b)) continue;
    b->started_ = true;
    guarded(b, "start", [b] { b->start(); });
  }
}

void Engine::post(std::function<void()> call) { posted_.push_back(std::move(call)); }

void Engine::physics() {
  for (size_t i = 0, n = bodies_.size(); i < n; ++i) {
    Rigidbody2D* body = bodies_[i];
    if (!liveAndActive(body)) continue;
    GameObject* go = body->gameObject();
    Vec3 p = go->position();
    go->setPosition({p.x + body->velocity.x * dt_, p.y + body->velocity.y * dt_, p.z});
  }

  areas_.clear();
  for (auto* c : colliders_) {
    if (!liveAndActive(c)) continue;
    Area a{c, {}, {}};
    c->bounds(a.min, a.max);
    areas_.push_back(a);
  }
  auto waitsForStart = [](const Collider2D* c) {
    for (auto& comp : c->gameObject()->components()) {
      auto* b = dynamic_cast<const Behaviour*>(comp.get());
      if (b && !b->started_ && liveAndActive(b)) return true;
    }
    return false;
  };
  contactsNow_.clear();
  fresh_.clear();
  for (size_t i = 0; i < areas_.size(); ++i) {
    for (size_t j = i + 1; j < areas_.size(); ++j) {
      const Area& a = areas_[i];
      const Area& b = areas_[j];
      if (a.c->gameObject() == b.c->gameObject()) continue;
      if (a.min.x >= b.max.x || b.min.x >= a.max.x || a.min.y >= b.max.y || b.min.y >= a.max.y) continue;
      long long ida = a.c->instanceId(), idb = b.c->instanceId();
      ContactKey key{std::min(ida, idb), std::max(ida, idb)};
      if (std::binary_search(contacts_.begin(), contacts_.end(), key)) {
        contactsNow_.push_back(key);
        continue;
      }
      // Physics runs before start: a contact on an object's first frame waits
      // for its behaviours to start instead of being swallowed unreported.
      if (waitsForStart(a.c) || waitsForStart(b.c)) continue;
      contactsNow_.push_back(key);
      fresh_.emplace_back(a.c, b.c);
    }
  }
  std::sort(contactsNow_.begin(), contactsNow_.end());
  contacts_.swap(contactsNow_);

  auto report = [this](Collider2D* self, Collider2D* other) {
    if (!liveAndActive(self) || !liveAndActive(other)) return;
    for (auto& comp : self->gameObject()->components()) {
      auto* b = dynamic_cast<Behaviour*>(comp.get());
      if (!b || !b->started_ || !liveAndActive(b)) continue;
      guarded(b, "onTriggerEnter2D", [b, other] { b->onTriggerEnter2D(*other); });
    }
  };
  for (auto& [a, b] : fresh_) {
    report(a, b);
    report(b, a);
  }
}

void Engine::runRoutines() {
  using Wait = Routine::promise_type::Wait;
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    Running& r = *routines_[i];
    if (r.stopped) continue;
    if (r.alive.expired() || r.owner->destroyed() || !r.owner->gameObject()->activeInHierarchy()) {
      r.stopped = true;
      continue;
    }
    auto& pr = r.routine.promise();
    if (pr.suspendedFrame >= frame_) continue;
    bool due = pr.wait == Wait::NextFrame || (pr.wait == Wait::Seconds && time_ + 1e-9 >= pr.resumeAt);
    if (!due) continue;
    guarded(r.owner, r.name.c_str(), [&r] { r.routine.resume(); });
    if (r.routine.done()) r.stopped = true;
  }
  dirty_ = true;
}

void Engine::startRoutine(Behaviour* owner, const std::string& name, Routine routine) {
  if (!routine.valid() || !owner || !owner->gameObject()->activeInHierarchy()) return;
  auto r = std::make_unique<Running>();
  r->owner = owner;
  r->alive = owner->weak_from_this();
  r->name = name;
  r->routine = std::move(routine);
  Running* raw = r.get();
  routines_.push_back(std::move(r));
  // The first step runs at once.
  guarded(owner, name.c_str(), [raw] { raw->routine.resume(); });
  if (raw->routine.done()) raw->stopped = true;
}

void Engine::stopRoutine(Behaviour* owner, const std::string& name) {
  for (auto& r : routines_)
    if (r->owner == owner && r->name == name) r->stopped = true;
}

void Engine::stopAllRoutines(Behaviour* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->stopped = true;
}

int Engine::routineCount() const {
  int n = 0;
  for (auto& r : routines_) n += r->stopped ? 0 : 1;
  return n;
}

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
    behaviours_.push_back(b);
    if (!building_ && c->gameObject()->activeInHierarchy()) {
      b->awoken_ = true;
      guarded(b, "awake", [b] { b->awake(); });
    }
  }
  if (auto* body = dynamic_cast<Rigidbody2D*>(c)) bodies_.push_back(body);
  if (auto* col = dynamic_cast<Collider2D*>(c)) colliders_.push_back(col);
  if (auto* an = dynamic_cast<Animator*>(c)) animators_.push_back(an);
}

void Engine::unregisterComponent(Component* c) {
  c->destroyed_ = true;
  dirty_ = true;
}

void Engine::objectActivated(GameObject* go) {
  if (building_) return;
  awakeTree(go);
}

void Engine::awakeTree(GameObject* go) {
  for (auto* b : go->getComponentsInChildren<Behaviour>()) {
    if (b->awoken_ || b->destroyed() || !b->gameObject()->activeInHierarchy()) continue;
    b->awoken_ = true;
    guarded(b, "awake", [b] { b->awake(); });
  }
}

void Engine::objectDeactivated(GameObject* go) {
  (void)go;
  for (auto& r : routines_)
    if (!r->stopped && (r->alive.expired() || !r->owner->gameObject()->activeInHierarchy()))
      r->stopped = true;
}

void Engine::destroyNow(GameObject* go) {
  if (go->destroyed()) return;
  std::vector<GameObject*> tree;
  std::vector<GameObject*> todo{go};
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    tree.push_back(g);
    for (auto* c : g->children_) todo.push_back(c);
  }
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
  if (go->parent_) {
    auto& sib = go->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go), sib.end());
    go->parent_ = nullptr;
  }
  if (selected_.get() == nullptr) selected_ = nullptr;
  dirty_ = true;
}

void Engine::deferred() {
  auto pending = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto* go : pending)
    if (!go->destroyed()) destroyNow(go);
  if (!pendingLoad_.empty()) {
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    loadSceneNow(name);
    runStarts();
  }
  if (dirty_) compact();
}

void Engine::compact() {
  auto gone = [](auto* c) { return c->destroyed(); };
  std::erase_if(behaviours_, gone);
  std::erase_if(bodies_, gone);
  std::erase_if(colliders_, gone);
  std::erase_if(animators_, gone);
  std::erase_if(routines_, [](const std::unique_ptr<Running>& r) { return r->stopped; });
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& g) { return g->destroyed(); });
  dirty_ = false;
}

void Engine::build(const std::string& name) {
  activeScene_ = name;
  building_ = true;
  try {
    scenes_[name]();
  } catch (const std::exception& e) {
    Debug::logError("Scene '" + name + "' failed to build: " + e.what());
  }
  building_ = false;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->awoken_ || b->destroyed() || !b->gameObject()->activeInHierarchy()) continue;
    b->awoken_ = true;
    guarded(b, "awake", [b] { b->awake(); });
  }
}

std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& g : objects_)
    if (!g->destroyed()) out.push_back(g.get());
  return out;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (auto& g : objects_)
    if (!g->destroyed() && !g->parent_) out.push_back(g.get());
  return out;
}

GameObject* Engine::find(const std::string& nameOrPath, bool* ambiguous) const {
  if (ambiguous) *ambiguous = false;
  if (nameOrPath.find('/') != std::string::npos) {
    std::vector<std::string> parts;
    std::stringstream ss(nameOrPath);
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
  for (auto& g : objects_) {
    if (g->destroyed() || g->name != nameOrPath) continue;
    ++anyCount;
    anyMatch = g.get();
    if (g->activeInHierarchy()) {
      ++activeCount;
      activeMatch = g.get();
    }
  }
  if (activeCount == 1) return activeMatch;
  if (activeCount == 0 && anyCount == 1) return anyMatch;
  if (ambiguous && (activeCount > 1 || (activeCount == 0 && anyCount > 1))) *ambiguous = true;
  return nullptr;
}

long long currentFrameForRoutines() { return Engine::current().routineFrame(); }
double currentTimeForRoutines() { return Engine::current().time(); }

namespace SceneManager {
void loadScene(const std::string& name) { Engine::current().loadScene(name); }
const std::string& activeScene() { return Engine::current().activeScene(); }
}  // namespace SceneManager

}  // namespace pv
