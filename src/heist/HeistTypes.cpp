/*
 * Gathers the Register calls of the game's city components in one function, so that whoever fills
 * the registry needs a single entry point. The function holds no field names itself: each class
 * binds its own in its static Register, and PoliceCarController also registers the Wheel struct it
 * uses there.
 */
#include "heist/HeistTypes.h"

#include "heist/CityBoxes.h"
#include "heist/CityChaseCamera.h"
#include "heist/CityMarkings.h"
#include "heist/CityPauseMenu.h"
#include "heist/CityPlayerCar.h"
#include "heist/DropPointArrow.h"
#include "heist/DropPointTrigger.h"
#include "heist/HeistHud.h"
#include "heist/HeistManager.h"
#include "heist/PlaneScript.h"
#include "heist/PoliceAI.h"
#include "heist/PoliceCarController.h"
#include "heist/StartHeistTrigger.h"
#include "heist/WaypointAssistant.h"
#include "heist/npcFactory.h"
#include "heist/npcWaypointScript.h"

namespace vorn {

// A new component needs its header included above and its own call here before scenes can name it
// through this function.
void RegisterHeistTypes(engine::ComponentRegistry& registry) {
  HeistManager::Register(registry);
  StartHeistTrigger::Register(registry);
  DropPointTrigger::Register(registry);
  PoliceAI::Register(registry);
  PoliceCarController::Register(registry);
  npcFactory::Register(registry);
  npcWaypointScript::Register(registry);
  WaypointAssistant::Register(registry);
  PlaneScript::Register(registry);
  CityPlayerCar::Register(registry);
  CityChaseCamera::Register(registry);
  CityPauseMenu::Register(registry);
  CityBoxes::Register(registry);
  HeistHud::Register(registry);
  DropPointArrow::Register(registry);
  CityMarkings::Register(registry);
}

}  // namespace vorn
