#pragma once
// Timed routines: C++20 coroutines that wait on the main loop.
//
//   engine::Routine Countdown(int from) {
//     for (int i = from; i > 0; --i) {
//       Announce(i);
//       co_await engine::WaitForSeconds{1.0f};
//     }
//   }
//   ...
//   StartRoutine(Countdown(3));
//
// A routine is resumed in the frame phase after the per-frame hooks, on the
// first frame its wait is over. Game-time waits stand still at time scale 0.
// Write routines as member functions or free functions taking arguments by
// value; a coroutine lambda with captures would outlive its captures.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// Waits this many seconds of scaled game time.
struct WaitForSeconds {
  float seconds;
};
/// Waits this many seconds of unscaled (real) time.
struct WaitForSecondsRealtime {
  float seconds;
};
/// Resumes on the next frame.
struct NextFrame {};
/// Resumes on the first frame the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
};

/// Names a started routine, so it can be stopped. 0 names nothing.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(const RoutineId&, const RoutineId&) = default;
};

/// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, Frame, Condition };
  Kind kind = Kind::None;
  int64_t untilUs = 0;     ///< game or real time, microseconds, at which the wait ends
  uint64_t afterFrame = 0; ///< for Frame: resume once the frame number passes this
  std::function<bool()> condition;
};

class RoutineScheduler;

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

}  // namespace engine
