#pragma once
// A list of menu slots (teams, tracks) made from one slot template under a container.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Transform;
}  // namespace engine

namespace vorn {

class VornSlotDetail;

class VornSlotManager : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::Transform> slotsParent;
  /// The object copied for each slot (usually inactive in the scene).
  engine::Handle<engine::GameObject> slotPrefab;
  std::vector<engine::Handle<VornSlotDetail>> slots;

  /// Makes `amount` slots show: existing ones are reused, missing ones copied from the template.
  void InitSlots(int amount);
  /// Fills the slots (nothing in the base list).
  virtual void PopulateSlots() {}
  void OnStart() override;

 protected:
  template <typename Derived, typename Builder>
  static void RegisterSlotFields(Builder& type) {
    type.Field("slotsParent", static_cast<engine::Handle<engine::Transform> Derived::*>(&VornSlotManager::slotsParent))
        .Field("slotPrefab", static_cast<engine::Handle<engine::GameObject> Derived::*>(&VornSlotManager::slotPrefab));
  }
};

}  // namespace vorn
