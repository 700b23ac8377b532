#pragma once
// Ref<T>: a handle to a scene object or component that knows when its target
// is gone. Reading through a dead or empty handle throws MissingObject, which
// the engine catches around every behaviour call and reports in the log, so a
// wrong reference costs one error line instead of the game.

#include <memory>
#include <stdexcept>
#include <string>

namespace pv {

struct MissingObject : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Everything a Ref can point at derives from this; `destroyed` is set when the
// engine has removed the object (or when its owner went), so handles read empty
// even while a shared owner still holds the memory.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  bool destroyed() const { return destroyed_; }
  // A number unique to the object while the app runs.
  long long instanceId() const { return instanceId_; }
  // The number the next object will get.
  static long long nextInstanceId();

 protected:
  Object();

 private:
  friend class Engine;
  friend class GameObject;
  bool destroyed_ = false;
  long long instanceId_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
  Ref(T* raw) {
    if (raw) p_ = std::static_pointer_cast<T>(std::shared_ptr<Object>(raw->shared_from_this()));
    raw_ = raw;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : p_(o.weak()), raw_(o.raw_) {}

  // Null when empty, gone or destroyed. Reads are frequent (every behaviour,
  // every frame): the target is kept beside the weak handle, so a read checks
  // the handle without locking it.
  T* get() const {
    if (!raw_ || p_.expired() || raw_->destroyed()) return nullptr;
    return raw_;
  }
  T* operator->() const { return require(); }
  T& operator*() const { return *require(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* raw) const { return get() == raw; }

  const std::weak_ptr<T>& weak() const { return p_; }

 private:
  template <class>
  friend class Ref;
  T* require() const {
    T* t = get();
    if (!t) throw MissingObject("reference to a missing object");
    return t;
  }
  std::weak_ptr<T> p_;
  T* raw_ = nullptr;
};

}  // namespace pv
