#pragma once
// Platform-internal access to the SDL window, its GL context and the SDL event
// stream, for the services that sit on SDL directly (Dear ImGui's SDL2 and
// OpenGL3 back ends, input). Game code never includes this header.
//
//   auto* sdlWindow = static_cast<SDL_Window*>(engine::detail::NativeSdlWindow());
//   auto glContext = static_cast<SDL_GLContext>(engine::detail::NativeGlContext());
//   int id = engine::detail::AddSdlEventListener([](const void* e) {
//     ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e));
//   });
//
// Frame order: Window::PollEvents delivers the events (before World::Tick); World::Tick runs the
// rendering service (OnRender draws every camera and leaves the default framebuffer bound with a
// full-window viewport), then the UI passes (OnUiBegin, OnGui, OnUiEnd) that draw over it; the host
// presents (swaps) after Tick.

#include <functional>

namespace engine::detail {

/// SDL_Window* of the open window, or nullptr when headless.
void* NativeSdlWindow();
/// SDL_GLContext of the open window, or nullptr when headless.
void* NativeGlContext();
/// "#version 330 core", for back ends that compile their own shaders.
const char* GlslVersionLine();

/// Called with a `const SDL_Event*` for every event the window polls, in registration order.
using SdlEventListener = std::function<void(const void* sdlEvent)>;
/// Returns an id for RemoveSdlEventListener.
int AddSdlEventListener(SdlEventListener listener);
void RemoveSdlEventListener(int id);
/// Hands one event to every listener (the window calls it; tests may too).
void DispatchSdlEvent(const void* sdlEvent);

}  // namespace engine::detail
