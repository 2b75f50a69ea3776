/*
 * Passes one component registry to the Register function of each car component in turn, so that a
 * single call makes them all known to it.
 */
#include "race/car/RaceCarTypes.h"

#include "platform/data/ComponentRegistry.h"
#include "race/car/BrakeLights.h"
#include "race/car/NosEffect.h"
#include "race/car/SG_Nitro.h"
#include "race/car/VornCarControlBridge.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornCarDamage.h"
#include "race/car/VornCarEffects.h"
#include "race/car/VornCarSounds.h"
#include "race/car/VornCarVisuals.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornPlayerControls.h"
#include "race/car/VornUIMobileControls.h"
#include "race/car/VornUIMobileControlsLayout.h"
#include "race/car/VornWheel.h"

namespace vorn {

// A new car component needs its include and its call added here. BrakeLights and NosEffect show
// the pattern: Register gives the component's name as text and ties field names to members, so
// renaming a member leaves the registered name alone as long as the text is kept.
void RegisterRaceCarTypes(engine::ComponentRegistry& registry) {
  VornNavigateTWaypoints::Register(registry);
  VornWheel::Register(registry);
  VornDrivetrain::Register(registry);
  VornCarControllInput::Register(registry);
  VornCarDamage::Register(registry);
  VornCarVisuals::Register(registry);
  VornCarControllerAI::Register(registry);
  VornPlayerControls::Register(registry);
  VornUIMobileControlsLayout::Register(registry);
  VornUIMobileControls::Register(registry);
  VornCarControlBridge::Register(registry);
  VornCarSounds::Register(registry);
  VornCarEffects::Register(registry);
  SG_Nitro::Register(registry);
  NosEffect::Register(registry);
  BrakeLights::Register(registry);
}

}  // namespace vorn
