/*
 * Keeps a table of racing line pieces for each world, indexed by waypoint number, and once a frame
 * hands the current car's progress and speeds to the pieces in a window around it. The table lives
 * in the world's state, so the static add and remove calls and the component's frame call all work
 * on the same data. Adding a piece also makes the component that drives the frames, if the world
 * has none. A frame changes nothing until there is a current car with both a navigator and an
 * input.
 */
#include "race/control/VornRacingLineColours.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/RaceState.h"
#include "race/control/VornStatistics.h"
#include "race/control/VornraceLineRenderer.h"

namespace vorn {

void VornRacingLineColours::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornRacingLineColours>("VornRacingLineColours");
}

VornRacingLineColours::Pieces& VornRacingLineColours::Of(const engine::World& world) { return world.State<Pieces>(); }

void VornRacingLineColours::AddPiece(VornraceLineRenderer& piece) {
  if (piece.myNumber < 0) return;  // on no centre waypoint: no car's window ever holds it
  Pieces& pieces = Of(piece.world());
  const auto number = static_cast<size_t>(piece.myNumber);
  // Number 7 in an empty table makes eight slots, with 0 to 6 left empty.
  if (pieces.byNumber.size() <= number) pieces.byNumber.resize(number + 1);
  auto& slot = pieces.byNumber[number];
  // A slot keeps no dead piece of an earlier scene.
  std::erase_if(slot, [&](const engine::Handle<VornraceLineRenderer>& kept) {
    // Dropping the piece itself as well means that adding it twice still leaves one entry.
    return !kept.Get() || kept.Get() == &piece;
  });
  slot.emplace_back(&piece);
  if (!pieces.colours.Get()) {
    engine::GameObject& holder = piece.world().CreateGameObject("Racing Line Colours");
    pieces.colours = holder.AddComponent<VornRacingLineColours>();
  }
}

void VornRacingLineColours::RemovePiece(VornraceLineRenderer& piece) {
  Pieces& pieces = Of(piece.world());
  // Only the slot of the present number is searched, so myNumber must not change between AddPiece
  // and RemovePiece.
  if (piece.myNumber < 0 || static_cast<size_t>(piece.myNumber) >= pieces.byNumber.size()) return;
  std::erase_if(pieces.byNumber[static_cast<size_t>(piece.myNumber)],
                [&](const engine::Handle<VornraceLineRenderer>& kept) { return kept.Get() == &piece; });
}

int VornRacingLineColours::pieceCount() const {
  int count = 0;
  for (const auto& slot : Of(world()).byNumber) count += static_cast<int>(slot.size());
  return count;
}

void VornRacingLineColours::RecolourNear(const RaceLineFollowedCar* car, float now, float timeScale, bool raceRunning) {
  if (!car) return;
  const auto& byNumber = Of(world()).byNumber;
  // At waypoint 0 the window starts at 0 instead of -1. The end is exclusive and stops at the
  // table's size without wrapping round to the first waypoints.
  const int first = std::max(car->progressWaypoint - 1, 0);
  const int end = std::min(car->progressWaypoint + VornraceLineRenderer::kWindow, static_cast<int>(byNumber.size()));
  for (int number = first; number < end; ++number) {
    for (const auto& handle : byNumber[static_cast<size_t>(number)]) {
      VornraceLineRenderer* piece = handle.Get();
      if (piece && piece->isActiveAndEnabled()) piece->Recolour(car, now, timeScale, raceRunning);
    }
  }
}

void VornRacingLineColours::OnFrame() {
  VornCarControllerAI* driver = VornStatistics::CurrentCar(world()).Get();
  if (!driver) return;
  const VornNavigateTWaypoints* navigator = driver->NavigateTWaypoints.Get();
  const VornCarControllInput* input = driver->carInputs.Get();
  if (!navigator || !input) return;
  RaceLineFollowedCar car;
  car.progressWaypoint = navigator->currentWaypointS;
  car.speed = input->carSpeed;
  // Points into the driver, so this local struct is good only for the call below.
  car.recommendedSpeeds = &driver->maxSpeed;
  RecolourNear(&car, world().time().time(), world().time().timeScale(), RaceState::Of(world()).canRace);
}

}  // namespace vorn
