#pragma once
// The engine's own bookkeeping: the scenes, the lists it walks every frame,
// the routines, the trigger contacts, what waits for the end of the frame.
// Only the engine uses it; nothing outside platform includes this header
// (the layers test holds it to that).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace pv {

struct Engine::State {
  struct Running {
    Behaviour* owner;
    std::weak_ptr<Object> alive;
    std::string name;
    Routine routine;
    bool stopped = false;
  };

  std::map<std::string, std::function<void()>> scenes;
  std::string activeScene;
  std::string pendingLoad;

  std::vector<std::shared_ptr<GameObject>> objects;
  // The objects by the name they were created with, for find().
  std::unordered_map<std::string, std::vector<GameObject*>> byName;
  std::vector<Behaviour*> behaviours;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Animator*> animators;
  std::vector<std::unique_ptr<Running>> routines;
  // Trigger contacts of the last frame (pairs of area ids, sorted) and the
  // buffers physics reuses every frame.
  struct Area {
    Collider2D* c;
    Vec2 min, max;
  };
  using ContactKey = std::pair<long long, long long>;
  std::vector<ContactKey> contacts, contactsNow;
  std::vector<Area> areas;
  // Physics' sweep: area indices by left edge, and the pairs whose boxes meet.
  std::vector<unsigned> byLeft, unsorted;
  bool byLeftCoversAll = false;  // byLeft holds every area (none had a bound that is no number)
  std::vector<std::pair<unsigned, unsigned>> overlapping, pairScratch;
  std::vector<unsigned> pairCount;
  std::vector<std::pair<Collider2D*, Collider2D*>> fresh;
  std::vector<GameObject*> pendingDestroy;
  bool building = false;
  bool dirty = false;

  std::vector<std::function<void()>> posted;
};

}  // namespace pv
