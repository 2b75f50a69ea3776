#pragma once
// Puts the garage's selected car ("selectedCars") on the street where this object stands, tagged
// "Player" and driven by the player from the first frame: in the city there is no race start to
// wait for, so while this component lives the racing state says the cars may drive.

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class CityPlayerCar : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Resource folder of the car templates.
  std::string carsFolder = "Cars";
  /// The car made; empty until created (or when no car template exists).
  engine::Handle<engine::GameObject> car;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Spawn();
};

}  // namespace vorn
