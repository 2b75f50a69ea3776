#pragma once
// The best-lap display of the track: it starts with the best lap saved for the scene and, each
// time the followed car completes a lap, compares the car's fastest lap with it. A faster lap is
// saved under "<scene>_BestTime_String" and shown. Times are "mm:ss:cc" texts.
// The label is an object (playerBestLapTime); the text shown is kept in playerBestLapTimeText and
// written to the object's Text label when it has one.

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornUIBestTime : public engine::Component {
 public:
  static constexpr std::string_view kMissingLabelWarning = "playerBestLapTime is null.";
  static constexpr std::string_view kParseError = "Error parsing time strings. Please check the format.";

  static void Register(engine::ComponentRegistry& registry);

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  /// Compares the followed car's fastest lap with the shown best and keeps the faster.
  void OnLapChange(int lap);

  /// Hundredths of a second in a "mm:ss:cc" text (two-digit fields); nothing when it does not parse.
  static std::optional<int> ParseLapTime(std::string_view text);

  /// The label object; the display needs it.
  engine::Handle<engine::GameObject> playerBestLapTime;
  /// The text the label shows.
  std::string playerBestLapTimeText;
  bool playAnimation = false;

 private:
  void ShowText();
  bool subscribed_ = false;
};

}  // namespace vorn
