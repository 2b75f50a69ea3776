#pragma once
// The HUD arrow to the drop point: while a heist runs, a panel under the timer shows an arrow
// that points from the player's car toward the drop point as the camera sees it (straight up on
// the screen is straight ahead of the camera) and the distance to it in metres. Hidden before the
// first heist and again once a heist has ended.
//
// The arrow is one picture of a set drawn the first time it shows: kDirections arrows, each turned
// a further step clockwise, side by side in one texture; the image shows the one nearest the bearing.

#include <memory>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
class Text;
class Texture2D;
class Transform;
}  // namespace engine

namespace vorn {

class HeistManager;

class DropPointArrow : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Arrows in the picture set: one every 360 / kDirections degrees.
  static constexpr int kDirections = 32;
  /// Pictures per row of the set's texture.
  static constexpr int kColumns = 8;

  engine::Handle<HeistManager> heistManager;
  /// The drop point the arrow points at.
  engine::Handle<engine::Transform> target;
  /// Shown while a heist runs.
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Image> arrowImage;
  engine::Handle<engine::Text> distanceText;

  /// Bearing (degrees, clockwise seen from above, -180..180) from the camera's heading to the
  /// direction from `from` to `to`; 0 straight ahead. Heights are ignored.
  static float Bearing(const engine::Vector3& cameraForward, const engine::Vector3& from, const engine::Vector3& to);
  /// The picture of the set that shows a bearing (nearest step, 0 straight up).
  static int DirectionIndex(float bearingDegrees);
  /// The distance text: whole metres ("86 m").
  static std::string DistanceText(float metres);
  /// The picture set (made once, shared).
  static std::shared_ptr<engine::Texture2D> ArrowPictures();

  /// The picture index shown now (-1 while hidden).
  int shownDirection() const { return shownDirection_; }

  void OnStart() override;
  void OnLateFrame() override;

 private:
  engine::Handle<engine::Transform> player_;
  int shownDirection_ = -1;
};

}  // namespace vorn
