#pragma once
// A fixture for tests that run the shipped game's content: a game host with every game type
// registered, on a profile of its own in a temporary folder, shut down and closed at the end. Its
// users link the game's type registry (vorn_game_types).

#include <gtest/gtest.h>

#include <memory>

#include "GameTypes.h"
#include "platform/host/GameHost.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace test {

class GameHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProfileStore::CloseDefault();
    engine::GameHostSettings settings;
    settings.dataDirectory = VORN_DATA_DIR;
    settings.registerTypes = vorn::RegisterGameTypes;
    host_ = std::make_unique<engine::GameHost>(settings);
  }
  void TearDown() override {
    host_->world().Shutdown();
    host_.reset();
    engine::ProfileStore::CloseDefault();
  }
  engine::World& world() { return host_->world(); }

  test::TempDirectory profileDir_;
  test::ScopedEnvironmentVariable profile_{"VORN_PROFILE_DIR", profileDir_.Path().string()};
  std::unique_ptr<engine::GameHost> host_;
};

}  // namespace test
