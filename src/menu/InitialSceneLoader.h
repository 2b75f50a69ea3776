#pragma once
// The logo scene: a full-screen background, the game's logo fading in, staying, fading out, then
// the next scene ("CarChooseScene"). Times are seconds of app time since the start of the run.

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextureRef.h"

namespace engine {
class ComponentRegistry;
class Texture2D;
}  // namespace engine

namespace vorn {

class InitialSceneLoader final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::TextureRef initialLogo;
  /// Seconds the logo stays at full strength.
  float logoDisplayTime = 8.0f;
  /// Seconds of each fade.
  float fadeTime = 1.5f;
  engine::Color backGroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// Pixels of the logo at 1080 px screen height (scaled with the screen's height).
  engine::Vector2 textureSize{250.0f, 250.0f};
  std::string nextSceneName = "CarChooseScene";

  /// The logo's alpha at app time t given the alpha last drawn (held between the fades).
  static float LogoAlpha(float t, float logoDisplayTime, float fadeTime, float currentAlpha);
  /// True once the next scene is due at app time t.
  static bool NextSceneDue(float t, float logoDisplayTime, float fadeTime);

  void OnCreate() override;
  void OnFrame() override;
  void OnGui() override;

 private:
  std::shared_ptr<engine::Texture2D> backGround_;
  float tintAlpha_ = 0.0f;
  bool loading_ = false;
};

}  // namespace vorn
