/*
 * Finds the world's ads service, adding the local provider when the world has none yet.
 */
#include "platform/ads/AdsService.h"

#include "platform/ads/LocalAdsProvider.h"
#include "platform/scene/World.h"

namespace engine {

AdsService& AdsService::Of(World& world) {
  if (AdsService* ads = world.GetService<AdsService>()) {
    return *ads;
  }
  return world.AddService<LocalAdsProvider>(world);
}

}  // namespace engine
