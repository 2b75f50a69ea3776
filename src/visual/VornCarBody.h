#pragma once
// Gives a car template its visible body: on creation it builds the body, glass, trim, lights and
// wheels from the shape numbers below (CarBodyGenerator) and hands them to the template's parts:
//
//   Body/Shell            body panels, drawn with the template's paint material (the paint shop's
//                         colour, pearl and decal land on it)
//   Body/Cabin            glasshouse, the template's glass material
//   Body/Trim, Body/HeadLights   made here
//   Lights/BrakeLightL, Lights/BrakeLightR, Lights/ReverseLight   the template's lamp renderers
//                         (the brake-light code switches their "_EmissionColor")
//   Wheels/<wheel>/Model  tyre and rim, at each wheel collider (turned and steered by the wheel)
//   Siren/SirenBlue, Siren/SirenRed   moved onto the roof light bar (police cars)
//
// Wheels are measured from the template's wheel colliders, so they sit where the physics has them.
// The colliders are left alone. Far from the main camera the car swaps to a coarse set of meshes,
// and beyond a shorter distance its wheels leave the shadow pass.

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "visual/CarBodyGenerator.h"

namespace engine {
class Camera;
class ComponentRegistry;
}

namespace vorn {

class VornCarBody : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnLateFrame() override;

  /// The body's shape (wheel centres and radius are read from the wheel colliders).
  CarBodyShape shape;
  /// Car class shown in the car's description ("muscle car", "police cruiser", ...).
  std::string bodyClass;
  /// Beyond this distance from the main camera (m, scaled by the quality level's lod bias) the
  /// coarse meshes are drawn, their wheels out of the shadow pass.
  float farDistance = 35.0f;
  /// Within this distance from the main camera (m, scaled the same way) the wheels cast shadows;
  /// beyond it their shadow is a few pixels at the corners of the body's, not worth the triangles
  /// (the wheels are most of a car's shadow triangles).
  float wheelShadowDistance = 15.0f;

  /// The detail drawn now.
  CarBodyDetail detail() const { return detail_; }
  /// Whether the wheels cast shadows now (near detail and within wheelShadowDistance).
  bool wheelShadows() const { return wheelShadows_; }
  /// Draws this detail from now on.
  void ShowDetail(CarBodyDetail detail);
  const CarBodyMeshes& meshes(CarBodyDetail detail) const {
    return detail == CarBodyDetail::Near ? near_ : far_;
  }

 private:
  void MeasureWheels();
  void AttachMeshes(const CarBodyMeshes& meshes);
  void SetWheelShadows(bool cast);

  CarBodyMeshes near_;
  CarBodyMeshes far_;
  CarBodyDetail detail_ = CarBodyDetail::Near;
  bool built_ = false;
  bool wheelShadows_ = true;
  engine::Handle<engine::Camera> camera_;
};

}  // namespace vorn
