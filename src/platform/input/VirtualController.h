#pragma once
// A game controller made in software with SDL's virtual joystick, for tests and demos: it is
// plugged in and out like a real one (the input service sees the same device events) and its
// sticks, triggers and buttons are set from code.
//
//   VirtualController pad;                 // plugged in
//   pad.SetAxis(VirtualController::kRightTrigger, 0.8f);
//   pad.PumpEvents(Input::Of(world));      // what a window's event loop does each frame
//
// Axis numbers are the input service's (GetControllerAxis); buttons are SDL's game-controller
// buttons (0 A, 1 B, 2 X, 3 Y, ... 9 left shoulder, 10 right shoulder).

namespace engine {

class Input;

class VirtualController {
 public:
  static constexpr int kLeftX = 0, kLeftY = 1, kRightX = 2, kRightY = 3, kLeftTrigger = 4, kRightTrigger = 5;

  /// Plugs a controller in; attached() tells whether SDL could make one.
  VirtualController();
  /// Unplugs it.
  ~VirtualController();
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  /// Sticks -1..1 (up positive on the y axes, as the input service reads them), triggers 0..1.
  void SetAxis(int axis, float value);
  void SetButton(int button, bool down);
  /// Unplugs it now (the input service sees the device leave at the next PumpEvents).
  void Detach();
  /// Hands every pending SDL device event to `input`.
  static void PumpEvents(Input& input);

 private:
  void* joystick_ = nullptr;  ///< SDL_Joystick
  int deviceIndex_ = -1;
};

}  // namespace engine
