#pragma once
// Menu tests read and write the game's profile store (the test run points it at a temporary
// directory): every test starts and ends with it empty.

#include <gtest/gtest.h>

#include "platform/store/ProfileStore.h"

namespace test {

class MenuProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ProfileStore::Default().DeleteAll(); }
  void TearDown() override { engine::ProfileStore::Default().DeleteAll(); }
  static engine::ProfileStore& Profile() { return engine::ProfileStore::Default(); }
};

}  // namespace test
