/*
 * Drives the frame loop over a flat list of components and takes objects from creation to release.
 * Walk reaches components through one index list per hook, which sheds those found to leave that
 * hook empty. Destruction has two stages: hooks run and handles go empty at once, while the memory
 * stays until ReleaseGraveyard runs with walkDepth_ at 0. Code that calls hooks raises walkDepth_,
 * so a component destroyed inside its own hook is not freed under it, and list positions do not
 * shift during a walk. Queued destroys hold ids, so a target that died earlier is passed over.
 */
#include "platform/scene/World.h"

// ---------------------------------------------------------------------------
// The frame, in order (World::Tick):
//   1. start pass: OnStart for every component enabled since the last pass
//   2. fixed steps, while the accumulator holds one (at most maximumDeltaTime
//      of scaled time per frame; none at time scale 0). Each step:
//        start pass, OnFixedStep, services' physics step, services' physics
//        events (trigger and collision hooks)
//   3. start pass, OnFrame
//   4. timed routines, then services' per-frame work (tweens)
//   5. OnLateFrame
//   6. services' rendering
//   7. UI pass: services' UI begin, OnGui, services' UI end
//   8. end of frame: deferred destroys, then a pending scene load, then the
//      lists are compacted and destroyed objects released
// Within a phase components run in creation order. Components created during a
// phase first run in the next phase they are eligible for; destroyed ones are
// skipped at once.
// ---------------------------------------------------------------------------

#include <algorithm>
#include <bit>

#include "platform/core/Log.h"

namespace engine {

size_t World::NextStateSlot() {
  static size_t next = 0;  // a numbering of record types, the same for every world
  return next++;
}

World::World(WorldSettings settings) : random_(settings.seed), scenes_(*this) {}

World::~World() {
  // Destroying the objects stops the routines of their components; StopEverything then ends
  // whatever routines are left.
  DestroyEverything();
  routines_.StopEverything();
  ReleaseGraveyard();
}

// ---- frame loop ----

void World::Tick(float unscaledDeltaSeconds) {
  if (shutDown_) {
    return;
  }
  time_.BeginFrame(unscaledDeltaSeconds);
  inTick_ = true;
  RunStartPass();

  time_.accumulatorUs_ += time_.deltaUs_;
  time_.fixedStepsThisFrame_ = 0;
  // With a step of 20000 us and 50000 us in the accumulator, two steps run and 10000 us carry over
  // to the next frame. The loop ends only if fixedDeltaUs_ is above zero.
  while (time_.accumulatorUs_ >= time_.fixedDeltaUs_) {
    time_.accumulatorUs_ -= time_.fixedDeltaUs_;
    RunFixedStep();
  }

  // Components enabled during the fixed steps get OnStart here, before their first OnFrame.
  // Without pending starts the pass returns at once.
  RunStartPass();
  Walk(Component::kFrameHook, [](Component& c) { c.OnFrame(); });
  routines_.Resume(time_.timeUs_, time_.unscaledTimeUs_, CurrentFrameNumber());
  // The size is read again on each turn, so a service appended by a callback is called within this
  // same loop.
  for (size_t i = 0; i < services_.size(); ++i) {
    services_[i]->OnFrame(*this, time_.deltaTime());
  }
  Walk(Component::kLateFrameHook, [](Component& c) { c.OnLateFrame(); });
  for (size_t i = 0; i < services_.size(); ++i) {
    services_[i]->OnRender(*this);
  }
  for (size_t i = 0; i < services_.size(); ++i) {
    services_[i]->OnUiBegin(*this);
  }
  Walk(Component::kGuiHook, [](Component& c) { c.OnGui(); });
  for (size_t i = 0; i < services_.size(); ++i) {
    services_[i]->OnUiEnd(*this);
  }
  EndOfFrame();
  // Raised after the end-of-frame work, so OnDestroy hooks and scene loading still belong to the
  // frame that caused them.
  ++time_.frameCount_;
  inTick_ = false;
}

void World::RunFrames(int frames, float unscaledDeltaSeconds) {
  // A quit request is looked at between frames; the frame in which it was made runs to its end.
  for (int i = 0; i < frames && !quitRequested_; ++i) {
    Tick(unscaledDeltaSeconds);
  }
}

void World::RunFixedStep() {
  // Advanced before the hooks run, so they see the time at the end of their step: 40000 us becomes
  // 60000 us for a step of 20000 us.
  time_.fixedTimeUs_ += time_.fixedDeltaUs_;
  time_.inFixedStep_ = true;
  ++time_.fixedStepsThisFrame_;
  RunStartPass();
  Walk(Component::kFixedStepHook, [](Component& c) { c.OnFixedStep(); });
  const float step = time_.fixedDeltaTime();
  for (size_t i = 0; i < services_.size(); ++i) {
    services_[i]->OnPhysicsStep(*this, step);
  }
  // A loop of its own, so every service has finished its physics step before the first trigger or
  // collision hook runs.
  for (size_t i = 0; i < services_.size(); ++i) {
    services_[i]->OnPhysicsEvents(*this);
  }
  time_.inFixedStep_ = false;
}

template <typename Hook>
void World::Walk(uint8_t hookBit, Hook hook) {
  // Turns the hook's bit into its list index, for example 0b0100 into 2. The argument must have
  // exactly one bit set.
  const size_t slot = static_cast<size_t>(std::countr_zero(hookBit));
  // Rebuilding is left to the outermost walk, because an enclosing walk may be stepping through
  // the same list by position.
  if (walkDepth_ == 0 && (hookUsersStale_ & hookBit)) {
    RebuildHookUsers(hookBit);
  }
  ++walkDepth_;
  // Indexed, not iterated: a hook that adds a component appends to this list. What is added during
  // the walk waits for the next one.
  const std::vector<uint32_t>& users = hookUsers_[slot];
  const size_t count = users.size();
  for (size_t k = 0; k < count; ++k) {
    const size_t i = users[k];
    if (unusedHooks_[i] & hookBit) {
      continue;  // known to leave this hook empty: its memory is not even touched
    }
    Component* c = lifeCycle_[i];
    // Checked at the moment of the call, so a component disabled or destroyed by an earlier hook
    // of this walk is passed over.
    if (c && c->started_ && c->enableCalled_) {
      hook(*c);
      // The hook may have destroyed its own component, which sets the entry to null; nothing is
      // learnt from a dead one.
      if (i < lifeCycle_.size() && lifeCycle_[i] == c && c->IsAlive()) {
        // Keeps only what is new: a component reporting 0b0110 where 0b0010 is known yields
        // 0b0100. The affected lists are marked stale, not edited, since one of them is being
        // walked.
        if (const uint8_t learnt = static_cast<uint8_t>(c->unusedHooks_ & ~unusedHooks_[i])) {
          unusedHooks_[i] |= learnt;
          hookUsersStale_ |= learnt;
        }
      }
    }
  }
  --walkDepth_;
}

void World::RebuildHookUsers(uint8_t hookBits) {
  for (size_t slot = 0; slot < hookUsers_.size(); ++slot) {
    const auto bit = static_cast<uint8_t>(1u << slot);
    if (!(hookBits & bit)) continue;
    std::vector<uint32_t>& users = hookUsers_[slot];
    users.clear();
    // Going through the list in ascending order keeps the order in which components were
    // registered.
    for (size_t i = 0; i < lifeCycle_.size(); ++i) {
      if (lifeCycle_[i] && !(unusedHooks_[i] & bit)) {
        users.push_back(static_cast<uint32_t>(i));
      }
    }
  }
  hookUsersStale_ = static_cast<uint8_t>(hookUsersStale_ & ~hookBits);
}

void World::RunStartPass() {
  if (!startPending_) {
    return;  // no component became enabled since the last pass
  }
  // Cleared before the loop, so a component enabled by one of these OnStart hooks sets it again.
  // If this pass no longer reaches that component, the next one does.
  startPending_ = false;
  ++walkDepth_;
  const size_t count = lifeCycle_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = lifeCycle_[i];
    if (c && c->enableCalled_ && !c->started_) {
      // Set before the call, so a pass that begins inside OnStart cannot start the same component
      // twice.
      c->started_ = true;
      c->OnStart();
    }
  }
  --walkDepth_;
}

void World::EndOfFrame() {
  ProcessDelayedDestroys();
  // Destroys queued by OnDestroy hooks are handled in the same pass.
  for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
    // A target destroyed in the meantime resolves to nullptr; both casts then give nullptr and the
    // entry is skipped.
    Object* target = Object::Resolve(pendingDestroys_[i]);
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      DestroyComponentNow(*component);
    }
  }
  // Emptied before the scene load, so destroys queued by hooks during the load wait for the next
  // end of frame.
  pendingDestroys_.clear();
  scenes_.ProcessPendingLoad();
  // Comes last, so objects removed by the scene load are released in the same frame.
  ReleaseGraveyard();
}

void World::ProcessDelayedDestroys() {
  // Entries not yet due move to the front, the due ones behind them in request order: at time 500,
  // the times 400, 900, 500 become 900, 400, 500.
  auto due = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                   [&](const DelayedDestroy& d) { return d.atUs > time_.timeUs_; });
  for (auto it = due; it != delayedDestroys_.end(); ++it) {
    pendingDestroys_.push_back(it->target);
  }
  delayedDestroys_.erase(due, delayedDestroys_.end());
}

void World::Shutdown() {
  if (shutDown_) {
    return;
  }
  ++walkDepth_;
  const size_t count = lifeCycle_.size();
  for (size_t i = 0; i < count; ++i) {
    // Components whose OnCreate never ran are not told about quitting.
    if (Component* c = lifeCycle_[i]; c && c->created_) {
      c->OnApplicationQuit();
    }
  }
  --walkDepth_;
  DestroyEverything();
  ReleaseGraveyard();
  shutDown_ = true;
}

// ---- objects ----

GameObject& World::CreateGameObject(std::string name) {
  return CreateGameObject(std::move(name), scenes_.activeScene().handle);
}

GameObject& World::CreateGameObject(std::string name, int sceneHandle) {
  // Held by pointer, so the returned reference stays valid when the list grows, until the object
  // is destroyed and released.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), sceneHandle));
  OnStructureChanged();
  GameObject& object = *objects_.back();
  // A new object has no parent yet, so it starts out among the roots; OnRootChanged adjusts this
  // list later.
  roots_.push_back(&object);
  return object;
}

void World::Destroy(GameObject& object, float delaySeconds) {
  if (!object.IsAlive()) {
    return;
  }
  if (delaySeconds > 0.0f) {
    // Measured against timeUs_, not the unscaled clock. destroyQueued_ stays unset, so a later
    // call without delay still takes effect first and the delayed entry then resolves to nothing.
    delayedDestroys_.push_back({object.Id(), time_.timeUs_ + Time::ToMicroseconds(delaySeconds)});
    return;
  }
  // The flag keeps repeated calls in one frame from queueing the same object twice.
  if (!object.destroyQueued_) {
    object.destroyQueued_ = true;
    pendingDestroys_.push_back(object.Id());
  }
}

void World::Destroy(Component& component, float delaySeconds) {
  if (!component.IsAlive()) {
    return;
  }
  // Other code here uses an object's transform() without a check, so the Transform has to last as
  // long as its object.
  if (dynamic_cast<Transform*>(&component)) {
    Log::Error("The Transform of \"" + component.name() + "\" cannot be destroyed; destroy the object instead.");
    return;
  }
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({component.Id(), time_.timeUs_ + Time::ToMicroseconds(delaySeconds)});
    return;
  }
  if (!component.destroyQueued_) {
    component.destroyQueued_ = true;
    pendingDestroys_.push_back(component.Id());
  }
}

void World::DestroyImmediate(GameObject& object) {
  DestroyObjectNow(object);
  // Inside a hook the caller may be the very object destroyed, so its memory is left for a later
  // release.
  if (walkDepth_ == 0) {
    ReleaseGraveyard();
  }
}

void World::DestroyImmediate(Component& component) {
  if (dynamic_cast<Transform*>(&component)) {
    Log::Error("The Transform of \"" + component.name() + "\" cannot be destroyed; destroy the object instead.");
    return;
  }
  DestroyComponentNow(component);
  if (walkDepth_ == 0) {
    ReleaseGraveyard();
  }
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    Log::Warning("Only a root object can survive scene loads: \"" + object.name() + "\" has a parent.");
    return;
  }
  const int persistent = scenes_.persistentScene().handle;
  std::vector<Transform*> stack{&object.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // The whole subtree moves to the persistent scene. DestroyAllExceptPersistent looks at the
    // scene handle of roots, and this handle is what makes it pass them by.
    t->gameObject().sceneHandle_ = persistent;
    stack.insert(stack.end(), t->children().begin(), t->children().end());
  }
  object.surviveSceneLoads_ = true;
}

bool World::IsListed(const TypedComponent& entry, bool includeInactive) {
  const Component& component = *entry.component;
  if (!component.IsAlive()) {
    return false;
  }
  const GameObject& object = component.gameObject();
  return object.IsAlive() && (includeInactive || object.activeInHierarchy());
}

void World::RegisterComponent(Component& component) {
  component.lifeCycleIndex_ = lifeCycle_.size();
  lifeCycle_.push_back(&component);
  // Zero means no hook is known to be unused, so a new component is called for all of them until
  // Walk learns otherwise.
  unusedHooks_.push_back(0);
  for (std::vector<uint32_t>& users : hookUsers_) {
    // The new index is the highest so far, so appending it keeps each list in ascending order.
    users.push_back(static_cast<uint32_t>(component.lifeCycleIndex_));
  }
}

void World::CreateAndEnable(Component& component) {
  if (!component.IsAlive()) {
    return;
  }
  if (!component.created_) {
    // Set before the call, so enabling the component again from inside OnCreate does not run
    // OnCreate twice.
    component.created_ = true;
    ++walkDepth_;
    component.OnCreate();
    --walkDepth_;
  }
  // OnCreate may have disabled, deactivated or destroyed it.
  if (component.IsAlive() && component.enabled_ && !component.enableCalled_ &&
      component.gameObject().activeInHierarchy()) {
    component.enableCalled_ = true;
    // A component that has started before needs no new pass: enabling it again brings OnEnable but
    // no second OnStart.
    startPending_ = startPending_ || !component.started_;
    ++walkDepth_;
    component.OnEnable();
    --walkDepth_;
  }
}

void World::Disable(Component& component) {
  if (component.enableCalled_) {
    // Cleared before the hook, so a nested call does nothing, and OnDisable runs only after a
    // matching OnEnable.
    component.enableCalled_ = false;
    ++walkDepth_;
    component.OnDisable();
    --walkDepth_;
  }
}

void World::DestroyObjectNow(GameObject& object) {
  if (!object.IsAlive()) {
    return;
  }
  // The whole subtree goes, children after their parent; collected first so
  // hooks that move objects cannot change what is destroyed.
  std::vector<GameObject*> subtree;
  std::vector<Transform*> stack{&object.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!t->gameObject().IsAlive()) {
      continue;
    }
    subtree.push_back(&t->gameObject());
    const auto& children = t->children();
    // Pushed in reverse because the stack hands back the last entry first: children A, B are
    // pushed as B, A and visited as A, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back(*it);
    }
  }
  ++walkDepth_;
  // Every component of the subtree is disabled before the first OnDestroy runs, and handles are
  // emptied only in the third loop, so these hooks can still reach the other objects being
  // destroyed.
  for (GameObject* o : subtree) {
    for (Component* c : o->AllComponents()) {
      Disable(*c);
    }
  }
  for (GameObject* o : subtree) {
    for (Component* c : o->AllComponents()) {
      if (c->created_ && c->IsAlive()) {
        // Cleared before the hook so OnDestroy runs once, even if the hook destroys its own
        // component again.
        c->created_ = false;
        c->OnDestroy();
      }
    }
  }
  --walkDepth_;
  for (GameObject* o : subtree) {
    for (Component* c : o->AllComponents()) {
      routines_.StopAll(c);
      if (c->ReceivesLifeCycle() && c->lifeCycleIndex_ < lifeCycle_.size() && lifeCycle_[c->lifeCycleIndex_] == c) {
        // Set to null, not erased: running walks and the hook lists refer to components by
        // position, which must not shift until the release.
        lifeCycle_[c->lifeCycleIndex_] = nullptr;
      }
      c->MarkDestroyed();
      OnHierarchyChanged();
    }
    o->MarkDestroyed();
    OnHierarchyChanged();
    graveyardDirty_ = true;
    o->MarkTreeChanged();
  }
  // Only the top object is unlinked from what survives; links inside the destroyed subtree are not
  // taken apart here.
  if (Transform* parent = object.transform().parent()) {
    parent->RemoveChild(&object.transform());
    object.transform().parent_ = nullptr;
    object.transform().Touch();
    object.MarkTreeChanged();
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  }
}

void World::DestroyComponentNow(Component& component) {
  if (!component.IsAlive()) {
    return;
  }
  ++walkDepth_;
  Disable(component);
  if (component.created_) {
    component.created_ = false;
    component.OnDestroy();
  }
  --walkDepth_;
  routines_.StopAll(&component);
  if (component.ReceivesLifeCycle() && component.lifeCycleIndex_ < lifeCycle_.size() &&
      lifeCycle_[component.lifeCycleIndex_] == &component) {
    lifeCycle_[component.lifeCycleIndex_] = nullptr;
  }
  component.MarkDestroyed();
  OnHierarchyChanged();
  graveyardDirty_ = true;
  // The component leaves its object now, but ownership passes to deadComponents_, because one of
  // its own methods may still be running.
  if (std::unique_ptr<Component> owned = component.gameObject().TakeComponent(component)) {
    deadComponents_.push_back(std::move(owned));
  }
  OnStructureChanged();
}

void World::ReleaseGraveyard() {
  if (walkDepth_ > 0 || !graveyardDirty_) {
    return;  // nothing died since the last release: no need to walk every component and object
  }
  graveyardDirty_ = false;
  // Compact the life-cycle list and keep each component's index current.
  size_t write = 0;
  for (size_t read = 0; read < lifeCycle_.size(); ++read) {
    if (Component* c = lifeCycle_[read]) {
      // The write position never passes the read position, so no unread entry is lost: A, null, C
      // becomes A, C, and C's index goes from 2 to 1. unusedHooks_ has to move in step.
      c->lifeCycleIndex_ = write;
      unusedHooks_[write] = unusedHooks_[read];
      lifeCycle_[write++] = c;
    }
  }
  lifeCycle_.resize(write);
  unusedHooks_.resize(write);
  // The hook lists store positions, which the compaction has just changed, so all four are
  // rebuilt.
  RebuildHookUsers(Component::kFixedStepHook | Component::kFrameHook | Component::kLateFrameHook |
                   Component::kGuiHook);

  auto dead = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return o->IsAlive(); });
  // Dead objects are moved out first and freed only after objects_ has been trimmed, so their
  // destructors run when the list no longer has entries for them.
  for (auto it = dead; it != objects_.end(); ++it) {
    deadObjects_.push_back(std::move(*it));
  }
  if (dead != objects_.end()) {
    OnStructureChanged();
  }
  objects_.erase(dead, objects_.end());
  deadObjects_.clear();
  deadComponents_.clear();
}

void World::OnRootChanged(GameObject& object, bool isRoot) {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  // Repeated notices do no harm: a root already listed is not added twice, and one not listed is
  // not removed.
  if (isRoot && it == roots_.end()) {
    roots_.push_back(&object);
  } else if (!isRoot && it != roots_.end()) {
    roots_.erase(it);
  }
}

void World::DestroyAllExceptPersistent() {
  const int persistent = scenes_.persistentScene().handle;
  // A copy, because each destruction erases from roots_ and hooks may change it too. A root
  // destroyed along the way is still in the copy, and its memory remains until the release, so
  // IsAlive can be asked.
  const std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) {
    if (root->IsAlive() && root->sceneHandle() != persistent) {
      DestroyObjectNow(*root);
    }
  }
}

void World::DestroyEverything() {
  const std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) {
    DestroyObjectNow(*root);
  }
}

// ---- lookups ----

GameObject* World::Find(std::string_view nameOrPath) const {
  // With a slash, each root of the first name is tried until one leads to an active object.
  // Without one, all objects are searched in creation order, not just the roots.
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->IsAlive() && root->name() == rootName) {
        Transform* found = root->transform().Find(nameOrPath.substr(slash + 1));
        if (found && found->gameObject().activeInHierarchy()) {
          return &found->gameObject();
        }
      }
    }
    return nullptr;
  }
  for (const auto& object : objects_) {
    if (object->IsAlive() && object->name() == nameOrPath && object->activeInHierarchy()) {
      return object.get();
    }
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->IsAlive() && object->tag() == tag && object->activeInHierarchy()) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> result;
  for (const auto& object : objects_) {
    if (object->IsAlive() && object->tag() == tag && object->activeInHierarchy()) {
      result.push_back(object.get());
    }
  }
  return result;
}

std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
  // Scene handles start at 1, so 0 is free to mean the active scene.
  const int scene = sceneHandle != 0 ? sceneHandle : scenes_.activeScene().handle;
  std::vector<GameObject*> result;
  for (GameObject* root : roots_) {
    if (root->IsAlive() && root->sceneHandle() == scene) {
      result.push_back(root);
    }
  }
  return result;
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> result;
  for (const auto& object : objects_) {
    if (object->IsAlive() && (includeInactive || object->activeInHierarchy())) {
      result.push_back(object.get());
    }
  }
  return result;
}

int World::RootSiblingIndex(const GameObject& object) const {
  int index = 0;
  for (GameObject* root : roots_) {
    if (root == &object) {
      return index;
    }
    // All scenes share roots_, so only roots of the same scene count: with A and C in one scene
    // and B in another, the order A, B, C gives C index 1. An object not in the list gives 0.
    if (root->sceneHandle() == object.sceneHandle()) {
      ++index;
    }
  }
  return 0;
}

void World::SetRootSiblingIndex(GameObject& object, int index) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  // Count only the roots of the same scene when finding the insertion point.
  int seen = 0;
  auto it = roots_.begin();
  for (; it != roots_.end(); ++it) {
    if ((*it)->sceneHandle() == object.sceneHandle()) {
      // Inserts in front of the root that now holds this index. If the index is past the last one,
      // the loop runs out and the object goes to the end.
      if (seen == index) {
        break;
      }
      ++seen;
    }
  }
  roots_.insert(it, &object);
}

void World::ActivateLoaded(const std::vector<GameObject*>& objects) {
  // The state of all objects is recorded before the first hook runs, so a hook that switches an
  // object on or off meets a correct earlier state.
  for (GameObject* object : objects) {
    object->lastActiveInHierarchy_ = object->activeInHierarchy();
  }
  for (GameObject* object : objects) {
    // Asked again per object, since hooks of earlier ones may have destroyed or deactivated it.
    if (!object->IsAlive() || !object->activeInHierarchy()) {
      continue;
    }
    for (Component* c : object->AllComponents()) {
      if (c->ReceivesLifeCycle()) {
        CreateAndEnable(*c);
      }
    }
  }
}

// ---- physics event dispatch ----

namespace {
// Raising the caller's depth counter keeps components destroyed by a call in memory until the loop
// is done; IsAlive then skips them.
template <typename Call>
void SendToComponents(GameObject& receiver, int& walkDepth, Call call) {
  ++walkDepth;
  for (Component* c : receiver.AllComponents()) {
    if (c->IsAlive() && c->isActiveAndEnabled()) {
      call(*c);
    }
  }
  --walkDepth;
}
}  // namespace

void World::SendTriggerEnter(GameObject& receiver, Collider& other) {
  SendToComponents(receiver, walkDepth_, [&](Component& c) { c.OnTriggerEnter(other); });
}

void World::SendTriggerExit(GameObject& receiver, Collider& other) {
  SendToComponents(receiver, walkDepth_, [&](Component& c) { c.OnTriggerExit(other); });
}

void World::SendCollisionEnter(GameObject& receiver, const Collision& collision) {
  SendToComponents(receiver, walkDepth_, [&](Component& c) { c.OnCollisionEnter(collision); });
}

// ---- free functions ----

void Destroy(GameObject& object, float delaySeconds) { object.world().Destroy(object, delaySeconds); }
// The object or component supplies its own world, so callers need not know which world it belongs
// to.
void Destroy(Component& component, float delaySeconds) { component.world().Destroy(component, delaySeconds); }
void DestroyImmediate(GameObject& object) { object.world().DestroyImmediate(object); }
void DestroyImmediate(Component& component) { component.world().DestroyImmediate(component); }

}  // namespace engine
