/*
 * Listens to the race-ended event of the navigator on its own object and, if the driver there is
 * the player, sets carPilot on the car's input and restores the automatic gearbox. OnCreate finds
 * the driver and subscribes, OnStart notes the gearbox setting through that driver, and
 * OnRaceEnded uses both.
 */
#include "race/hud/GiveBackCarControl.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"

namespace vorn {

void GiveBackCarControl::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<GiveBackCarControl>("GiveBackCarControl");
}

void GiveBackCarControl::OnCreate() {
  VornCarControllerAI* driver = gameObject().GetComponent<VornCarControllerAI>();
  AI = engine::Handle<VornCarControllerAI>(driver);
  VornNavigateTWaypoints* navigator = gameObject().GetComponent<VornNavigateTWaypoints>();
  if (!navigator) return;
  // Remembered so that OnDestroy removes the listener from the navigator it was added to.
  subscribed_ = engine::Handle<VornNavigateTWaypoints>(navigator);
  // Added after the driver, so this runs after the driver's own race-end settings.
  navigator->OnRaceEnded.Add(this, &GiveBackCarControl::OnRaceEnded);
}

void GiveBackCarControl::OnStart() {
  // A car without a driver or drivetrain counts as manual.
  const VornCarControllerAI* driver = AI.Get();
  const VornDrivetrain* drivetrain = driver ? driver->drivetrain.Get() : nullptr;
  isAutomatic = drivetrain && drivetrain->automatic;
}

void GiveBackCarControl::OnDestroy() {
  if (VornNavigateTWaypoints* navigator = subscribed_.Get()) navigator->OnRaceEnded.Remove(this, &GiveBackCarControl::OnRaceEnded);
}

void GiveBackCarControl::OnRaceEnded() {
  VornCarControllerAI* driver = AI.Get();
  if (!driver || !driver->IsPlayer) return;
  if (VornCarControllInput* input = driver->carInputs.Get()) input->carPilot = true;
  // This can only switch the automatic on; with isAutomatic false the drivetrain's setting stays
  // as it is.
  if (VornDrivetrain* drivetrain = driver->drivetrain.Get(); drivetrain && isAutomatic) drivetrain->automatic = true;
  engine::Log::Message("OnRaceEnd, giving control back to player");
}

}  // namespace vorn
