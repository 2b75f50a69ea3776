#pragma once
// Puts the garage's selected car ("selectedCars") on the street where this object stands, tagged
// "Player" and driven by the player from the first frame: in the city there is no race start to
// wait for, so while this component lives the racing state says the cars may drive and the start
// lies behind them.
//
// The car is made ready the way the race set-up readies the player's car: it wears the paint the
// player saved in the paint shop (body colour, pearl, decal with its colour and size), takes the player's control assignment
// (the level-load settings' first player when the menu carried them, and the on-screen layout
// chosen in the options, "MobileControllerIndex"), and is the car the race's touch controls and
// camera keys follow.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/TextureRef.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class VornCarControllerAI;

class CityPlayerCar : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Resource folder of the car templates.
  std::string carsFolder = "Cars";
  /// Shaders of the body paint, and the colour properties painted, when no level-load settings
  /// name them (the race set-up's settings win when the menu carried them here).
  std::vector<std::string> carShader{"Vorn/Car Paint"};
  std::vector<std::string> shaderColorPropertyName{"_BaseColor"};
  /// The paint shop's decal pictures, in its order ("DecalID" indexes them); the shipped ones when empty.
  std::vector<engine::TextureRef> decalTextures;
  /// The car made; empty until created (or when no car template exists).
  engine::Handle<engine::GameObject> car;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Spawn();
  void Paint(engine::GameObject& made);
  void AssignControls(engine::GameObject& made);
  engine::Handle<VornCarControllerAI> followed_;
};

}  // namespace vorn
