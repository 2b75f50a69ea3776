#pragma once
// The race-position display of the followed car: on every place change it shows the new place
// (optionally "place / drivers") on its label and stores it in the profile under "PlayerPos".

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornUIPosition : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  /// Shows the new place p, writes "PlayerPos" = p and plays the change animation when asked.
  void OnPositionChange(int position);

  /// Show "place<separator>drivers" instead of the place alone.
  bool useTotalDrivers = false;
  std::string totalDriversSeparator = "/";
  bool playAnimation = false;
  /// Animation state played on a change (needs an animator on the object).
  std::string posChangeAnimation = "PositionChange";
  /// The text shown.
  std::string positionText;
  /// The label that shows it (the Text on this object when not set).
  engine::Handle<engine::Text> positionLabel;

 private:
  bool subscribed_ = false;
};

}  // namespace vorn
