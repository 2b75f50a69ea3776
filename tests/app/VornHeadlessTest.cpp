// The game executable run headless: the demo scene runs its frames, an unknown
// scene is refused by name, bad options are refused.

#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"

namespace {

using RunResult = test::GameRun;

RunResult RunVorn(const std::string& arguments) { return test::RunGame("vorn", arguments); }

TEST(VornHeadlessTest, RunsTheDemoSceneForTheAskedFrames) {
  const RunResult run = RunVorn("--headless --scene Demo --frames 10 --seed 3");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Ran 10 frames of scene \"Demo\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST(VornHeadlessTest, RefusesUnknownScenesAndBadOptions) {
  const RunResult unknown = RunVorn("--headless --scene \"No Such Track\" --frames 10");
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.output.find("There is no scene named \"No Such Track\"."), std::string::npos) << unknown.output;

  const RunResult badFrames = RunVorn("--headless --frames lots");
  EXPECT_EQ(badFrames.exitCode, 2) << badFrames.output;
}

}  // namespace
