// The game executable run headless: the demo scene runs its frames, an unknown
// scene is refused by name, bad options are refused.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult RunVorn(const std::string& arguments) {
  const std::string command = std::string("\"") + VORN_BIN_DIR + "/vorn\" " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    return result;
  }
  std::array<char, 4096> buffer{};
  size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.output.append(buffer.data(), read);
  }
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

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
