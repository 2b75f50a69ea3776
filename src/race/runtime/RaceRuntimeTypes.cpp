/*
 * Gathers the registration of the racing runtime's component types, from waypoints, cars and their
 * effects to the race HUD, behind a single function.
 */
#include "race/runtime/RaceRuntimeTypes.h"

#include "race/runtime/BrakeLights.h"
#include "race/runtime/NosEffect.h"
#include "race/runtime/SG_Nitro.h"
#include "race/runtime/VornCarCamera.h"
#include "race/runtime/VornCarControllInput.h"
#include "race/runtime/VornCarControllerAI.h"
#include "race/runtime/VornCarDamage.h"
#include "race/runtime/VornCarEffects.h"
#include "race/runtime/VornCarSounds.h"
#include "race/runtime/VornCarVisuals.h"
#include "race/runtime/VornDrivetrain.h"
#include "race/runtime/VornManager.h"
#include "race/runtime/VornObjectDepthPointFinder.h"
#include "race/runtime/VornObstacle.h"
#include "race/runtime/VornPlayerControls.h"
#include "race/runtime/VornStatistics.h"
#include "race/runtime/VornUIBestTime.h"
#include "race/runtime/VornUIMobileControls.h"
#include "race/runtime/VornUIMobileControlsLayout.h"
#include "race/runtime/VornUIPosition.h"
#include "race/runtime/VornWPManager.h"
#include "race/runtime/VornWheel.h"

namespace vorn {

// Every type describes itself in its own static Register, and this function only passes the same
// registry to each in turn. A new runtime component needs its include above and a line here.
// VornManager shows why the track records are needed too: its mainManager field is a list of
// VornSubTrackData, which is not among the types registered here. There is no guard against
// repetition, so a second call runs all the registrations again.
void RegisterRaceRuntimeTypes(engine::ComponentRegistry& registry) {
  VornWPManager::Register(registry);
  VornManager::Register(registry);
  VornWheel::Register(registry);
  VornDrivetrain::Register(registry);
  VornCarSounds::Register(registry);
  VornCarEffects::Register(registry);
  SG_Nitro::Register(registry);
  NosEffect::Register(registry);
  BrakeLights::Register(registry);
  VornCarControllInput::Register(registry);
  VornCarDamage::Register(registry);
  VornCarVisuals::Register(registry);
  VornObstacle::Register(registry);
  VornObjectDepthPointFinder::Register(registry);
  VornCarControllerAI::Register(registry);
  VornStatistics::Register(registry);
  VornUIPosition::Register(registry);
  VornUIBestTime::Register(registry);
  VornCarCamera::Register(registry);
  VornPlayerControls::Register(registry);
  VornUIMobileControlsLayout::Register(registry);
  VornUIMobileControls::Register(registry);
}

}  // namespace vorn
