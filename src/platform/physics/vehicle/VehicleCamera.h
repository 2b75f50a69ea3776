#pragma once
// The car camera of the vehicle platform: follows one platform car in a chase, bumper or top view,
// or films it through the scene's CinematicCamera in the cinematic view. It moves its own object
// in the late frame (after the cars moved) and sets the field of view of the Camera on its object
// or below it, when there is one.

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {

class Camera;
class CinematicCamera;
class ComponentRegistry;
class VehicleController;

/// Values as stored in scene files.
enum class VehicleCameraView { Chase = 0, Bumper = 1, Top = 2, Cinematic = 3 };

class VehicleCamera final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// The car filmed; when empty, the first platform car tagged "Player", else the first one.
  Handle<VehicleController> target;
  /// The shot of the cinematic view; found in the scene when empty.
  Handle<CinematicCamera> cinematicCamera;
  VehicleCameraView view = VehicleCameraView::Chase;
  float chaseDistance = 6.0f;                ///< m behind the car
  float chaseHeight = 2.2f;                  ///< m above the car's origin
  float chaseLookHeight = 1.0f;              ///< m above the car's origin that the chase view looks at
  float followSharpness = 6.0f;              ///< 1/s: how fast the chase view catches up with the car
  Vector3 bumperOffset{0.0f, 0.9f, 1.2f};    ///< car-local position of the bumper view (m)
  float topHeight = 30.0f;                   ///< m above the car in the top view
  float fieldOfView = 60.0f;                 ///< degrees in the driving views

  /// Next driving view: chase, bumper, top, chase...; from the cinematic view back to chase.
  void ChangeView();
  void SetView(VehicleCameraView newView);
  /// Films through the cinematic camera from the next late frame on.
  void SwitchToCinematicView();
  /// Follows another car; the next placement snaps to it.
  void SetTarget(VehicleController* car);

  void OnLateFrame() override;

 private:
  VehicleController* ResolveTarget();
  CinematicCamera* ResolveCinematicCamera();
  void PlaceChase(const Transform& car, float dt);
  void SetFieldOfView(float degrees);

  bool placed_ = false;  ///< a chase placement happened; the next one smooths from it
  bool warnedNoCinematic_ = false;
};

}  // namespace engine
