#pragma once
// The profile panel: the player's name (with the field to change it) and the money balance.
// A profile without money starts with ProfileKeys::kStartingMoney, written the first time the
// panel finds the key absent. The balance shown follows the profile every frame.

#include <string>

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class InputField;
class Text;
}  // namespace engine

namespace vorn {

class DataBase final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::InputField> input;
  engine::Handle<engine::Text> profileNameText;
  engine::Handle<engine::Text> profileNameStats;
  engine::Handle<engine::Text> MoneyStatsAmount;
  std::string PlayerName;
  int MoneyAmount = 0;

  /// Stores the name field's text as the player's name.
  void OnButtonClick();
  bool RunUiAction(std::string_view action, std::string_view argument) override;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace vorn
