#pragma once
// The engine: scene objects, scenes, the frame loop, routines and physics.
//
// One frame, in this order (Engine::step):
//   1. the front end has handed in input (setTouches) and the frame time;
//      calls posted by outside services are delivered;
//   2. physics: bodies move by their velocity, new trigger contacts are
//      reported one at a time;
//   3. start for behaviours not yet started;
//   4. update for all, in creation order;
//   5. routines resume (next-frame waits, and timed waits that are due);
//   6. animators advance and write their frame;
//   7. lateUpdate;
//   8. deferred work: destroys, then a requested scene load (the old scene
//      goes, the new one is built, its behaviours get awake and then start,
//      so that it is never drawn before it has started);
//   9. rendering (the front end draws after step returns).
//
// Routines: the first step runs at once, whatever starts the routine, and
// each wait ends on a later frame than the step that waited. A step taken
// between frames (where the front end delivers a player's input, before
// step) belongs to the frame about to run, so a routine started by a button
// press takes its second step on the frame after the press.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pv {

class Animator;
class Collider2D;
class Rigidbody2D;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine in use (the most recently created one that still lives).
  static Engine& current();
  static bool exists();

  // Scenes are built in code: a builder makes the scene's objects.
  void registerScene(const std::string& name, std::function<void()> builder);
  bool hasScene(const std::string& name) const;
  // Asks for a load at the end of this frame.
  void loadScene(const std::string& name);
  // Loads at once (the first scene, and tests).
  void loadSceneNow(const std::string& name);
  const std::string& activeScene() const;
  bool loadPending() const;

  GameObject* create(const std::string& name, GameObject* parent = nullptr);
  void destroy(GameObject* go);
  void dontDestroyOnLoad(GameObject* go);

  // Runs one frame of `dt` real seconds.
  void step(float dt);

  // Queues a call for the start of the next frame, on the main thread (how
  // outside services answer). Calls posted while the queue is delivered wait
  // for the frame after.
  void post(std::function<void()> call);

  // Input of the coming frame.
  void setTouches(std::vector<Touch> touches);
  const std::vector<Touch>& touches() const { return touches_; }
  void setScreenSize(int w, int h);
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

  float deltaTime() const { return dt_; }
  float unscaledDeltaTime() const { return unscaledDt_; }
  double time() const { return time_; }
  double realtime() const { return realtime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s; }
  long long frameCount() const { return frame_; }
  // The frame a routine step taken now belongs to: the frame being run, or
  // between frames the one about to run.
  long long routineFrame() const { return stepping_ ? frame_ : frame_ + 1; }

  // All live objects in creation order (roots and children).
  std::vector<GameObject*> objects() const;
  // Changes whenever an object is made or destroyed, so a list taken from
  // objects() can be kept until it does.
  unsigned long long objectsVersion() const { return objectsVersion_; }
  std::vector<GameObject*> roots() const;
  // A path "A/B/C" from a root, or a bare name that is unique among active
  // objects (with `ambiguous` set when several match). Null when missing.
  GameObject* find(const std::string& nameOrPath, bool* ambiguous = nullptr) const;

  GameObject* selected() const { return selected_.get(); }
  void setSelected(GameObject* go) { selected_ = Ref<GameObject>(go); }

  // Engine bookkeeping, used by components.
  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  void startRoutine(Behaviour* owner, const std::string& name, Routine r);
  void stopRoutine(Behaviour* owner, const std::string& name);
  void stopAllRoutines(Behaviour* owner);
  int routineCount() const;
  // Calls f, logging what it throws as an error line.
  void guarded(const Behaviour* b, const char* what, const std::function<void()>& f);
  void objectActivated(GameObject* go);
  void objectDeactivated(GameObject* go);

 private:
  // The engine's own bookkeeping (its lists, the routines, the trigger
  // contacts, pending destroys and loads): engine_state.h, private to platform.
  struct State;

  void runFrame(float dt);
  void physics();
  void findOverlaps();
  void runStarts();
  void runRoutines();
  void deferred();
  void build(const std::string& name);
  void awakeTree(GameObject* go);
  void destroyNow(GameObject* go);
  void compact();

  std::unique_ptr<State> state_;
  bool stepping_ = false;

  std::vector<Touch> touches_;
  int screenW_ = 1280, screenH_ = 720;
  float dt_ = 0, unscaledDt_ = 0;
  double time_ = 0, realtime_ = 0;
  float timeScale_ = 1;
  long long frame_ = 0;
  unsigned long long objectsVersion_ = 0;
  Ref<GameObject> selected_;
  Engine* previous_ = nullptr;
};

namespace SceneManager {
void loadScene(const std::string& name);
const std::string& activeScene();
}  // namespace SceneManager

}  // namespace pv
