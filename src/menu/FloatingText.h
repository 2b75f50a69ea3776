#pragma once
// A floating name tag over a car in a 3D scene: a label on the world-space canvas that follows
// its target and turns to read correctly from the main camera. Hidden until shown.

#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Text;
class Transform;
}  // namespace engine

namespace vorn {

class FloatingText final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  int CarIndex = 0;
  engine::Handle<engine::Transform> worldSpaceCanvas;
  /// Metres from the target.
  engine::Vector3 offset{0.0f, 2.0f, 0.0f};
  engine::Handle<engine::Text> playerName;
  std::string LocalPlayerName;
  engine::Handle<engine::Transform> mainCam;
  engine::Handle<engine::Transform> target;
  int localPlayerIndex = 0;

  void EnableNameTag() { SetNametagState(true); }
  void DisableNameTag() { SetNametagState(false); }
  void SetNametagState(bool enableNametag);
  void EnableOrDisableNametag(bool enableNametag) { SetNametagState(enableNametag); }

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace vorn
