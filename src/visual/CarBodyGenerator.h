#pragma once
// Builds a car's visible body from a few numbers: a lofted lower body with its nose, tail and
// wheel arches, a glasshouse with windscreen, roof and rear window, the trim (bumpers, grille,
// sills, mirrors, a spoiler, a roof light bar for police cars), lights, a number panel, and the
// wheels (tyre and rim). Every piece is made of closed solids whose faces point outwards.
//
// Car frame: x to the right, y up (ground at 0), z forward; the body is centred on z = 0 unless
// `centreZ` moves it. Lengths in metres.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace vorn {

struct CarBodyShape {
  float length = 4.4f;
  float width = 1.9f;
  /// Roof height above the ground.
  float height = 1.3f;
  /// Underside of the body between the wheels.
  float rideHeight = 0.22f;
  /// Top of the doors (the belt line under the side windows).
  float beltHeight = 0.95f;
  /// Top of the nose and of the tail at their tips.
  float noseHeight = 0.65f;
  float tailHeight = 0.85f;
  /// How the hood falls to the nose: 1 a straight wedge, higher rounder (drops late).
  float noseCurve = 1.5f;
  float tailCurve = 1.5f;
  /// Share of the half width the nose and tail lose at their tips (rounding in plan).
  float noseTaper = 0.2f;
  float tailTaper = 0.12f;
  /// Roof line, as distances from the centre along z (forward positive): windscreen base and
  /// top, rear of the roof and base of the rear window.
  float windscreenBase = 0.7f;
  float windscreenTop = -0.1f;
  float roofRear = -0.9f;
  float rearWindowBase = -1.5f;
  /// Roof width as a share of the body width (the sides lean in above the belt).
  float roofWidth = 0.72f;
  /// Rear wing: height above the tail top (0: none).
  float spoilerHeight = 0.0f;
  /// Police light bar on the roof.
  bool lightBar = false;
  /// Centre of the body along z in the car frame.
  float centreZ = 0.0f;
  /// Wheels: their centres (one per wheel, from the wheel colliders), radius and tyre width.
  std::vector<engine::Vector3> wheelCentres;
  float wheelRadius = 0.34f;
  float tyreWidth = 0.26f;
};

/// How finely the pieces are built: Near for close views, Far (a few hundred triangles for the
/// whole car) for cars in the distance.
enum class CarBodyDetail { Near, Far };

struct CarBodyMeshes {
  std::shared_ptr<engine::Mesh> paint;   ///< body panels and roof (drawn with the paint material)
  std::shared_ptr<engine::Mesh> glass;   ///< glasshouse
  std::shared_ptr<engine::Mesh> trim;    ///< bumpers, grille, sills, mirrors, spoiler, number panel
  std::shared_ptr<engine::Mesh> headLights;
  std::shared_ptr<engine::Mesh> tailLightLeft;
  std::shared_ptr<engine::Mesh> tailLightRight;
  std::shared_ptr<engine::Mesh> reverseLight;
  /// A wheel at its own centre (axle along x): tyre and rim in vertex colours, the rim on the
  /// outer face (-x for the wheels on the left, +x on the right).
  std::shared_ptr<engine::Mesh> wheelLeft;
  std::shared_ptr<engine::Mesh> wheelRight;
  /// Roof light bar halves (empty when the shape has none).
  std::shared_ptr<engine::Mesh> lightBarLeft;
  std::shared_ptr<engine::Mesh> lightBarRight;
};

CarBodyMeshes BuildCarBody(const CarBodyShape& shape, CarBodyDetail detail);

/// Height of the top of the body (hood, doors, deck) at z in the car frame.
float CarBodyDeckHeight(const CarBodyShape& shape, float z);

}  // namespace vorn
