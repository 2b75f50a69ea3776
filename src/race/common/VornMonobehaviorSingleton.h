#pragma once
// Base of the scene-wide racing components (manager, waypoint manager, statistics, set-up,
// level-load settings): each concrete T is reached through T::Instance(world) instead of
// being passed around.
//
//   class VornManager : public VornMonobehaviorSingleton<VornManager> { ... };
//   if (VornManager* manager = VornManager::Instance(world())) { ... }
//
// Every T has its own pair of shared fields: the registered instance and the quit flag.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace vorn {

template <typename T>
class VornMonobehaviorSingleton : public engine::Component {
 public:
  /// Set once the application began to quit; from then on Instance gives nothing.
  static inline bool AplicationQuit = false;

  /// The registered T. When none is registered (never set, or its object was destroyed) the
  /// first T in the world's loaded scenes is registered, which may be none. Nothing while
  /// the application quits.
  static T* Instance(engine::World& world) {
    if (AplicationQuit) {
      return nullptr;
    }
    if (!instance) {
      instance = world.template FindObjectOfType<T>();
    }
    return instance.Get();
  }

  /// Creation step of the base: the object survives scene loads. Scene-wide components
  /// that belong to one race scene replace it.
  void OnCreate() override { world().DontDestroyOnLoad(gameObject()); }

  void OnApplicationQuit() override { AplicationQuit = true; }

 protected:
  VornMonobehaviorSingleton() = default;

  /// The registered T (weak: reads as empty once its object is destroyed).
  static inline engine::Handle<T> instance;
};

}  // namespace vorn
