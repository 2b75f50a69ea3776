/*
 * Decides which car the race camera follows, which view it uses and when the race begins. OnStart
 * picks a target and opens the race; OnLateFrame then refreshes the targets, runs a pending start
 * or a playing preview, and otherwise takes a pose from DesiredPose and passes it to MoveTowards.
 * A race restart only resets state and sets startPending_, so the next late frame goes through the
 * start again. Followed cars are held by handle and chosen anew once the handle reads empty.
 */
#include "race/common/RaceState.h"
#include "race/control/VornCarCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void VornCarCamera::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornCarCamera>("VornCarCamera")
      .Field("view", &VornCarCamera::view)
      .Field("chaseDistance", &VornCarCamera::chaseDistance)
      .Field("chaseHeight", &VornCarCamera::chaseHeight)
      .Field("lookAtHeight", &VornCarCamera::lookAtHeight)
      .Field("farDistance", &VornCarCamera::farDistance)
      .Field("farHeight", &VornCarCamera::farHeight)
      .Field("topHeight", &VornCarCamera::topHeight)
      .Field("bumperOffset", &VornCarCamera::bumperOffset)
      .Field("fieldOfView", &VornCarCamera::fieldOfView)
      .Field("bumperFieldOfView", &VornCarCamera::bumperFieldOfView)
      .Field("positionDamping", &VornCarCamera::positionDamping)
      .Field("rotationDamping", &VornCarCamera::rotationDamping)
      .Field("roadCameraAhead", &VornCarCamera::roadCameraAhead)
      .Field("roadCameraSide", &VornCarCamera::roadCameraSide)
      .Field("roadCameraHeight", &VornCarCamera::roadCameraHeight)
      .Field("roadCameraRange", &VornCarCamera::roadCameraRange)
      .Field("roadCameraFieldOfView", &VornCarCamera::roadCameraFieldOfView)
      .Field("previewDuration", &VornCarCamera::previewDuration)
      .Field("previewRadius", &VornCarCamera::previewRadius)
      .Field("previewHeight", &VornCarCamera::previewHeight)
      .Field("previewSweep", &VornCarCamera::previewSweep)
      .Field("cinematicRadius", &VornCarCamera::cinematicRadius)
      .Field("cinematicHeight", &VornCarCamera::cinematicHeight)
      .Field("cinematicTurnRate", &VornCarCamera::cinematicTurnRate)
      .Field("cinematicFieldOfView", &VornCarCamera::cinematicFieldOfView)
      .Field("targets", &VornCarCamera::targets);
}

// ---------------------------------------------------------------- life cycle

void VornCarCamera::OnCreate() {
  // Called for its side effect: the engine camera is found or added now and its handle cached.
  camera();
  // The camera decides when the race starts (after its preview); the statistics must not start
  // it on their own first frame as well.
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->cameraStartsRace = true;
  }
}

void VornCarCamera::OnEnable() {
  // The handler captures this, so its id is kept for OnDisable to remove it.
  restartHandler_ = VornStatistics::OnRaceRestarted(world()).Add([this] { OnRaceRestarted(); });
}

void VornCarCamera::OnDisable() {
  VornStatistics::OnRaceRestarted(world()).Remove(restartHandler_);
  restartHandler_ = {};
}

void VornCarCamera::OnStart() {
  // The order matters: choosing the player's car reads the target list, and the start runs before
  // the snap so that SnapToTarget sees previewRunning_ as the start left it.
  RefreshTargets();
  ChangeToPlayerCar();
  if (startPending_) {
    BeginStartOfRace();
  }
  ApplyViewFieldOfView();
  SnapToTarget();
}

void VornCarCamera::OnLateFrame() {
  RefreshTargets();
  if (!followed_) {
    ChangeToPlayerCar();
  }
  if (startPending_) {
    BeginStartOfRace();
  }
  const float dt = world().time().deltaTime();
  if (previewRunning_) {
    // The frame that ends the preview also returns below; following the car begins on the next
    // late frame.
    if (UpdatePreview(dt)) {
      previewRunning_ = false;
      ApplyViewFieldOfView();
      StartRace();
    }
    return;
  }
  VornCarControllInput* car = Target();
  if (!car) {
    return;
  }
  const Pose pose = DesiredPose(car->transform(), dt);
  // The last argument is rotateOnly: the road-side camera keeps its place and just turns, unless
  // the cinematic view has taken over from it.
  MoveTowards(pose, dt, roadCamera_ && !cinematicView_);
}

engine::Camera* VornCarCamera::camera() {
  if (engine::Camera* existing = camera_.Get()) {
    return existing;
  }
  engine::Camera* found = gameObject().GetComponent<engine::Camera>();
  if (!found) {
    found = gameObject().AddComponent<engine::Camera>();
  }
  camera_ = found;
  return found;
}

// ---------------------------------------------------------------- start of the race

void VornCarCamera::BeginStartOfRace() {
  // Cleared first so that one request gives one start; resetting raceStartCalled_ lets StartRace
  // act again after a restart.
  startPending_ = false;
  raceStartCalled_ = false;
  if (InitialView(world())) {
    StartPreview();
  } else {
    StartRace();
  }
}

void VornCarCamera::StartRace() {
  if (raceStartCalled_) {
    return;
  }
  // Set before the checks below, so a start that finds no statistics warns once instead of on each
  // call.
  raceStartCalled_ = true;
  VornStatistics* statistics = VornStatistics::Instance(world());
  if (!statistics) {
    engine::Log::Warning("VornCarCamera: no VornStatistics in the scene, the race was not started.");
    return;
  }
  // When canRace is already set the race is under way and must not be started a second time.
  if (statistics->startRaceManually || RaceState::Of(world()).canRace) {
    return;
  }
  statistics->StartTheRace();
}

// Leaves view and roadCamera_ alone, so the chosen camera carries over into the new race.
void VornCarCamera::OnRaceRestarted() {
  // The cars were placed again (or re-listed): the old targets are gone or stale.
  targets.clear();
  followed_ = {};
  previewRunning_ = false;
  cinematicMode_ = false;
  cinematicView_ = false;
  roadCameraPlaced_ = false;
  hasPose_ = false;
  startPending_ = true;
}

// ---------------------------------------------------------------- target list

void VornCarCamera::RefreshTargets() {
  // The list is refilled only when it is empty, so a car taken out by RemoveOpponent stays out
  // while another remains: three cars less one stay two.
  std::erase_if(targets, [](const engine::Handle<VornCarControllInput>& car) { return !car; });
  if (!targets.empty()) {
    return;
  }
  if (const VornStatistics* statistics = VornStatistics::Instance(world());
      statistics && !statistics->OpponentsVar.empty()) {
    for (const auto& driver : statistics->OpponentsVar) {
      if (const VornCarControllerAI* ai = driver.Get()) {
        AddOpponent(ai->carInputs.Get());
      }
    }
    return;
  }
  // Without statistics, or while the standings are still empty, the input adapters found in the
  // world serve as the list.
  for (VornCarControllInput* input : world().FindObjectsOfType<VornCarControllInput>()) {
    AddOpponent(input);
  }
}

// A null input gives -1 even if the list holds handles whose car is gone, since those also read as
// null.
int VornCarCamera::IndexOf(const VornCarControllInput* input) const {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (input && targets[i].Get() == input) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void VornCarCamera::AddOpponent(VornCarControllInput* input) {
  if (input && IndexOf(input) < 0) {
    targets.emplace_back(input);
  }
}

void VornCarCamera::RemoveOpponent(VornCarControllInput* input) {
  if (!input) {
    return;
  }
  const bool wasFollowed = followed_.Get() == input;
  // Erased before a new car is chosen, so the search through targets cannot pick the leaving car
  // again.
  std::erase_if(targets, [input](const engine::Handle<VornCarControllInput>& car) { return car.Get() == input; });
  if (wasFollowed) {
    followed_ = {};
    ChangeToPlayerCar();
  }
}

VornCarControllInput* VornCarCamera::Target() {
  if (!followed_) {
    ChangeToPlayerCar();
  }
  return followed_.Get();
}

void VornCarCamera::changeTarget() {
  std::erase_if(targets, [](const engine::Handle<VornCarControllInput>& car) { return !car; });
  if (targets.empty()) {
    followed_ = {};
    return;
  }
  // An unlisted car has index -1, so the step lands on entry 0; with three cars, index 2 wraps to
  // (2 + 1) % 3 = 0.
  const int current = IndexOf(followed_.Get());
  followed_ = targets[static_cast<size_t>((current + 1) % static_cast<int>(targets.size()))];
  roadCameraPlaced_ = false;
}

// Tries the first listed car with carPilot set, then the statistics' current car, which need not
// be in targets, then the front of the list; with none of these nothing is followed. Each outcome
// clears roadCameraPlaced_, because the old road-side point belonged to the previous car.
void VornCarCamera::ChangeToPlayerCar() {
  for (const auto& car : targets) {
    if (car && car->carPilot) {
      followed_ = car;
      roadCameraPlaced_ = false;
      return;
    }
  }
  if (const VornCarControllerAI* current = VornStatistics::CurrentCar(world()).Get(); current && current->carInputs) {
    followed_ = current->carInputs;
  } else if (!targets.empty()) {
    followed_ = targets.front();
  } else {
    followed_ = {};
  }
  roadCameraPlaced_ = false;
}

// ---------------------------------------------------------------- views

void VornCarCamera::changeView() {
  // Top (3) wraps to (3 + 1) % 4 = 0, Chase; kViewCount has to match the number of Views values.
  view = static_cast<Views>((static_cast<int>(view) + 1) % kViewCount);
  // Under the road-side or cinematic camera the new view is just remembered, and its field of view
  // is applied when that camera ends.
  if (!roadCamera_ && !cinematicView_) {
    ApplyViewFieldOfView();
  }
}

void VornCarCamera::ActivateRoadCamera() {
  roadCamera_ = true;
  roadCameraPlaced_ = false;
  if (!cinematicView_) {
    ApplyViewFieldOfView();
  }
}

void VornCarCamera::DeactivateRoadCamera() {
  roadCamera_ = false;
  roadCameraPlaced_ = false;
  if (!cinematicView_) {
    ApplyViewFieldOfView();
  }
}

void VornCarCamera::EnterCinematicMode() {
  cinematicMode_ = true;
  previewRunning_ = false;
  if (VornCarControllInput* car = Target()) {
    // Start the turn from where the camera stands now, so the switch shows no jump in direction.
    const engine::Vector3 offset = transform().position() - car->transform().position();
    // With x as the first argument the angle is measured from +z towards +x: an offset of (8, 0,
    // 0) gives 90 degrees.
    cinematicAngle_ = std::atan2(offset.x, offset.z) * engine::kRad2Deg;
  }
}

void VornCarCamera::ChangeToCinematicView() {
  // Skipped when the mode is already on, so a repeated call does not reset the turn angle.
  if (!cinematicMode_) {
    EnterCinematicMode();
  }
  cinematicView_ = true;
  ApplyViewFieldOfView();
}

void VornCarCamera::ExitCinematicMode() {
  cinematicMode_ = false;
  cinematicView_ = false;
  // roadCamera_ and view were not touched by the cinematic view, so this restores the field of
  // view of whichever was in use.
  ApplyViewFieldOfView();
}

void VornCarCamera::ApplyViewFieldOfView() {
  engine::Camera* engineCamera = camera();
  if (!engineCamera) {
    return;
  }
  // The order is the priority: cinematic over road-side over the selected view. Code that changes
  // one of these states calls this afterwards, as the field of view is not recomputed each frame.
  if (cinematicView_) {
    engineCamera->fieldOfView = cinematicFieldOfView;
  } else if (roadCamera_) {
    engineCamera->fieldOfView = roadCameraFieldOfView;
  } else {
    engineCamera->fieldOfView = view == Views::Bumper ? bumperFieldOfView : fieldOfView;
  }
}

void VornCarCamera::SnapToTarget() {
  if (previewRunning_) {
    // Progress runs from 0 to 1: 1 s into a 4 s preview gives 0.25. A zero duration counts as
    // finished, which avoids dividing by it.
    const Pose pose = PreviewPose(previewDuration > 0.0f ? previewTime_ / previewDuration : 1.0f);
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    hasPose_ = true;
    return;
  }
  VornCarControllInput* car = Target();
  if (!car) {
    return;
  }
  // A step of 0 asks for the current pose with no time passing, and it is written straight to the
  // transform without going through MoveTowards.
  const Pose pose = DesiredPose(car->transform(), 0.0f);
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  hasPose_ = true;
}

}  // namespace vorn
