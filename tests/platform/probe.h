#pragma once
// A behaviour that writes every call it gets into a shared journal, so a test
// can read the order of a frame as a list of lines.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/routine.h"

namespace pv::testing {

using Journal = std::vector<std::string>;

class Probe : public Behaviour {
 public:
  Probe(Journal* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  const char* className() const override { return "Probe"; }

  std::function<void()> onStart, onUpdate, onLateUpdate;

  void awake() override { note("awake"); }
  void start() override {
    note("start");
    if (onStart) onStart();
  }
  void update() override {
    note("update");
    if (onUpdate) onUpdate();
  }
  void lateUpdate() override {
    note("lateUpdate");
    if (onLateUpdate) onLateUpdate();
  }
  void onTriggerEnter2D(Collider2D& other) override { note("enter " + other.gameObject()->name); }
  void onDestroy() override { note("destroy"); }

  void note(const std::string& what) { journal_->push_back(id_ + "." + what); }

 private:
  Journal* journal_;
  std::string id_;
};

// An object with a probe on it.
inline Probe* probeOn(Engine& engine, Journal& journal, const std::string& name,
                      GameObject* parent = nullptr) {
  return engine.create(name, parent)->addComponent<Probe>(&journal, name);
}

// Journal lines that start with `prefix`.
inline Journal linesOf(const Journal& journal, const std::string& prefix) {
  Journal out;
  for (auto& l : journal)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// Steps: "name.1" now, then "name.2" after the next frame, "name.3" after another.
inline Routine threeSteps(Journal* journal, std::string name) {
  journal->push_back(name + ".1");
  co_await nextFrame();
  journal->push_back(name + ".2");
  co_await nextFrame();
  journal->push_back(name + ".3");
}

}  // namespace pv::testing
