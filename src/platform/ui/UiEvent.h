#pragma once
// A widget's event (a button's onClick, a slider's onValueChanged): listeners run in the order
// added; removing all of them, or one by its id, is safe while the event runs.

#include <functional>

#include "platform/core/Event.h"

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  EventHandlerId AddListener(Listener listener) { return event_.Add(std::move(listener)); }
  void RemoveListener(EventHandlerId id) { event_.Remove(id); }
  void RemoveAllListeners() { event_.Clear(); }
  void Invoke(Args... args) const { event_.Invoke(args...); }
  int listenerCount() const { return event_.Count(); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
