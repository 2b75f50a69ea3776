#pragma once
// A named object in a scene: tag, layer, active flag, one Transform and any
// number of components. GameObjects are owned by their World; create them with
// World::CreateGameObject and remove them with Destroy.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name, int sceneHandle);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  /// World::HierarchyVersion() at this object's last change of active flag, parent, component list
  /// or life. A lookup along the tree made at version V still holds while every object it walked
  /// has a smaller value, whatever changed elsewhere.
  uint64_t treeChangedAt() const { return treeChangedAt_; }
  void SetActive(bool active);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  /// Handle of the scene the object belongs to (see SceneManager).
  int sceneHandle() const { return sceneHandle_; }

  // ---- components ----
  /// Adds a component; when the object is active its OnCreate and OnEnable run at once.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  /// Takes an already constructed component (used by the scene loader).
  Component* AddComponentInstance(std::unique_ptr<Component> component, bool runLifeCycle = true);

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->IsAlive()) {
        return typed;
      }
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> result;
    AppendComponents(result);
    return result;
  }
  template <typename T>
  void AppendComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->IsAlive()) {
        out.push_back(typed);
      }
    }
  }
  /// This object first, then its descendants depth first in child order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) {
      return nullptr;
    }
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (Transform* child : transform_->children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }
  /// Depth first, pre-order: this object's components, then each child subtree in order.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> result;
    CollectInChildren(result, includeInactive);
    return result;
  }
  /// This object first, then each ancestor.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject& object = t->gameObject();
      if (!includeInactive && !object.activeInHierarchy()) {
        continue;
      }
      if (T* found = object.GetComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  /// Every live component in the order added (the Transform first).
  std::vector<Component*> AllComponents() const;

  /// True when the object survives scene loads (see World::DontDestroyOnLoad).
  bool surviveSceneLoads() const { return surviveSceneLoads_; }

  /// For loaders only, before the object's life cycle starts: sets the active flag without hooks.
  void SetActiveSelfForLoading(bool active);

 private:
  friend class World;
  friend class Transform;

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
      return;
    }
    AppendComponents(out);
    for (Transform* child : transform_->children()) {
      child->gameObject().CollectInChildren(out, includeInactive);
    }
  }

  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  void MarkTreeChanged();
  /// Runs enable/disable hooks after the object's active-in-hierarchy changed.
  void PropagateActivation(bool nowActive);
  std::unique_ptr<Component> TakeComponent(Component& component);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool lastActiveInHierarchy_ = true;  ///< what the hooks last saw
  bool surviveSceneLoads_ = false;
  bool destroyQueued_ = false;
  int sceneHandle_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t treeChangedAt_ = 0;  ///< hierarchy version of this object's last change (see treeChangedAt)
};

}  // namespace engine
