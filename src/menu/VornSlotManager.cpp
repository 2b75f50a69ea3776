#include "menu/VornSlotManager.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/setup/VornSlotDetail.h"

namespace vorn {

void VornSlotManager::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterComponent<VornSlotManager>("VornSlotManager");
  RegisterSlotFields<VornSlotManager>(type);
}

void VornSlotManager::OnStart() {
  // The plain list lays its slots out itself; the derived lists come with their layout.
}

void VornSlotManager::InitSlots(int amount) {
  engine::Transform* parent = slotsParent.Get();
  const engine::GameObject* prefab = slotPrefab.Get();
  if (!parent || !prefab || amount < 0) {
    return;
  }
  if (static_cast<int>(slots.size()) >= amount) {
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
      if (VornSlotDetail* slot = slots[static_cast<size_t>(i)].Get()) slot->gameObject().SetActive(i < amount);
    }
    return;
  }
  while (static_cast<int>(slots.size()) < amount) {
    engine::GameObject* copy = engine::Instantiate(*prefab, parent);
    if (!copy) return;
    copy->SetActive(true);
    copy->transform().SetParent(parent, false);
    copy->transform().SetLocalScale(engine::Vector3::One());
    copy->transform().SetLocalPosition(engine::Vector3::Zero());
    copy->transform().SetLocalRotation(engine::Quaternion::Identity());
    VornSlotDetail* detail = copy->GetComponent<VornSlotDetail>();
    if (!detail) detail = copy->AddComponent<VornSlotDetail>();
    detail->InitComponents();
    slots.emplace_back(detail);
  }
  for (const auto& slot : slots) {
    if (VornSlotDetail* detail = slot.Get()) detail->gameObject().SetActive(true);
  }
}

}  // namespace vorn
