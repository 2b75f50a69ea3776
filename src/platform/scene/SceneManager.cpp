/*
 * Replaces the world's objects with those of a named scene. LoadScene only notes the name, and
 * World::EndOfFrame later calls ProcessPendingLoad; LoadSceneNow reaches the same DoLoad directly
 * when no hook is running.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
  // The persistent scene takes handle 1 and the untitled one 2, so the first scene loaded gets 3.
  persistent_ = SceneInfo{nextHandle_++, "DontDestroyOnLoad"};
  active_ = SceneInfo{nextHandle_++, "Untitled"};
}

bool SceneManager::Exists(const std::string& name) const { return source_ && source_->Exists(name); }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: there is no such scene.");
    return false;
  }
  // The last request of a frame wins, as only one scene can be active.
  pendingLoad_ = name;
  hasPendingLoad_ = true;
  return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: there is no such scene.");
    return false;
  }
  if (world_.IsWalking()) {
    Log::Warning("Scene \"" + name + "\" was asked to load during a frame hook; it loads at the end of the frame.");
    return LoadScene(name);
  }
  return DoLoad(name);
}

const SceneInfo& SceneManager::CreateScene(const std::string& name) {
  active_ = SceneInfo{nextHandle_++, name};
  return active_;
}

void SceneManager::ProcessPendingLoad() {
  if (!hasPendingLoad_) {
    return;
  }
  // Cleared before loading, so a request made by a hook or listener during the load stays queued
  // for a later frame.
  hasPendingLoad_ = false;
  DoLoad(pendingLoad_);
}

bool SceneManager::DoLoad(const std::string& name) {
  world_.DestroyAllExceptPersistent();
  active_ = SceneInfo{nextHandle_++, name};
  const bool populated = source_->Populate(world_, name, active_.handle);
  if (!populated) {
    Log::Error("Scene \"" + name + "\" loaded with errors; see the lines above.");
  }
  // Services, then listeners, are told even when Populate failed, because the old scene is already
  // gone.
  for (const auto& service : world_.services_) {
    service->OnSceneLoaded(world_);
  }
  SceneLoaded.Invoke(active_);
  return populated;
}

}  // namespace engine
