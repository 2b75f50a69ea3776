#pragma once
// The world's UI: runs the immediate-mode passes (Gui, GuiLayout), draws the retained widgets of
// every enabled Canvas, hands clicks to buttons, and records what each pass showed.
//
// In the frame: OnFrame delivers pointer and scripted clicks to retained buttons; OnUiBegin
// starts the back end's frame and draws the canvases (behind the immediate-mode widgets); the
// components' OnGui passes follow; OnUiEnd finishes the pass and presents it. Headless worlds
// use a back end that draws nothing; the window installs the Dear ImGui one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Handle.h"
#include "platform/scene/WorldService.h"
#include "platform/ui/UiRecord.h"

namespace engine {

class BaseInputModule;
class CanvasTreeCache;
class GuiContext;
class Input;
class UiBackend;
class World;

/// Pointer state of one frame in UI coordinates (pixels, origin top left).
struct UiPointer {
  Vector2 position;
  bool pressed = false;   ///< went down this frame
  bool released = false;  ///< went up this frame
  bool held = false;
  Vector2 pressPosition;  ///< where the current or last press began
};

class UiService final : public WorldService {
 public:
  /// The world's UI service, added on first use (with the drawing-free back end).
  static UiService& Of(World& world);

  explicit UiService(World& world);
  ~UiService() override;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  /// Records of the last completed UI pass.
  const std::vector<UiRecord>& LastFrame() const { return lastFrame_; }
  /// First record of the last pass with this kind and text, or nullptr.
  const UiRecord* FindRecord(std::string_view kind, std::string_view text) const;
  /// Every record of the last pass of one kind.
  std::vector<UiRecord> RecordsOfKind(std::string_view kind) const;

  /// The next UI pass clicks the first immediate-mode button (or toggle) with this label.
  /// A click that finds no such widget in that pass logs a warning and is dropped.
  void ClickGuiButton(std::string label);
  /// The next frame clicks the retained button (or toggle target) at this object path
  /// ("Canvas/Menu/Play"). A path with no active, interactable button logs a warning.
  void ClickObject(std::string objectPath);

  /// The input module that runs the retained UI's input (nullptr: the standard handling). A
  /// module that does not process the pointer keeps presses and scripted clicks from the widgets.
  BaseInputModule* inputModule() const;
  void SetInputModule(BaseInputModule* module);

  /// Replaces the drawing back end (the window installs the Dear ImGui one).
  void SetBackend(std::unique_ptr<UiBackend> backend);
  UiBackend& backend() { return *backend_; }
  GuiContext& gui() { return *gui_; }

  // ---- WorldService ----
  void OnFrame(World& world, float deltaSeconds) override;
  void OnUiBegin(World& world) override;
  void OnUiEnd(World& world) override;

  /// Appends a record to the pass being drawn (used by the immediate-mode and retained widgets).
  void Record(UiRecord record);
  /// The same, filling a record kept from an earlier pass where there is one, so a pass that shows
  /// what the last one showed allocates nothing.
  void Record(std::string_view kind, std::string_view text, const Rect& rect, std::string_view objectPath, float value);

 private:
  void DeliverRetainedClicks(World& world);
  void DrawCanvases(World& world);

  World& world_;
  Input& input_;  ///< the world's input, read every frame (a world never drops a service)
  std::unique_ptr<UiBackend> backend_;
  std::unique_ptr<GuiContext> gui_;
  std::unique_ptr<CanvasTreeCache> canvasTrees_;
  /// The pass being drawn: its first currentCount_ records; those after are kept for their storage.
  std::vector<UiRecord> current_;
  size_t currentCount_ = 0;
  std::vector<UiRecord> lastFrame_;
  std::vector<std::string> objectClicks_;
  UiPointer pointer_;
  Handle<BaseInputModule> inputModule_;
};

}  // namespace engine
