// Shuffle draws and swaps, with the engine's seeded generator.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/World.h"
#include "race/common/MyExtensions.h"

namespace vorn {
namespace {

// Runs Shuffle and Swap on small lists and compares the whole result with one worked out
// separately. Numbers supplies the ordered starting lists. Generators built from equal seeds give
// equal draws, so one generator can shuffle while its twin replays the draws or shuffles a second
// copy. The comparisons hold only while both twins have made the same number of draws.
std::vector<int> Numbers(int count) {
  std::vector<int> numbers(static_cast<size_t>(count));
  std::iota(numbers.begin(), numbers.end(), 0);
  return numbers;
}

TEST(ShuffleTest, IsAPermutationThatRepeatsForASeed) {
  std::vector<int> a = Numbers(20);
  std::vector<int> b = Numbers(20);
  engine::Random first(42);
  engine::Random second(42);
  MyExtensions::Shuffle(a, first);
  MyExtensions::Shuffle(b, second);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Numbers(20));
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Numbers(20));

  // Another seed has to give another order, which shows that the result depends on the generator
  // passed in.
  engine::Random other(7);
  std::vector<int> c = Numbers(20);
  MyExtensions::Shuffle(c, other);
  EXPECT_NE(a, c);
}

TEST(ShuffleTest, SwapsEachPositionWithADrawFromTheWholeList) {
  // The same draws replayed by hand: Range(0, count) for every i, in order, over the whole list.
  engine::Random draws(99);
  std::vector<std::string> expected{"a", "b", "c", "d", "e", "f"};
  for (int i = 0; i < 6; ++i) {
    // A draw may equal i, and then the element stays where it is. Drawing from i upwards would
    // also give a permutation, but not this one.
    std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(draws.Range(0, 6))]);
  }
  engine::Random random(99);
  std::vector<std::string> list{"a", "b", "c", "d", "e", "f"};
  MyExtensions::Shuffle(list, random);
  EXPECT_EQ(list, expected);
  // Exactly one draw per element.
  EXPECT_EQ(random.NextUInt(), draws.NextUInt());
}

TEST(ShuffleTest, UsesTheWorldGeneratorAndAnyIndexableList) {
  // The world is seeded with 5, like the plain generator below, and nothing may draw from it
  // before the shuffle or the two lists part.
  engine::World world(engine::WorldSettings{5});
  std::array<int, 8> viaWorld{0, 1, 2, 3, 4, 5, 6, 7};
  MyExtensions::Shuffle(viaWorld, world);
  engine::Random same(5);
  std::array<int, 8> direct{0, 1, 2, 3, 4, 5, 6, 7};
  MyExtensions::Shuffle(direct, same);
  EXPECT_EQ(viaWorld, direct);

  std::vector<int> empty;
  MyExtensions::Shuffle(empty, world);  // no draws, no change
  EXPECT_TRUE(empty.empty());
}

TEST(SwapTest, ExchangesTwoElementsAndRefusesIndicesOutsideTheList) {
  // Elements of a vector<bool> are reached through proxy objects, so Swap has to work without
  // binding a bool& to them.
  std::vector<bool> flags{true, false, false};
  MyExtensions::Swap(flags, 0, 2);
  EXPECT_EQ(flags, (std::vector<bool>{false, false, true}));
  MyExtensions::Swap(flags, 1, 1);
  EXPECT_EQ(flags, (std::vector<bool>{false, false, true}));

  engine::LogCapture capture(true);
  // With three elements the valid indices are 0 to 2, so 3 is the first one past the end.
  MyExtensions::Swap(flags, 0, 3);
  MyExtensions::Swap(flags, -1, 0);
  EXPECT_EQ(flags, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "MyExtensions::Swap: index 3 is outside the list of 3 elements; nothing was swapped."));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "MyExtensions::Swap: index -1 is outside the list of 3 elements; nothing was swapped."));
}

}  // namespace
}  // namespace vorn
