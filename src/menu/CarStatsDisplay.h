#pragma once
// The car shop's bar chart: speed, acceleration and handling of the car on show, from the car
// template's own figures (top speed, engine torque through first gear, mass), and its class.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Image;
class Text;
}  // namespace engine

namespace vorn {

class RGCarSelector;

class CarStatsDisplay final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Bars 0..1 and the class letter of one car.
  struct Figures {
    float speed = 0.0f;
    float acceleration = 0.0f;
    float handling = 0.0f;
    std::string carClass;
  };
  /// The figures of the template "Cars/<name>"; all 0 (class "") when there is none.
  static Figures Of(const std::string& carName);

  engine::Handle<RGCarSelector> shop;
  engine::Handle<engine::Image> speedBar;
  engine::Handle<engine::Image> accelerationBar;
  engine::Handle<engine::Image> handlingBar;
  engine::Handle<engine::Text> classText;

  void OnFrame() override;

 private:
  std::string shown_;
};

}  // namespace vorn
