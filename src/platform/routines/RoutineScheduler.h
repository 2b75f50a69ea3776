#pragma once
// Owns every running routine of a world and resumes them once per frame.

#include <vector>

#include "platform/routines/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts the routine for its owner and runs it at once up to its first wait.
  /// Times are microseconds; `frame` is the number of the frame running now
  /// (or of the last one, between frames).
  RoutineId Start(Component* owner, Routine routine, int64_t gameTimeUs, int64_t realTimeUs, uint64_t frame);

  /// Resumes every routine whose wait is over. Routines started during this
  /// call wait for the next one.
  void Resume(int64_t gameTimeUs, int64_t realTimeUs, uint64_t frame);

  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void StopEverything();

  int Count() const;

 private:
  struct Entry {
    RoutineId id;
    const Component* owner = nullptr;
    Routine::Handle handle;
    bool finished = false;
  };

  bool WaitIsOver(const RoutineWait& wait) const;
  void RunUntilWait(Entry& entry);
  void Compact();

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  ///< >0 while resuming; removals are then marked and compacted later
  // Times of the current resume, so waits begun inside a routine count from now.
  int64_t now_ = 0;
  int64_t realNow_ = 0;
  uint64_t frame_ = 0;

  friend struct Routine::promise_type;
};

}  // namespace engine
