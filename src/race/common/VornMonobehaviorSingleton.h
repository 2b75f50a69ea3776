#pragma once
// Base of the scene-wide racing components (manager, waypoint manager, statistics, set-up,
// level-load settings): each concrete T is reached through T::Instance(world) instead of
// being passed around.
//
//   class VornManager : public VornMonobehaviorSingleton<VornManager> { ... };
//   if (VornManager* manager = VornManager::Instance(world())) { ... }
//
// Every T has its own registration in each world: the registered instance and the quit flag. A
// second world in the process (a test, a preview scene, a headless race) finds its own instance and
// keeps running when another world quits.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace vorn {

template <typename T>
class VornMonobehaviorSingleton : public engine::Component {
 public:
  /// Set once `world` began to quit; from then on Instance gives nothing there.
  static bool& AplicationQuit(const engine::World& world) { return Registered(world).quit; }

  /// The registered T. When none is registered (never set, or its object was destroyed) the
  /// first T in the world's loaded scenes is registered, which may be none. Nothing while
  /// the application quits.
  static T* Instance(engine::World& world) {
    Registration& registration = Registered(world);
    if (registration.quit) {
      return nullptr;
    }
    if (!registration.instance) {
      registration.instance = world.template FindObjectOfType<T>();
    }
    return registration.instance.Get();
  }

  /// Creation step of the base: the object survives scene loads. Scene-wide components
  /// that belong to one race scene replace it.
  void OnCreate() override { world().DontDestroyOnLoad(gameObject()); }

  void OnApplicationQuit() override { AplicationQuit(world()) = true; }

 protected:
  VornMonobehaviorSingleton() = default;

  struct Registration {
    /// The registered T (weak: reads as empty once its object is destroyed).
    engine::Handle<T> instance;
    bool quit = false;
  };
  /// T's registration in `world`.
  static Registration& Registered(const engine::World& world) { return world.template State<Registration>(); }
};

}  // namespace vorn
