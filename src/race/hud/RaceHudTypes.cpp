/*
 * Passes one registry to the Register function of each race HUD type in turn, structs as well as
 * components. The gauges, lap info, minimap, restart keys and standings name their type there, and
 * all but the restart keys also list their editable fields.
 */
#include "race/hud/RaceHudTypes.h"

#include "race/hud/BestTimeDisplayManager.h"
#include "race/hud/EndRaceForceStop.h"
#include "race/hud/FinishRaceEventGlobal.h"
#include "race/hud/GiveBackCarControl.h"
#include "race/hud/InGameUIManager.h"
#include "race/hud/InitCounter.h"
#include "race/hud/PauseMenu.h"
#include "race/hud/PlayerBestTime.h"
#include "race/hud/RaceHudDial.h"
#include "race/hud/RaceHudGauges.h"
#include "race/hud/RaceHudLapInfo.h"
#include "race/hud/RaceMiniMap.h"
#include "race/hud/RestartRace.h"
#include "race/hud/VornLapTimeComparison.h"
#include "race/hud/GetDataFromVorn.h"
#include "race/hud/SimpleVornRaceStandings.h"
#include "race/hud/VornStatsGUI.h"

namespace vorn {

// A new HUD type needs its header included above and its own call here, because nothing in this
// function finds types by itself.
void RegisterRaceHudTypes(engine::ComponentRegistry& registry) {
  PlayerUI::Register(registry);
  // StandingSlot is a plain struct, registered ahead of SimpleVornRaceStandings, whose
  // standingSlots field is made of it.
  StandingSlot::Register(registry);
  InitCounter::Register(registry);
  FinishRaceEventGlobal::Register(registry);
  GiveBackCarControl::Register(registry);
  EndRaceForceStop::Register(registry);
  InGameUIManager::Register(registry);
  PauseMenu::Register(registry);
  RestartRace::Register(registry);
  GetDataFromVorn::Register(registry);
  SimpleVornRaceStandings::Register(registry);
  VornLapTimeComparison::Register(registry);
  PlayerBestTime::Register(registry);
  BestTimeDisplayManager::Register(registry);
  VornStatsGUI::Register(registry);
  RaceHudGauges::Register(registry);
  RaceHudLapInfo::Register(registry);
  RaceMiniMap::Register(registry);
  RaceHudDial::Register(registry);
  RaceHudNeedle::Register(registry);
}

}  // namespace vorn
