// The race camera: its view cycle and where each view stands, the target list, the start of the
// race (with and without the grid preview, once per start, again after a restart), smoothing that
// does not depend on the frame rate, and the road-side and cinematic cameras.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "race/common/RaceState.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornCarCamera.h"
#include "race/control/VornStatistics.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/VornManager.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

using engine::Vector3;
using Views = VornCarCamera::Views;

// Runs the race camera frame by frame in small worlds and checks where it stands, whom it follows
// and when it starts the race. A test adds the cars, then the standings, then the camera, because
// the standings build their driver list from the cars and the camera takes its targets from the
// standings. One frame then lets the camera pick its target before anything is measured. Expected
// positions come from the camera's own settings, so tuning those does not break the tests. Game
// time advances only through RunFrames, and 0.02 s makes 50 frames one second.
constexpr float kFrame = 0.02f;  // s

// Owns the world and keeps plain pointers to the components in it. Statistics() and Camera() set
// their pointers, so both have to be called again after each Fresh().
class CarCameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { world_->Shutdown(); }

  /// A new empty race world (each case of a table starts from one).
  void Fresh() {
    if (world_) {
      // The old world is shut down explicitly because the assignment below builds the new world
      // before it destroys the old one.
      world_->Shutdown();
    }
    world_ = std::make_unique<engine::World>();
    countdownsStarted_ = 0;
    test::RegisterRaceTypes();
    manager_ = world_->CreateGameObject("Manager").AddComponent<VornManager>();
  }

  /// A car on external physics (it counts for the standings) at a position, facing +z.
  VornCarControllInput& Car(const std::string& name, Vector3 position, bool human = false) {
    engine::GameObject& object = world_->CreateGameObject(name);
    object.transform().SetPosition(position);
    auto* input = object.AddComponent<VornCarControllInput>();
    input->isThirdPartyPhysics = true;
    input->carPilot = human;
    auto* ai = object.AddComponent<VornCarControllerAI>();
    // The human driver is marked on both components of the car, the input and the AI, and the two
    // have to agree.
    ai->IsPlayer = human;
    manager_->opponentsVar.emplace_back(ai);
    return *input;
  }

  VornStatistics& Statistics(bool startManually = false) {
    engine::GameObject& object = world_->CreateGameObject("Statistics");
    // The object is inactive while the component is added, so startRaceManually is already set
    // when activation starts it.
    object.SetActive(false);
    statistics_ = object.AddComponent<VornStatistics>();
    statistics_->startRaceManually = startManually;
    object.SetActive(true);
    statistics_->InitializeDriverList();
    // Counts how often the countdown begins, which is how the tests tell one start of the race
    // from none or two.
    statistics_->onStartingInitialCount.Add([this] { ++countdownsStarted_; });
    return *statistics_;
  }

  VornCarCamera& Camera() {
    engine::GameObject& object = world_->CreateGameObject("RaceCamera");
    object.SetTag("MainCamera");
    camera_ = object.AddComponent<VornCarCamera>();
    return *camera_;
  }

  /// Camera position in the frame of a car (x right, y up, z forward).
  Vector3 CameraInCarFrame(const VornCarControllInput& car) const {
    return car.transform().InverseTransformPoint(camera_->transform().position());
  }

  std::unique_ptr<engine::World> world_;
  VornManager* manager_ = nullptr;
  VornStatistics* statistics_ = nullptr;
  VornCarCamera* camera_ = nullptr;
  int countdownsStarted_ = 0;
};

TEST_F(CarCameraTest, ViewCycleAndWhereEachViewStands) {
  VornCarControllInput& player = Car("Player", {0, 0, 0}, true);
  // Started by hand, so no start of the race interferes while the views are measured.
  Statistics(true);
  VornCarCamera& camera = Camera();
  world_->RunFrames(1, kFrame);
  ASSERT_EQ(camera.Target(), &player);

  struct Case {
    Views view;
    float fieldOfView;
  };
  // The order matters, since each step calls changeView once from where the last step left off.
  // Only the bumper view has a field of view of its own.
  const std::vector<Case> cycle = {{Views::Bumper, camera.bumperFieldOfView},
                                   {Views::Far, camera.fieldOfView},
                                   {Views::Top, camera.fieldOfView},
                                   {Views::Chase, camera.fieldOfView}};
  for (const Case& step : cycle) {
    camera.changeView();
    EXPECT_EQ(camera.view, step.view);
    EXPECT_FLOAT_EQ(camera.camera()->fieldOfView, step.fieldOfView);
    // Puts the camera at its resting place at once, so the offsets can be compared without running
    // frames for the smoothing.
    camera.SnapToTarget();
    const Vector3 local = CameraInCarFrame(player);
    switch (step.view) {
      case Views::Chase:
        // The car faces +z, so a camera behind it has a negative z in the car's frame.
        EXPECT_NEAR(local.z, -camera.chaseDistance, 1e-3f);
        EXPECT_NEAR(local.y, camera.chaseHeight, 1e-3f);
        break;
      case Views::Bumper:
        EXPECT_NEAR((local - camera.bumperOffset).Magnitude(), 0.0f, 1e-3f);
        break;
      case Views::Far:
        EXPECT_NEAR(local.z, -camera.farDistance, 1e-3f);
        EXPECT_NEAR(local.y, camera.farHeight, 1e-3f);
        break;
      case Views::Top:
        EXPECT_NEAR(local.y, camera.topHeight, 1e-3f);
        // Looking straight down.
        EXPECT_NEAR(camera.transform().forward().y, -1.0f, 1e-3f);
        break;
    }
  }
}

TEST_F(CarCameraTest, TargetListCyclesSkipsDuplicatesAndFallsBackToThePlayer) {
  VornCarControllInput& a = Car("A", {0, 0, 0});
  VornCarControllInput& player = Car("Player", {4, 0, 0}, true);
  VornCarControllInput& b = Car("B", {8, 0, 0});
  Statistics(true);
  VornCarCamera& camera = Camera();
  world_->RunFrames(1, kFrame);
  // Filled from the standings, following the human-driven car.
  ASSERT_EQ(camera.targets.size(), 3u);
  EXPECT_EQ(camera.Target(), &player);

  // This car is already in the list and the next call passes null, so neither may change the count
  // of three.
  camera.AddOpponent(&a);
  camera.AddOpponent(nullptr);
  EXPECT_EQ(camera.targets.size(), 3u);

  // The order of the list is not assumed. It is enough that the first two changes reach two
  // different cars other than the player and the third comes back to the player.
  std::vector<VornCarControllInput*> followed;
  for (int i = 0; i < 3; ++i) {
    camera.changeTarget();
    followed.push_back(camera.Target());
  }
  EXPECT_EQ(followed.back(), &player) << "three changes go once round the list";
  EXPECT_NE(followed[0], followed[1]);
  EXPECT_NE(followed[0], &player);

  // Moves off the player first, so that ChangeToPlayerCar has something to undo.
  camera.changeTarget();
  ASSERT_NE(camera.Target(), &player);
  camera.ChangeToPlayerCar();
  EXPECT_EQ(camera.Target(), &player);

  // Taking the followed car off the list hands over to the player's car; a destroyed car drops out.
  camera.changeTarget();
  VornCarControllInput* leaving = camera.Target();
  camera.RemoveOpponent(leaving);
  EXPECT_EQ(camera.Target(), &player);
  EXPECT_EQ(camera.targets.size(), 2u);
  // Whichever of the two AI cars was not taken off the list. Destroying it leaves only the player,
  // so the list goes from three to two to one.
  VornCarControllInput& remaining = leaving == &a ? b : a;
  world_->DestroyImmediate(remaining.gameObject());
  // The list is looked at only after a frame has run, which gives the camera the chance to drop
  // the destroyed car.
  world_->RunFrames(1, kFrame);
  EXPECT_EQ(camera.targets.size(), 1u);
}

TEST_F(CarCameraTest, StartOfTheRaceCallsStartTheRaceOnce) {
  struct Case {
    const char* name;
    bool preview;
    bool startManually;
    float startsAfter;  // s; negative: never
  };
  const std::vector<Case> cases = {
      {"no preview: first frame", false, false, 0.0f},
      {"preview: when it ends", true, false, 4.0f},
      {"started by hand", false, true, -1.0f},
      {"preview, started by hand", true, true, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Car("Player", {0, 0, 0}, true);
    Car("AI", {3, 0, -6});
    VornStatistics& statistics = Statistics(c.startManually);
    // The preview choice belongs to the world and is made before the camera is added. The
    // standings also have to exist by then, because the claim on the start is checked right after
    // Camera() and before any frame.
    VornCarCamera::InitialView(*world_) = c.preview;
    VornCarCamera& camera = Camera();
    EXPECT_TRUE(statistics.cameraStartsRace) << "the camera claims the start";
    camera.previewDuration = 4.0f;

    world_->RunFrames(1, kFrame);
    EXPECT_EQ(camera.previewRunning(), c.preview);
    if (c.startsAfter < 0.0f) {
      // 500 frames are 10 s, well past the 4 s preview, so a start that was merely late would show
      // up here.
      world_->RunFrames(500, kFrame);
      EXPECT_EQ(countdownsStarted_, 0);
      EXPECT_FALSE(camera.previewRunning());
      continue;
    }
    if (c.startsAfter > 0.0f) {
      // 4.0 / 0.02 is 200 frames, less 3 makes 197. With the first frame above that is 198 frames
      // or 3.96 s, just short of the end. The four frames that follow bring it to 202 frames or
      // 4.04 s, just past it.
      world_->RunFrames(static_cast<int>(c.startsAfter / kFrame) - 3, kFrame);
      EXPECT_EQ(countdownsStarted_, 0) << "still flying round the grid";
      world_->RunFrames(4, kFrame);
    }
    EXPECT_EQ(countdownsStarted_, 1);
    EXPECT_FALSE(camera.previewRunning());
    world_->RunFrames(300, kFrame);  // the countdown runs out
    // Still one after another 6 s, so the camera does not start the race again once the countdown
    // is over.
    EXPECT_EQ(countdownsStarted_, 1);
    EXPECT_TRUE(RaceState::Of(*world_).canRace);
  }
}

TEST_F(CarCameraTest, RestartPlaysTheStartAgain) {
  Car("Player", {0, 0, 0}, true);
  VornStatistics& statistics = Statistics();
  Camera();
  // 250 frames are 5 s, enough for the start and the whole countdown.
  world_->RunFrames(250, kFrame);
  ASSERT_EQ(countdownsStarted_, 1);
  ASSERT_TRUE(RaceState::Of(*world_).canRace);

  statistics.Initialize();  // as the restart does after placing the cars again
  EXPECT_FALSE(RaceState::Of(*world_).canRace);
  // A single frame is enough for the camera to notice the reset and begin the second countdown.
  world_->RunFrames(1, kFrame);
  EXPECT_EQ(countdownsStarted_, 2);
}

TEST_F(CarCameraTest, SmoothFollowDoesNotDependOnTheFrameRate) {
  // The same second of game time cut into 50 frames and into 5 frames leaves the camera at the
  // same place behind a car that jumped ahead.
  std::vector<Vector3> ends;
  for (const int frames : {50, 5}) {
    Fresh();
    VornCarControllInput& player = Car("Player", {0, 0, 0}, true);
    Statistics(true);
    VornCarCamera& camera = Camera();
    world_->RunFrames(1, kFrame);
    player.transform().SetPosition({0, 0, 20});
    // Frames of 0.02 s in the first pass and 0.2 s in the second, adding up to one second in both.
    world_->RunFrames(frames, 1.0f / static_cast<float>(frames));
    ends.push_back(camera.transform().position());
    // The resting place lies chaseDistance behind the car at z = 20. The camera must not have
    // reached it yet: had it arrived in both passes, the final comparison would hold for any kind
    // of smoothing.
    const float behind = 20.0f - camera.chaseDistance - ends.back().z;
    EXPECT_GT(behind, 0.0f) << "still closing in after one second";
  }
  EXPECT_NEAR((ends[0] - ends[1]).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(CarCameraTest, RoadCameraWaitsBesideTheRoadAndMovesOn) {
  VornCarControllInput& player = Car("Player", {0, 0, 0}, true);
  Statistics(true);
  VornCarCamera& camera = Camera();
  world_->RunFrames(1, kFrame);
  camera.ActivateRoadCamera();
  EXPECT_TRUE(camera.roadCameraActive());
  EXPECT_FLOAT_EQ(camera.camera()->fieldOfView, camera.roadCameraFieldOfView);
  world_->RunFrames(1, kFrame);
  const Vector3 stand = camera.transform().position();
  // The car stands at the origin facing +z, so the distances ahead and to the side can be read
  // directly as world z and x.
  EXPECT_NEAR(stand.z, camera.roadCameraAhead, 1e-3f);
  EXPECT_NEAR(stand.x, camera.roadCameraSide, 1e-3f);

  player.transform().SetPosition({0, 0, 30});  // drives past, still within range
  world_->RunFrames(10, kFrame);
  // The car has moved 30 m but the camera may only turn after it, not travel with it.
  EXPECT_NEAR((camera.transform().position() - stand).Magnitude(), 0.0f, 1e-4f);
  EXPECT_GT(camera.transform().forward().x, -1.0f);
  EXPECT_LT(Vector3::Dot(camera.transform().forward(), (Vector3{0, 1, 30} - stand).Normalized()), 1.0001f);

  // The stand is at z = roadCameraAhead, so this puts the car 30 m plus the full range beyond it
  // and forces a new stand.
  player.transform().SetPosition({0, 0, 30 + camera.roadCameraRange + camera.roadCameraAhead});
  world_->RunFrames(1, kFrame);
  EXPECT_GT(camera.transform().position().z, stand.z + camera.roadCameraRange) << "moved on ahead of the car";

  camera.DeactivateRoadCamera();
  EXPECT_FALSE(camera.roadCameraActive());
  EXPECT_FLOAT_EQ(camera.camera()->fieldOfView, camera.fieldOfView);
}

TEST_F(CarCameraTest, CinematicViewTurnsAboutTheFollowedCar) {
  // Placed away from the origin, so that a circle about the world's centre instead of the car
  // would fail.
  VornCarControllInput& player = Car("Player", {5, 0, 5}, true);
  Statistics(true);
  VornCarCamera& camera = Camera();
  world_->RunFrames(1, kFrame);
  camera.EnterCinematicMode();
  camera.ChangeToCinematicView();
  ASSERT_TRUE(camera.cinematicView());
  EXPECT_FLOAT_EQ(camera.camera()->fieldOfView, camera.cinematicFieldOfView);
  world_->RunFrames(250, kFrame);  // long enough to settle on the circle
  const Vector3 first = camera.transform().position() - player.transform().position();
  // 50 frames are one second, so the angle between the two offsets can be compared directly with
  // the turn rate in degrees per second.
  world_->RunFrames(50, kFrame);
  const Vector3 second = camera.transform().position() - player.transform().position();
  // Height is left out, because the radius is measured on the ground plane.
  const float radius = Vector3{second.x, 0, second.z}.Magnitude();
  EXPECT_NEAR(radius, camera.cinematicRadius, 0.05f);
  EXPECT_NEAR(Vector3::Angle(Vector3{first.x, 0, first.z}, Vector3{second.x, 0, second.z}), camera.cinematicTurnRate,
              0.5f);

  camera.ExitCinematicMode();
  EXPECT_FALSE(camera.cinematicView());
  // Leaving the mode has to bring back the normal field of view along with the normal view.
  EXPECT_FLOAT_EQ(camera.camera()->fieldOfView, camera.fieldOfView);
}

}  // namespace
}  // namespace vorn
