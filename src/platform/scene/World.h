#pragma once
// A World owns every GameObject, runs the life cycle and the frame loop, and
// holds the time, the random generator, the routines, the scenes and the
// engine services. The clock is injected: whoever owns the World calls Tick
// with the frame's delta, so tests and the headless runner repeat exactly.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Random.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/WorldService.h"
#include "platform/time/Time.h"

namespace engine {

struct WorldSettings {
  uint32_t seed = 1;  ///< seed of the world's random generator
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- frame loop ----
  /// Runs one frame that lasted `unscaledDeltaSeconds` of real time.
  void Tick(float unscaledDeltaSeconds);
  /// Runs `frames` frames of the same delta.
  void RunFrames(int frames, float unscaledDeltaSeconds);
  /// Calls every OnApplicationQuit, then destroys every object. Idempotent.
  void Shutdown();
  /// Asks the owner of the loop to stop after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }

  // ---- objects ----
  /// A new active root object at the origin, in the active scene.
  GameObject& CreateGameObject(std::string name = "GameObject");
  /// A new active root object in the scene with this handle (scene and template loading).
  GameObject& CreateGameObject(std::string name, int sceneHandle);
  /// Destroys at the end of the frame (after `delaySeconds` of game time when given).
  void Destroy(GameObject& object, float delaySeconds = 0.0f);
  void Destroy(Component& component, float delaySeconds = 0.0f);
  /// Destroys now: hooks run and handles empty at once; memory is released after the current walk.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  /// Moves a root object into the persistent scene so scene loads keep it.
  void DontDestroyOnLoad(GameObject& object);

  // ---- lookups (creation order; inactive objects only when asked) ----
  // Lookups by type read a per-type index that is rebuilt only after components or objects were
  // added or removed, so a per-frame query (main camera, canvases) does not cast every component
  // of a track scene with thousands of objects.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    return FindObjectOfTypeWhere<T>([](const T&) { return true; }, includeInactive);
  }
  /// First listed object of type T for which accept(T&) is true; nullptr when none. No allocation.
  template <typename T, typename Accept>
  T* FindObjectOfTypeWhere(Accept accept, bool includeInactive = false) const {
    for (const TypedComponent& entry : ComponentsOfType<T>()) {
      if (IsListed(entry, includeInactive) && accept(*static_cast<T*>(entry.typed))) {
        return static_cast<T*>(entry.typed);
      }
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> result;
    for (const TypedComponent& entry : ComponentsOfType<T>()) {
      if (IsListed(entry, includeInactive)) {
        result.push_back(static_cast<T*>(entry.typed));
      }
    }
    return result;
  }
  /// First active object with this name; a name with '/' is a path from a root object.
  GameObject* Find(std::string_view nameOrPath) const;
  /// First active object with this tag.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// Root objects of a scene in sibling order (the active scene when handle is 0).
  std::vector<GameObject*> RootObjects(int sceneHandle = 0) const;
  /// Every live object in creation order.
  std::vector<GameObject*> AllObjects(bool includeInactive = true) const;

  // ---- the object tree's change count ----
  /// Changes whenever an object of this world is re-parented, activated or deactivated, gains or
  /// loses a component, or is destroyed. Caches of lookups along the object tree (the body a
  /// collider belongs to) compare it to know when to look again; another world's changes leave it be.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  /// Counts one change of the tree; returns the new version.
  uint64_t OnHierarchyChanged() { return ++hierarchyVersion_; }

  // ---- per-world records of the game's layers ----
  /// The world's own record of type T (race state, track data, scene singletons), default-made at
  /// first use and destroyed with the world. Each world has its own, so a second world in the
  /// process (a test, a preview scene, a headless race beside a drawn one) never sees this one's.
  /// A slot lookup, no search: race code reads these on every step.
  template <typename T>
  T& State() const {
    const size_t slot = StateSlot<T>();
    if (slot >= states_.size()) {
      states_.resize(slot + 1);
    }
    std::shared_ptr<void>& entry = states_[slot];
    if (!entry) {
      entry = std::make_shared<T>();
    }
    return *static_cast<T*>(entry.get());
  }

  // ---- services ----
  template <typename S, typename... Args>
  S& AddService(Args&&... args) {
    auto service = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *service;
    services_.push_back(std::move(service));
    return ref;
  }
  template <typename S>
  S* GetService() const {
    for (const auto& service : services_) {
      if (auto* typed = dynamic_cast<S*>(service.get())) {
        return typed;
      }
    }
    return nullptr;
  }

  // ---- physics event dispatch (called by the physics service after a step) ----
  void SendTriggerEnter(GameObject& receiver, Collider& other);
  void SendTriggerExit(GameObject& receiver, Collider& other);
  void SendCollisionEnter(GameObject& receiver, const Collision& collision);

  // ---- used by GameObject, Transform and the scene loader ----
  /// Runs OnCreate/OnEnable for objects built without them (scene and template loading).
  void ActivateLoaded(const std::vector<GameObject*>& objects);
  int RootSiblingIndex(const GameObject& object) const;
  void SetRootSiblingIndex(GameObject& object, int index);
  /// True while the engine walks the component list (tree changes are then queued).
  bool IsWalking() const { return walkDepth_ > 0; }
  /// 1 for the first frame; between frames, the number of the last one (routines count frames by it).
  uint64_t CurrentFrameNumber() const { return time_.frameCount() + (inTick_ ? 1 : 0); }

 private:
  /// Slot of the record type T in every world's states_ (types are numbered once per program).
  template <typename T>
  static size_t StateSlot() {
    static const size_t slot = NextStateSlot();
    return slot;
  }
  static size_t NextStateSlot();
  /// First member, so the records outlive everything else (OnDestroy hooks may still read them).
  mutable std::vector<std::shared_ptr<void>> states_;
  uint64_t hierarchyVersion_ = 0;
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  /// A component and the same object seen as the type asked for (kept apart for multiple bases).
  struct TypedComponent {
    Component* component;
    void* typed;
  };
  struct TypeIndex {
    uint64_t builtAt = ~uint64_t{0};  ///< structureVersion_ when built
    std::vector<TypedComponent> entries;
  };
  template <typename T>
  const std::vector<TypedComponent>& ComponentsOfType() const {
    TypeIndex& index = typeIndices_[std::type_index(typeid(T))];
    if (index.builtAt != structureVersion_) {
      index.entries.clear();
      for (const auto& object : objects_) {
        for (const auto& component : object->components_) {
          if (T* typed = dynamic_cast<T*>(component.get())) {
            index.entries.push_back({component.get(), typed});
          }
        }
      }
      index.builtAt = structureVersion_;
    }
    return index.entries;
  }
  static bool IsListed(const TypedComponent& entry, bool includeInactive);
  /// Called whenever a component or object is added or removed: the type indices are stale.
  void OnStructureChanged() { ++structureVersion_; }

  /// Calls hook on every started, enabled component, except those whose type leaves it empty (hookBit).
  template <typename Hook>
  void Walk(uint8_t hookBit, Hook hook);
  void RunStartPass();
  void RunFixedStep();
  void EndOfFrame();
  void ProcessDelayedDestroys();

  void RegisterComponent(Component& component);
  void CreateAndEnable(Component& component);
  void Disable(Component& component);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ReleaseGraveyard();
  void OnRootChanged(GameObject& object, bool isRoot);
  void DestroyAllExceptPersistent();
  void DestroyEverything();

  Time time_;
  Random random_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<WorldService>> services_;

  std::vector<std::unique_ptr<GameObject>> objects_;  ///< creation order
  std::vector<GameObject*> roots_;                    ///< root objects in sibling order
  std::vector<Component*> lifeCycle_;                 ///< creation order; null once destroyed
  std::vector<uint8_t> unusedHooks_;  ///< beside lifeCycle_: the hooks each component's type leaves empty
  /// Per hook (slot = bit number of the hook): the lifeCycle_ indices, ascending, of the components not
  /// known to leave that hook empty, so a walk does not touch the thousands of track components
  /// that never use it. A superset at all times: entries learnt empty are dropped at the next rebuild.
  std::array<std::vector<uint32_t>, 4> hookUsers_;
  uint8_t hookUsersStale_ = 0;  ///< hooks whose list holds entries learnt to be empty
  void RebuildHookUsers(uint8_t hookBits);
  bool startPending_ = false;         ///< a component was enabled that has not started yet
  struct DelayedDestroy {
    ObjectId target;
    int64_t atUs;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<ObjectId> pendingDestroys_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  uint64_t structureVersion_ = 0;
  bool graveyardDirty_ = false;  ///< an object or component died since the last ReleaseGraveyard
  mutable std::unordered_map<std::type_index, TypeIndex> typeIndices_;
  int walkDepth_ = 0;
  bool quitRequested_ = false;
  bool inTick_ = false;
  bool shutDown_ = false;
};

/// Destroys at the end of the frame; the object's world is found from the object.
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component, float delaySeconds = 0.0f);
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);

}  // namespace engine
