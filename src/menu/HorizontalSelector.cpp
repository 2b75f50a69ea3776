/*
 * A general option selector whose position is kept in the profile and whose value operations apply
 * it to mobile steering, quality, anti-aliasing or the decal. OnCreate restores the selector index
 * and the steering index separately. Later, RunValueOperation picks by name which setting receives
 * the current index. The profile keys are fixed, so instances of this class share the same saved
 * values.
 */
#include "menu/HorizontalSelector.h"

#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text.h"
#include "platform/physics/vehicle/VehicleController.h"

namespace vorn {

namespace {
engine::ProfileStore& Store() { return engine::ProfileStore::Default(); }
constexpr int kAntiAliasingSamples[] = {0, 2, 4, 8};
}  // namespace

void HorizontalSelector::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterComponent<HorizontalSelector>("HorizontalSelector");
  RegisterCommonFields<HorizontalSelector>(type);
  type.Field("controllerIndex", &HorizontalSelector::controllerIndex);
}

void HorizontalSelector::OnCreate() {
  index = Store().GetInt(ProfileKeys::kIndex, defaultIndex);
  controllerIndex = Store().GetInt(ProfileKeys::kMobileControllerIndex, defaultIndex);
  FindParts();
  const int count = static_cast<int>(elements.size());
  // Saved values may not fit this selector's list: with 3 elements, a stored 4 falls back to
  // defaultIndex. With no elements both indices take the default.
  if (index < 0 || index >= count) index = defaultIndex;
  if (controllerIndex < 0 || controllerIndex >= count) controllerIndex = defaultIndex;
  if (count > 0) {
    ShowElement(index);
    if (labeHelper && label) labeHelper.Get()->text = label.Get()->text;
  }
  // Applied even when the list is empty, because the steering mode comes from controllerIndex and
  // not from the element shown.
  ApplyMobileControllerSetting();
  StartCommon();
}

void HorizontalSelector::StoreIndex() {
  Store().SetInt(ProfileKeys::kIndex, index);
  Store().Save();
}

void HorizontalSelector::SetMobileController() {
  // Must be set before the apply call below, which reads controllerIndex and not index.
  controllerIndex = index;
  Store().SetInt(ProfileKeys::kMobileControllerIndex, index);
  Store().Save();
  ApplyMobileControllerSetting();
}

void HorizontalSelector::ApplyMobileControllerSetting() {
  // Modes outside 0..2 are ignored and the steering mode in force stays.
  if (controllerIndex >= 0 && controllerIndex <= 2) engine::VehicleController::SetMobileSteeringMode(controllerIndex);
}

void HorizontalSelector::SetQuality() {
  if (index >= 0 && index <= 5) engine::QualitySettings::SetQualityLevel(index);
}

void HorizontalSelector::SetAA() {
  // The index selects a sample count from the table: index 0 gives 0 and index 2 gives 4. The
  // range check keeps the lookup inside its four entries.
  if (index >= 0 && index <= 3) engine::QualitySettings::SetAntiAliasing(kAntiAliasingSamples[index]);
}

void HorizontalSelector::SetDecalColor() {
  // This only stores the index; nothing is recoloured here.
  Store().SetInt(ProfileKeys::kDecalId, index);
  Store().Save();
}

bool HorizontalSelector::RunValueOperation(std::string_view operation) {
  if (operation == "SetMobileController") {
    SetMobileController();
  } else if (operation == "ApplyMobileControllerSetting") {
    ApplyMobileControllerSetting();
  } else if (operation == "SetQuality") {
    SetQuality();
  } else if (operation == "SetAA") {
    SetAA();
  } else if (operation == "SetDecalColor") {
    SetDecalColor();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
