/*
 * Shows a mirror picture while the race camera is in the bumper view of a followed car. Each late
 * frame checks the view, places a camera of its own behind the car facing backwards, and on some
 * of those frames renders it into a texture that the HUD image displays. The camera and texture
 * are made on first use and kept while the mirror is hidden, until the component is destroyed.
 */
#include "race/control/VornRearViewMirror.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "race/car/VornCarControllInput.h"
#include "race/control/VornCarCamera.h"

namespace vorn {

void VornRearViewMirror::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornRearViewMirror>("VornRearViewMirror")
      .Field("mirrorPanel", &VornRearViewMirror::mirrorPanel)
      .Field("mirrorImage", &VornRearViewMirror::mirrorImage)
      .Field("textureWidth", &VornRearViewMirror::textureWidth)
      .Field("textureHeight", &VornRearViewMirror::textureHeight)
      .Field("fieldOfView", &VornRearViewMirror::fieldOfView)
      .Field("farClipPlane", &VornRearViewMirror::farClipPlane)
      .Field("eyeOffset", &VornRearViewMirror::eyeOffset)
      .Field("lookDownDegrees", &VornRearViewMirror::lookDownDegrees)
      .Field("drawEveryFrames", &VornRearViewMirror::drawEveryFrames);
}

engine::Camera* VornRearViewMirror::mirrorCamera() const { return camera_.Get(); }

void VornRearViewMirror::OnStart() {
  if (!raceCamera_) raceCamera_ = engine::Handle<VornCarCamera>(gameObject().GetComponent<VornCarCamera>());
  Show(false);
}

// A true result guarantees a live race camera with a followed car, which OnLateFrame relies on
// when it uses both without checking again.
bool VornRearViewMirror::BumperViewNow() const {
  const VornCarCamera* race = raceCamera_.Get();
  return race && race->isActiveAndEnabled() && race->view == VornCarCamera::Views::Bumper && !race->cinematicView() &&
         !race->previewRunning() && !race->roadCameraActive() && race->Followed();
}

// Texture size and field of view are read only when the camera is made, so later changes to those
// fields have no effect while it exists. The far plane is set again every frame.
engine::Camera* VornRearViewMirror::EnsureCamera() {
  if (engine::Camera* camera = camera_.Get()) return camera;
  // A width of 0 becomes 16 and one of 5000 becomes 2048, so the texture never has an empty or
  // huge side.
  const int width = std::clamp(textureWidth, 16, 2048);
  const int height = std::clamp(textureHeight, 16, 2048);
  texture_ = std::make_shared<engine::RenderTexture>(width, height, 16);
  texture_->SetName("__RearViewMirror" + std::to_string(GetInstanceID()));
  engine::GameObject& object = world().CreateGameObject("Rear View Mirror Camera");
  engine::Camera* camera = object.AddComponent<engine::Camera>();
  camera->targetTexture = texture_;
  camera->fieldOfView = fieldOfView;
  camera->SetEnabled(false);  // drawn on demand, before the frame's picture that shows it
  camera_ = engine::Handle<engine::Camera>(camera);
  if (engine::Image* image = mirrorImage.Get()) {
    image->sprite = engine::TextureRef::Of(texture_);
    image->uvRect = {1.0f, 0.0f, -1.0f, 1.0f};  // left for right, as in a mirror
  }
  return camera;
}

void VornRearViewMirror::Show(bool show) {
  if (engine::GameObject* panel = mirrorPanel.Get(); panel && panel->activeSelf() != show) panel->SetActive(show);
  // Set even when there is no panel, so the drawing rhythm does not depend on the HUD.
  shown_ = show;
}

void VornRearViewMirror::OnLateFrame() {
  const bool show = BumperViewNow();
  if (!show) {
    if (shown_) Show(false);
    return;
  }
  engine::Camera* camera = EnsureCamera();
  if (const engine::Camera* race = raceCamera_->camera()) {
    camera->farClipPlane = farClipPlane > 0.0f ? farClipPlane : race->farClipPlane;
  }
  const engine::Transform& car = raceCamera_->Followed()->transform();
  // The half turn is applied in the car's own frame, so the mirror pitches and rolls with the car.
  camera->transform().SetPositionAndRotation(
      car.TransformPoint(eyeOffset), car.rotation() * engine::Quaternion::Euler(lookDownDegrees, 180.0f, 0.0f));
  if (!shown_) {
    Show(true);
    framesSinceDrawn_ = -1;  // drawn at once: the picture must not show an old view
  }
  // With a value of 2, the counter goes from -1 to 0 and draws, then to 1 and skips, then to 2 and
  // draws again. A value of 0 or less counts as 1, which draws every frame.
  if (++framesSinceDrawn_ % std::max(drawEveryFrames, 1) != 0) return;
  framesSinceDrawn_ = 0;
  // The mirror's picture is small and its light is the sun's alone: no shadow map of its own (the
  // dearest part of a camera's drawing at the higher quality levels) and no point lights.
  const engine::ShadowQuality shadows = engine::QualitySettings::shadows();
  // These settings are global, so both old values are kept and put back after the render;
  // otherwise the race camera would lose its shadows and point lights too.
  const int pointLights = engine::QualitySettings::pixelLightCount();
  engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
  engine::QualitySettings::SetPixelLightCount(0);
  camera->Render();
  engine::QualitySettings::SetShadows(shadows);
  engine::QualitySettings::SetPixelLightCount(pointLights);
  ++drawnFrames_;
}

void VornRearViewMirror::OnDisable() { Show(false); }

void VornRearViewMirror::OnDestroy() {
  // The camera sits on an object of its own, which would otherwise outlive this component.
  if (engine::Camera* camera = camera_.Get()) world().Destroy(camera->gameObject());
  camera_ = {};
  texture_.reset();
}

}  // namespace vorn
