/*
 * Registers both advert components by passing the registry to their own Register functions.
 */
#include "ads/AdsTypes.h"

#include "ads/AdMobButtonTrigger.h"
#include "ads/AdMobScript.h"

namespace vorn {

void RegisterAdsTypes(engine::ComponentRegistry& registry) {
  AdMobScript::Register(registry);
  AdMobButtonTrigger::Register(registry);
}

}  // namespace vorn
