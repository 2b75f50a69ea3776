#pragma once
// The rear-view mirror of the bumper view: a small camera behind the followed car, looking back,
// draws into a small texture that a HUD picture at the top centre of the screen shows turned left
// for right, as a mirror shows it. It draws only while the race camera is in the bumper view (not
// in the grid preview, the road-side camera or the finish shot); in every other view the camera
// draws nothing and the HUD picture is hidden, so the mirror costs nothing there. It draws without
// shadows and point lights, every other frame, before the frame's picture.
//
// A planar reflection sampled in the screen space of the race camera cannot serve here: at the
// top of a view from the nose, the reflected rays climb into the sky, a plane tilted to level them
// puts the reflected eye under the road, and the player's own car fills the reflection.

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class Camera;
class ComponentRegistry;
class GameObject;
class Image;
class RenderTexture;
}  // namespace engine

namespace vorn {

class VornCarCamera;

class VornRearViewMirror : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnLateFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The HUD panel shown with the mirror, and the picture on it that shows the mirror's texture.
  engine::Handle<engine::GameObject> mirrorPanel;
  engine::Handle<engine::Image> mirrorImage;
  /// Size of the mirror's texture (pixels): small, the picture is small.
  int textureWidth = 320;
  int textureHeight = 96;
  /// Vertical field of view of the mirror (degrees) and how far it sees (m; 0: as far as the race
  /// camera, so the land reaches the horizon and the sky's light lower half never shows).
  float fieldOfView = 24.0f;
  float farClipPlane = 0.0f;
  /// The picture is drawn anew every this many frames (at least 1): a mirror seen from the corner of
  /// the eye reads well at half the frame rate, for half the cost.
  int drawEveryFrames = 2;
  /// The mirror's eye in the followed car's frame (m; x right, y up, z forward): behind the car's
  /// tail, so its own body is never in the picture.
  engine::Vector3 eyeOffset{0.0f, 1.2f, -2.7f};
  /// How far the mirror looks down from level (degrees).
  float lookDownDegrees = 3.0f;

  /// True while the mirror is shown (the bumper view of a followed car).
  bool shown() const { return shown_; }
  /// The mirror's camera (made the first time the mirror is shown), or nullptr.
  engine::Camera* mirrorCamera() const;
  const std::shared_ptr<engine::RenderTexture>& texture() const { return texture_; }
  /// Frames the mirror has drawn its picture in.
  int drawnFrames() const { return drawnFrames_; }

 private:
  /// True when the race camera films the followed car from its nose.
  bool BumperViewNow() const;
  void Show(bool show);
  engine::Camera* EnsureCamera();

  engine::Handle<VornCarCamera> raceCamera_;
  engine::Handle<engine::Camera> camera_;
  std::shared_ptr<engine::RenderTexture> texture_;
  bool shown_ = false;
  int drawnFrames_ = 0;
  int framesSinceDrawn_ = 0;
};

}  // namespace vorn
