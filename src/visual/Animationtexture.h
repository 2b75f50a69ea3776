#pragma once
// Scrolls a renderer's "_BaseMap" texture at a steady rate (animated arrows and signs) and turns
// its object to face the main camera. The offset grows without bound: the texture wraps.

#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class Animationtexture : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnLateFrame() override;

  /// Scroll rate, texture (UV) units per second.
  engine::Vector2 AnimationSpeed{-0.5f, 0.0f};
  /// Offset applied so far, UV units.
  engine::Vector2 uvOffset{0.0f, 0.0f};
  /// The renderer on the same object, found on the first frame.
  engine::Handle<engine::Renderer> rend;

 protected:
  /// Whether the object turns towards the main camera each frame.
  virtual bool FacesCamera() const { return true; }
  template <typename T>
  static void RegisterFields(engine::ComponentRegistry& registry, const char* name);
};

}  // namespace vorn
