#pragma once
// The player's devices as a platform car reads them when nothing else drives it: keys, the first
// game controller, and on a phone the on-screen controls and the device tilt.
//
//   throttle pedal   UpArrow or W, right trigger, on-screen accelerator
//   brake pedal      DownArrow or S, left trigger, on-screen brake (reverses at a standstill)
//   steering         the "Horizontal" axis (arrows, A/D, left stick), plus on a phone by the
//                    mobile steering mode: 0 steering buttons, 1 tilt, 2 on-screen steering wheel
//   handbrake        Space, controller button 0, on-screen handbrake

namespace engine {

class ComponentRegistry;
class Input;

/// How a phone steers a platform car (values as menus and settings store them).
enum class MobileSteeringMode { Buttons = 0, Tilt = 1, SteeringWheel = 2 };

/// What on-screen controls ask for; the touch UI writes it.
struct VehicleMobileInput {
  float throttle = 0.0f;       ///< accelerator pedal, 0..1
  float brake = 0.0f;          ///< brake pedal, 0..1
  float handbrake = 0.0f;      ///< 0..1
  bool steerLeft = false;      ///< steering button held (mode 0)
  bool steerRight = false;     ///< steering button held (mode 0)
  float steeringWheel = 0.0f;  ///< on-screen steering wheel, -1 (left) .. 1 (right) (mode 2)

  static void Register(ComponentRegistry& registry);
};

/// Pedals and steering as the hands give them, before the car decides on a direction.
struct VehiclePedals {
  float throttle = 0.0f;   ///< 0..1
  float brake = 0.0f;      ///< 0..1
  float steer = 0.0f;      ///< -1 (left) .. 1 (right)
  float handbrake = 0.0f;  ///< 0..1
};

class VehicleDeviceInput {
 public:
  struct Options {
    bool mobileControls = false;  ///< the on-screen controls and the tilt take part
    MobileSteeringMode mode = MobileSteeringMode::Buttons;
    float steerSpeed = 3.0f;       ///< steering units per second of the steering buttons
    float tiltSensitivity = 1.0f;  ///< steering per g of sideways tilt
  };

  /// Reads every device once; dt (s) moves the button steering.
  VehiclePedals Read(const Input& input, const VehicleMobileInput& mobile, const Options& options, float dt);

 private:
  float buttonSteer_ = 0.0f;  ///< -1..1, where the steering buttons have turned the steering
};

}  // namespace engine
