#pragma once
// The race-position display of the followed car: on every place change it shows the new place
// (optionally "place / drivers") and stores it in the profile under "PlayerPos".
// Until the HUD has text labels the shown text is kept in positionText.

#include <string>

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornUIPosition : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  std::string_view TypeName() const override { return "VornUIPosition"; }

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

 private:
  bool subscribed_ = false;
};

}  // namespace vorn
