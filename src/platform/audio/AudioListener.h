#pragma once
// The ear of the scene. Its volume is the master volume of every sound (one for the program).

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

class AudioListener final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// Master volume [0, 1] applied to every audio source.
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace engine
