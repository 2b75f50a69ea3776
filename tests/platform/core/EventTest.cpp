/*
 * Checks how an event keeps and calls its handlers: subscription order, removal by id or by object
 * and method, and changes made while a call is running. Handlers append their name and argument to
 * a shared log, so a single comparison shows who ran, with what value and in which order. The
 * re-entrancy tests change the handler list from inside a handler, where a plain loop over the
 * list would skip entries or touch removed ones.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records calls by name so tests can check who ran, and in which order.
struct Listener {
  // Not owned; the test's log must outlive the listener.
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + " other:" + std::to_string(v)); }
  // A const method has a different pointer type, so it needs its own support in Add and Remove.
  void OnConst(int v) const { log->push_back(name + " const:" + std::to_string(v)); }
};

class EventTest : public testing::Test {
 protected:
  // The name is captured by value because the handler outlives the argument, while the log is
  // reached through the fixture.
  std::function<void(int)> Record(const std::string& name) {
    return [this, name](int v) { log.push_back(name + ":" + std::to_string(v)); };
  }
  std::vector<std::string> log;
  Event<int> event;
};

TEST_F(EventTest, EmptyEventDoesNothing) {
  EXPECT_TRUE(event.Empty());
  EXPECT_EQ(event.Count(), 0);
  event.Invoke(1);
  Event<> noArgs;
  noArgs.Invoke();
  EXPECT_TRUE(log.empty());
  // An empty function is refused rather than stored: the returned id is invalid and the count
  // stays 0, so Invoke never meets a handler it cannot call.
  EXPECT_FALSE(event.Add(std::function<void(int)>{}).IsValid());
  EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
  Listener b{&log, "b"};
  event.Add(Record("a"));
  event.Add(&b, &Listener::OnValue);
  event.Add(Record("c"));
  EXPECT_EQ(event.Count(), 3);
  event.Invoke(7);
  EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "c:7"}));
}

TEST_F(EventTest, RemoveById) {
  const auto first = event.Add(Record("a"));
  event.Add(Record("b"));
  event.Remove(first);
  event.Remove(first);                  // already gone
  event.Remove(Event<int>::HandlerId{});  // never valid
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b:1"}));
  EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventTest, RemoveMemberMatchesObjectAndMethod) {
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  event.Add(&a, &Listener::OnValue);
  event.Add(&b, &Listener::OnValue);
  event.Add(&a, &Listener::OnOther);
  event.Add(&a, &Listener::OnConst);
  // Object and method must both match: b's OnValue and a's two other methods stay bound.
  event.Remove(&a, &Listener::OnValue);
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a other:2", "a const:2"}));
  log.clear();
  event.Remove(&a, &Listener::OnConst);
  event.Remove(&a, &Listener::OnValue);  // no longer bound: nothing happens
  event.Invoke(3);
  EXPECT_EQ(log, (std::vector<std::string>{"b:3", "a other:3"}));
}

TEST_F(EventTest, RemovingATwiceAddedMemberDropsTheLastOne) {
  Listener a{&log, "a"};
  event.Add(&a, &Listener::OnValue);
  event.Add(Record("x"));
  event.Add(&a, &Listener::OnValue);
  // The order of the log tells which binding went: dropping the first would give "x:1", "a:1"
  // instead.
  event.Remove(&a, &Listener::OnValue);
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "x:1"}));
}

TEST_F(EventTest, HandlerRemovedDuringInvokeIsNotCalled) {
  // Captured by reference, because the first handler is added before the id it will remove exists.
  Event<int>::HandlerId second;
  event.Add([&](int v) {
    log.push_back("first:" + std::to_string(v));
    event.Remove(second);
  });
  second = event.Add(Record("second"));
  event.Add(Record("third"));
  // "second" is removed while the event is between "first" and "third"; it is skipped at once, and
  // "third" still runs.
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first:1", "third:1", "first:2", "third:2"}));
  EXPECT_EQ(event.Count(), 2);
}

TEST_F(EventTest, HandlerMayRemoveItselfOrClearDuringInvoke) {
  Event<int>::HandlerId self;
  self = event.Add([&](int v) {
    log.push_back("once:" + std::to_string(v));
    event.Remove(self);
  });
  event.Add([&](int v) {
    log.push_back("clear:" + std::to_string(v));
    event.Clear();
  });
  event.Add(Record("late"));
  // "once" removes itself without the next handler being skipped; "clear" then empties the event,
  // so "late" does not run even in this same call.
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"once:1", "clear:1"}));
  EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, HandlerAddedDuringInvokeRunsFromTheNextInvoke) {
  bool added = false;
  event.Add([&](int v) {
    log.push_back("adder:" + std::to_string(v));
    // Without the flag every call would add another "new" handler.
    if (!added) {
      added = true;
      event.Add(Record("new"));
    }
  });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"adder:1", "adder:2", "new:2"}));
}

TEST_F(EventTest, NestedInvokeKeepsRemovalsSafe) {
  Event<int>::HandlerId victim;
  event.Add([&](int v) {
    log.push_back("outer:" + std::to_string(v));
    // The test on 1 ends the recursion: the nested call passes 10 and goes no deeper.
    if (v == 1) event.Invoke(10);  // re-entrant call
  });
  event.Add([&](int v) {
    log.push_back("remover:" + std::to_string(v));
    if (v == 10) event.Remove(victim);
  });
  victim = event.Add(Record("victim"));
  // The nested call logs outer:10 and remover:10 and drops the victim; the outer call then resumes
  // with remover:1 and must skip the victim as well, although it was still bound when that call
  // began.
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer:1", "outer:10", "remover:10", "remover:1"}));
  EXPECT_EQ(event.Count(), 2);
}

TEST_F(EventTest, CopiesAreIndependent) {
  const auto id = event.Add(Record("a"));
  Event<int> copy = event;
  // An id from the original is valid in the copy too, but removing through it leaves the
  // original's handler in place.
  copy.Remove(id);
  copy.Add(Record("b"));
  event.Invoke(1);
  copy.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:2"}));
}

}  // namespace
}  // namespace engine
