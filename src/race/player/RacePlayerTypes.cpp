/*
 * Gathers the component types around the player's driving behind one call, so that start-up code
 * needs neither their headers nor their names.
 */
#include "race/player/RacePlayerTypes.h"

#include "race/player/AndroidPlayerControl.h"
#include "race/player/AutoThrottle.h"
#include "race/player/CameraControll.h"
#include "race/player/ChangeMobileInput.h"
#include "race/player/DriveHint.h"
#include "race/player/InitialRace.h"
#include "race/player/RaceCountdownSounds.h"
#include "race/player/SG_Controller.h"
#include "race/player/TouchDrivingSwitch.h"

namespace vorn {

// Each type describes its own name and fields in its Register; a new component needs its include
// above and a line here.
void RegisterRacePlayerTypes(engine::ComponentRegistry& registry) {
  AndroidPlayerControl::Register(registry);
  AutoThrottle::Register(registry);
  InitialRace::Register(registry);
  ChangeMobileInput::Register(registry);
  SG_Controller::Register(registry);
  CameraControll::Register(registry);
  TouchDrivingSwitch::Register(registry);
  DriveHint::Register(registry);
  RaceCountdownSounds::Register(registry);
}

}  // namespace vorn
