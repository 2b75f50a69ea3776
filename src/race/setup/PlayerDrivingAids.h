#pragma once
// Hands the player's car to its driving aids: steering, throttle, brake, the pit autopilot and an
// automatic gearbox, so the player's whole path (finish screen, reward, saved place and best time)
// runs with nobody at the controls. The car stays the player's (IsPlayer, tag "Player", a human at the wheel).

namespace engine {
class World;
}

namespace vorn {

/// Turns the aids on for every player car of the race; the number of cars changed.
int EnablePlayerDrivingAids(engine::World& world);

}  // namespace vorn
