#pragma once
// The garage: one car at a time on the showroom's turntable, stepped through with the previous
// and next buttons; the car chosen becomes the first player's car in the level-load settings.
// The display car is held still: AI driver and navigator off, brakes on, first gear, its body
// kinematic so it turns with the turntable.

#include <string>
#include <vector>

#include "platform/ui/UiActionTarget.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Transform;
}  // namespace engine

namespace vorn {

class VornCarControllInput;
class VornLevelLoadVariables;

class GarageCarSelectionManager final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::Transform> carInstantiatePosition;
  engine::Vector3 carsPosition{-78.0f, 309.5f, -240.95f};
  /// Euler degrees.
  engine::Vector3 carsRotation{0.0f, -90.0f, 0.0f};
  /// Metres above the pose.
  float instantiateHeight = 0.1f;
  std::vector<engine::TemplateRef> tempCars;
  int carSelected = 0;
  engine::Handle<engine::GameObject> tempObj;
  engine::Handle<VornCarControllInput> currentCarInputs;

  void UpdateCarListSingleRace();
  void UpdateCarListForSelectedTeam();
  /// Shows template i (an index outside the list shows nothing and says so).
  void CarSelection(int i);
  void PreviousCar();
  void NextCar();
  void SetSelectedCar();
  /// Paints the display car (8-bit RGBA) on every material of the level-load settings' car shaders.
  void ChangeCarColor(engine::Color32 colour);
  void SetControlInput(int selected);
  void LoadSelectedTrack();
  void GoToMainMenuScene();
  /// Shows the template with this name (the car shop's car on show); false when there is none.
  bool ShowCarNamed(std::string_view carName);
  /// The name of the template on display (empty when none).
  std::string displayedCarName() const;

  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
  void OnLateFrame() override;

 private:
  VornLevelLoadVariables* Settings() const;
  // The championship system's part (GarageCarSelectionManagerTeams.cpp).
  bool HasChampionshipSystem() const;
  void CopyChampionshipDefaults();
};

}  // namespace vorn
