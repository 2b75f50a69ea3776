#pragma once
// The paint shop's paint: body colour, pearl, decal texture with its colour and tiling, written
// straight into the body material of the car on the showroom turntable while the player drags a
// colour picker, and saved to the profile when the drag ends. The body material is the paint
// material of the displayed car (the garage's car); the material slot of the car shop
// ("colorSelected") is followed every frame. When the shop opens it takes back the saved pearl
// choice and decal size (pearl buttons, slider position), and the saved paint goes on the displayed
// car, and again on every car displayed after it, the way the race and the city paint the car.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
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
  /// Decal choices (pictures under data/resources); the shipped decal pictures when the scene gives none.
  std::vector<engine::TextureRef> decalTextures;
  engine::Handle<engine::Slider> decalSizeSlider;
  engine::Handle<CUIColorPicker> CarColorPickerToUse;
  engine::Handle<CUIColorPicker> DecalColorPickerToUse;
  int currentMaterialID = 0;
  /// The showroom whose displayed car is painted.
  engine::Handle<GarageCarSelectionManager> garage;
  /// Shaders whose materials are a car's body paint.
  std::vector<std::string> paintShaders{"Vorn/Car Paint"};
  /// The pearl on / pearl off buttons: the one matching the choice is drawn in `chosenButtonColor`
  /// with `chosenLabelColor` text, the other in its own colours.
  engine::Handle<engine::GameObject> pearlOnButton;
  engine::Handle<engine::GameObject> pearlOffButton;
  engine::Color chosenButtonColor{1.0f, 0.69f, 0.0f, 1.0f};
  engine::Color chosenLabelColor{0.063f, 0.075f, 0.094f, 1.0f};

  /// The body material being painted (nullptr when no car is on display).
  engine::Material* CurrentMaterial() const;

  void SetBodyMaterial(int slot);
  void SetDecal(int decal);
  void SaveColor();
  void SaveDecalColor();
  void IsCarColor() { isDecal = false; }
  void IsDecalColor() { isDecal = true; }
  /// Pearl on / off, saved ("CarPearl").
  void IsPearl() { SetPearl(true); }
  void IsNotPearl() { SetPearl(false); }
  /// The wood decal at its own tiling (saved as the decal and its size).
  void IsWood();
  /// The slider's decal size onto the car, saved ("DecalSize"). Runs whenever the slider moves.
  void SliderValueChange();

  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Texture2D> Decal(int i) const;
  void SetPearl(bool pearl);
  void ShowPearlChoice();
  void RestoreSavedChoices();
  void ApplySavedPaint();
  engine::Handle<engine::GameObject> paintedCar_;
  std::optional<engine::EventHandlerId> sliderListener_;
  /// The pearl buttons' own button and label colours, taken when the shop opens.
  struct ButtonLook {
    engine::Color button = engine::Color::White();
    engine::Color label = engine::Color::White();
  };
  ButtonLook pearlOnLook_, pearlOffLook_;
};

}  // namespace vorn
