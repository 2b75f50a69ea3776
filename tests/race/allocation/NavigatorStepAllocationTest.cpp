// The navigator runs for every car on every physics step and every frame, so its steps must not
// allocate: this test binary replaces the global allocation functions with counting ones and
// drives cars round a circuit with a pit lane and a branch while counting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "race/common/RaceState.h"
#include "race/car/NavigatorFixture.h"

namespace {

bool countingAllocations = false;
long allocationsWhileCounting = 0;

void* Allocate(std::size_t size) {
  if (countingAllocations) {
    ++allocationsWhileCounting;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

/// Counts the allocations made while it lives.
class AllocationCounter {
 public:
  AllocationCounter() {
    allocationsWhileCounting = 0;
    countingAllocations = true;
  }
  ~AllocationCounter() { countingAllocations = false; }
  long count() const { return allocationsWhileCounting; }
};

}  // namespace

// Every form that the plain deletes below may free (the library's temporary buffers use nothrow).
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace vorn::testing {
namespace {

class NavigatorStepAllocationTest : public NavigatorFixture {};

TEST_F(NavigatorStepAllocationTest, StepsAndFramesOfARunningRaceAllocateNothing) {
  constexpr int kWaypoints = 40;
  constexpr float kRadius = 80.0f;  // m
  const std::vector<TrackPoint> circuit = CircleTrack(kWaypoints, kRadius);
  BuildTrack(circuit);
  // A pit lane and a branch alongside the circuit, so the step runs their paths too.
  std::vector<TrackPoint> pit;
  std::vector<TrackPoint> branch;
  for (int i = 10; i <= 14; ++i) {
    const TrackPoint& at = circuit[static_cast<size_t>(i)];
    const engine::Vector3 inward = (engine::Vector3{kRadius, 0.0f, 0.0f} - at.position).Normalized();
    pit.push_back({at.position + inward * 8.0f, at.yawDegrees});
    branch.push_back({at.position - inward * 8.0f, at.yawDegrees});
  }
  AddPitLane(pit, 10, 14);
  AddSubTrack(branch, 0, 10, 0, 14);
  Activate();
  std::vector<Car> field;
  for (int i = 0; i < 4; ++i) {
    field.push_back(AddCar(circuit[static_cast<size_t>(i)].position, circuit[static_cast<size_t>(i)].yawDegrees));
    field.back().nav->subTrackChoosedMode = SubTrackChooseModes::Randomly;
  }
  RaceState::Of(world).canRace = true;
  Frame();

  // Moves each car a little further round the circuit, waypoint by waypoint, over a lap.
  auto driveRound = [&](int fromStep, int steps) {
    for (int step = fromStep; step < fromStep + steps; ++step) {
      for (size_t c = 0; c < field.size(); ++c) {
        const float angle = 2.0f * 3.14159265f * (static_cast<float>(step) / 200.0f + static_cast<float>(c) / 40.0f);
        field[c].Place({kRadius - kRadius * std::cos(angle), 0.0f, kRadius * std::sin(angle)}, angle * 57.2957795f);
      }
      world.Tick(kStep);
    }
  };
  driveRound(0, 250);  // warm up: first frames, markers, buffers sized once

  long allocations = 0;
  {
    const AllocationCounter counter;
    for (int step = 250; step < 450; ++step) {
      for (size_t c = 0; c < field.size(); ++c) {
        const float angle = 2.0f * 3.14159265f * (static_cast<float>(step) / 200.0f + static_cast<float>(c) / 40.0f);
        field[c].Place({kRadius - kRadius * std::cos(angle), 0.0f, kRadius * std::sin(angle)}, angle * 57.2957795f);
        field[c].nav->OnFixedStep();
        field[c].nav->OnFrame();
      }
    }
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0) << "navigator steps allocated " << allocations << " times over a lap of 4 cars";
  EXPECT_GT(field[0].nav->currentWaypoint + field[0].nav->Lap(), 0) << "the cars did not advance";
}

}  // namespace
}  // namespace vorn::testing
