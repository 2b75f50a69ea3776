#pragma once
// The showroom's name tags: its children are the cars; only the tag of the car chosen in the
// garage ("carSelected", read every frame) shows.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class WorldSpaceCanvas final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Seconds after the first frame before the car list is built.
  static constexpr float kListDelaySeconds = 0.1f;

  std::vector<engine::Handle<engine::GameObject>> carList;
  int index = 0;

  void InitializeCars();
  void PopulateCarList();
  void UpdateNametagStates();
  void SetNametagState(engine::GameObject& car, bool enableNametag);

  void OnStart() override;
  void OnFrame() override;

 private:
  bool listBuilt_ = false;
};

}  // namespace vorn
