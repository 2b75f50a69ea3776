#pragma once
// The name label put above a car (AddDriverNameLabel): a small world-space canvas whose text
// shows the driver's name of the car it is parented to, kept up to date while the race runs.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;

class VornDriverNameLabel : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;

  /// The text shown, "" until the label sits on a car with a driver.
  const std::string& shownName() const { return shownName_; }

 private:
  /// The car's driver, found once the label sits on the car.
  engine::Handle<VornCarControllerAI> driver_;
  std::string shownName_;
};

}  // namespace vorn
