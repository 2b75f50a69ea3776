// Grid entries and the choice of a grid slot per spawn step.

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/math/Bounds.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/VornPlaceCars.h"

namespace vorn {

namespace {

// Adds a child before that child's own children, so the order follows the hierarchy from top to
// bottom. Children A, holding a1, and B give A, a1, B. Grid slots are numbered by this order, so
// moving a node in the scene renumbers them.
void AppendDepthFirst(engine::Transform& node, VornPlaceCars::GridEntries& entries) {
  for (engine::Transform* child : node.children()) {
    entries.emplace_back(child);
    AppendDepthFirst(*child, entries);
  }
}

/// A fixed grid number from the settings, or nothing (warning) when it lies outside [0, range).
std::optional<int> FixedSlot(int number, int range, std::string_view owner) {
  if (number >= 0 && number < range) {
    return number;
  }
  engine::Log::Warning("Grid placement: " + std::string(owner) + " asks for grid slot " + std::to_string(number) +
                       ", outside the " + std::to_string(range) + " slots in use; a free slot is drawn instead.");
  return std::nullopt;
}

}  // namespace

// Entry 0 is the container itself, so slot n stands at index n + 1. Code that turns a slot into a
// transform has to add that one, as AddNewCar does.
VornPlaceCars::GridEntries VornPlaceCars::EntriesOf(engine::Transform* container) {
  GridEntries entries;
  if (!container) {
    return entries;
  }
  entries.emplace_back(container);
  AppendDepthFirst(*container, entries);
  return entries;
}

// The list is built on first use and then kept, so a later change of the start type does not alter
// a filled list. An empty result is looked up again on the next call.
const VornPlaceCars::GridEntries& VornPlaceCars::gridPositions() {
  if (_gridPositions.empty()) {
    _gridPositions = GetGridPositions();
  }
  return _gridPositions;
}

VornPlaceCars::GridEntries VornPlaceCars::GetGridPositions() {
  GridEntries standing = EntriesOf(gridPositionsCars.Get());
  const VornLevelLoadVariables* settings = Settings();
  if (settings && settings->raceStartType == RaceStartType::Rolling && gridPositionsCarsRollingStart) {
    GridEntries rolling = EntriesOf(gridPositionsCarsRollingStart.Get());
    // Two entries are the container and one slot. A rolling grid without any slot falls back to
    // the standing grid.
    if (rolling.size() >= 2) {
      return rolling;
    }
  }
  return standing;
}

// Draws at random until a free slot turns up. The slot is not marked here; the caller does that.
// used must hold at least range entries. An empty range returns 0 although used has no such entry,
// which is why callers test range before they mark.
int VornPlaceCars::DrawFreeSlot(std::vector<bool>& used, int range, int step) {
  if (range <= 0) {
    engine::Log::Warning("Grid placement: the slot range is empty; spawn step " + std::to_string(step) +
                         " takes slot 0.");
    return 0;
  }
  // Without this test the loop below would never end on a full grid. A full grid shares a slot
  // instead.
  const bool anyFree = std::any_of(used.begin(), used.begin() + range, [](bool taken) { return !taken; });
  int slot = world().random().Range(0, range);
  if (!anyFree) {
    engine::Log::Warning("Grid placement: no free grid slot is left for spawn step " + std::to_string(step) +
                         "; it shares slot " + std::to_string(slot) + ".");
    return slot;
  }
  while (used[static_cast<size_t>(slot)]) {
    slot = world().random().Range(0, range);
  }
  return slot;
}

// Appends one slot per spawn step to slots, players first. The bookkeeping is local:
// usedGridPosition gives only the size of the grid and is not marked here. In the ordered case
// otherPlayers must hold an entry for each player after the first that gets a step.
void VornPlaceCars::GetOtherPlayersPositions(std::vector<int>& slots, int numberOfPlayers, int maxCarsToPlace,
                                             bool randomGrid) {
  VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return;
  }
  const int players = numberOfPlayers;
  const int others = players - 1;
  const int ais = settings->numberOfAiCars;
  const int cops = settings->numberOfCops;
  // AI cars fill only the places the players leave. With 10 AI cars, 2 players and room for 8,
  // this is min(10, 6) + 2 = 8.
  const int steps = std::max(std::min(ais, maxCarsToPlace - players) + players, 0);
  const bool copRandom = settings->activateCopMode && settings->spawnCopsAtRandomPos;
  int range = steps;
  // Cops placed at random positions take no grid slot, so 8 steps with 3 cops share 5 slots.
  if (copRandom && ais >= 1 && ais > cops) {
    range = steps - cops;
  }
  const int gridSlots = static_cast<int>(usedGridPosition.size());
  if (range > gridSlots) {
    engine::Log::Warning("Grid placement: " + std::to_string(range) + " grid slots are needed but the grid has " +
                         std::to_string(gridSlots) + "; slots are drawn from the " + std::to_string(gridSlots) +
                         " there are.");
    range = gridSlots;
  }
  range = std::max(range, 0);
  std::vector<bool> used(static_cast<size_t>(range), false);
  const auto& drivers = settings->carsDrivers;

  if (randomGrid) {
    // Steps up to skip get no slot in this loop. With 2 players and 3 randomly placed cops, skip
    // is 4: steps 0 and 1 are drawn further down, steps 2 to 4 keep the 0 that chosen starts with,
    // and step 5 takes driver 3.
    const int skip = copRandom ? cops + others : others;
    int driver = copRandom ? cops : 0;
    std::vector<int> chosen(static_cast<size_t>(steps), 0);
    for (int i = 0; i < steps; ++i) {
      if (i <= skip) {
        continue;
      }
      std::optional<int> fixed;
      if (settings->assignCarsToAIDrivers && !settings->randomGridAI) {
        if (driver < static_cast<int>(drivers.size())) {
          fixed = FixedSlot(drivers[static_cast<size_t>(driver)].gridPosNumber, range,
                            "assigned driver " + std::to_string(driver));
        }
      }
      const int slot = fixed ? *fixed : DrawFreeSlot(used, range, i);
      if (range > 0) used[static_cast<size_t>(slot)] = true;
      chosen[static_cast<size_t>(i)] = slot;
      ++driver;
    }
    // Players draw last, so the fixed slots of assigned drivers are already marked and a player
    // gets one only when no slot is free.
    for (int j = 0; j < players && j < steps; ++j) {
      const int slot = DrawFreeSlot(used, range, j);
      chosen[static_cast<size_t>(j)] = slot;
      if (range > 0) used[static_cast<size_t>(slot)] = true;
    }
    slots.insert(slots.end(), chosen.begin(), chosen.end());
    return;
  }

  if (steps <= 0) {
    return;
  }
  // The correction is written to the settings, so later readers see slot 0 too.
  if (settings->firstPlayerSettings.gridPosNumber >= range || settings->firstPlayerSettings.gridPosNumber < 0) {
    settings->firstPlayerSettings.gridPosNumber = 0;
  }
  const int first = settings->firstPlayerSettings.gridPosNumber;
  if (range > 0) used[static_cast<size_t>(first)] = true;
  slots.push_back(first);
  const int threshold = copRandom ? range - 1 : players - 1;
  // Position in the list of assigned drivers, counted apart from i because the other players come
  // first. Once the list is used up, the remaining cars draw their slots.
  int assigned = 0;
  for (int i = 0; i < steps - 1; ++i) {
    if (i < others) {
      const int number = settings->otherPlayers[static_cast<size_t>(i)].gridPosNumber;
      const std::optional<int> fixed = FixedSlot(number, range, "player " + std::to_string(i + 1));
      const int slot = fixed ? *fixed : DrawFreeSlot(used, range, i + 1);
      if (range > 0) used[static_cast<size_t>(slot)] = true;
      slots.push_back(slot);
    } else if (settings->randomGridAI || assigned >= static_cast<int>(drivers.size())) {
      const int slot = DrawFreeSlot(used, range, i + 1);
      if (range > 0 && ((settings->activateCopMode && !settings->dontAddCops) || i >= threshold)) {
        used[static_cast<size_t>(slot)] = true;
      }
      slots.push_back(slot);
    } else {
      const std::optional<int> fixed = FixedSlot(drivers[static_cast<size_t>(assigned)].gridPosNumber, range,
                                                 "assigned driver " + std::to_string(assigned));
      if (fixed) {
        slots.push_back(*fixed);
      } else {
        const int slot = DrawFreeSlot(used, range, i + 1);
        if (range > 0) used[static_cast<size_t>(slot)] = true;
        slots.push_back(slot);
      }
      ++assigned;
    }
  }
}

// Moves the object to the origin without rotation and leaves it there, so the caller must place it
// afterwards. The box starts as a point at the origin and therefore includes it: a model reaching
// from y = 1 to y = 3 measures 3 high, not 2.
engine::Vector3 VornPlaceCars::ObjectSize(engine::GameObject& object) {
  engine::Transform& root = object.transform();
  root.SetEulerAngles(engine::Vector3::Zero());
  root.SetPosition(engine::Vector3::Zero());
  engine::Bounds box(root.position(), engine::Vector3::Zero());
  for (const engine::Renderer* renderer : object.GetComponentsInChildren<engine::Renderer>(true)) {
    box.Encapsulate(renderer->bounds());
  }
  return box.Size();
}

}  // namespace vorn
