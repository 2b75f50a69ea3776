#pragma once
// A full-screen pass over what its object's camera drew: the material's shader
// reads the picture as "_MainTex" and writes the result. Several effects on
// one camera run in component order. The brightness filter is an ImageEffect
// with a "Hidden/Brightness" material whose "_Brightness" scales the picture.

#include <memory>

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
class Material;

class ImageEffect final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  std::shared_ptr<Material> material;
};

}  // namespace engine
