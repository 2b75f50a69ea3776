/*
 * Turns SDL events, or direct calls to the Set functions, into input state that game code polls
 * once a frame. HandleSdlEvent translates each event and passes it to setters such as SetKey,
 * SetMouseButton and SetTouch, which record both what is held and what changed. Queries such as
 * GetAxis, Touches and acceleration combine that state on demand, choosing between devices, keys
 * and mouse. EndFrame then clears the one-frame changes, moves the eased key axes and advances
 * touch phases, so it has to run after the frame's readers and before the next frame's events are
 * fed in.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {

constexpr float kAxisSpeed = 3.0f;        // units per second the key axes move
constexpr float kStickDeadZone = 0.19f;   // stick values inside are read as 0
constexpr float kStandardGravity = 9.80665f;  // m/s^2 per g
constexpr float kKeyTilt = 0.5f;          // g of emulated tilt per held arrow key

// The range cases need KeyCode to number its letters, digits and function keys consecutively, as
// SDL does: SDLK_c is SDLK_a + 2 and becomes A + 2. Keys not covered give nullopt, which
// HandleSdlEvent ignores.
std::optional<KeyCode> FromSdlKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  }
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return std::nullopt;
  }
}

// Right is 1 and middle is 2, the reverse of SDL's own order. Other buttons give -1, which
// SetMouseButton rejects.
int MouseIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Values outside the zone pass unscaled, so 0.18 reads 0 while 0.19 reads 0.19.
float ApplyDeadZone(float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : v; }

// SDL reports top-left pixels (mouse) or normalised top-left positions (fingers).
Vector2 FromTopLeft(const Screen& screen, float x, float y) { return {x, static_cast<float>(screen.height()) - y}; }

}  // namespace

// The service is created on first use, so the first call also settles its place among the world's
// services.
Input& Input::Of(World& world) {
  if (Input* input = world.GetService<Input>()) {
    return *input;
  }
  return world.AddService<Input>(world);
}

// The range test comes first in all three queries, so an index such as -1 or 3 reads false without
// touching the arrays.
bool Input::GetMouseButton(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
bool Input::GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown_[button]; }
bool Input::GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && mouseUp_[button]; }

// The list is built anew on each call. The left mouse button stands in as finger 0 only while
// there is no real touch, so the two are not mixed.
std::vector<Touch> Input::Touches() const {
  std::vector<Touch> result;
  for (const auto& [id, touch] : touches_) {
    result.push_back(touch);
  }
  if (result.empty() && mouseActsAsTouch_ && (mouseHeld_[0] || mouseDown_[0] || mouseUp_[0])) {
    Touch mouse;
    mouse.fingerId = 0;
    mouse.position = mousePosition_;
    // The reference position is set on the press and again at each frame end while the button is
    // held, so this is the movement since the last frame.
    mouse.deltaPosition = mousePosition_ - lastMouseTouchPosition_;
    if (mouseDown_[0]) {
      mouse.phase = TouchPhase::Began;
      mouse.deltaPosition = Vector2::Zero();
    } else if (mouseUp_[0] && !mouseHeld_[0]) {
      mouse.phase = TouchPhase::Ended;
    } else {
      mouse.phase = mouse.deltaPosition == Vector2::Zero() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    result.push_back(mouse);
  }
  if (!multiTouchEnabled_ && result.size() > 1) {
    result.resize(1);
  }
  return result;
}

// An index out of range is logged and gives a default Touch. Each call builds the whole list, so a
// loop over many touches is cheaper on one Touches() result.
Touch Input::GetTouch(int index) const {
  const std::vector<Touch> all = Touches();
  if (index < 0 || index >= static_cast<int>(all.size())) {
    Log::Error("GetTouch(" + std::to_string(index) + ") asked for a touch that does not exist; there are " +
               std::to_string(all.size()) + ".");
    return Touch{};
  }
  return all[static_cast<size_t>(index)];
}

// An override wins over the sensor, and the sensor over emulation. Emulated tilt adds the first
// controller's left stick and the arrow keys: stick 0.8 with the right arrow makes 1.3, clamped to
// 1. The z of -1 is a constant 1 g.
Vector3 Input::acceleration() const {
  if (accelerationOverride_) {
    return *accelerationOverride_;
  }
  if (sensorAcceleration_) {
    return *sensorAcceleration_;
  }
  float x = controllers_.empty() ? 0.0f : ApplyDeadZone(controllers_.front().axes[0]);
  if (GetKey(KeyCode::LeftArrow)) {
    x -= kKeyTilt;
  }
  if (GetKey(KeyCode::RightArrow)) {
    x += kKeyTilt;
  }
  return {std::clamp(x, -1.0f, 1.0f), 0.0f, -1.0f};
}

namespace {
// Controller axes by name, as bindings write them; the index is GetControllerAxis's.
int ControllerAxisIndex(std::string_view name) {
  // The order must match SDL's axis numbers, because HandleSdlEvent stores values by them.
  // ControllerAxis also relies on the triggers being 4 and 5.
  static constexpr std::string_view kNames[] = {"LeftStickX", "LeftStickY", "RightStickX",
                                                "RightStickY", "LeftTrigger", "RightTrigger"};
  for (int i = 0; i < 6; ++i) {
    if (kNames[i] == name) {
      return i;
    }
  }
  return -1;
}
}  // namespace

// Logs an unknown name only the first time, so polling it every frame does not flood the log. The
// string is built only for that first report.
bool Input::KnownAxis(std::string_view name) const {
  if (name == "Horizontal" || name == "Vertical" || ControllerAxisIndex(name) >= 0) {
    return true;
  }
  if (reportedAxes_.count(name) == 0) {
    reportedAxes_.insert(std::string(name));
    Log::Error("Input axis \"" + std::string(name) + "\" is not set up; it reads 0.");
  }
  return false;
}

// Any name but "Horizontal" is read as the vertical axis, so callers filter names first. Opposite
// keys held together cancel to 0.
float Input::KeyAxis(std::string_view name) const {
  const bool horizontal = name == "Horizontal";
  const bool positive = horizontal ? (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D))
                                   : (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W));
  const bool negative = horizontal ? (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A))
                                   : (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S));
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Reads the first controller only, unlike ControllerAxis, which searches them all.
float Input::StickAxis(std::string_view name) const {
  if (controllers_.empty()) {
    return 0.0f;
  }
  return ApplyDeadZone(controllers_.front().axes[name == "Horizontal" ? 0 : 1]);
}

// The name must be one ControllerAxisIndex knows, since -1 would index outside the array;
// DeviceAxis checks this before calling.
float Input::ControllerAxis(std::string_view name) const {
  const int index = ControllerAxisIndex(name);
  for (const ControllerState& state : controllers_) {
    const float value = state.axes[static_cast<size_t>(index)];
    // Sticks have a dead zone; a trigger at rest reads 0 already.
    const float live = index >= 4 ? value : ApplyDeadZone(value);
    if (live != 0.0f) {
      return live;  // the first controller that is being moved
    }
  }
  return 0.0f;
}

// An empty result means the keys decide. A controller axis name returns its value even at 0, as it
// has no key equivalent, while a centred stick gives way to the keys.
std::optional<float> Input::DeviceAxis(std::string_view name) const {
  if (ControllerAxisIndex(name) >= 0) {
    return ControllerAxis(name);
  }
  if (const float stick = StickAxis(name); stick != 0.0f) {
    return stick;
  }
  return std::nullopt;
}

// Key input comes from the value EndFrame eases, so it lags a press; device values are returned
// without easing. Before the first EndFrame there is no entry and keys read 0.
float Input::GetAxis(std::string_view name) const {
  if (!KnownAxis(name)) {
    return 0.0f;
  }
  if (const std::optional<float> device = DeviceAxis(name)) {
    return *device;
  }
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.value;
}

// Same order as GetAxis, but keys are read directly and jump to -1, 0 or 1 at once.
float Input::GetAxisRaw(std::string_view name) const {
  if (!KnownAxis(name)) {
    return 0.0f;
  }
  if (const std::optional<float> device = DeviceAxis(name)) {
    return *device;
  }
  return KeyAxis(name);
}

// Gives the stored value without a dead zone, so a resting stick may read slightly off 0.
float Input::GetControllerAxis(int controller, int axis) const {
  if (controller < 0 || controller >= controllerCount() || axis < 0 || axis >= 6) {
    return 0.0f;
  }
  return controllers_[static_cast<size_t>(controller)].axes[static_cast<size_t>(axis)];
}

// ---- feeding ----

void Input::SetKey(KeyCode key, bool down) {
  // Only a real change is recorded: a second "down" for a held key, or an "up" for one not held,
  // leaves the pressed and released sets alone. A quick tap within one frame lands in both sets.
  if (down) {
    if (held_.insert(key).second) {
      wentDown_.insert(key);
    }
  } else if (held_.erase(key) != 0) {
    wentUp_.insert(key);
  }
}

void Input::SetMouseButton(int button, bool down) {
  if (button < 0 || button >= 3) {
    return;
  }
  const auto b = static_cast<size_t>(button);
  if (down && !mouseHeld_[b]) {
    mouseDown_[b] = true;
    if (b == 0) {
      // Starts the emulated touch here, so movement before the press does not count as a drag.
      lastMouseTouchPosition_ = mousePosition_;
    }
  } else if (!down && mouseHeld_[b]) {
    mouseUp_[b] = true;
  }
  mouseHeld_[b] = down;
}

void Input::SetTouch(int fingerId, Vector2 bottomLeft) {
  auto it = touches_.find(fingerId);
  // A finger id that comes back while its ended touch is still listed starts a new touch in its
  // place.
  if (it == touches_.end() || it->second.phase == TouchPhase::Ended) {
    Touch touch;
    touch.fingerId = fingerId;
    touch.position = bottomLeft;
    touch.phase = TouchPhase::Began;
    touches_[fingerId] = touch;
    return;
  }
  Touch& touch = it->second;
  // Several motions may arrive in one frame, so they add up: from x 100 to 104 to 109 gives 9. A
  // touch that has just begun stays Began even if it moves.
  touch.deltaPosition += bottomLeft - touch.position;
  touch.position = bottomLeft;
  if (touch.phase != TouchPhase::Began && touch.deltaPosition != Vector2::Zero()) {
    touch.phase = TouchPhase::Moved;
  }
}

void Input::EndTouch(int fingerId) {
  auto it = touches_.find(fingerId);
  if (it == touches_.end()) {
    return;
  }
  // A touch that began since the last frame is first reported as begun; it ends a frame later.
  if (it->second.phase == TouchPhase::Began) {
    endAfterFrame_.insert(fingerId);
  } else {
    it->second.phase = TouchPhase::Ended;
  }
}

void Input::SetControllerAxis(int controller, int axis, float value) {
  if (controller < 0 || axis < 0 || axis >= 6) {
    return;
  }
  // Fills the gap with blank controllers, so setting controller 2 when none exist creates three.
  while (controllerCount() <= controller) {
    controllers_.push_back(ControllerState{});
  }
  controllers_[static_cast<size_t>(controller)].axes[static_cast<size_t>(axis)] = value;
}

void Input::OpenDevices() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    // Takes the first accelerometer that opens; if one fails, the next is still tried.
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && !sensor_) {
      sensor_ = SDL_SensorOpen(i);
      if (!sensor_) {
        Log::Warning(std::string("The accelerometer could not be opened: ") + SDL_GetError());
      }
    }
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      // Controllers already plugged in go through the same path as ones connected later.
      SDL_Event added{};
      added.type = SDL_CONTROLLERDEVICEADDED;
      added.cdevice.which = i;
      HandleSdlEvent(&added);
    }
  }
}

void Input::HandleSdlEvent(const void* sdlEvent) {
  const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
  const Screen& screen = Screen::Of(world_);
  switch (event.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat events are dropped; only the physical press and release count.
      if (event.key.repeat == 0) {
        if (auto key = FromSdlKey(event.key.keysym.sym)) {
          SetKey(*key, event.type == SDL_KEYDOWN);
        }
      }
      break;
    case SDL_TEXTINPUT:
      AddText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        SetMousePosition(FromTopLeft(screen, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events on some systems; the finger events carry them.
      if (event.button.which != SDL_TOUCH_MOUSEID) {
        SetMousePosition(FromTopLeft(screen, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        SetMouseButton(MouseIndex(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: {
      const auto finger = static_cast<int>(event.tfinger.fingerId);
      // Finger positions run from 0 to 1: on an 800 by 600 screen, (0.5, 0.25) is pixel (400, 150)
      // from the top left and becomes (400, 450).
      SetTouch(finger, FromTopLeft(screen, event.tfinger.x * static_cast<float>(screen.width()),
                                   event.tfinger.y * static_cast<float>(screen.height())));
      break;
    }
    case SDL_FINGERUP:
      EndTouch(static_cast<int>(event.tfinger.fingerId));
      break;
    case SDL_SENSORUPDATE:
      if (sensor_ && event.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(sensor_))) {
        // SDL gives m/s^2 with the device's axes; the game reads g.
        sensorAcceleration_ = Vector3{event.sensor.data[0] / kStandardGravity, event.sensor.data[1] / kStandardGravity,
                                      event.sensor.data[2] / kStandardGravity};
      }
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* device = SDL_GameControllerOpen(event.cdevice.which);
      if (!device) {
        Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        break;
      }
      // The "added" event carries a device index but later events carry the instance id, so the id
      // is what gets stored. It also catches a controller announced twice.
      const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(device));
      for (const ControllerState& known : controllers_) {
        if (known.instanceId == instance) {
          return;
        }
      }
      ControllerState state;
      state.instanceId = instance;
      state.device = device;
      controllers_.push_back(state);
      Log::Message(std::string("Game controller connected: ") + SDL_GameControllerName(device));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->instanceId == event.cdevice.which) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(it->device));
          controllers_.erase(it);
          // Button keys are shared by all controllers, so they are released only when the last one
          // has gone.
          if (controllers_.empty()) {
            // A controller pulled out with a button held would leave that button held for good.
            for (int button = 0; button < kJoystickButtonCount; ++button) {
              const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
              if (GetKey(key)) {
                SetKey(key, false);
              }
            }
          }
          // Leaves the loop at once, because the erase has invalidated the iterator.
          break;
        }
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      for (ControllerState& state : controllers_) {
        if (state.instanceId == event.caxis.which && event.caxis.axis < 6) {
          // SDL's range is -32768 to 32767, so the lowest value falls just past -1; the clamp
          // below brings it back.
          float value = static_cast<float>(event.caxis.value) / 32767.0f;
          // SDL's stick y grows downwards; the game's "up" is positive.
          if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
            value = -value;
          }
          state.axes[event.caxis.axis] = std::clamp(value, -1.0f, 1.0f);
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button < kJoystickButtonCount) {
        SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + event.cbutton.button),
               event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    default:
      break;
  }
}

// ---- frame ----

void Input::OnFrame(World& world, float /*deltaSeconds*/) {
  if (quitRequested_) {
    world.Quit();
  }
}

// Key axes ease by the unscaled delta, so their speed does not depend on the time scale.
void Input::OnUiEnd(World& world) { EndFrame(world.time().unscaledDeltaTime()); }

void Input::EndFrame(float deltaSeconds) {
  for (const char* name : {"Horizontal", "Vertical"}) {
    AxisState& axis = axes_[name];
    const float target = KeyAxis(name);
    // Reversing snaps through zero at once, as players expect from arrow keys.
    if (target != 0.0f && axis.value * target < 0.0f) {
      axis.value = 0.0f;
    }
    // At 3 units a second a full press takes a third of a second: with a delta of 0.02 the step is
    // 0.06, and the 17th step is cut off at 1.
    const float step = kAxisSpeed * deltaSeconds;
    if (axis.value < target) {
      axis.value = std::min(target, axis.value + step);
    } else {
      axis.value = std::max(target, axis.value - step);
    }
  }
  wentDown_.clear();
  wentUp_.clear();
  typed_.clear();
  if (mouseHeld_[0]) {
    lastMouseTouchPosition_ = mousePosition_;
  }
  mouseDown_ = {};
  mouseUp_ = {};
  for (auto it = touches_.begin(); it != touches_.end();) {
    Touch& touch = it->second;
    // An ended touch has been readable for a frame by now, so it can go.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      it = touches_.erase(it);
      continue;
    }
    // A tap that began and ended within one frame turns to Ended here, stays for the next frame,
    // and is erased at the end of it.
    if (endAfterFrame_.erase(touch.fingerId) != 0) {
      touch.phase = TouchPhase::Ended;
    } else {
      touch.phase = TouchPhase::Stationary;
    }
    touch.deltaPosition = Vector2::Zero();
    ++it;
  }
}

}  // namespace engine
