#pragma once
// Keys, mouse, touches, acceleration, axes and game controllers for one World.
//
// Feeding: the window passes every SDL event to HandleSdlEvent between frames;
// the script player and tests use the setters. What arrives between two frames
// is what the next frame sees: "went down" and "released" flags, touch phases
// and typed text last one frame and are cleared when the frame's UI pass ends.
//
// Coordinates: mouse and touch positions are pixels with the origin at the
// bottom left (y up); ScreenToGuiPoint turns them into UI positions (top left).

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/WorldService.h"

namespace engine {

class Input final : public WorldService {
 public:
  /// The world's input service, added on first use.
  static Input& Of(World& world);
  explicit Input(World& world) : world_(world) {}
  /// The world whose input this is (pointer positions count in its surface's pixels).
  World& world() const { return world_; }

  // ---- keys (controller buttons appear as JoystickButton0..9) ----
  bool GetKey(KeyCode key) const { return held_.count(key) != 0; }
  bool GetKeyDown(KeyCode key) const { return wentDown_.count(key) != 0; }
  bool GetKeyUp(KeyCode key) const { return wentUp_.count(key) != 0; }
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !wentDown_.empty(); }
  /// Text typed since the last frame (UTF-8).
  const std::string& inputString() const { return typed_; }

  // ---- mouse (button 0 left, 1 right, 2 middle) ----
  /// Pixels, origin bottom left.
  Vector2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // ---- touches ----
  /// Real touches when there are any; otherwise the held left mouse button as finger 0
  /// (when mouseActsAsTouch). With multi-touch off only the first finger is reported.
  int touchCount() const { return static_cast<int>(Touches().size()); }
  /// The touch at index 0..touchCount()-1; a default touch (logged) when out of range.
  Touch GetTouch(int index) const;
  std::vector<Touch> touches() const { return Touches(); }
  /// A real (or scripted) finger is on the screen: not the mouse acting as a touch.
  bool fingerTouching() const { return !touches_.empty(); }
  bool multiTouchEnabled() const { return multiTouchEnabled_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }
  bool mouseActsAsTouch() const { return mouseActsAsTouch_; }
  void SetMouseActsAsTouch(bool enabled) { mouseActsAsTouch_ = enabled; }

  // ---- device tilt ----
  /// Acceleration in g, device axes (x right, y up the screen, z out of the back; lying flat reads
  /// (0, 0, -1)). Source, first that applies: a value set by a script or test, the SDL
  /// accelerometer, else emulated: x from the first controller's left stick plus +-0.5 per held
  /// LeftArrow/RightArrow key, clamped to [-1, 1].
  Vector3 acceleration() const;
  /// Fixes the acceleration until ClearAcceleration (scripts, tests).
  void SetAcceleration(const Vector3& g) { accelerationOverride_ = g; }
  void ClearAcceleration() { accelerationOverride_.reset(); }

  // ---- axes ----
  /// "Horizontal" (Left/Right arrows, A/D, left stick x) or "Vertical" (Up/Down arrows, W/S,
  /// left stick y), in [-1, 1]; or a controller axis by name: "LeftStickX", "LeftStickY",
  /// "RightStickX", "RightStickY" (dead zone applied), "LeftTrigger", "RightTrigger" (0..1), from
  /// the first connected controller that reads non-zero. Keys move the value at 3 units/s towards the target and snap to
  /// 0 when reversing; a stick outside its dead zone (0.19) wins over keys. Unknown names log an
  /// error once and read 0.
  float GetAxis(std::string_view name) const;
  /// Without smoothing: -1, 0 or 1 from keys, the stick value otherwise.
  float GetAxisRaw(std::string_view name) const;

  // ---- game controllers ----
  int controllerCount() const { return static_cast<int>(controllers_.size()); }
  /// Axis of a connected controller: 0 left x, 1 left y (up positive), 2 right x, 3 right y,
  /// 4 left trigger, 5 right trigger; [-1, 1] (triggers [0, 1]); 0 when absent.
  float GetControllerAxis(int controller, int axis) const;

  // ---- quit ----
  /// True once the window was asked to close; the world is asked to quit in the same frame.
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // ---- feeding (window, script player, tests) ----
  /// Takes one SDL_Event (passed as a pointer so this header stays free of SDL).
  void HandleSdlEvent(const void* sdlEvent);
  /// Opens the accelerometer and the controllers already present (after SDL was initialised).
  void OpenDevices();
  void SetKey(KeyCode key, bool down);
  /// Position in pixels with the origin at the bottom left.
  void SetMousePosition(Vector2 bottomLeft) { mousePosition_ = bottomLeft; }
  void SetMouseButton(int button, bool down);
  /// Puts finger `fingerId` down (or moves it) at a position in pixels, origin bottom left.
  void SetTouch(int fingerId, Vector2 bottomLeft);
  /// Lifts a finger; it is reported with phase Ended for one frame.
  void EndTouch(int fingerId);
  void AddText(std::string_view utf8) { typed_ += utf8; }
  /// Sets a controller axis (as HandleSdlEvent does for connected controllers).
  void SetControllerAxis(int controller, int axis, float value);

  // ---- WorldService ----
  void OnFrame(World& world, float deltaSeconds) override;
  void OnUiEnd(World& world) override;

 private:
  World& world_;
  struct ControllerState {
    int instanceId = -1;
    void* device = nullptr;  ///< SDL_GameController
    std::array<float, 6> axes{};
  };
  struct AxisState {
    float value = 0.0f;  ///< smoothed, [-1, 1]
  };

  std::vector<Touch> Touches() const;
  float KeyAxis(std::string_view name) const;
  float StickAxis(std::string_view name) const;
  float ControllerAxis(std::string_view name) const;
  /// A named axis a controller axis or a moved stick decides; nullopt when the keys decide it.
  std::optional<float> DeviceAxis(std::string_view name) const;
  bool KnownAxis(std::string_view name) const;
  /// Ends the frame: clears one-frame flags, advances touch phases, smooths the axes.
  void EndFrame(float deltaSeconds);

  std::set<KeyCode> held_, wentDown_, wentUp_;
  std::string typed_;
  Vector2 mousePosition_;
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::map<int, Touch> touches_;  ///< real (or scripted) fingers by id
  std::set<int> endAfterFrame_;   ///< fingers lifted before their first frame was seen
  bool multiTouchEnabled_ = true;
  bool mouseActsAsTouch_ = true;
  Vector2 lastMouseTouchPosition_;
  std::optional<Vector3> accelerationOverride_;
  std::optional<Vector3> sensorAcceleration_;
  void* sensor_ = nullptr;  ///< SDL_Sensor
  std::vector<ControllerState> controllers_;
  std::map<std::string, AxisState, std::less<>> axes_;
  mutable std::set<std::string, std::less<>> reportedAxes_;
  bool quitRequested_ = false;
};

}  // namespace engine
