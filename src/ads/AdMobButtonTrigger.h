#pragma once
// A button that shows the rewarded advert without a shop.

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class AdMobScript;

class AdMobButtonTrigger final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<AdMobScript> adMobScript;

  void OnShowRewardedAdButtonPressed();
  void UnlockCar();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
};

}  // namespace vorn
