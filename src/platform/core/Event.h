#pragma once
// Multicast delegate: handlers run in subscription order. Subscribing or unsubscribing while
// the event is being invoked is safe: a handler removed during the call is not reached later in
// that call, and a handler added during the call first runs on the next invocation.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription to an Event. Default-constructed ids refer to nothing.
class EventHandlerId {
 public:
  constexpr EventHandlerId() = default;
  constexpr bool IsValid() const { return value_ != 0; }
  constexpr bool operator==(const EventHandlerId&) const = default;

 private:
  template <typename...>
  friend class Event;
  constexpr explicit EventHandlerId(std::uint64_t value) : value_(value) {}
  std::uint64_t value_ = 0;
};

template <typename... Args>
class Event {
 public:
  using HandlerId = EventHandlerId;
  using Handler = std::function<void(Args...)>;

  Event() = default;
  /// Copies carry the live subscriptions (with the same ids); the copies are independent.
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  Event(Event&& other) noexcept
      : handlers_(std::move(other.handlers_)),
        liveCount_(std::exchange(other.liveCount_, 0)),
        lastId_(other.lastId_) {
    other.handlers_.clear();
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      handlers_ = std::move(other.handlers_);
      other.handlers_.clear();
      liveCount_ = std::exchange(other.liveCount_, 0);
      lastId_ = std::max(lastId_, other.lastId_);
    }
    return *this;
  }
  ~Event() = default;

  /// An empty function is ignored and gives an invalid id.
  HandlerId Add(Handler handler) {
    if (!handler) return HandlerId{};
    return Append(std::move(handler), nullptr);
  }

  /// Binds object->method. Remove(object, method) undoes the most recent such binding.
  template <class T>
  HandlerId Add(T* object, void (T::*method)(Args...)) {
    return AddMember(object, method);
  }
  template <class T>
  HandlerId Add(T* object, void (T::*method)(Args...) const) {
    return AddMember(object, method);
  }

  /// Unknown or already removed ids are ignored.
  void Remove(HandlerId id) {
    if (!id.IsValid()) return;
    for (auto& entry : handlers_) {
      if (!entry->removed && entry->id == id.value_) {
        Drop(*entry);
        return;
      }
    }
  }

  /// Removes the last added binding of exactly this object and method, if any.
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    RemoveMember(object, method);
  }
  template <class T>
  void Remove(T* object, void (T::*method)(Args...) const) {
    RemoveMember(object, method);
  }

  /// Calls every handler subscribed before this call started, in subscription order.
  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    const std::size_t count = handlers_.size();
    ++invokeDepth_;
    struct DepthGuard {
      const Event* event;
      ~DepthGuard() {
        if (--event->invokeDepth_ == 0) event->Compact();
      }
    } guard{this};
    for (std::size_t i = 0; i < count; ++i) {
      // Hold the entry: the handler may add or remove handlers and move the vector.
      const std::shared_ptr<Entry> entry = handlers_[i];
      if (!entry->removed) entry->handler(args...);
    }
  }

  bool Empty() const { return Count() == 0; }
  int Count() const { return liveCount_; }

  void Clear() {
    for (auto& entry : handlers_) entry->removed = true;
    liveCount_ = 0;
    Compact();
  }

 private:
  // Identity of a member-function binding, so Remove(object, method) can find it again.
  struct MemberKey {
    virtual ~MemberKey() = default;
    virtual bool Matches(const void* object, const std::type_info& type,
                         const void* method) const = 0;
  };

  template <class T, class Method>
  struct MemberKeyOf final : MemberKey {
    MemberKeyOf(T* o, Method m) : object(o), method(m) {}
    bool Matches(const void* o, const std::type_info& type, const void* m) const override {
      return o == static_cast<const void*>(object) && type == typeid(Method) &&
             *static_cast<const Method*>(m) == method;
    }
    T* object;
    Method method;
  };

  struct Entry {
    std::uint64_t id = 0;
    Handler handler;
    std::shared_ptr<const MemberKey> key;
    bool removed = false;
  };

  template <class T, class Method>
  HandlerId AddMember(T* object, Method method) {
    if (object == nullptr || method == nullptr) return HandlerId{};
    Handler handler = [object, method](Args... args) { (object->*method)(args...); };
    return Append(std::move(handler), std::make_shared<MemberKeyOf<T, Method>>(object, method));
  }

  template <class T, class Method>
  void RemoveMember(T* object, Method method) {
    if (object == nullptr || method == nullptr) return;
    const void* objectPtr = static_cast<const void*>(object);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      Entry& entry = **it;
      if (!entry.removed && entry.key && entry.key->Matches(objectPtr, typeid(Method), &method)) {
        Drop(entry);
        return;
      }
    }
  }

  HandlerId Append(Handler handler, std::shared_ptr<const MemberKey> key) {
    auto entry = std::make_shared<Entry>();
    entry->id = ++lastId_;
    entry->handler = std::move(handler);
    entry->key = std::move(key);
    handlers_.push_back(std::move(entry));
    ++liveCount_;
    return HandlerId{lastId_};
  }

  void CopyFrom(const Event& other) {
    for (const auto& entry : other.handlers_) {
      if (entry->removed) continue;
      handlers_.push_back(std::make_shared<Entry>(*entry));
      ++liveCount_;
    }
    lastId_ = std::max(lastId_, other.lastId_);
  }

  void Drop(Entry& entry) {
    entry.removed = true;
    --liveCount_;
    Compact();
  }

  // Removed entries stay in place while an invocation walks the list, so indices stay valid.
  void Compact() const {
    if (invokeDepth_ > 0) return;
    std::erase_if(handlers_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  mutable std::vector<std::shared_ptr<Entry>> handlers_;
  mutable int invokeDepth_ = 0;
  int liveCount_ = 0;
  std::uint64_t lastId_ = 0;
};

}  // namespace engine
