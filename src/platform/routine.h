#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Cat::fadeEffect(Ref<GameObject> icon) {
//     while (...) { ...; co_await nextFrame(); }
//   }
//   startRoutine("fadeEffect", fadeEffect(icon));
//
// `co_await nextFrame()` resumes after the next frame's updates;
// `co_await waitSeconds(s)` resumes on the first frame on which s seconds of
// game time (scaled by the time scale) have passed.

#include <exception>
#include <utility>

#include "platform/compat.h"

namespace pv {

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, NextFrame, Seconds };
    Wait wait = Wait::None;
    double resumeAt = 0;
    long long suspendedFrame = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  promise_type& promise() const { return h_.promise(); }
  // Runs the routine up to its next wait. Rethrows what the routine threw.
  void resume() {
    if (done()) return;
    h_.promise().wait = promise_type::Wait::None;
    h_.resume();
    if (auto e = h_.promise().error) {
      h_.promise().error = nullptr;
      std::rethrow_exception(e);
    }
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

long long currentFrameForRoutines();
double currentTimeForRoutines();

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::promise_type::Wait::NextFrame;
    h.promise().suspendedFrame = currentFrameForRoutines();
  }
  void await_resume() const noexcept {}
};

struct WaitSecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::promise_type::Wait::Seconds;
    h.promise().suspendedFrame = currentFrameForRoutines();
    h.promise().resumeAt = currentTimeForRoutines() + seconds;
  }
  void await_resume() const noexcept {}
};

inline NextFrameAwaiter nextFrame() { return {}; }
inline WaitSecondsAwaiter waitSeconds(double s) { return {s}; }

}  // namespace pv
