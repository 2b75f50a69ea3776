#pragma once
// The paint shop's paint: body colour, pearl, decal texture with its colour and tiling, written
// straight into the body material of the car on the showroom turntable while the player drags a
// colour picker, and saved to the profile when the drag ends. The body material is the paint
// material of the displayed car (the garage's car); the material slot of the car shop
// ("colorSelected") is followed every frame. When the displayed car changes, the saved paint is
// put on it again.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/TextureRef.h"
#include "platform/ui/UiActionTarget.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Material;
class Slider;
class Texture2D;
}  // namespace engine

namespace vorn {

class CUIColorPicker;
class GarageCarSelectionManager;

class ChangeColor final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Index of the wood decal in decalTextures.
  static constexpr int kWoodDecal = 4;
  static constexpr float kWoodTiling = 25.0f;

  bool isDragging = false;
  bool isDecal = false;
  bool isPearl = false;
  bool isFlakes = false;
  /// Decal choices (pictures under data/resources).
  std::vector<engine::TextureRef> decalTextures;
  engine::Handle<engine::Slider> decalSizeSlider;
  engine::Handle<CUIColorPicker> CarColorPickerToUse;
  engine::Handle<CUIColorPicker> DecalColorPickerToUse;
  int currentMaterialID = 0;
  /// The showroom whose displayed car is painted.
  engine::Handle<GarageCarSelectionManager> garage;
  /// Shaders whose materials are a car's body paint.
  std::vector<std::string> paintShaders{"Vorn/Car Paint"};

  /// The body material being painted (nullptr when no car is on display).
  engine::Material* CurrentMaterial() const;

  void SetBodyMaterial(int slot);
  void SetDecal(int decal);
  void SaveColor();
  void SaveDecalColor();
  void IsCarColor() { isDecal = false; }
  void IsDecalColor() { isDecal = true; }
  void IsPearl() { isPearl = true; }
  void IsNotPearl() { isPearl = false; }
  void IsWood();
  void SliderValueChange();

  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
  void OnFrame() override;

 private:
  std::shared_ptr<engine::Texture2D> Decal(int i) const;
  void ApplySavedPaint();
  engine::Handle<engine::GameObject> paintedCar_;
};

}  // namespace vorn
