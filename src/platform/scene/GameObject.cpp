/*
 * Keeps an object's components, active state and scene in step with the hierarchy. Changes of
 * active flag or parent end in PropagateActivation, which compares the real state with what the
 * hooks last saw and enables or disables components down the tree. Changes to the component list
 * or active flag also stamp the object with a new hierarchy version.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, int sceneHandle)
    : world_(&world), name_(std::move(name)), sceneHandle_(sceneHandle) {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->gameObject_ = this;
  transform_->transform_ = transform_;
  transform_->world_ = world_;
  // Added directly rather than through AddComponentInstance, so the Transform comes first in the
  // list and is not registered for the life cycle.
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::MarkTreeChanged() { treeChangedAt_ = world_->OnHierarchyChanged(); }

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " for \"" + name_ + "\" is outside 0..31; keeping layer " +
               std::to_string(layer_) + ".");
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) {
      return false;
    }
  }
  return IsAlive();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  MarkTreeChanged();
  if (IsAlive()) {
    // Under an inactive parent this passes false, which matches the last seen state, so no hook
    // runs until the parent is activated.
    PropagateActivation(activeInHierarchy());
  }
}

void GameObject::SetActiveSelfForLoading(bool active) {
  activeSelf_ = active;
  MarkTreeChanged();
  // Recording the state as already seen keeps a later PropagateActivation from treating the loaded
  // flag as a change.
  lastActiveInHierarchy_ = activeInHierarchy();
}

void GameObject::PropagateActivation(bool nowActive) {
  if (!IsAlive()) {
    return;
  }
  // Computed afresh for each object, since a child can be switched off itself: activating its
  // parent leaves it inactive, and the walk ends there for its subtree.
  const bool mine = activeInHierarchy();
  if (mine == lastActiveInHierarchy_) {
    return;  // this subtree's hooks already reflect its state
  }
  lastActiveInHierarchy_ = mine;
  // Components may be added by the hooks; walk only those present now.
  const size_t count = components_.size();
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->IsAlive() || !c->ReceivesLifeCycle()) {
      continue;
    }
    if (mine) {
      world_->CreateAndEnable(*c);
    } else {
      world_->Disable(*c);
      // Deactivation ends routines for good; activating the object again does not continue them.
      world_->routines().StopAll(c);
    }
  }
  // A copy, because hooks run during the walk may add, remove or reparent children.
  const std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) {
    child->gameObject().PropagateActivation(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) { AddComponentInstance(std::move(component), true); }

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component, bool runLifeCycle) {
  Component* raw = component.get();
  // These links must be in place before registration and hooks, which reach the object and world
  // through them.
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  raw->world_ = world_;
  components_.push_back(std::move(component));
  world_->OnStructureChanged();
  MarkTreeChanged();
  if (raw->ReceivesLifeCycle()) {
    world_->RegisterComponent(*raw);
    if (runLifeCycle && activeInHierarchy()) {
      world_->CreateAndEnable(*raw);
    }
  }
  return raw;
}

std::vector<Component*> GameObject::AllComponents() const {
  std::vector<Component*> result;
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      result.push_back(c.get());
    }
  }
  return result;
}

void GameObject::OnParentChanged() {
  if (Transform* parent = transform_->parent()) {
    // A child belongs to its parent's scene.
    const int scene = parent->gameObject().sceneHandle_;
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject().sceneHandle_ = scene;
      // Survival across scene loads is cleared for the whole subtree once it hangs under a parent;
      // an object that becomes a root keeps its scene and flag.
      t->gameObject().surviveSceneLoads_ = false;
      stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
  }
  world_->OnRootChanged(*this, transform_->parent() == nullptr);
  // The new ancestors may have a different active state, so the hooks have to catch up.
  PropagateActivation(activeInHierarchy());
}

std::unique_ptr<Component> GameObject::TakeComponent(Component& component) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == &component) {
      // Moved out before the erase so the component outlives its slot and the caller decides when
      // it is destroyed.
      std::unique_ptr<Component> owned = std::move(*it);
      components_.erase(it);
      MarkTreeChanged();
      return owned;
    }
  }
  return nullptr;
}

}  // namespace engine
