/*
 * Paints the showroom car's body material from two colour pickers, a decal list, a size slider and
 * a pearl switch, and keeps the choices in the profile. OnStart restores the saved choices and
 * paints the displayed car; OnFrame paints again when the showroom swaps the car, and copies the
 * picker's colour while a drag is on. Button presses come by name through RunUiAction, slider
 * moves through a listener added at start and removed in OnDestroy. The material is looked up
 * afresh for each change, so no member keeps a pointer into a car that may be replaced.
 */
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
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/setup/PlayerCarPaint.h"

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
      .Field("paintShaders", &ChangeColor::paintShaders)
      .Field("pearlOnButton", &ChangeColor::pearlOnButton)
      .Field("pearlOffButton", &ChangeColor::pearlOffButton)
      .Field("chosenButtonColor", &ChangeColor::chosenButtonColor)
      .Field("chosenLabelColor", &ChangeColor::chosenLabelColor);
}

// Goes from the showroom to its displayed car and takes the first material whose shader is listed
// in paintShaders. Null when there is no showroom, car or match, so callers check before painting.
engine::Material* ChangeColor::CurrentMaterial() const {
  const GarageCarSelectionManager* showroom = garage.Get();
  engine::GameObject* car = showroom ? showroom->tempObj.Get() : nullptr;
  if (!car) return nullptr;
  const auto materials = ShowroomPaint::PaintMaterials(*car, paintShaders);
  return materials.empty() ? nullptr : materials.front();
}

std::shared_ptr<engine::Texture2D> ChangeColor::Decal(int i) const {
  if (i < 0 || i >= static_cast<int>(decalTextures.size())) {
    // An empty list stays silent; only a wrong index into a real list is worth a warning.
    if (!decalTextures.empty()) engine::Log::Warning("There is no decal " + std::to_string(i) + ".");
    return nullptr;
  }
  return engine::Texture2D::Load(decalTextures[static_cast<size_t>(i)].path);
}

namespace {

engine::Image* ButtonImage(engine::GameObject* button) { return button ? button->GetComponent<engine::Image>() : nullptr; }
engine::Text* ButtonLabel(engine::GameObject* button) {
  return button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

// Needs the buttons' own colours, which RestoreSavedChoices records first; the button not chosen
// is put back to them.
void ChangeColor::ShowPearlChoice() {
  const auto show = [this](engine::GameObject* button, const ButtonLook& own, bool chosen) {
    if (engine::Image* image = ButtonImage(button)) image->color = chosen ? chosenButtonColor : own.button;
    if (engine::Text* label = ButtonLabel(button)) label->color = chosen ? chosenLabelColor : own.label;
  };
  show(pearlOnButton.Get(), pearlOnLook_, isPearl);
  show(pearlOffButton.Get(), pearlOffLook_, !isPearl);
}

void ChangeColor::RestoreSavedChoices() {
  const auto look = [](engine::GameObject* button) {
    ButtonLook own;
    if (const engine::Image* image = ButtonImage(button)) own.button = image->color;
    if (const engine::Text* label = ButtonLabel(button)) own.label = label->color;
    return own;
  };
  // Must come before ShowPearlChoice recolours the buttons, or the highlight would be recorded as
  // a button's own colour.
  pearlOnLook_ = look(pearlOnButton.Get());
  pearlOffLook_ = look(pearlOffButton.Get());
  const engine::ProfileStore& store = engine::ProfileStore::Default();
  // A profile from before these choices were kept has neither key: pearl off, the slider's own size.
  isPearl = store.GetInt(ProfileKeys::kCarPearl, 0) != 0;
  if (engine::Slider* slider = decalSizeSlider.Get()) {
    // Set without notifying, and before the listener is added, so that restoring the size does not
    // count as a player's change and write it back.
    if (store.HasKey(ProfileKeys::kDecalSize)) slider->SetValueWithoutNotify(store.GetFloat(ProfileKeys::kDecalSize));
    // The id is kept because OnDestroy needs it to remove this listener.
    sliderListener_ = slider->onValueChanged.AddListener([this](float) { SliderValueChange(); });
  }
  ShowPearlChoice();
}

// The listener captures this. If the slider outlives this component, a later move would call into
// a destroyed object, so it is taken off here.
void ChangeColor::OnDestroy() {
  if (engine::Slider* slider = decalSizeSlider.Get(); slider && sliderListener_) {
    slider->onValueChanged.RemoveListener(*sliderListener_);
  }
}

void ChangeColor::ApplySavedPaint() {
  engine::Material* material = CurrentMaterial();
  if (!material) return;
  const engine::ProfileStore& store = engine::ProfileStore::Default();
  PlayerCarPaint::Saved paint = PlayerCarPaint::Read(store, decalTextures);
  // The live pearl choice replaces the one just read, so the car matches the highlighted button.
  paint.pearl = isPearl;
  // A material that never had a decal size would squeeze the whole decal into one texel.
  if (const engine::Slider* slider = decalSizeSlider.Get(); slider && !store.HasKey(ProfileKeys::kDecalSize)) {
    paint.decalSize = slider->value();
  }
  PlayerCarPaint::Apply(*material, paint);
}

void ChangeColor::OnStart() {
  // Filled before the saved paint is applied, because that step looks up decals in this list.
  if (decalTextures.empty()) decalTextures = PlayerCarPaint::ShippedDecals();
  currentMaterialID = engine::ProfileStore::Default().GetInt(ProfileKeys::kColorSelected);
  RestoreSavedChoices();
  ApplySavedPaint();
  // Noting the car painted just now keeps the first OnFrame from painting it a second time.
  if (const GarageCarSelectionManager* showroom = garage.Get()) paintedCar_ = showroom->tempObj;
}

void ChangeColor::OnFrame() {
  currentMaterialID = engine::ProfileStore::Default().GetInt(ProfileKeys::kColorSelected);
  // Compares handles to notice a newly displayed car, which arrives without the player's paint.
  if (const GarageCarSelectionManager* showroom = garage.Get(); showroom && showroom->tempObj != paintedCar_) {
    paintedCar_ = showroom->tempObj;
    ApplySavedPaint();
  }
  if (!isDragging) return;
  engine::Material* material = CurrentMaterial();
  if (!material) return;
  // One drag recolours either the decal or the body; IsCarColor and IsDecalColor set which.
  if (isDecal) {
    if (const CUIColorPicker* picker = DecalColorPickerToUse.Get()) material->SetColor("_DecalColor", picker->value);
  } else if (const CUIColorPicker* picker = CarColorPickerToUse.Get()) {
    material->SetColor("_FresnelColor", picker->value);
    material->SetColor("_FresnelColor2", picker->value);
    material->SetColor("_BaseColor", picker->value);
  }
}

// The slot is only recorded; the material painted is that of the displayed car. Colours and decal
// size come from the pickers and slider as they stand, while the decal picture comes from the
// saved id.
void ChangeColor::SetBodyMaterial(int slot) {
  currentMaterialID = slot;
  engine::Material* material = CurrentMaterial();
  if (!material) return;
  const CUIColorPicker* body = CarColorPickerToUse.Get();
  const CUIColorPicker* decal = DecalColorPickerToUse.Get();
  if (body) {
    material->SetColor("_Color", body->value);
    // Mixed from the pearl switch, the picked colour and the picker's hue, so it has to be worked
    // out again when one of them changes.
    material->SetColor("_PearlescentColor", PlayerCarPaint::PearlescentColor(isPearl, body->value, body->hueColor));
  }
  if (decal) material->SetColor("_DecalColor", decal->value);
  if (auto texture = Decal(engine::ProfileStore::Default().GetInt(ProfileKeys::kDecalId))) {
    material->SetTexture("_Decal", texture);
  }
  if (const engine::Slider* slider = decalSizeSlider.Get()) material->SetFloat("_DecalUVScale", slider->value());
}

void ChangeColor::SetDecal(int decal) {
  if (auto texture = Decal(decal)) {
    // With no car on display the paint is skipped, but the choice is still saved below for the
    // next car.
    if (engine::Material* material = CurrentMaterial()) material->SetTexture("_Decal", texture);
  } else {
    return;  // an unknown decal is not saved, so the next start does not look one up again
  }
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetInt(ProfileKeys::kDecalId, decal);
  store.Save();
}

void ChangeColor::SaveColor() {
  // Without a picker the colour saved earlier is left as it is.
  if (const CUIColorPicker* picker = CarColorPickerToUse.Get()) {
    ArrayPrefsCodec::SetColor(ProfileKeys::kCarColor, picker->value);
  }
}

void ChangeColor::SaveDecalColor() {
  if (const CUIColorPicker* picker = DecalColorPickerToUse.Get()) {
    ArrayPrefsCodec::SetColor(ProfileKeys::kDecalColor, picker->value);
  }
}

// Stores the choice and updates the buttons but does not touch the car; RunUiAction calls
// SetBodyMaterial afterwards for that.
void ChangeColor::SetPearl(bool pearl) {
  isPearl = pearl;
  ShowPearlChoice();
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetInt(ProfileKeys::kCarPearl, pearl ? 1 : 0);
  store.Save();
}

void ChangeColor::IsWood() {
  engine::Material* material = CurrentMaterial();
  if (material) {
    if (auto texture = Decal(kWoodDecal)) material->SetTexture("_Decal", texture);
    material->SetFloat("_DecalUVScale", kWoodTiling);
  }
  // The wood grain is what the player now sees: the race and the next visit show it the same way.
  engine::ProfileStore& store = engine::ProfileStore::Default();
  // The wood decal is index 4, so its id is saved only when the list holds at least five decals;
  // otherwise the earlier id stays.
  if (kWoodDecal < static_cast<int>(decalTextures.size())) store.SetInt(ProfileKeys::kDecalId, kWoodDecal);
  store.SetFloat(ProfileKeys::kDecalSize, kWoodTiling);
  store.Save();
}

void ChangeColor::SliderValueChange() {
  const engine::Slider* slider = decalSizeSlider.Get();
  if (!slider) return;
  if (engine::Material* material = CurrentMaterial()) material->SetFloat("_DecalUVScale", slider->value());
  // Every step of a drag is kept (each write is committed); no disk sync per step.
  engine::ProfileStore::Default().SetFloat(ProfileKeys::kDecalSize, slider->value());
}

bool ChangeColor::RunUiAction(std::string_view action, std::string_view argument) {
  // Parsed up front for every action, though only SetBodyMaterial and SetDecal use the number.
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
    // Passing the current slot keeps it unchanged and reapplies the paint, which brings the new
    // pearl choice onto the car.
    SetBodyMaterial(currentMaterialID);
  } else if (action == "IsNotPearl") {
    IsNotPearl();
    SetBodyMaterial(currentMaterialID);
  } else if (action == "IsWood") {
    IsWood();
  } else if (action == "SliderValueChange") {
    SliderValueChange();
  } else {
    // False marks a name this component does not handle.
    return false;
  }
  return true;
}

}  // namespace vorn
