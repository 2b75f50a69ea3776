#pragma once
// A race scene in code for the HUD's tests: the race manager, the statistics (started by hand),
// cars on external physics with navigators, a screen canvas for labels, and a profile store of its
// own in a temporary folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "race/common/RaceState.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"
#include "race/track/VornManager.h"
#include "support/RaceTypes.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"
#include "support/UiElements.h"

namespace vorn::test_support {

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    engine::ProfileStore::CloseDefault();
    manager_ = world_.CreateGameObject("Manager").AddComponent<VornManager>();
    engine::GameObject& stats = world_.CreateGameObject("Statistics");
    stats.SetActive(false);
    statistics_ = stats.AddComponent<VornStatistics>();
    statistics_->startRaceManually = true;
    stats.SetActive(true);
    engine::UiService::Of(world_);  // the UI pass records what the HUD shows from the first frame
    canvas_ = &world_.CreateGameObject("Screen");
    canvas_->AddComponent<engine::RectTransform>();
    canvas_->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    world_.Shutdown();
    engine::ProfileStore::CloseDefault();
  }

  /// A car in the race (external physics, so it counts for the standings).
  VornCarControllerAI& Car(const std::string& name, bool player = false) {
    engine::GameObject& object = world_.CreateGameObject(name);
    auto* input = object.AddComponent<VornCarControllInput>();
    input->isThirdPartyPhysics = true;
    input->carPilot = player;
    object.AddComponent<VornNavigateTWaypoints>();
    auto* ai = object.AddComponent<VornCarControllerAI>();
    ai->IsPlayer = player;
    ai->driverName = name;
    manager_->opponentsVar.emplace_back(ai);
    return *ai;
  }

  /// A label on the screen canvas.
  engine::Text& Label(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = test::UiElement(world_, name, parent ? *parent : *canvas_, {0, 0}, {300, 60});
    return *object.AddComponent<engine::Text>();
  }

  void Frames(int count, float dt = 0.02f) { world_.RunFrames(count, dt); }

  test::TempDirectory profileDir_;
  test::ScopedEnvironmentVariable profileVariable_{"VORN_PROFILE_DIR", profileDir_.Path().string()};
  engine::LogCapture log_{true};
  engine::World world_;
  VornManager* manager_ = nullptr;
  VornStatistics* statistics_ = nullptr;
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace vorn::test_support
