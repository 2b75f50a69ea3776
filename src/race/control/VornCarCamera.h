#pragma once
// The race camera. It drives the engine Camera on its object and follows one car of its target
// list (every car of the race, by their input adapters) in one of four views: chase (behind and
// above), bumper (on the nose), far (high behind) and top (straight down). A road-side camera can
// stand in for the view: it waits beside the road ahead of the car, watches it pass and moves on.
// The finish screen switches to a cinematic view: a slow turn around the followed car.
//
// Start of the race: the camera owns it (it sets the statistics' cameraStartsRace when created).
// With the world's InitialView set, a short fly-around of the grid plays first and its end calls
// VornStatistics::StartTheRace(); without it the race is started on the camera's first frame.
// With the statistics' startRaceManually set the camera starts nothing. A restart of the race
// (VornStatistics::OnRaceRestarted) plays the start again.
//
// Motion is smoothed with exponential damping (1 - e^(-rate * dt)), so it looks the same at any
// frame rate; a frame with delta 0 (the game paused) moves nothing.
//
// Files: VornCarCamera.cpp (targets, views, start of the race, life cycle),
// VornCarCameraMotion.cpp (poses of each view, the preview, the road-side and cinematic cameras).

#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"

namespace engine {
class Camera;
class ComponentRegistry;
class Transform;
}  // namespace engine

namespace vorn {

class VornCarCamera : public engine::Component {
 public:
  /// The views changeView cycles through, in this order (values as stored in scene files).
  enum class Views { Chase = 0, Bumper = 1, Far = 2, Top = 3 };
  static constexpr int kViewCount = 4;

  static void Register(engine::ComponentRegistry& registry);

  /// Shared: play the grid preview before the race starts (set by the race set-up).
  /// The race of `world` opens with the grid preview (set by the set-up; one per world).
  static bool& InitialView(const engine::World& world) { return world.State<Preview>().initialView; }

  // ---- views (distances in metres, angles in degrees) ----
  Views view = Views::Chase;
  float chaseDistance = 6.5f;
  float chaseHeight = 2.4f;
  /// Height above the car's origin the chase and far views look at.
  float lookAtHeight = 1.0f;
  float farDistance = 13.0f;
  float farHeight = 5.5f;
  float topHeight = 30.0f;
  /// Bumper view position in the car's frame (x right, y up, z forward).
  engine::Vector3 bumperOffset{0.0f, 1.1f, 1.2f};
  /// Vertical field of view of the chase, far and top views, and of the bumper view.
  float fieldOfView = 60.0f;
  float bumperFieldOfView = 70.0f;
  /// How fast the camera closes on its place and turns to its direction (1/s).
  float positionDamping = 6.0f;
  float rotationDamping = 8.0f;

  // ---- road-side camera ----
  /// The road-side camera stands this far ahead along the road, this far beside it and this high.
  float roadCameraAhead = 45.0f;
  float roadCameraSide = 9.0f;
  float roadCameraHeight = 2.5f;
  /// It moves on once the car is farther away than this.
  float roadCameraRange = 70.0f;
  float roadCameraFieldOfView = 40.0f;

  // ---- grid preview ----
  /// Length of the fly-around (s); its last quarter glides into the chase view.
  float previewDuration = 4.0f;
  float previewRadius = 28.0f;
  float previewHeight = 10.0f;
  /// How far the fly-around turns about the grid.
  float previewSweep = 200.0f;

  // ---- cinematic view ----
  float cinematicRadius = 8.0f;
  float cinematicHeight = 1.6f;
  /// Turn rate about the car (degrees/s).
  float cinematicTurnRate = 12.0f;
  float cinematicFieldOfView = 45.0f;

  /// The cars the camera can follow (their input adapters); filled from the standings when empty.
  std::vector<engine::Handle<VornCarControllInput>> targets;

  // ---- target list ----
  /// The car joins the target list (once).
  void AddOpponent(VornCarControllInput* input);
  /// The car leaves the target list; a followed car hands over to the player's car.
  void RemoveOpponent(VornCarControllInput* input);
  /// Follows the next car of the target list (wrapping round).
  void changeTarget();
  /// Follows the player's car again (the human-driven one, else the statistics' current car).
  void ChangeToPlayerCar();
  /// The followed car, or nullptr when there is none.
  VornCarControllInput* Target();
  /// The car followed now, without choosing one when there is none (nullptr then).
  const VornCarControllInput* Followed() const { return followed_.Get(); }

  // ---- views ----
  /// The next view of the cycle chase, bumper, far, top.
  void changeView();
  void ActivateRoadCamera();
  void DeactivateRoadCamera();
  bool roadCameraActive() const { return roadCamera_; }
  /// Finish screen: the camera leaves the road-side camera and the preview and gets ready to turn
  /// about the followed car.
  void EnterCinematicMode();
  /// Finish screen: the view becomes the slow turn about the followed car.
  void ChangeToCinematicView();
  /// Back to the view in use before the cinematic view.
  void ExitCinematicMode();
  bool cinematicMode() const { return cinematicMode_; }
  bool cinematicView() const { return cinematicView_; }
  /// True while the grid preview plays.
  bool previewRunning() const { return previewRunning_; }
  /// Puts the camera where the current view wants it, without smoothing.
  void SnapToTarget();
  /// The engine camera driven (added to the object when it has none).
  engine::Camera* camera();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnLateFrame() override;

 private:
  struct Preview {
    bool initialView = false;
  };
  struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };

  /// Drops destroyed cars; refills an empty list from the standings (or every car of the scene).
  void RefreshTargets();
  int IndexOf(const VornCarControllInput* input) const;
  /// Preview when initialView, else the race start at once.
  void BeginStartOfRace();
  /// Calls StartTheRace unless the race starts by hand (once per start of the race).
  void StartRace();
  void OnRaceRestarted();
  void ApplyViewFieldOfView();

  // VornCarCameraMotion.cpp
  Pose ViewPose(const engine::Transform& car, Views which) const;
  Pose DesiredPose(const engine::Transform& car, float dt);
  void MoveTowards(const Pose& pose, float dt, bool rotateOnly);
  void StartPreview();
  /// Advances the preview by dt; true once it has ended.
  bool UpdatePreview(float dt);
  Pose PreviewPose(float progress) const;
  /// A new road-side point ahead of the car (along the track's waypoints when there are any).
  void PlaceRoadCamera(const engine::Transform& car);

  engine::Handle<VornCarControllInput> followed_;
  engine::Handle<engine::Camera> camera_;
  engine::EventHandlerId restartHandler_;
  bool startPending_ = true;
  bool raceStartCalled_ = false;
  bool previewRunning_ = false;
  float previewTime_ = 0.0f;
  engine::Vector3 previewCentre_;
  float previewStartYaw_ = 0.0f;
  bool roadCamera_ = false;
  bool roadCameraPlaced_ = false;
  engine::Vector3 roadCameraPoint_;
  bool cinematicMode_ = false;
  bool cinematicView_ = false;
  float cinematicAngle_ = 0.0f;
  bool hasPose_ = false;
};

}  // namespace vorn
