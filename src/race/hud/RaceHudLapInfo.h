#pragma once
// The race HUD's lap counter ("Lap 2/3"), race clock and place ("3/8") of the car the HUD follows.
// The clock refreshes every refreshInterval seconds; the lap and place follow their events.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class RaceHudLapInfo : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  /// "Lap 2/3": the lap being driven, never beyond the race's laps.
  static std::string LapText(int lap, int laps);

  engine::Handle<engine::Text> lapText;
  engine::Handle<engine::Text> timeText;
  /// Put before the clock ("" for none).
  std::string timePrefix;
  float refreshInterval = 0.1f;

 private:
  void Refresh();
  void OnLap(int) { Refresh(); }
  float sinceRefresh_ = 1e6f;
  int shownLap_ = -1;
  bool subscribed_ = false;
};

}  // namespace vorn
