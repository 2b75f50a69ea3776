/*
 * Opens the process's one SDL window with its GL context, pumps its events and swaps its frames.
 * Create sets gCurrent and gCurrentState once everything has succeeded, and the destructor clears
 * them; the native accessors in detail read them. PollEvents drains SDL's queue, acts on close and
 * fullscreen keys, then passes each event to the registered listeners. A frame is shown either by
 * Present directly or by QueuePresent followed later by PresentQueued or Present.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/window/detail/SdlAccess.h"

namespace engine {

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int msaaSamples = 0;
  bool vsync = false;
  bool vsyncAllowed = true;
  bool closeRequested = false;
  bool presentQueued = false;  ///< a frame drawn and flushed, not swapped yet
};

namespace {

Window* gCurrent = nullptr;
// Largest window side asked for (pixels): beyond any display, and what GL textures allow everywhere.
constexpr int kLargestSide = 16384;
Window::State* gCurrentState = nullptr;

struct Listener {
  int id;
  detail::SdlEventListener call;
};
// A function-local static is built on first use, so a listener can be added before this file's own
// globals would have been set up.
std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}
// Ids count up and are not reused, so removing a stale id cannot hit a newer listener.
int gNextListenerId = 1;

bool IsFullscreenToggle(const SDL_Event& event) {
  // Key repeats are ignored; otherwise holding F11 would flip the mode back and forth.
  if (event.type != SDL_KEYDOWN || event.key.repeat) {
    return false;
  }
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

int ValidSamples(int samples) {
  if (samples == 0 || samples == 2 || samples == 4 || samples == 8) {
    return samples;
  }
  Log::Warning("Anti-aliasing takes 0, 2, 4 or 8 samples, not " + std::to_string(samples) + ": using 0.");
  return 0;
}

}  // namespace

bool Window::DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value && *value;
  };
  if (set("SDL_VIDEODRIVER")) {
    return true;  // offscreen, x11 or wayland chosen explicitly
  }
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
  if (gCurrent) {
    Log::Error("A game window is already open: a second one is not opened.");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("The video system could not start: ") + SDL_GetError());
    return nullptr;
  }
  const int samples = ValidSamples(settings.msaaSamples);
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Nothing draws with a stencil; without one, depth writes need not keep its bits.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, settings.width), std::max(1, settings.height), flags);
  // From here each failure undoes the earlier steps in reverse, ending with the video subsystem,
  // so that Create can be tried again.
  if (!window) {
    Log::Error(std::string("The game window could not be opened: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("No OpenGL 3.3 core context could be made: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // epoxy packs the version as major * 10 + minor: 3.1 arrives as 31, fails the test and is
  // printed as 3.1. The query needs a current context, which SDL_GL_CreateContext has just
  // provided.
  if (epoxy_gl_version() < 33) {
    Log::Error("The OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
               std::to_string(epoxy_gl_version() % 10) + "; the game needs 3.3.");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->window = window;
  state->context = context;
  state->msaaSamples = samples;
  std::unique_ptr<Window> result(new Window(std::move(state)));
  result->state_->vsyncAllowed = settings.vsync;
  // A driver that refuses the swap interval does not fail the creation; SetVsync logs it and
  // records the state in force.
  result->SetVsync(settings.vsync);
  gCurrent = result.get();
  gCurrentState = result->state_.get();
  Log::Message(std::string("Window ") + std::to_string(result->width()) + "x" + std::to_string(result->height()) +
               ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ".");
  return result;
}

Window* Window::Current() { return gCurrent; }

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Clearing the globals first makes Current() and the native accessors return null, and lets Create
// open another window. The context goes before the window it was made for.
Window::~Window() {
  if (gCurrent == this) {
    gCurrent = nullptr;
    gCurrentState = nullptr;
  }
  SDL_GL_DeleteContext(state_->context);
  SDL_DestroyWindow(state_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  // Asks for the drawable size because, with high-DPI allowed, a window can hold more pixels than
  // its size in window units.
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return h;
}

// Empties the queue even after a close request. closeRequested is not reset, so once it is set
// every later call returns false too.
bool Window::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      state_->closeRequested = true;
    }
    if (IsFullscreenToggle(event)) {
      ToggleFullscreen();
    }
    // Listeners also get the close and fullscreen-toggle events, after the window has acted on
    // them.
    detail::DispatchSdlEvent(&event);
  }
  return !state_->closeRequested;
}

void Window::Present() {
  // Cleared here so that a direct Present also settles a queued frame, and a following
  // PresentQueued does not swap a second time.
  state_->presentQueued = false;
  SDL_GL_SwapWindow(state_->window);
}

void Window::QueuePresent() {
  // The flush starts the driver on the frame; the swap (which waits for it) comes later.
  glFlush();
  state_->presentQueued = true;
}

bool Window::PresentQueued() {
  if (!state_->presentQueued) return false;
  Present();
  return true;
}

bool Window::presentQueued() const { return state_->presentQueued; }

bool Window::SetSize(int width, int height) {
  // Out-of-range sizes are refused, not clamped: 16384 a side is accepted, while 16385 leaves the
  // window as it was.
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    Log::Warning("The window cannot be " + std::to_string(width) + "x" + std::to_string(height) +
                 " pixels (1 to " + std::to_string(kLargestSide) + " a side); it keeps its size.");
    return false;
  }
  if (fullscreen()) {
    SetFullscreen(false);
  }
  SDL_SetWindowSize(state_->window, width, height);
  return true;
}

bool Window::fullscreen() const {
  // The desktop flag is made of several bits, one of them shared with ordinary fullscreen, so all
  // of them are compared instead of testing for non-zero.
  return (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(state_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("The window could not change to ") + (fullscreen ? "fullscreen" : "windowed") +
                 ": " + SDL_GetError());
    return;
  }
}

bool Window::vsync() const { return state_->vsync; }
bool Window::vsyncAllowed() const { return state_->vsyncAllowed; }

bool Window::SetVsync(bool vsync) {
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
    Log::Message(std::string("Vsync could not be turned ") + (vsync ? "on" : "off") + ": " + SDL_GetError() + ".");
    // After a refusal the driver's actual interval is read back, so vsync() reports what is in
    // force and not what was asked for.
    state_->vsync = SDL_GL_GetSwapInterval() != 0;
    return false;
  }
  state_->vsync = vsync;
  return true;
}

int Window::msaaSamples() const { return state_->msaaSamples; }
bool Window::closeRequested() const { return state_->closeRequested; }

namespace detail {

// Both accessors return null when no window is open, as in a headless run.
void* NativeSdlWindow() { return gCurrentState ? gCurrentState->window : nullptr; }
void* NativeGlContext() { return gCurrentState ? gCurrentState->context : nullptr; }
const char* GlslVersionLine() { return "#version 330 core"; }

int AddSdlEventListener(SdlEventListener listener) {
  const int id = gNextListenerId++;
  Listeners().push_back({id, std::move(listener)});
  return id;
}

void RemoveSdlEventListener(int id) {
  auto& listeners = Listeners();
  std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

void DispatchSdlEvent(const void* sdlEvent) {
  // A copy, so a listener may remove itself (or add another) during the call.
  const std::vector<Listener> listeners = Listeners();
  for (const Listener& listener : listeners) {
    listener.call(sdlEvent);
  }
}

}  // namespace detail
}  // namespace engine
