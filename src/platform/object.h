#pragma once
// Scene objects, their components and the behaviours that give them life.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace pv {

class Engine;
class GameObject;
class Collider2D;
class Routine;

class Component : public Object {
 public:
  // The scene object this component sits on; it outlives the component.
  GameObject* gameObject() const { return owner_; }
  // Switched-off components are skipped by the engine and the renderer.
  bool enabled = true;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// A behaviour is game code attached to a scene object. The engine calls, for
// objects active in the hierarchy and enabled behaviours only:
//   awake            once, when the scene that holds the object is built (or,
//                    for an object created later, when it is created or first
//                    activated);
//   start            once, before the behaviour's first update;
//   update           every frame, in creation order;
//   lateUpdate       every frame, after all updates, routines and animation;
//   onTriggerEnter2D on the first frame a trigger area of this object
//                    overlaps another one;
//   onDestroy        when the object is removed (end of frame, or scene load).
// Exceptions thrown from any of them are logged as errors and do not stop the
// frame.
class Behaviour : public Component {
 public:
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void onDestroy() {}

  // Class name as the game calls it (used in the log and the dump).
  virtual const char* className() const = 0;
  // Extra name/value pairs for the scene dump.
  virtual std::vector<std::pair<std::string, std::string>> debugFields() const { return {}; }

  // Timed routines. The first step runs at once; the routine then lives until it
  // finishes, is stopped by name, its object is destroyed or deactivated, or its
  // scene is left.
  void startRoutine(const std::string& name, Routine routine);
  void stopRoutine(const std::string& name);
  void stopAllRoutines();

  bool isActiveAndEnabled() const;

 private:
  friend class Engine;
  friend class GameObject;
  bool awoken_ = false;
  bool started_ = false;
};

class GameObject : public Object {
 public:
  // Given at creation and kept: Engine::find looks objects up by it.
  std::string name;
  std::string tag = "Untagged";

  // Transform. Positions ignore rotation: world = parent world + parent scale * local.
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;

  GameObject* parent() const { return parent_; }
  // Keeps the local position (the world position moves with the new parent).
  void setParent(GameObject* p);
  int childCount() const { return static_cast<int>(children_.size()); }
  // Child by number; null when out of range.
  GameObject* child(int i) const;
  // Direct child by name; null when missing.
  GameObject* find(const std::string& childName) const;
  const std::vector<GameObject*>& children() const { return children_; }
  std::string path() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool a);

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(c);
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  // This object and all its descendants, depth first, including inactive ones.
  template <class T>
  std::vector<T*> getComponentsInChildren() const {
    std::vector<T*> out;
    collect<T>(out);
    return out;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Kept alive across scene loads (only root objects).
  bool keepAlive() const { return keepAlive_; }

  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  template <class T>
  void collect(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->collect<T>(out);
  }
  void attach(std::shared_ptr<Component> c);

  Engine* engine_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_ = true;
  bool keepAlive_ = false;
  bool pendingDestroy_ = false;
};

// Creates a scene object in the current engine's active scene.
GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
// Removes the object and its children at the end of the frame.
void destroy(GameObject* go);
// Keeps a root object alive across scene loads.
void dontDestroyOnLoad(GameObject* go);

}  // namespace pv
