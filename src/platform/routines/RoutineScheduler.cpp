/*
 * Runs coroutines as timed routines. Start takes over the coroutine frame, lists it and runs it to
 * its first co_await, which records a wait in the promise; Resume then checks each wait against
 * the times it is given and continues those that are over. Stopping or finishing only marks an
 * entry. Compact destroys marked frames once depth_ is back at 0, since a frame must not be
 * destroyed while its own code is running.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace engine {

// After this returns the coroutine goes to its final suspend point, so done() becomes true and the
// entry is removed like one that ended normally. The exception never reaches the caller of
// resume().
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine stopped with an error: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine stopped with an unknown error.");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::GameTime;
  // Counts from the time given to the current Start or Resume, not from the previous deadline:
  // with now_ at 2000000, a wait of 1.5 seconds ends at 3500000. In a loop, late frames therefore
  // add up.
  wait.untilUs = (scheduler ? scheduler->now_ : 0) + Time::ToMicroseconds(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::RealTime;
  wait.untilUs = (scheduler ? scheduler->realNow_ : 0) + Time::ToMicroseconds(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::Frame;
  // A wait begun in frame 10 stores 10 and is over at frame 11; another Resume with frame 10
  // leaves the routine suspended.
  wait.afterFrame = scheduler ? scheduler->frame_ : 0;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::Condition;
  wait.condition = std::move(w.condition);
  return {};
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine, int64_t gameTime, int64_t realTime,
                                  uint64_t frame) {
  Routine::Handle handle = routine.Release();
  if (!handle) {
    return {};
  }
  // Must be set before the first resume, because the waits read their starting time through it.
  handle.promise().scheduler = this;
  Entry entry{RoutineId{nextId_++}, owner, handle, false};
  const RoutineId id = entry.id;
  entries_.push_back(entry);
  // Run at once up to the first wait, with the caller's notion of now.
  const int64_t savedNow = now_, savedReal = realNow_;
  const uint64_t savedFrame = frame_;
  now_ = gameTime;
  realNow_ = realTime;
  frame_ = frame;
  ++depth_;
  RunUntilWait(entries_.back());
  --depth_;
  // A running routine may itself call Start, so the outer pass gets its own times back for the
  // waits still to come.
  now_ = savedNow;
  realNow_ = savedReal;
  frame_ = savedFrame;
  if (depth_ == 0) {
    Compact();
  }
  return id;
}

void RoutineScheduler::RunUntilWait(Entry& entry) {
  // `entry` may move when a routine starts another one; keep only the handle.
  Routine::Handle handle = entry.handle;
  const RoutineId id = entry.id;
  handle.resume();
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  // A routine that stopped itself is still listed, because depth_ is above 0 here, so asking the
  // handle is valid.
  if (it != entries_.end() && handle.done()) {
    it->finished = true;
  }
}

bool RoutineScheduler::WaitIsOver(const RoutineWait& wait) const {
  switch (wait.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::GameTime: return now_ >= wait.untilUs;
    case RoutineWait::Kind::RealTime: return realNow_ >= wait.untilUs;
    case RoutineWait::Kind::Frame: return frame_ > wait.afterFrame;
    // An empty condition counts as met; calling an empty std::function would throw.
    case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
  }
  return true;
}

void RoutineScheduler::Resume(int64_t gameTime, int64_t realTime, uint64_t frame) {
  now_ = gameTime;
  realNow_ = realTime;
  frame_ = frame;
  ++depth_;
  // Only the routines present now; those started while resuming wait a frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    // A routine resumed earlier in this pass may have stopped this one; its frame still exists but
    // must not run again.
    if (entries_[i].finished) {
      continue;
    }
    const RoutineId id = entries_[i].id;
    Routine::Handle handle = entries_[i].handle;
    if (!WaitIsOver(handle.promise().wait)) {
      continue;
    }
    handle.resume();
    // The vector may have grown; find the entry again by index (entries are only appended).
    if (entries_[i].id == id && handle.done()) {
      entries_[i].finished = true;
    }
  }
  --depth_;
  if (depth_ == 0) {
    Compact();
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& entry : entries_) {
    if (entry.id == id) {
      entry.finished = true;
    }
  }
  if (depth_ == 0) {
    Compact();
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Entry& entry : entries_) {
    if (entry.owner == owner) {
      entry.finished = true;
    }
  }
  if (depth_ == 0) {
    Compact();
  }
}

void RoutineScheduler::StopEverything() {
  for (Entry& entry : entries_) {
    entry.finished = true;
  }
  if (depth_ == 0) {
    Compact();
  }
}

int RoutineScheduler::Count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

void RoutineScheduler::Compact() {
  // Destroying a frame may run destructors of its locals; take the finished
  // entries out first so those destructors see a consistent list.
  std::vector<Routine::Handle> dead;
  auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; });
  for (auto it = keep; it != entries_.end(); ++it) {
    dead.push_back(it->handle);
  }
  entries_.erase(keep, entries_.end());
  // Handles do not own their frames, so erasing the entries freed nothing; each frame is destroyed
  // here, exactly once.
  for (Routine::Handle handle : dead) {
    handle.destroy();
  }
}

}  // namespace engine

