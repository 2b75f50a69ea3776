#include "platform/host/GameHost.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/RenderService.h"
#include "platform/window/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/ImGuiUiBackend.h"
#include "platform/window/detail/SdlAccess.h"

#ifndef VORN_DEFAULT_DATA_DIR
#define VORN_DEFAULT_DATA_DIR "data"
#endif

namespace engine {

GameHost::GameHost(GameHostSettings settings) : settings_(settings) {
  ComponentRegistry& registry = ComponentRegistry::Global();
  RegisterPlatformTypes(registry);
  if (settings.registerTypes) {
    settings.registerTypes(registry);
  }
  const std::filesystem::path data =
      settings.dataDirectory.empty() ? DataDirectory() : settings.dataDirectory;
  Resources::SetRoot(data / "resources");
  // Layer names and the collision matrix; a data folder without them keeps the built-in layers.
  if (const auto physicsSettings = data / "settings" / "physics.json"; std::filesystem::exists(physicsSettings)) {
    PhysicsSettings::Global().LoadFile(physicsSettings);
  }
  AudioDevice::SetOutputEnabled(settings.soundOutput);
  world_ = std::make_unique<World>(WorldSettings{settings.seed});
  world_->AddService<PhysicsWorld>();
  InstallPrimitiveColliders();
  world_->scenes().SetSource(std::make_unique<FileSceneSource>(data / "scenes"));
  // Navigation: meshes built at scene load, or prebuilt ones stored beside the scene files.
  world_->AddService<NavMeshService>(data / "scenes");
  // A headless world keeps the start-up size; a drawn one follows its window.
  Screen::Of(*world_).SetSize(settings.window.width, settings.window.height);
  if (settings.openWindow) {
    window_ = Window::Create(settings.window);
    if (window_) {
      SyncScreenWithWindow();
      world_->AddService<RenderService>(*window_);
    } else {
      Log::Warning("The game window could not be opened: running headless.");
    }
  }
  // Input and UI services: input first, so a frame's input is cleared before scripted input
  // for the next frame is applied.
  Input::Of(*world_);
  UiService::Of(*world_);
  TweenService::Of(*world_);
  if (window_) {
    ConnectWindowedInputAndUi();
  }
  if (!settings.inputScriptPath.empty()) {
    PlayInputScript(settings.inputScriptPath);
  }
}

void GameHost::SyncScreenWithWindow() {
  Screen& screen = Screen::Of(*world_);
  screen.SetSize(window_->width(), window_->height());
  screen.SetFullScreenFlag(window_->fullscreen());
}

void GameHost::ConnectWindowedInputAndUi() {
  Input& input = Input::Of(*world_);
  input.OpenDevices();
  // First listener: a resize or fullscreen switch reaches the world's size before the input
  // service reads pointer positions against it (the renderer also syncs it every frame).
  sdlListeners_.push_back(detail::AddSdlEventListener([this](const void* event) {
    if (static_cast<const SDL_Event*>(event)->type == SDL_WINDOWEVENT) SyncScreenWithWindow();
  }));
  sdlListeners_.push_back(detail::AddSdlEventListener([&input](const void* event) { input.HandleSdlEvent(event); }));
  auto backend = ImGuiUiBackend::Create(detail::NativeSdlWindow(), detail::NativeGlContext());
  if (!backend) {
    return;  // logged; the UI keeps its drawing-free back end
  }
  ImGuiUiBackend* imgui = backend.get();
  if (RenderService* renderer = world_->GetService<RenderService>()) {
    imgui->UseTexturesOf(*renderer);
  }
  sdlListeners_.push_back(detail::AddSdlEventListener([imgui](const void* event) { imgui->ProcessSdlEvent(event); }));
  UiService::Of(*world_).SetBackend(std::move(backend));
}

bool GameHost::PlayInputScript(const std::filesystem::path& file) {
  return InputScriptPlayer::Start(*world_, file) != nullptr;
}

GameHost::~GameHost() {
  for (int id : sdlListeners_) {
    detail::RemoveSdlEventListener(id);
  }
  if (world_) {
    world_->Shutdown();
  }
  world_.reset();
  window_.reset();
}

bool GameHost::LoadScene(const std::string& name) { return world_->scenes().LoadSceneNow(name); }

int GameHost::RunFrames(int frames, float deltaSeconds) {
  int ran = 0;
  while (ran < frames && !world_->quitRequested()) {
    world_->Tick(deltaSeconds);
    ++ran;
    if (InputScriptPlayer* script = world_->GetService<InputScriptPlayer>()) {
      for (const std::string& file : script->TakeDueScreenshots(world_->CurrentFrameNumber())) {
        Log::Warning("No window: the scripted screenshot \"" + file + "\" is not taken in a headless run.");
      }
    }
  }
  return ran;
}

int GameHost::RunWindowed(const WindowedRunSettings& run) {
  if (!window_) {
    const float delta = run.fixedDeltaSeconds > 0.0f ? run.fixedDeltaSeconds : world_->time().fixedDeltaTime();
    screenshotFailed_ = !run.screenshot.empty();
    if (!run.screenshot.empty()) {
      Log::Warning("No window: the screenshot \"" + run.screenshot.string() + "\" is not written in a headless run.");
    }
    return RunFrames(run.frames < 0 ? 0 : run.frames, delta);
  }
  using Clock = std::chrono::steady_clock;
  // A frame that took longer than this (a stall, a debugger) steps the world by this much only.
  constexpr float kLongestFrameSeconds = 0.1f;
  int ran = 0;
  screenshotFailed_ = !run.screenshot.empty();  // until it is written
  Clock::time_point last = Clock::now();
  while (run.frames < 0 || ran < run.frames) {
    const Clock::time_point frameStart = Clock::now();
    if (!window_->PollEvents()) {
      break;
    }
    float delta = run.fixedDeltaSeconds;
    if (delta <= 0.0f) {
      delta = std::min(kLongestFrameSeconds, std::chrono::duration<float>(frameStart - last).count());
    }
    last = frameStart;
    world_->Tick(delta);
    ++ran;
    // On the real clock the render scale follows how long frames take to make (the wait for the
    // frame-rate target below not counted); a fixed-step run keeps its scale, so its pictures repeat.
    RenderService* renderer = world_->GetService<RenderService>();
    const bool timeFrame = run.fixedDeltaSeconds <= 0.0f && renderer && renderer->dynamicResolution().enabled() &&
                           !renderer->dynamicResolution().fixed();
    float frameSeconds = -1.0f;
    if (timeFrame && window_->vsync()) {
      // The buffer swap would wait for the display's next refresh and round every frame up to it:
      // the frame is timed once drawn, before the swap.
      renderer->Finish();
      frameSeconds = std::chrono::duration<float>(Clock::now() - frameStart).count();
    }
    const bool lastFrame = (run.frames >= 0 && ran >= run.frames) || world_->quitRequested();
    if (InputScriptPlayer* script = world_->GetService<InputScriptPlayer>()) {
      for (const std::string& file : script->TakeDueScreenshots(world_->CurrentFrameNumber())) {
        SaveScreenshot(file);  // logged either way
      }
    }
    if (lastFrame && !run.screenshot.empty()) {
      screenshotFailed_ = !SaveScreenshot(run.screenshot);
    }
    // Without vsync the frame is queued: the driver draws it while the next one is worked out,
    // and the renderer swaps it just before the next frame draws into the window.
    if (window_->vsync() || !renderer) {
      window_->Present();
    } else {
      window_->QueuePresent();
    }
    if (timeFrame) {
      if (frameSeconds < 0.0f) frameSeconds = std::chrono::duration<float>(Clock::now() - frameStart).count();
      renderer->dynamicResolution().AddFrameTime(frameSeconds);
    }
    if (lastFrame) {
      break;
    }
    // A rate the game asked for wins over the command line's.
    const int asked = world_->time().targetFrameRate();
    const float target = asked > 0 ? static_cast<float>(asked) : run.frameRateTarget;
    if (target > 0.0f && !window_->vsync()) {
      const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(1.0f / target));
      std::this_thread::sleep_until(frameStart + budget);
    }
  }
  window_->PresentQueued();  // the last frame is shown too
  return ran;
}

bool GameHost::SaveScreenshot(const std::filesystem::path& file) {
  RenderService* renderer = world_->GetService<RenderService>();
  if (!renderer) {
    Log::Error("No window: the screenshot \"" + file.string() + "\" cannot be taken.");
    return false;
  }
  return renderer->SaveScreenshot(file);
}

std::filesystem::path GameHost::DataDirectory() {
  if (const char* fromEnvironment = std::getenv("VORN_DATA_DIR"); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
  return VORN_DEFAULT_DATA_DIR;
}

}  // namespace engine
