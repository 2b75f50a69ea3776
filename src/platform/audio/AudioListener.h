#pragma once
// The ear of the scene. Its volume is the master volume of every sound (one for the program). The
// most recently enabled listener is the one 3D sounds are placed around.

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

class AudioListener final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// Master volume [0, 1] applied to every audio source.
  static float volume();
  static void SetVolume(float volume);
  /// Position and right-hand direction of the active listener; false when there is none.
  static bool ActivePose(Vector3& position, Vector3& right);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
