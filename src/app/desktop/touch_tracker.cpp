/*
 * Queues the begin and end of a touch as edges and hands out one a frame, while moves between them
 * keep only the latest position.
 */
#include "app/desktop/touch_tracker.h"

namespace pv::desktop {

namespace {
// Presses faster than frames would otherwise pile up without end.
constexpr size_t kMaxEdges = 8;
}  // namespace

bool TouchTracker::press(Pointer p, Vec2 pos) {
  // Only presses are limited: with seven edges waiting, a press makes eight and its release nine,
  // so a begin keeps its end.
  if (owner_ || edges_.size() >= kMaxEdges) return false;
  owner_ = p;
  current_ = pos;
  edges_.push_back({TouchPhase::Began, pos});
  return true;
}

bool TouchTracker::move(Pointer p, Vec2 pos) {
  if (!owns(p)) return false;
  current_ = pos;
  return true;
}

bool TouchTracker::release(Pointer p, Vec2 pos) {
  if (!owns(p)) return false;
  owner_.reset();
  current_ = pos;
  edges_.push_back({TouchPhase::Ended, pos});
  return true;
}

bool TouchTracker::cancel() {
  if (!owner_) return false;
  owner_.reset();
  edges_.push_back({TouchPhase::Canceled, current_});
  return true;
}

std::vector<Touch> TouchTracker::nextFrame() {
  if (!edges_.empty()) {
    Edge e = edges_.front();
    edges_.pop_front();
    down_ = e.phase == TouchPhase::Began;
    // A press at x = 10 dragged to 20 before the frame gives Began at 10, then Moved at 20.
    reported_ = e.pos;
    return {Touch{0, e.pos, e.phase}};
  }
  if (!down_) return {};
  TouchPhase phase = current_ == reported_ ? TouchPhase::Stationary : TouchPhase::Moved;
  reported_ = current_;
  return {Touch{0, current_, phase}};
}

}  // namespace pv::desktop
