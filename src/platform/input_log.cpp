/*
 * Passes input and frame ends to one listener. Entry and InsideFrame raise the same depth counter,
 * which silences whatever is nested in either.
 */
#include "platform/input_log.h"

#include <cstdio>

namespace pv::InputLog {

namespace {
InputListener* current = nullptr;
int depth = 0;
}  // namespace

void setListener(InputListener* l) { current = l; }
InputListener* listener() { return current; }
bool listening() { return current && depth == 0; }

Entry::Entry(const char* kind, std::vector<std::string> args) {
  if (listening()) current->onInput(InputEvent{kind, std::move(args)});
  // Raised only after the listener was told, since listening() needs depth 0.
  ++depth;
}

Entry::~Entry() { --depth; }

InsideFrame::InsideFrame() { ++depth; }
InsideFrame::~InsideFrame() { --depth; }

void frameEnded(Engine& engine, float dt) {
  // Reports nothing while an InsideFrame is still held.
  if (current && depth == 0) current->onFrame(engine, dt);
}

std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace pv::InputLog
