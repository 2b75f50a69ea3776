#include "race/control/VornRearViewMirror.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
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
      .Field("lookDownDegrees", &VornRearViewMirror::lookDownDegrees);
}

engine::Camera* VornRearViewMirror::mirrorCamera() const { return camera_.Get(); }

void VornRearViewMirror::OnStart() {
  if (!raceCamera_) raceCamera_ = engine::Handle<VornCarCamera>(gameObject().GetComponent<VornCarCamera>());
  Show(false);
}

bool VornRearViewMirror::BumperViewNow() const {
  const VornCarCamera* race = raceCamera_.Get();
  return race && race->isActiveAndEnabled() && race->view == VornCarCamera::Views::Bumper && !race->cinematicView() &&
         !race->previewRunning() && !race->roadCameraActive() && race->Followed();
}

engine::Camera* VornRearViewMirror::EnsureCamera() {
  if (engine::Camera* camera = camera_.Get()) return camera;
  const int width = std::clamp(textureWidth, 16, 2048);
  const int height = std::clamp(textureHeight, 16, 2048);
  texture_ = std::make_shared<engine::RenderTexture>(width, height, 16);
  texture_->SetName("__RearViewMirror" + std::to_string(GetInstanceID()));
  engine::GameObject& object = world().CreateGameObject("Rear View Mirror Camera");
  engine::Camera* camera = object.AddComponent<engine::Camera>();
  camera->targetTexture = texture_;
  camera->fieldOfView = fieldOfView;
  camera->farClipPlane = farClipPlane;
  camera->depth = -10.0f;  // drawn before the race camera's picture, which shows it
  camera->SetEnabled(false);
  camera_ = engine::Handle<engine::Camera>(camera);
  if (engine::Image* image = mirrorImage.Get()) {
    image->sprite = engine::TextureRef::Of(texture_);
    image->uvRect = {1.0f, 0.0f, -1.0f, 1.0f};  // left for right, as in a mirror
  }
  return camera;
}

void VornRearViewMirror::Show(bool show) {
  if (engine::GameObject* panel = mirrorPanel.Get(); panel && panel->activeSelf() != show) panel->SetActive(show);
  if (engine::Camera* camera = camera_.Get(); camera && camera->enabled() != show) camera->SetEnabled(show);
  shown_ = show;
}

void VornRearViewMirror::OnLateFrame() {
  const bool show = BumperViewNow();
  if (!show) {
    if (shown_) Show(false);
    return;
  }
  engine::Camera* camera = EnsureCamera();
  const engine::Transform& car = raceCamera_->Followed()->transform();
  camera->transform().SetPositionAndRotation(
      car.TransformPoint(eyeOffset), car.rotation() * engine::Quaternion::Euler(lookDownDegrees, 180.0f, 0.0f));
  if (!shown_) Show(true);
}

void VornRearViewMirror::OnDisable() { Show(false); }

void VornRearViewMirror::OnDestroy() {
  if (engine::Camera* camera = camera_.Get()) world().Destroy(camera->gameObject());
  camera_ = {};
  texture_.reset();
}

}  // namespace vorn
