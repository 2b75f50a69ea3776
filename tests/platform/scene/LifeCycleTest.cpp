// The order of life-cycle hooks, recorded by test components, including
// objects created and destroyed during a frame and while the engine walks its lists.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "label:hook" to a journal shared by the recorders of a test, so one list shows the order
// across components. The journal is not owned and must outlive the component, whose disable and
// destroy hooks still write to it.
class Recorder : public Component {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  std::function<void(Recorder&)> onFrame;  ///< extra work inside OnFrame
  std::function<void(Recorder&)> onFixed;
  // On an active object OnCreate runs inside AddComponent, before a caller can set this. The
  // object has to be inactive while it is assigned.
  std::function<void(Recorder&)> onCreate;

  void OnCreate() override {
    Note("create");
    // The note comes first, so whatever the callback creates or destroys is recorded after the
    // hook that caused it.
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFixedStep() override {
    Note("fixed");
    if (onFixed) onFixed(*this);
  }
  void OnFrame() override {
    Note("frame");
    if (onFrame) onFrame(*this);
  }
  void OnLateFrame() override { Note("late"); }
  void OnGui() override { Note("gui"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationQuit() override { Note("quit"); }

 private:
  void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
  Journal* journal_;
  std::string label_;
};

// Tests build objects with Make, use Take to check or discard what the setup recorded, then tick
// the world and compare the whole journal. An unexpected hook therefore fails a test just as a
// missing one does.
class LifeCycleTest : public ::testing::Test {
 protected:
  // Parents the object before adding the recorder, so the component's first hooks run in its final
  // place in the hierarchy. The object is named after the label, which lets tests look it up with
  // world.Find. Under active parents, create and enable are already in the journal on return.
  Recorder& Make(const std::string& label, GameObject* parent = nullptr) {
    GameObject& object = world.CreateGameObject(label);
    if (parent) {
      object.transform().SetParent(&parent->transform());
    }
    return *object.AddComponent<Recorder>(&journal, label);
  }
  // Hands over the entries and leaves the journal empty, so the next comparison sees only what
  // happened since.
  Journal Take() { return std::exchange(journal, {}); }

  Journal journal;  // declared first: the world's destructor still writes to it
  World world;
};

TEST_F(LifeCycleTest, FirstFrameRunsHooksInDocumentedOrder) {
  Make("a");
  EXPECT_EQ(Take(), (Journal{"a:create", "a:enable"}));
  world.Tick(0.02f);  // exactly one fixed step
  EXPECT_EQ(Take(), (Journal{"a:start", "a:fixed", "a:frame", "a:late", "a:gui"}));
}

// Each phase finishes for all components before the next begins; a component does not run its
// whole frame in one go.
TEST_F(LifeCycleTest, ComponentsRunInCreationOrderWithinEachPhase) {
  Make("a");
  Make("b");
  Take();
  world.Tick(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:start", "b:start", "a:fixed", "b:fixed", "a:frame", "b:frame", "a:late", "b:late",
                             "a:gui", "b:gui"}));
}

/// Uses only the fixed step; its other hooks are the engine's empty ones.
class FixedOnly : public Component {
 public:
  explicit FixedOnly(Journal* journal) : journal_(journal) {}
  void OnFixedStep() override { journal_->push_back("fixed-only:fixed"); }

 private:
  Journal* journal_;
};

// The component sits between a and b in creation order, so its single entry must fall between
// theirs in the fixed phase and leave no gap in the others.
TEST_F(LifeCycleTest, TypesLeavingHooksEmptyStillGetTheirOthersInOrder) {
  Make("a");
  world.CreateGameObject("f").AddComponent<FixedOnly>(&journal);
  Make("b");
  Take();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    world.Tick(0.02f);
    Journal expected = {"a:fixed", "fixed-only:fixed", "b:fixed", "a:frame", "b:frame", "a:late", "b:late",
                        "a:gui", "b:gui"};
    // OnStart runs once, ahead of the first fixed step; later frames go straight to the fixed
    // phase.
    if (frame == 0) expected.insert(expected.begin(), {"a:start", "b:start"});
    EXPECT_EQ(Take(), expected);
  }
}

TEST_F(LifeCycleTest, HooksKeepTheirOrderAfterDestroyedComponentsAreReleased) {
  // Walks visit only the components that use a hook; releasing destroyed components renumbers the
  // rest, and the lists must follow.
  Recorder& first = Make("a");
  world.CreateGameObject("f").AddComponent<FixedOnly>(&journal);
  Make("b");
  world.Tick(0.02f);
  world.Destroy(first.gameObject());
  world.Tick(0.02f);  // a's destroy at the end of this frame, released after it
  // Added after the release, so it must line up behind the survivors. Its create and enable
  // entries are dropped by the Take below, while its start is still to come in the next tick.
  Make("c");
  Take();
  world.Tick(0.02f);
  EXPECT_EQ(Take(), (Journal{"c:start", "fixed-only:fixed", "b:fixed", "c:fixed", "b:frame", "c:frame", "b:late",
                             "c:late", "b:gui", "c:gui"}));
}

TEST_F(LifeCycleTest, ObjectCreatedDuringFrameWalkStartsOnItsNextEligiblePhase) {
  Recorder& a = Make("a");
  world.Tick(0.02f);
  Take();
  // The callback runs again in the second tick and would otherwise spawn another object there.
  bool spawned = false;
  a.onFrame = [&](Recorder&) {
    if (!spawned) {
      spawned = true;
      Make("late-comer");
    }
  };
  world.Tick(0.02f);
  // Created (and enabled) at once, but not walked in the frame phase that created it,
  // and not given late or UI hooks before its first-frame hook.
  EXPECT_EQ(Take(), (Journal{"a:fixed", "a:frame", "late-comer:create", "late-comer:enable", "a:late", "a:gui"}));
  world.Tick(0.02f);
  EXPECT_EQ(Take(), (Journal{"late-comer:start", "a:fixed", "late-comer:fixed", "a:frame", "late-comer:frame",
                             "a:late", "late-comer:late", "a:gui", "late-comer:gui"}));
}

// The destroy is only a request: a still gets its own late and UI hooks, and b is not skipped.
// Disable and destroy follow after the UI phase.
TEST_F(LifeCycleTest, DeferredDestroyRunsAtEndOfFrameAndSkipsNothingBefore) {
  Recorder& a = Make("a");
  Make("b");
  world.Tick(0.02f);
  Take();
  a.onFrame = [&](Recorder& self) { Destroy(self.gameObject()); };
  world.Tick(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:fixed", "b:fixed", "a:frame", "b:frame", "a:late", "b:late", "a:gui", "b:gui",
                             "a:disable", "a:destroy"}));
}

// b is destroyed while the frame phase stands at a, so b's disable and destroy appear inside that
// phase and b gets no frame, late or UI hook.
TEST_F(LifeCycleTest, ImmediateDestroyDuringWalkSkipsTheRestAndEmptiesHandles) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  Handle<Recorder> handleToB(b);
  Handle<GameObject> objectB(b.gameObject());
  world.Tick(0.02f);
  Take();
  a.onFrame = [&](Recorder&) {
    // The reference b dangles after the first destroy; the handle reads empty instead, so it is
    // what the callback tests.
    if (handleToB) {
      DestroyImmediate(handleToB->gameObject());
    }
  };
  world.Tick(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:fixed", "b:fixed", "a:frame", "b:disable", "b:destroy", "a:late", "a:gui"}));
  EXPECT_FALSE(handleToB);
  EXPECT_FALSE(objectB);
  EXPECT_EQ(world.Find("b"), nullptr);
}

// Two passes, each parent first: the whole subtree is disabled before the first destroy hook runs,
// so no destroy hook meets a child that is still enabled.
TEST_F(LifeCycleTest, DestroyingParentDestroysChildrenAfterDisablingAll) {
  Recorder& parent = Make("parent");
  Make("child", &parent.gameObject());
  Take();
  Handle<GameObject> child(world.Find("child"));
  world.DestroyImmediate(parent.gameObject());
  EXPECT_EQ(Take(), (Journal{"parent:disable", "child:disable", "parent:destroy", "child:destroy"}));
  EXPECT_FALSE(child);
}

TEST_F(LifeCycleTest, InactiveObjectIsCreatedOnFirstActivation) {
  GameObject& object = world.CreateGameObject("sleeper");
  // Must come before AddComponent, which would otherwise run create and enable at once.
  object.SetActive(false);
  object.AddComponent<Recorder>(&journal, "s");
  world.Tick(0.02f);
  EXPECT_TRUE(Take().empty());
  object.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"s:create", "s:enable"}));
  object.SetActive(false);
  object.SetActive(true);
  // Create belongs to the first activation only; later switches give just disable and enable.
  EXPECT_EQ(Take(), (Journal{"s:disable", "s:enable"}));
}

// An object's own flag and its state in the hierarchy are separate. Moving loose under the
// inactive parent disables it but leaves activeSelf true, which is why reactivating the parent
// enables both, parent first.
TEST_F(LifeCycleTest, DeactivatingParentDisablesChildAndReparentingUnderInactiveParentDisables) {
  Recorder& parent = Make("parent");
  Recorder& loose = Make("loose");
  Take();
  parent.gameObject().SetActive(false);
  EXPECT_EQ(Take(), (Journal{"parent:disable"}));
  loose.transform().SetParent(&parent.transform());
  EXPECT_EQ(Take(), (Journal{"loose:disable"}));
  EXPECT_FALSE(loose.gameObject().activeInHierarchy());
  EXPECT_TRUE(loose.gameObject().activeSelf());
  parent.gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Journal{"parent:enable", "loose:enable"}));
}

TEST_F(LifeCycleTest, DisabledComponentGetsNoHooksButStartsWhenEnabled) {
  Recorder& a = Make("a");
  // Create and enable have already run in Make, but start waits for a tick. Disabling here holds
  // it back until the component is enabled again.
  a.SetEnabled(false);
  Take();
  world.Tick(0.02f);
  EXPECT_TRUE(Take().empty());
  a.SetEnabled(true);
  world.Tick(0.02f);
  EXPECT_EQ(Take(), (Journal{"a:enable", "a:start", "a:fixed", "a:frame", "a:late", "a:gui"}));
}

// OnDisable pairs with OnEnable: an object destroyed within its create hook was never enabled, so
// destroy is recorded without a disable.
TEST_F(LifeCycleTest, CreateHookThatDestroysItsObjectSkipsEnable) {
  GameObject& object = world.CreateGameObject("doomed");
  object.SetActive(false);
  auto* r = object.AddComponent<Recorder>(&journal, "d");
  r->onCreate = [](Recorder& self) { DestroyImmediate(self.gameObject()); };
  object.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"d:create", "d:destroy"}));
}

// Quit comes while the component is still enabled, before the teardown. A tick after shutdown
// finds nothing left to call.
TEST_F(LifeCycleTest, ShutdownCallsQuitThenDestroysEverything) {
  Make("a");
  world.Tick(0.02f);
  Take();
  world.Shutdown();
  EXPECT_EQ(Take(), (Journal{"a:quit", "a:disable", "a:destroy"}));
  world.Tick(0.02f);
  EXPECT_TRUE(Take().empty());
}

// Four frames give 0.08 s and the object is still found; the fifth reaches 0.1 s, and it is gone
// by the end of that same tick.
TEST_F(LifeCycleTest, DelayedDestroyWaitsForGameTime) {
  Recorder& a = Make("a");
  world.Destroy(a.gameObject(), 0.1f);
  world.RunFrames(4, 0.02f);
  EXPECT_NE(world.Find("a"), nullptr);
  world.Tick(0.02f);
  EXPECT_EQ(world.Find("a"), nullptr);
}

}  // namespace
}  // namespace engine
