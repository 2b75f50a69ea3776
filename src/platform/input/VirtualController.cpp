/*
 * Attaches a virtual SDL game controller and drives it, so that its values reach Input as SDL
 * events. The setters only change the device's state; PumpEvents must follow to turn that into
 * events and hand them on. Without an open joystick the setters do nothing.
 */
#include "platform/input/VirtualController.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace engine {

VirtualController::VirtualController() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("No virtual controller: the controller system did not start (") + SDL_GetError() + ").");
    return;
  }
  deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
  if (deviceIndex_ < 0) {
    Log::Error(std::string("No virtual controller could be attached (") + SDL_GetError() + ").");
    return;
  }
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  if (!joystick_) {
    Log::Error(std::string("The virtual controller could not be opened (") + SDL_GetError() + ").");
    SDL_JoystickDetachVirtual(deviceIndex_);
  }
}

VirtualController::~VirtualController() {
  Detach();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualController::Detach() {
  if (!joystick_) {
    return;
  }
  // The id is read before closing, while the handle is still valid. Device indexes shift as
  // controllers come and go, so the device is found again by id instead of by deviceIndex_.
  const SDL_JoystickID id = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_));
  SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
}

void VirtualController::SetAxis(int axis, float value) {
  if (!joystick_) {
    return;
  }
  const bool trigger = axis == kLeftTrigger || axis == kRightTrigger;
  // SDL's y axes grow downwards; triggers run 0..32767.
  float sdlValue = (axis == kLeftY || axis == kRightY) ? -value : value;
  // Clamping keeps the scaled result within Sint16. Left y 0.5 turns into -0.5 and then -16384,
  // and a negative trigger value becomes 0.
  sdlValue = trigger ? std::clamp(sdlValue, 0.0f, 1.0f) : std::clamp(sdlValue, -1.0f, 1.0f);
  SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_), axis,
                             static_cast<Sint16>(std::lround(sdlValue * 32767.0f)));
}

void VirtualController::SetButton(int button, bool down) {
  if (joystick_) {
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), button, down ? 1 : 0);
  }
}

void VirtualController::PumpEvents(Input& input) {
  SDL_GameControllerUpdate();
  SDL_Event event;
  // Empties SDL's whole queue, so events of other kinds go to Input too.
  while (SDL_PollEvent(&event)) {
    input.HandleSdlEvent(&event);
  }
}

}  // namespace engine
