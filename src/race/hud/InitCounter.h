#pragma once
// The start countdown on screen: a number (or a picture) per second from the statistics'
// countdown events, then the start word (or the last picture), gone one second after the start.
// It times nothing itself; it sets the countdown length on the statistics when created.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

enum class InitialCounterMode { Normal = 0, Reverse = 1 };
enum class InitialCounterType { Text = 0, Sprite_Array = 1 };

class InitCounter : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnStartingInitialCount();
  void OnInitialCounting(int count);
  void OnRaceStart();

  InitialCounterMode initialCounterMode = InitialCounterMode::Normal;
  InitialCounterType initialCounterType = InitialCounterType::Text;
  std::string counterFinalText = "Race!";
  /// Countdown length (s).
  int counterTime = 3;
  std::vector<engine::TextureRef> initialCounterSprites;
  engine::Handle<engine::Image> initialCounterImage;
  engine::Handle<engine::Text> initialCounterText;
  /// Optional panel behind the count, shown and hidden with it.
  engine::Handle<engine::Image> backdrop;

 private:
  void ShowElement(bool shown);
  bool subscribed_ = false;
  bool counting_ = false;
};

}  // namespace vorn
