/*
 * Keeps one program-wide handle to the component registered last; the interface cast happens on
 * each lookup, so a component that does not implement it yields nullptr.
 */
#include "platform/ads/RewardedAdOffer.h"

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {

namespace {
Handle<Component>& CurrentOffer() {
  static Handle<Component> current;
  return current;
}
}  // namespace

RewardedAdOffer* RewardedAdOffer::Of(Component* component) { return dynamic_cast<RewardedAdOffer*>(component); }

RewardedAdOffer* RewardedAdOffer::Current() { return Of(CurrentOffer().Get()); }

void RewardedAdOffer::SetCurrent(Component* component) { CurrentOffer() = Handle<Component>(component); }

}  // namespace engine
