/*
 * Lays strips of quads behind sliding wheels and draws them as a single mesh. OnCreate makes one
 * track per wheel collider and a separate object for the mesh; OnLateFrame extends each sliding
 * wheel's strip and, if a piece was added, has Rebuild write the mesh anew. The pieces of all
 * wheels share one ring buffer, so a wheel that slides a lot pushes out the older marks of the
 * others.
 */
#include "visual/VornSkidMarks.h"

#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

namespace {

/// Height of the marks above the ground (m): above the road, below anything standing on it.
constexpr float kLift = 0.015f;

const std::shared_ptr<engine::Material>& MarkMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<engine::Material>("Unlit/Transparent");
    m->SetName("Skid Marks");
    m->SetColorMain({0.04f, 0.04f, 0.045f, 0.6f});
    return m;
  }();
  return material;
}

}  // namespace

void VornSkidMarks::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornSkidMarks>("VornSkidMarks")
      .Field("slipFactor", &VornSkidMarks::slipFactor)
      .Field("markWidth", &VornSkidMarks::markWidth)
      .Field("maxSegments", &VornSkidMarks::maxSegments)
      .Field("minSegmentLength", &VornSkidMarks::minSegmentLength);
}

void VornSkidMarks::OnCreate() {
  for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
    Track track;
    track.wheel = wheel;
    tracks_.push_back(track);
  }
  // The marks stay where they were laid: their object is a root of the scene, not part of the car.
  engine::GameObject& marks = world().CreateGameObject("SkidMarks " + gameObject().name());
  mesh_ = std::make_shared<engine::Mesh>("Skid Marks");
  marks.AddComponent<engine::MeshFilter>()->mesh = mesh_;
  auto* renderer = marks.AddComponent<engine::MeshRenderer>();
  renderer->sharedMaterial = MarkMaterial();
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  marks_ = &marks;
}

void VornSkidMarks::OnDestroy() {
  // The marks object is not a child of the car, so it has to be destroyed explicitly.
  if (engine::GameObject* marks = marks_.Get()) world().Destroy(*marks);
}

bool VornSkidMarks::Sliding(const engine::WheelCollider& wheel) const {
  engine::WheelHit hit;
  if (!wheel.GetGroundHit(hit)) return false;
  // Slip is measured against the tyre's peak slip: with a peak of 0.2 and a slipFactor of 1.6, the
  // wheel slides above 0.32. The floor of 1e-3 prevents a division by zero.
  const float sideways = std::fabs(hit.sidewaysSlip) / std::max(wheel.sidewaysFriction.extremumSlip, 1e-3f);
  const float along = std::fabs(hit.forwardSlip) / std::max(wheel.forwardFriction.extremumSlip, 1e-3f);
  return sideways > slipFactor || along > slipFactor;
}

void VornSkidMarks::OnLateFrame() {
  bool added = false;
  for (Track& track : tracks_) {
    const engine::WheelCollider* wheel = track.wheel.Get();
    engine::WheelHit hit;
    if (!wheel || !wheel->GetGroundHit(hit) || !Sliding(*wheel)) {
      // Ends the strip, so the next slide starts afresh instead of being joined to this one by a
      // long quad.
      track.laying = false;
      continue;
    }
    const engine::Vector3 centre = hit.point + hit.normal * kLift;
    const engine::Vector3 side = engine::Vector3::Cross(hit.normal, hit.forwardDir).Normalized() * (markWidth * 0.5f);
    const engine::Vector3 left = centre - side;
    const engine::Vector3 right = centre + side;
    if (!track.laying) {
      // The first sliding frame only records an edge; a piece needs two.
      track = {track.wheel, true, left, right, centre};
      continue;
    }
    // The last edge stays put until the wheel is far enough from it, so short steps add up: at 0.1
    // m per frame and a minimum of 0.35 m, a piece is laid on the fourth frame.
    if (engine::Vector3::Distance(centre, track.lastCentre) < minSegmentLength) continue;
    // Corners run around the quad, and the triangles in Rebuild depend on that order. Starting
    // from the previous edge leaves no gap between pieces.
    const Segment segment{{track.lastLeft, left, right, track.lastRight}};
    if (static_cast<int>(segments_.size()) < std::max(maxSegments, 1)) {
      segments_.push_back(segment);
    } else {
      // Once the ring is full, next_ points at the oldest piece, which is overwritten before next_
      // moves on and wraps at the end.
      segments_[next_] = segment;
      next_ = (next_ + 1) % segments_.size();
    }
    track.lastLeft = left;
    track.lastRight = right;
    track.lastCentre = centre;
    added = true;
  }
  // One rebuild per frame is enough, however many wheels added a piece.
  if (added) Rebuild();
}

void VornSkidMarks::Rebuild() {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Color> colours;
  std::vector<std::uint32_t> triangles;
  const size_t count = segments_.size();
  vertices.reserve(count * 4);
  colours.reserve(count * 4);
  triangles.reserve(count * 6);
  for (size_t k = 0; k < count; ++k) {
    // Oldest first once the ring is full: those fade out.
    const size_t index = count < static_cast<size_t>(maxSegments) ? k : (next_ + k) % count;
    const float age = static_cast<float>(k) / static_cast<float>(std::max<size_t>(count, 1));
    // Fading starts only when the ring is full, and covers its oldest quarter: of 240 pieces,
    // number 0 has alpha 0, number 30 has 0.5, and from 60 on they are opaque.
    const float alpha = count < static_cast<size_t>(maxSegments) ? 1.0f : std::min(1.0f, age * 4.0f);
    // Index of this quad's first vertex; the six indices of each face are counted from it.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const engine::Vector3& corner : segments_[index].corners) {
      vertices.push_back(corner);
      colours.push_back({1.0f, 1.0f, 1.0f, alpha});
    }
    // Seen from above: the front face up (and the back face too, in case a wheel ran backwards).
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 2, base + 1,
                                       base, base + 3, base + 2});
  }
  mesh_->Clear();
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetColors(std::move(colours));
  mesh_->SetTriangles(std::move(triangles));
}

}  // namespace vorn
