#pragma once
// Recolours the racing line once a frame for the whole world: reads the followed car once and
// hands it to the pieces on the waypoints from the one just behind the car to the last of the 99
// ahead (the only ones a recolouring can change). A track has a thousand pieces or more; each of
// them reading the car on every frame cost a headless race step more than its HUD.
//
// The pieces register themselves when they start; the first one makes this component on an object
// of its own ("Racing Line Colours"), which dies with the scene like the pieces.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace vorn {

class VornraceLineRenderer;
struct RaceLineFollowedCar;

class VornRacingLineColours : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Adds a started piece (under its waypoint number); makes the world's colours component when
  /// there is none yet.
  static void AddPiece(VornraceLineRenderer& piece);
  /// Takes a piece out (it is being destroyed).
  static void RemovePiece(VornraceLineRenderer& piece);

  /// One frame of recolouring for the pieces near the followed car (none: nothing happens): the
  /// active pieces on waypoints progressWaypoint - 1 .. progressWaypoint + 99.
  void RecolourNear(const RaceLineFollowedCar* car, float now, float timeScale, bool raceRunning);
  /// Pieces registered (active or not).
  int pieceCount() const;

  void OnFrame() override;

 private:
  /// The world's pieces by waypoint number (several pieces may share a number), and its one
  /// colours component.
  struct Pieces {
    std::vector<std::vector<engine::Handle<VornraceLineRenderer>>> byNumber;
    engine::Handle<VornRacingLineColours> colours;
  };
  static Pieces& Of(const engine::World& world);
};

}  // namespace vorn
