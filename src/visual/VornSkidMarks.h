#pragma once
// Dark tyre marks laid on the ground behind every wheel of the car that slides (sideways past
// its grip, or spinning or locked along the road), kept in one world-space mesh per car that
// holds the last `maxSegments` pieces (the oldest fade out first).

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Mesh;
class WheelCollider;
}  // namespace engine

namespace vorn {

class VornSkidMarks : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroy() override;

  /// A wheel slides when its slip passes this multiple of its tyre's peak slip.
  float slipFactor = 1.6f;
  /// Width of a mark (m).
  float markWidth = 0.24f;
  /// Pieces kept per car.
  int maxSegments = 240;
  /// Shortest piece laid (m): a car sliding slowly lays fewer, longer pieces.
  float minSegmentLength = 0.35f;

  /// Pieces laid so far (up to maxSegments).
  int segmentCount() const { return static_cast<int>(segments_.size()); }
  /// Whether this wheel slides now by the rule above.
  bool Sliding(const engine::WheelCollider& wheel) const;

 private:
  struct Segment {
    engine::Vector3 corners[4];
  };
  struct Track {
    engine::Handle<engine::WheelCollider> wheel;
    bool laying = false;
    engine::Vector3 lastLeft;
    engine::Vector3 lastRight;
    engine::Vector3 lastCentre;
  };
  void Rebuild();

  std::vector<Track> tracks_;
  std::vector<Segment> segments_;
  size_t next_ = 0;  ///< ring position of the next piece once full
  std::shared_ptr<engine::Mesh> mesh_;
  engine::Handle<engine::GameObject> marks_;
};

}  // namespace vorn
