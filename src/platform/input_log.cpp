/*
 * Hands input events and frame ends to one main listener, then to the added ones. Entries and
 * running frames share one depth counter, and an event goes out only while it is zero, so whatever
 * an open entry sets off is not heard again. Listeners are kept as raw pointers, so each must be
 * taken out before it is destroyed.
 */
#include "platform/input_log.h"

#include <algorithm>
#include <cstdio>

namespace pv::InputLog {

namespace {
InputListener* current = nullptr;
std::vector<InputListener*> others;
int depth = 0;
}  // namespace

void setListener(InputListener* l) { current = l; }
InputListener* listener() { return current; }
bool listening() { return (current || !others.empty()) && depth == 0; }

void addListener(InputListener* l) {
  if (l && std::find(others.begin(), others.end(), l) == others.end()) others.push_back(l);
}

void removeListener(InputListener* l) { std::erase(others, l); }

Entry::Entry(const char* kind, std::vector<std::string> args) {
  if (listening()) {
    InputEvent event{kind, std::move(args)};
    if (current) current->onInput(event);
    // A copy: a listener may take itself out when it hears something.
    for (InputListener* l : std::vector<InputListener*>(others))
      if (std::find(others.begin(), others.end(), l) != others.end()) l->onInput(event);
  }
  // Raised even when nobody listens, because the destructor lowers it unconditionally.
  ++depth;
}

Entry::~Entry() { --depth; }

InsideFrame::InsideFrame() { ++depth; }
InsideFrame::~InsideFrame() { --depth; }

void frameEnded(Engine& engine, float dt) {
  if (depth != 0) return;
  if (current) current->onFrame(engine, dt);
  for (InputListener* l : std::vector<InputListener*>(others))
    if (std::find(others.begin(), others.end(), l) != others.end()) l->onFrame(engine, dt);
}

std::string number(double v) {
  // 17 significant digits tell any two doubles apart: 0.1 becomes 0.10000000000000001.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace pv::InputLog
