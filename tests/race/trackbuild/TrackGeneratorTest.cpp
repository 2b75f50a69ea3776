// Generated circuits: every seed keeps the limits and builds into a clean track, the same seed
// gives the same circuit, and the committed test circuits are what the generator writes today.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/DataValue.h"
#include "platform/scene/World.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"
#include "race/trackbuild/TrackGenerator.h"

namespace vorn {
namespace {

// Each seed goes through the whole chain: the facts are held against CircuitLimits, then the
// description is parsed, built into a scene, loaded into a fresh World and checked. The ASSERT
// steps end the test at the first seed that fails, because the next step dereferences their
// result. The counters gather across seeds and are judged after the loop.
TEST(TrackGeneratorTest, EverySeedKeepsTheLimitsAndBuildsACleanTrack) {
  RegisterTrackTypes();
  int withHairpins = 0, withBarriers = 0, closeReturns = 0;
  // Eighteen seeds, with 0 and 4294967295 as the two ends of uint32_t.
  for (uint32_t seed : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 99u, 4294967295u}) {
    std::string why;
    const std::optional<GeneratedCircuit> circuit = GenerateCircuit(seed, &why);
    ASSERT_TRUE(circuit) << seed << ": " << why;
    const GeneratedCircuitFacts& f = circuit->facts;
    EXPECT_GE(f.length, CircuitLimits::kShortest) << seed;
    EXPECT_LE(f.length, CircuitLimits::kLongest) << seed;
    EXPECT_GE(f.tightestRadius, CircuitLimits::kTightestRadius) << seed;
    EXPECT_GE(f.closestApproach, CircuitLimits::kClosestApproach) << seed;
    EXPECT_GE(f.narrowest, CircuitLimits::kNarrowest) << seed;
    EXPECT_LE(f.widest, CircuitLimits::kWidest) << seed;
    EXPECT_LE(f.steepestBank, CircuitLimits::kSteepestBank) << seed;
    EXPECT_GT(f.climb, 2.0) << seed << ": crests and dips";
    // ...but none that throws a car off the road or into it at the speed it reaches there.
    EXPECT_LE(f.hardestCrestLift, CircuitLimits::kCrestLift) << seed;
    EXPECT_LE(f.hardestDipLoad, CircuitLimits::kDipLoad) << seed;
    // The two upper bounds above would also pass a road with no lift and no load at all, so the
    // sum needs a floor as well.
    EXPECT_GT(f.hardestCrestLift + f.hardestDipLoad, 0.1) << seed << ": the eased bends still tell";
    if (f.hairpins > 0) {
      EXPECT_GE(f.narrowestHairpin, CircuitLimits::kHairpinWidth) << seed << ": room for a pack on the first lap";
    }
    withHairpins += f.hairpins > 0 ? 1 : 0;
    withBarriers += f.barriers ? 1 : 0;
    // Only approaches of 40 m or less count here; the lower bound was already checked against
    // kClosestApproach.
    closeReturns += f.closestApproach <= 40.0 ? 1 : 0;

    // One list serves parsing, building and loading. The front() calls in the messages run only
    // when their check fails, so an empty list is not read on success.
    std::vector<std::string> errors;
    const std::optional<TrackDescription> description =
        ParseTrackDescription(circuit->description, "generated_" + std::to_string(seed), errors);
    ASSERT_TRUE(description) << seed << ": " << errors.front();
    EXPECT_EQ(description->scene, GeneratedCircuitName(seed));
    EXPECT_TRUE(description->closed);
    EXPECT_GE(description->gridSlots, 24);
    const engine::DataValue scene = BuildTrackScene(*description, nullptr, errors);
    ASSERT_TRUE(errors.empty()) << seed << ": " << errors.front();
    engine::World world;
    ASSERT_TRUE(LoadTrackRoots(world, scene, description->scene, errors)) << seed;
    const std::vector<std::string> problems = CheckTrack(world);
    EXPECT_TRUE(problems.empty()) << seed << ": " << problems.front();
    world.Shutdown();
  }
  // The set as a whole has every kind of circuit the drivers must meet.
  EXPECT_GE(withHairpins, 6);
  EXPECT_GE(closeReturns, 6) << "sections that come back within 30-40 m";
  EXPECT_GE(withBarriers, 3);
  // At most 15 of the 18 seeds may have barriers, so at least three circuits are without them.
  EXPECT_LE(withBarriers, 15);
}

// Circuits are compared as dumped text. The committed file is parsed and dumped again first, so
// its own whitespace doesn't matter, but a change in the generator's output for seeds 1 to 12
// fails here until the files are written anew.
TEST(TrackGeneratorTest, SameSeedSameCircuitAndTheCommittedSetIsCurrent) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const std::optional<GeneratedCircuit> first = GenerateCircuit(seed);
    const std::optional<GeneratedCircuit> again = GenerateCircuit(seed);
    ASSERT_TRUE(first && again) << seed;
    EXPECT_EQ(first->description.Dump(), again->description.Dump()) << seed;
    const std::filesystem::path file =
        std::filesystem::path(VORN_DATA_DIR) / "tracks" / ("generated_" + std::to_string(seed) + ".json");
    const std::optional<engine::DataValue> committed = engine::ReadJsonFile(file);
    ASSERT_TRUE(committed) << file;
    EXPECT_EQ(committed->Dump(), first->description.Dump())
        << file << " differs from what track-builder --generate " << seed << " writes";
  }
  // Two seeds must differ, or a generator that ignored its seed would still repeat itself
  // perfectly.
  EXPECT_NE(GenerateCircuit(1)->description.Dump(), GenerateCircuit(2)->description.Dump());
}

}  // namespace
}  // namespace vorn
