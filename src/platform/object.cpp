/*
 * Keeps the scene tree and leaves object lifetimes and routines to the engine. World positions and
 * scales are worked out on each call by climbing the parents, so nothing is cached and a moved
 * parent carries its children along at once. Activation also combines along the parents, and
 * setActive tells the engine only when the combined result changes.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/routine.h"

namespace pv {

namespace {
long long instanceIds = 1;
}

Object::Object() : instanceId_(instanceIds++) {}

long long Object::nextInstanceId() { return instanceIds; }

Vec3 GameObject::position() const {
  if (!parent_) return localPosition;
  Vec3 p = parent_->position();
  Vec3 s = parent_->lossyScale();
  return {p.x + s.x * localPosition.x, p.y + s.y * localPosition.y, p.z + s.z * localPosition.z};
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec3 p = parent_->position();
  Vec3 s = parent_->lossyScale();
  // Undoes position(): with the parent at x 10 and scale 2, world x 16 gives local x 3. An axis
  // whose parent scale is 0 gets local 0 instead of a division by zero.
  auto inv = [](float v, float sc) { return sc != 0 ? v / sc : 0.0f; };
  localPosition = {inv(world.x - p.x, s.x), inv(world.y - p.y, s.y), inv(world.z - p.z, s.z)};
}

Vec3 GameObject::lossyScale() const {
  if (!parent_) return localScale;
  Vec3 s = parent_->lossyScale();
  return {s.x * localScale.x, s.y * localScale.y, s.z * localScale.z};
}

void GameObject::setParent(GameObject* p) {
  if (p == parent_ || p == this) return;
  for (GameObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a loop
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
}

GameObject* GameObject::child(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(i)];
}

GameObject* GameObject::find(const std::string& childName) const {
  for (auto* c : children_)
    if (c->name == childName && !c->destroyed()) return c;
  return nullptr;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->active_) return false;
  return true;
}

void GameObject::setActive(bool a) {
  if (a == active_) return;
  // Under an inactive parent the result is false before and after, so only the flag is stored and
  // the engine is not called.
  bool was = activeInHierarchy();
  active_ = a;
  bool now = activeInHierarchy();
  if (engine_ && was != now) {
    if (now)
      engine_->objectActivated(this);
    else
      engine_->objectDeactivated(this);
  }
}

void GameObject::attach(std::shared_ptr<Component> c) {
  // Set before registration, so the engine can already reach the object through gameObject().
  c->owner_ = this;
  components_.push_back(c);
  if (engine_) engine_->registerComponent(c.get());
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled && gameObject() && !gameObject()->destroyed() && gameObject()->activeInHierarchy();
}

// Needs an attached behaviour: in its constructor the owner is still null.
void Behaviour::startRoutine(const std::string& name, Routine routine) {
  gameObject()->engine().startRoutine(this, name, std::move(routine));
}

void Behaviour::stopRoutine(const std::string& name) { gameObject()->engine().stopRoutine(this, name); }

void Behaviour::stopAllRoutines() { gameObject()->engine().stopAllRoutines(this); }

GameObject* createObject(const std::string& name, GameObject* parent) {
  return Engine::current().create(name, parent);
}

void destroy(GameObject* go) {
  if (go) go->engine().destroy(go);
}

void dontDestroyOnLoad(GameObject* go) {
  if (go) go->engine().dontDestroyOnLoad(go);
}

}  // namespace pv
