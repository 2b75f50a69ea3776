#pragma once
// The standings as the cars read them. The race statistics (race/control) own the order and sort
// it; they implement this view and publish it, so a car's code reads the order and asks for a sort
// without including the race control.

#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace engine {
class World;
}

namespace vorn {

class VornCarControllerAI;

class VornRaceStandings {
 public:
  using CarList = std::vector<engine::Handle<VornCarControllerAI>>;

  virtual ~VornRaceStandings() = default;

  /// The cars in race order, the leader first.
  virtual const CarList& StandingsOrder() const = 0;
  /// Sorts the standings now instead of at the next frame.
  virtual void ForceStandingsUpdate() = 0;

  /// The standings of `world`, or nullptr when it has none.
  static VornRaceStandings* Of(engine::World& world) { return lookup ? lookup(world) : nullptr; }

  /// The car the camera and the HUD of `world` follow (one per world).
  static engine::Handle<VornCarControllerAI>& CurrentCar(const engine::World& world) {
    return world.State<FollowedCar>().car;
  }

 protected:
  struct FollowedCar {
    engine::Handle<VornCarControllerAI> car;
  };

  VornRaceStandings() = default;
  VornRaceStandings(const VornRaceStandings&) = default;
  VornRaceStandings& operator=(const VornRaceStandings&) = default;

  using Lookup = VornRaceStandings* (*)(engine::World&);
  /// Set by the implementation when its first object is made: before that no world has standings.
  static inline Lookup lookup = nullptr;
};

}  // namespace vorn
