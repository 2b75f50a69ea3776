#pragma once
// In-place shuffle and swap for any indexable list (value_type, size() and operator[]).

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/World.h"

namespace vorn {

class MyExtensions {
 public:
  MyExtensions() = delete;

  /// For each position in order, swaps its element with one drawn uniformly from the whole
  /// list (so, unlike a Fisher-Yates shuffle, orders are not all equally likely). Draws
  /// Range(0, count) once per element; a fixed seed gives the same order every time.
  template <typename List>
  static void Shuffle(List& list, engine::Random& random) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      Swap(list, i, random.Range(0, count));
    }
  }
  /// Shuffle with the world's random generator.
  template <typename List>
  static void Shuffle(List& list, engine::World& world) {
    Shuffle(list, world.random());
  }

  /// Exchanges the elements at i and j. Indices outside the list log an error and change nothing.
  template <typename List>
  static void Swap(List& list, int i, int j) {
    const int count = static_cast<int>(list.size());
    if (i < 0 || j < 0 || i >= count || j >= count) {
      engine::Log::Error("MyExtensions::Swap: index " + std::to_string(i < 0 || i >= count ? i : j) +
                         " is outside the list of " + std::to_string(count) + " elements; nothing was swapped.");
      return;
    }
    // The element type, not `auto`: for std::vector<bool> auto would hold a live bit reference.
    typename List::value_type held = std::move(list[i]);
    list[i] = std::move(list[j]);
    list[j] = std::move(held);
  }
};

}  // namespace vorn
