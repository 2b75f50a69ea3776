/*
 * Turns the statistics' place-change events into label text, a profile entry and an optional
 * animation. The subscription lasts while the component is enabled, and subscribed_ makes
 * OnDisable undo only what OnEnable achieved. Between events nothing is refreshed, so the driver
 * total shown is the one at the last place change.
 */
#include "race/control/VornUIPosition.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Animator.h"
#include "profile/ProfileKeys.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void VornUIPosition::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornUIPosition>("VornUIPosition")
      .Field("useTotalDrivers", &VornUIPosition::useTotalDrivers)
      .Field("totalDriversSeparator", &VornUIPosition::totalDriversSeparator)
      .Field("playAnimation", &VornUIPosition::playAnimation)
      .Field("posChangeAnimation", &VornUIPosition::posChangeAnimation)
      .Field("positionLabel", &VornUIPosition::positionLabel);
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

// Place 2 among 8 drivers reads "2/8" with the default separator, or "2" without totals. The
// profile entry is written even when no label is found.
void VornUIPosition::OnPositionChange(int position) {
  positionText = std::to_string(position);
  if (useTotalDrivers) {
    const VornStatistics* statistics = VornStatistics::Instance(world());
    positionText += totalDriversSeparator + std::to_string(statistics ? statistics->DriverCount() : 0);
  }
  // Looked up on the first change that finds the handle empty, then kept for later changes.
  if (!positionLabel) positionLabel = engine::Handle<engine::Text>(gameObject().GetComponent<engine::Text>());
  if (engine::Text* label = positionLabel.Get()) label->text = positionText;
  engine::ProfileStore::Default().SetInt(ProfileKeys::kPlayerPos, position);
  if (playAnimation) {
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>()) animator->Play(posChangeAnimation);
  }
}

}  // namespace vorn
