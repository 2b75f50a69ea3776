/*
 * Loads the saved driving-aids index, shows that element through the inherited selector methods,
 * and writes changes back through StoreIndex, clamped to 0..kMostAids.
 */
#include "menu/DrivingAidsOption.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace vorn {

void DrivingAidsOption::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterComponent<DrivingAidsOption>("DrivingAidsOption");
  RegisterCommonFields<DrivingAidsOption>(type);
}

void DrivingAidsOption::OnCreate() {
  FindParts();
  index = engine::ProfileStore::Default().GetInt(kDrivingAidsKey, defaultIndex);
  // A saved index with no matching element falls back to the default: with three elements, a
  // stored 3 is replaced by defaultIndex, itself limited to 0..2.
  if (index < 0 || index >= static_cast<int>(elements.size())) index = std::clamp(defaultIndex, 0, kMostAids);
  ShowElement(index);
  StartCommon();
}

void DrivingAidsOption::StoreIndex() {
  engine::ProfileStore::Default().SetInt(kDrivingAidsKey, std::clamp(index, 0, kMostAids));
}

bool DrivingAidsOption::RunValueOperation(std::string_view /*operation*/) { return false; }

}  // namespace vorn
