#pragma once
// How code reports what the outside world can make fail: a file that is
// missing or damaged, a full disk, a bad command line, a replay or a script
// that does not read. Faults of the game itself (a missing object, a broken
// scene) throw instead; see docs/ARCHITECTURE.md.
//
//   Result<> writeThing(...);      ok, or one line that says why not
//   Result<Thing> readThing(...);  the thing, or one line that says why not
//
//   if (auto written = writeThing(); !written) err << written.why() << "\n";
//   auto thing = readThing();
//   if (!thing) return thing.failure();  // passed on as it is
//   return fail("cannot open " + name);

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace pv {

// Why something failed: one line for the player or the log, no final line
// break. It may be empty when the caller has words of its own.
struct Failed {
  std::string why;
};

inline Failed fail(std::string why) { return Failed{std::move(why)}; }

template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Failed failed) : v_(std::in_place_index<1>, std::move(failed)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Why there is no value; "" when there is one.
  const std::string& why() const { return ok() ? none() : std::get<1>(v_).why; }
  // The failure, to pass on to a caller (only when !ok()).
  Failed failure() const {
    assert(!ok());
    return std::get<1>(v_);
  }

 private:
  static const std::string& none() {
    static const std::string empty;
    return empty;
  }
  std::variant<T, Failed> v_;
};

// Ok, or why not: for work that gives nothing back.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failed failed) : failed_(true), why_(std::move(failed.why)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Why it failed; "" on success.
  const std::string& why() const { return why_; }
  Failed failure() const {
    assert(!ok());
    return Failed{why_};
  }

 private:
  bool failed_ = false;
  std::string why_;
};

}  // namespace pv
