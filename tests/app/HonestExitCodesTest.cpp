// The executables tell the truth in their exit codes: an output that cannot be written or an input
// that cannot be read is refused before the run with exit 1 and a message naming it, no folder is
// created on the way, bad numbers on a command line exit 2, and the track builder refuses insane
// descriptions and scenes with references to nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/DataValue.h"
#include "support/RunGame.h"
#include "support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

using RunResult = test::GameRun;

RunResult Run(const std::string& program, const std::string& arguments) { return test::RunGame(program, arguments); }

// The quotes keep a path with spaces one argument; the path itself must hold no double quote.
std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

struct Case {
  const char* program;
  std::string arguments;
  int exitCode;
  std::string message;  ///< contained in the output
};

// Uses EXPECT rather than ASSERT, so a failing case is reported with its command line and the rest
// of the table still runs. An empty message would match whatever the program printed.
void Expect(const Case& c) {
  const RunResult run = Run(c.program, c.arguments);
  EXPECT_EQ(run.exitCode, c.exitCode) << c.program << " " << c.arguments << "\n" << run.output;
  EXPECT_NE(run.output.find(c.message), std::string::npos)
      << c.program << " " << c.arguments << " should say: " << c.message << "\n" << run.output;
}

TEST(HonestExitCodesTest, OutputsAndInputsAreCheckedBeforeTheRun) {
  test::TempDirectory dir;
  // Only named here and never created, so a program that made the folder itself is caught by the
  // check after the loop.
  const fs::path missing = dir.Path() / "missing";
  // Paths that cannot be used exit 1, bad option values exit 2. The numbers fail in different
  // ways: 1e10 is past the limit of 1000, the 20-digit seed does not fit 64 bits, 1e400 overflows
  // a double, nan compares false with both bounds, and 0.5x starts with a valid 0.5 but has text
  // left over.
  const Case cases[] = {
      {"vorn-race", "--track Track_MoutainBeach --quiet --json /etc/passwd/r.json", 1,
       "vorn-race: --json /etc/passwd/r.json: \"/etc/passwd\" is not a folder."},
      {"vorn-race", "--track Track_MoutainBeach --quiet --json " + Quoted(missing / "r.json"), 1,
       "the folder \"" + missing.string() + "\" does not exist (it is not created)."},
      {"vorn-race", "--track Track_MoutainBeach --quiet --trace " + Quoted(dir.Path()), 1,
       "\"" + dir.Path().string() + "\" is a folder, not a file."},
      {"vorn-race", "--track Track_MoutainBeach --laps 1e10", 2, "--laps needs a whole number from 1 to 1000."},
      {"vorn-race", "--track Track_MoutainBeach --seed 99999999999999999999", 2, "--seed needs a whole number"},
      {"vorn-race", "--track Track_MoutainBeach --max-seconds 1e400", 2, "--max-seconds needs a positive number"},
      {"vorn", "--headless --scene Demo --render-scale 1.5", 2, "--render-scale needs a number from 0.25 to 1"},
      {"vorn", "--headless --scene Demo --render-scale 0.1", 2, "--render-scale needs a number from 0.25 to 1"},
      {"vorn", "--headless --scene Demo --render-scale nan", 2, "--render-scale needs a number from 0.25 to 1"},
      {"vorn", "--headless --scene Demo --render-scale 0.5x", 2, "--render-scale needs a number from 0.25 to 1"},
      {"vorn", "--headless --scene Demo --script " + Quoted(dir.Path() / "missing.txt"), 1,
       "--script " + (dir.Path() / "missing.txt").string() + ": \"" + (dir.Path() / "missing.txt").string() +
           "\" does not exist."},
      {"vorn", "--headless --scene Demo --screenshot " + Quoted(missing / "shot.png"), 1,
       "the folder \"" + missing.string() + "\" does not exist (it is not created)."},
      {"vorn", "--headless --scene Demo --frames 1 --screenshot " + Quoted(dir.Path() / "shot.png"), 1,
       "No window: the screenshot \"" + (dir.Path() / "shot.png").string() + "\" cannot be taken in a headless run."},
  };
  for (const Case& c : cases) Expect(c);
  EXPECT_FALSE(fs::exists(missing));
  // This folder does exist, so the refusal comes from the headless run alone, and it must leave no
  // file behind.
  EXPECT_FALSE(fs::exists(dir.Path() / "shot.png"));
}

TEST(HonestExitCodesTest, TheTrackBuilderRefusesInsaneDescriptionsAndNeverWritesOutsideItsFolder) {
  test::TempDirectory dir;
  // Three levels deep on purpose: from a/b/c the scene name "../../../x/escaped" climbs back to
  // the temporary folder and would land in its "x", where the check at the end looks.
  const fs::path scenes = dir.Path() / "a" / "b" / "c";
  fs::create_directories(scenes);
  // Writes the description and returns the arguments that build it. The unnamed stream closes at
  // the end of its statement, so the text is on disk before the builder reads it.
  const auto describe = [&](const std::string& name, const std::string& json) {
    const fs::path file = dir.Path() / (name + ".json");
    std::ofstream(file) << json;
    return Quoted(file) + " --scenes " + Quoted(scenes);
  };
  // A well-spaced square, 200 along each side, so the scene name is all the builder can object to
  // in the "escape" case. It is a fragment: the caller adds the braces.
  const std::string square = R"("points": [ { "p": [0, 0, 0] }, { "p": [200, 0, 0] }, { "p": [200, 0, 200] }, { "p": [0, 0, 200] } ])";
  // Point indexes count from 0, so "points"[1] is the second point: the first one at 1e30, or the
  // first one 0 m from its predecessor. The value 1e39 for --mu is also beyond what a float can
  // hold, about 3.4e38.
  const Case cases[] = {
      {"track-builder", describe("far", R"({ "scene": "Far", "points": [ { "p": [0, 0, 0] }, { "p": [1e30, 0, 0] },
          { "p": [1e30, 0, 1e30] }, { "p": [0, 0, 1e30] } ] })"), 1,
       "track \"far\": \"points\"[1]  lies beyond 100 km from the origin on some axis"},
      {"track-builder", describe("same", R"({ "scene": "Same", "points": [ { "p": [5, 0, 5] }, { "p": [5, 0, 5] },
          { "p": [5, 0, 5] }, { "p": [5, 0, 5] }, { "p": [5, 0, 5] } ] })"), 1,
       "\"points\"[1]  is less than 1 m from the point before it (points must not coincide)"},
      {"track-builder", describe("escape", R"({ "scene": "../../../x/escaped", )" + square + " }"), 1,
       "\"scene\" must be a plain name (no folders, no leading dot, at most 120 characters), not \"../../../x/escaped\""},
      {"track-builder", Quoted(dir.Path() / "nothing.json"), 1, "cannot read the track description"},
      {"track-builder", "--reference-lap X --mu 1e39 --top-speed 50 --accel 5 --brake 5", 2,
       "--mu needs a number from 0.1 to 3"},
  };
  for (const Case& c : cases) Expect(c);
  EXPECT_FALSE(fs::exists(dir.Path() / "x"));
  // A refused description must not leave a partly written scene either.
  EXPECT_TRUE(fs::is_empty(scenes));
}

TEST(HonestExitCodesTest, CheckFailsNamingAGridReferenceToNothing) {
  test::TempDirectory dir;
  // The scene is changed in memory and saved under another name, so the shipped file stays intact
  // for the last check.
  std::optional<engine::DataValue> scene =
      engine::ReadJsonFile(fs::path(VORN_DATA_DIR) / "scenes" / "Track_MoutainBeach.json");
  ASSERT_TRUE(scene);
  bool damaged = false;
  for (engine::DataValue& object : scene->Find("objects")->AsArray()) {
    engine::DataValue* components = object.Find("components");
    if (!components) continue;
    for (engine::DataValue& component : components->AsArray()) {
      if (component.StringOr("type", "") != "VornPlaceCars") continue;
      engine::DataValue reference = engine::DataValue::MakeObject();
      reference.Set("ref", "Track/Grid/Nowhere");
      component.Find("fields")->Set("gridPositionsCars", reference);
      damaged = true;
    }
  }
  // Without a VornPlaceCars component nothing would have been changed, and the check below would
  // fail without showing why.
  ASSERT_TRUE(damaged);
  const fs::path file = dir.Path() / "Damaged.json";
  ASSERT_TRUE(engine::WriteJsonFile(file, *scene));
  Expect({"track-builder", "--check " + Quoted(file), 1,
          "field \"gridPositionsCars\": the reference \"Track/Grid/Nowhere\" names no object in the file"});
  // The untouched scene passes, which ties the failure above to the replaced reference.
  Expect({"track-builder", "--check Track_MoutainBeach", 0, "Track_MoutainBeach: OK"});
}

}  // namespace
