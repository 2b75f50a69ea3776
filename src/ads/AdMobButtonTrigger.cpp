/*
 * Connects a UI button to the rewarded advert held by an AdMobScript and logs an unlock once the
 * reward arrives. OnStart fills an empty handle with the world's kept instance, and RunUiAction
 * turns action names into calls, returning false for a name it does not know.
 */
#include "ads/AdMobButtonTrigger.h"

#include "ads/AdMobScript.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace vorn {

void AdMobButtonTrigger::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<AdMobButtonTrigger>("AdMobButtonTrigger")
      .Field("adMobScript", &AdMobButtonTrigger::adMobScript);
}

void AdMobButtonTrigger::OnStart() {
  if (!adMobScript) adMobScript = engine::Handle<AdMobScript>(AdMobScript::Instance(world()));
}

void AdMobButtonTrigger::OnShowRewardedAdButtonPressed() {
  // Captures a handle, not `this`, because the component may be gone when the reward arrives;
  // UnlockCar is then skipped.
  AdMobScript::ShowRewardedAd(adMobScript.Get(), [handle = engine::Handle<AdMobButtonTrigger>(this)] {
    engine::Log::Message("Rewarded ad watched successfully! Unlocking car.");
    if (AdMobButtonTrigger* self = handle.Get()) self->UnlockCar();
  });
}

void AdMobButtonTrigger::UnlockCar() { engine::Log::Message("Car has been unlocked!"); }

bool AdMobButtonTrigger::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action == "OnShowRewardedAdButtonPressed") {
    OnShowRewardedAdButtonPressed();
  } else if (action == "UnlockCar") {
    UnlockCar();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
