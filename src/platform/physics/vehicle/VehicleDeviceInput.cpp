/*
 * Merges keyboard, game controller and on-screen controls into one set of pedals. For throttle,
 * brake and handbrake the strongest source wins, while steering sources are added and then
 * clamped. The one value kept between calls is the button steering, so Read should run once per
 * step with that step's dt.
 */
#include "platform/physics/vehicle/VehicleDeviceInput.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {
constexpr int kLeftTrigger = 4;
constexpr int kRightTrigger = 5;
constexpr int kFirstController = 0;

float Held(const Input& input, KeyCode a, KeyCode b) { return input.GetKey(a) || input.GetKey(b) ? 1.0f : 0.0f; }
}  // namespace

void VehicleMobileInput::Register(ComponentRegistry& registry) {
  registry.RegisterStruct<VehicleMobileInput>("VehicleMobileInput")
      .Field("throttle", &VehicleMobileInput::throttle)
      .Field("brake", &VehicleMobileInput::brake)
      .Field("handbrake", &VehicleMobileInput::handbrake)
      .Field("steerLeft", &VehicleMobileInput::steerLeft)
      .Field("steerRight", &VehicleMobileInput::steerRight)
      .Field("steeringWheel", &VehicleMobileInput::steeringWheel);
}

VehiclePedals VehicleDeviceInput::Read(const Input& input, const VehicleMobileInput& mobile, const Options& options,
                                       float dt) {
  VehiclePedals pedals;
  // Taking the maximum lets a half-pressed trigger and a held key coexist without exceeding the
  // stronger one.
  pedals.throttle = std::max(Held(input, KeyCode::UpArrow, KeyCode::W),
                             input.GetControllerAxis(kFirstController, kRightTrigger));
  pedals.brake = std::max(Held(input, KeyCode::DownArrow, KeyCode::S),
                          input.GetControllerAxis(kFirstController, kLeftTrigger));
  pedals.handbrake = Held(input, KeyCode::Space, KeyCode::JoystickButton0);
  pedals.steer = input.GetAxis("Horizontal");

  if (options.mobileControls) {
    pedals.throttle = std::max(pedals.throttle, Mathf::Clamp01(mobile.throttle));
    pedals.brake = std::max(pedals.brake, Mathf::Clamp01(mobile.brake));
    pedals.handbrake = std::max(pedals.handbrake, Mathf::Clamp01(mobile.handbrake));
    float mobileSteer = 0.0f;
    switch (options.mode) {
      case MobileSteeringMode::Buttons: {
        // Held buttons turn the steering at steerSpeed; released, it returns to the centre as fast.
        const float target = (mobile.steerRight ? 1.0f : 0.0f) - (mobile.steerLeft ? 1.0f : 0.0f);
        // At a steerSpeed of 2 and a step of 0.02 s the steering moves 0.04 per call, reaching
        // full lock in 25 calls. Holding both buttons gives a target of 0.
        buttonSteer_ = Mathf::MoveTowards(buttonSteer_, target, options.steerSpeed * dt);
        mobileSteer = buttonSteer_;
        break;
      }
      case MobileSteeringMode::Tilt:
        mobileSteer = input.acceleration().x * options.tiltSensitivity;
        break;
      case MobileSteeringMode::SteeringWheel:
        mobileSteer = mobile.steeringWheel;
        break;
    }
    pedals.steer += mobileSteer;
  }
  // The sum can leave the range, as 0.7 from the axis plus 0.6 from tilt does, so it is limited
  // last. Opposite inputs cancel out.
  pedals.steer = std::clamp(pedals.steer, -1.0f, 1.0f);
  return pedals;
}

}  // namespace engine
