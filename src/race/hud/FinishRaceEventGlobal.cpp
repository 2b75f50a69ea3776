/*
 * Opens the finish screen when the player's car ends its race. OnCreate finds the screen by object
 * name, and FollowPlayerCar listens to the player's navigator, whose OnRaceEnded leads to
 * EndRaceUI. A restart picks the car afresh, so the subscription moves along if the player's car
 * has changed.
 */
#include "race/hud/FinishRaceEventGlobal.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"
#include "race/hud/VornStatsGUI.h"
#include "race/track/VornManager.h"
#include "race/common/FinishScreen.h"

namespace vorn {

void FinishRaceEventGlobal::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<FinishRaceEventGlobal>("FinishRaceEventGlobal");
}

// The objects are matched by exact name, so renaming "FinishUI" in the scene disconnects the
// finish screen. A missing "Canvas" just leaves its two handles empty.
void FinishRaceEventGlobal::OnCreate() {
  if (engine::GameObject* finish = world().Find("FinishUI")) {
    guiobj = engine::Handle<engine::GameObject>(finish);
    gui = engine::Handle<FinishScreen>(finish->GetComponent<FinishScreen>());
  }
  if (engine::GameObject* canvas = world().Find("Canvas")) {
    canvasobj = engine::Handle<engine::GameObject>(canvas);
    gui2 = engine::Handle<VornStatsGUI>(canvas->GetComponent<VornStatsGUI>());
  }
  if (!gui) engine::Log::Error("FinishRaceEventGlobal: the scene has no object \"FinishUI\" with a finish screen.");
}

void FinishRaceEventGlobal::OnStart() {
  FollowPlayerCar();
  VornStatistics::OnRaceRestarted(world()).Add(this, &FinishRaceEventGlobal::FollowPlayerCar);
  listensToRestarts_ = true;
}

void FinishRaceEventGlobal::OnDestroy() {
  Unsubscribe();
  if (listensToRestarts_) VornStatistics::OnRaceRestarted(world()).Remove(this, &FinishRaceEventGlobal::FollowPlayerCar);
}

void FinishRaceEventGlobal::FollowPlayerCar() {
  // Dropping the old subscription first keeps a restart with the same car from registering the
  // handler twice.
  Unsubscribe();
  car = {};
  if (VornManager* manager = VornManager::Instance(world())) {
    for (const auto& entry : manager->opponentsVar) {
      // The loop runs to the end of the list, so with several player cars the last one is
      // followed.
      if (VornCarControllerAI* ai = entry.Get(); ai && ai->IsPlayer) car = entry;
    }
  }
  VornCarControllerAI* player = car.Get();
  if (!player || !player->NavigateTWaypoints) return;
  subscribed_ = player->NavigateTWaypoints;
  subscribed_->OnRaceEnded.Add(this, &FinishRaceEventGlobal::OnRaceEnded);
}

void FinishRaceEventGlobal::Unsubscribe() {
  // The handle yields null once the navigator is destroyed, so this can run after the car has
  // gone, or with nothing subscribed.
  if (VornNavigateTWaypoints* navigator = subscribed_.Get()) navigator->OnRaceEnded.Remove(this, &FinishRaceEventGlobal::OnRaceEnded);
  subscribed_ = {};
}

void FinishRaceEventGlobal::OnRaceEnded() {
  engine::Log::Message("FINISHED!");
  if (FinishScreen* finish = gui.Get()) finish->EndRaceUI();
}

}  // namespace vorn
