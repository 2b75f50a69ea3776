#pragma once
// Scenes of one World: which are loaded, which is active, and loading by name.
// A load requested during a frame happens at the end of that frame: every
// object that does not survive scene loads is destroyed, the new scene's
// objects are created from its file, and SceneLoaded is raised.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

class World;

struct SceneInfo {
  int handle = 0;
  std::string name;
  bool IsValid() const { return handle != 0; }
};

/// Where scenes come from (the scene files under data/scenes/).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Exists(const std::string& name) const = 0;
  /// Creates the scene's objects in the world under the given scene handle. False on failure (logged).
  virtual bool Populate(World& world, const std::string& name, int sceneHandle) = 0;
  /// Names of every scene this source can load, sorted.
  virtual std::vector<std::string> Names() const = 0;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);

  void SetSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
  SceneSource* source() const { return source_.get(); }

  /// Queues a load for the end of the frame. False (with a logged error) when no such scene exists.
  bool LoadScene(const std::string& name);
  /// Loads at once (start-up and tools; not from inside a frame hook).
  bool LoadSceneNow(const std::string& name);
  bool Exists(const std::string& name) const;

  const SceneInfo& activeScene() const { return active_; }
  /// The scene that holds the objects surviving scene loads.
  const SceneInfo& persistentScene() const { return persistent_; }
  /// A new empty scene made active (tests and tools that build scenes in code).
  const SceneInfo& CreateScene(const std::string& name);

  /// Raised after a scene finished loading, with that scene.
  Event<const SceneInfo&> SceneLoaded;

 private:
  friend class World;
  void ProcessPendingLoad();
  bool DoLoad(const std::string& name);

  World& world_;
  std::unique_ptr<SceneSource> source_;
  SceneInfo active_;
  SceneInfo persistent_;
  int nextHandle_ = 1;
  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
};

}  // namespace engine
