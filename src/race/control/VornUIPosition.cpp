#include "race/control/VornUIPosition.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void VornUIPosition::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornUIPosition>("VornUIPosition")
      .Field("useTotalDrivers", &VornUIPosition::useTotalDrivers)
      .Field("totalDriversSeparator", &VornUIPosition::totalDriversSeparator)
      .Field("playAnimation", &VornUIPosition::playAnimation)
      .Field("posChangeAnimation", &VornUIPosition::posChangeAnimation);
}

void VornUIPosition::OnEnable() {
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarPositionChanged.Add(this, &VornUIPosition::OnPositionChange);
    subscribed_ = true;
  }
}

void VornUIPosition::OnDisable() {
  if (!subscribed_) {
    return;
  }
  subscribed_ = false;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarPositionChanged.Remove(this, &VornUIPosition::OnPositionChange);
  }
}

void VornUIPosition::OnPositionChange(int position) {
  positionText = std::to_string(position);
  if (useTotalDrivers) {
    const VornStatistics* statistics = VornStatistics::Instance(world());
    positionText += totalDriversSeparator + std::to_string(statistics ? statistics->DriverCount() : 0);
  }
  engine::ProfileStore::Default().SetInt(ProfileKeys::kPlayerPos, position);
  // The change animation needs the HUD's animator, which this object does not carry yet.
}

}  // namespace vorn
