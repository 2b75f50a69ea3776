#pragma once
// The one-time table of drivers and times: one row per car, filled on the first frame with the names
// and total times in standings order, when the table has exactly a row per car.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

struct PlayerUI {
  engine::Handle<engine::Text> playerNameText;
  engine::Handle<engine::Text> elapsedTimeText;
  static void Register(engine::ComponentRegistry& registry);
};

class GetDataFromVorn : public engine::Component {
 public:
  static constexpr std::string_view kMismatch = "Mismatch between spawned cars and UI elements.";
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;

  std::vector<PlayerUI> playerUIArray;
};

}  // namespace vorn
