#pragma once
// A full-screen brightness filter on its camera: the picture is scaled by `brightness` through
// the "Hidden/Brightness" shader (a platform image effect added beside this component).

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class ImageEffect;
class Material;
}  // namespace engine

namespace vorn {

class Brightness final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Shader name of the filter.
  std::string shaderDerp = "Hidden/Brightness";
  float brightness = 1.0f;

  /// The filter's material (made on first use, never saved).
  engine::Material* material() const { return material_.get(); }

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  std::shared_ptr<engine::Material> material_;
  engine::Handle<engine::ImageEffect> effect_;
};

}  // namespace vorn
