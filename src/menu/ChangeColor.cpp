#include "menu/ChangeColor.h"

#include "profile/ArrayPrefsCodec.h"
#include "menu/CUIColorPicker.h"
#include "menu/GarageCarSelectionManager.h"
#include "profile/ProfileKeys.h"
#include "menu/ShowroomPaint.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Slider.h"

namespace vorn {

void ChangeColor::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ChangeColor>("ChangeColor")
      .Field("isDragging", &ChangeColor::isDragging)
      .Field("isDecal", &ChangeColor::isDecal)
      .Field("isPearl", &ChangeColor::isPearl)
      .Field("isFlakes", &ChangeColor::isFlakes)
      .Field("decalTextures", &ChangeColor::decalTextures)
      .Field("decalSizeSlider", &ChangeColor::decalSizeSlider)
      .Field("CarColorPickerToUse", &ChangeColor::CarColorPickerToUse)
      .Field("DecalColorPickerToUse", &ChangeColor::DecalColorPickerToUse)
      .Field("currentMaterialID", &ChangeColor::currentMaterialID)
      .Field("garage", &ChangeColor::garage)
      .Field("paintShaders", &ChangeColor::paintShaders);
}

engine::Material* ChangeColor::CurrentMaterial() const {
  const GarageCarSelectionManager* showroom = garage.Get();
  engine::GameObject* car = showroom ? showroom->tempObj.Get() : nullptr;
  if (!car) return nullptr;
  const auto materials = ShowroomPaint::PaintMaterials(*car, paintShaders);
  return materials.empty() ? nullptr : materials.front();
}

std::shared_ptr<engine::Texture2D> ChangeColor::Decal(int i) const {
  if (i < 0 || i >= static_cast<int>(decalTextures.size())) {
    if (!decalTextures.empty()) engine::Log::Warning("There is no decal " + std::to_string(i) + ".");
    return nullptr;
  }
  return engine::Texture2D::Load(decalTextures[static_cast<size_t>(i)].path);
}

void ChangeColor::ApplySavedPaint() {
  engine::Material* material = CurrentMaterial();
  if (!material) return;
  const engine::ProfileStore& store = engine::ProfileStore::Default();
  if (store.HasKey(ProfileKeys::kCarColor)) {
    const engine::Color c = ArrayPrefsCodec::GetColor(store, ProfileKeys::kCarColor);
    material->SetColor("_FresnelColor", c);
    material->SetColor("_FresnelColor2", c);
    material->SetColor("_BaseColor", c);
  }
  if (store.HasKey(ProfileKeys::kDecalColor)) {
    material->SetColor("_DecalColor", ArrayPrefsCodec::GetColor(store, ProfileKeys::kDecalColor));
  }
  if (auto decal = Decal(store.GetInt(ProfileKeys::kDecalId))) material->SetTexture("_Decal", decal);
  // A material that never had a decal size would squeeze the whole decal into one texel.
  if (const engine::Slider* slider = decalSizeSlider.Get()) material->SetFloat("_DecalUVScale", slider->value());
}

void ChangeColor::OnStart() {
  currentMaterialID = engine::ProfileStore::Default().GetInt(ProfileKeys::kColorSelected);
  ApplySavedPaint();
  if (const GarageCarSelectionManager* showroom = garage.Get()) paintedCar_ = showroom->tempObj;
}

void ChangeColor::OnFrame() {
  currentMaterialID = engine::ProfileStore::Default().GetInt(ProfileKeys::kColorSelected);
  if (const GarageCarSelectionManager* showroom = garage.Get(); showroom && showroom->tempObj != paintedCar_) {
    paintedCar_ = showroom->tempObj;
    ApplySavedPaint();
  }
  if (!isDragging) return;
  engine::Material* material = CurrentMaterial();
  if (!material) return;
  if (isDecal) {
    if (const CUIColorPicker* picker = DecalColorPickerToUse.Get()) material->SetColor("_DecalColor", picker->value);
  } else if (const CUIColorPicker* picker = CarColorPickerToUse.Get()) {
    material->SetColor("_FresnelColor", picker->value);
    material->SetColor("_FresnelColor2", picker->value);
    material->SetColor("_BaseColor", picker->value);
  }
}

void ChangeColor::SetBodyMaterial(int slot) {
  currentMaterialID = slot;
  engine::Material* material = CurrentMaterial();
  if (!material) return;
  const CUIColorPicker* body = CarColorPickerToUse.Get();
  const CUIColorPicker* decal = DecalColorPickerToUse.Get();
  if (body) {
    material->SetColor("_Color", body->value);
    const engine::Color hue = body->hueColor;
    material->SetColor("_PearlescentColor",
                       isPearl ? engine::Color(1.0f - hue.r, 1.0f - hue.g, 1.0f - hue.b, 1.0f) : body->value);
  }
  if (decal) material->SetColor("_DecalColor", decal->value);
  if (auto texture = Decal(engine::ProfileStore::Default().GetInt(ProfileKeys::kDecalId))) {
    material->SetTexture("_Decal", texture);
  }
  if (const engine::Slider* slider = decalSizeSlider.Get()) material->SetFloat("_DecalUVScale", slider->value());
}

void ChangeColor::SetDecal(int decal) {
  if (auto texture = Decal(decal)) {
    if (engine::Material* material = CurrentMaterial()) material->SetTexture("_Decal", texture);
  } else {
    return;  // an unknown decal is not saved, so the next start does not look one up again
  }
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetInt(ProfileKeys::kDecalId, decal);
  store.Save();
}

void ChangeColor::SaveColor() {
  if (const CUIColorPicker* picker = CarColorPickerToUse.Get()) {
    ArrayPrefsCodec::SetColor(ProfileKeys::kCarColor, picker->value);
  }
}

void ChangeColor::SaveDecalColor() {
  if (const CUIColorPicker* picker = DecalColorPickerToUse.Get()) {
    ArrayPrefsCodec::SetColor(ProfileKeys::kDecalColor, picker->value);
  }
}

void ChangeColor::IsWood() {
  engine::Material* material = CurrentMaterial();
  if (!material) return;
  if (auto texture = Decal(kWoodDecal)) material->SetTexture("_Decal", texture);
  material->SetFloat("_DecalUVScale", kWoodTiling);
}

void ChangeColor::SliderValueChange() {
  engine::Material* material = CurrentMaterial();
  const engine::Slider* slider = decalSizeSlider.Get();
  if (material && slider) material->SetFloat("_DecalUVScale", slider->value());
}

bool ChangeColor::RunUiAction(std::string_view action, std::string_view argument) {
  const int n = engine::UiActionTarget::ArgumentAsInt(argument);
  if (action == "SetBodyMaterial") {
    SetBodyMaterial(n);
  } else if (action == "SetDecal") {
    SetDecal(n);
  } else if (action == "SaveColor") {
    SaveColor();
  } else if (action == "SaveDecalColor") {
    SaveDecalColor();
  } else if (action == "IsCarColor") {
    IsCarColor();
  } else if (action == "IsDecalColor") {
    IsDecalColor();
  } else if (action == "IsPearl") {
    IsPearl();
    SetBodyMaterial(currentMaterialID);
  } else if (action == "IsNotPearl") {
    IsNotPearl();
    SetBodyMaterial(currentMaterialID);
  } else if (action == "IsWood") {
    IsWood();
  } else if (action == "SliderValueChange") {
    SliderValueChange();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
