// Every kept fuzz input (tests/fuzz/regressions/<target>/) runs through its target's entry as the
// fuzzer ran it; in the sanitizer build any undefined behaviour on them fails the run. The inputs
// that once crashed or misbehaved also say what the game reports about them now.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "FuzzEntries.h"
#include "platform/core/Log.h"

namespace vorn::fuzz {
namespace {

const std::filesystem::path kRegressions = std::filesystem::path(VORN_DATA_DIR) / ".." / "tests" / "fuzz" / "regressions";

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// What an input must make the game log (an error line containing this), when it says anything.
const std::map<std::string, std::string> kExpectedErrors = {
    {"laps-beyond-int.json",
     "field \"laps\": expects a whole number from -2147483648 to 2147483647, found 10000000000; the field keeps its "
     "default"},
    {"counts-at-int-min.json", "field \"numberOfAiCars\": expects from 0 to 100, found -2147483647; the field keeps "
                               "its default"},
    {"name-is-a-number.json", "field \"name\": expects a text, found number; the object is named \"GameObject\""},
    {"float-beyond-float.json", "field \"tcl\": expects a number a float can hold (within +/-3.4e38), found 1e+300"},
    {"enum-beyond-int.json", "field \"raceStartType\": expects a whole number from -2147483648 to 2147483647, found "
                             "1e+19; the field keeps its default"},
    {"frame-1e20.txt", "\"@1e20\" is not a frame number from 1 to 2147483647 (1 is the first frame)"},
    {"touch-held-1e12-frames.txt", "a touch is held for a whole number of frames from 1 to 1000000"},
    {"nan-and-infinity.txt", ""},
};

TEST(FuzzRegressionTest, EveryKeptInputRunsThroughItsTarget) {
  const std::map<std::string, std::function<void(std::string_view)>> targets = {
      {"SceneLoader", LoadScene},
      {"TrackDescription", ReadAndBuildTrack},
      {"InputScript", ParseInputScript},
      {"ProfileCodec", DecodeProfileArrays},
  };
  int inputs = 0;
  for (const auto& [name, entry] : targets) {
    const std::filesystem::path folder = kRegressions / name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      engine::LogCapture log(/*silenceConsole=*/true);
      entry(ReadBytes(file.path()));
      ++inputs;
      const auto expected = kExpectedErrors.find(file.path().filename().string());
      if (expected == kExpectedErrors.end() || expected->second.empty()) continue;
      const bool found = std::any_of(log.Entries().begin(), log.Entries().end(), [&](const engine::LogEntry& e) {
        return e.level == engine::LogLevel::Error && e.text.find(expected->second) != std::string::npos;
      });
      EXPECT_TRUE(found) << file.path() << " should log: " << expected->second;
    }
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace vorn::fuzz
