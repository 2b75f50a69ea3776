#pragma once
// Weak reference to an engine object. A handle whose target was destroyed reads
// as empty; test it with `if (handle)` / `if (!handle)`, the one way the game
// asks whether something is missing.

#include <cassert>
#include <type_traits>

#include "platform/scene/Object.h"

namespace engine {

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): handles read like nullable references
  Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT(google-explicit-constructor)
  Handle(T& object) : id_(object.Id()) {}  // NOLINT(google-explicit-constructor)

  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : id_(other.Id()) {}  // NOLINT(google-explicit-constructor)

  /// The target, or nullptr once it is destroyed (or when the handle was never set).
  T* Get() const {
    Object* object = Object::Resolve(id_);
    return object ? static_cast<T*>(object) : nullptr;
  }

  explicit operator bool() const { return Get() != nullptr; }

  T* operator->() const {
    T* object = Get();
    assert(object && "dereferenced an empty handle");
    return object;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = ObjectId{}; }

  /// Same target (two empty handles are equal, whatever they once named).
  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  ObjectId id_;
};

}  // namespace engine
