#include "platform/ui/UiService.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/BaseInputModule.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/detail/CanvasTreeCache.h"
#include "platform/ui/detail/GuiContext.h"
#include "platform/ui/detail/RecordingUiBackend.h"
#include "platform/ui/detail/ScreenProjection.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {

// Root canvases (a canvas inside another is drawn as part of it), lowest sorting order first.
std::vector<Canvas*> RootCanvases(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    bool nested = false;
    for (const Transform* t = canvas->transform().parent(); t && !nested; t = t->parent()) {
      nested = t->gameObject().GetComponent<Canvas>() != nullptr;
    }
    if (canvas->enabled() && !nested) {
      roots.push_back(canvas);
    }
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

// Interactable widgets of enabled screen-space canvases, topmost (drawn last) first.
std::vector<Selectable*> HitOrder(const World& world) {
  std::vector<Selectable*> widgets;
  for (Canvas* canvas : RootCanvases(world)) {
    if (canvas->isWorldSpace()) {
      continue;
    }
    for (Selectable* widget : canvas->gameObject().GetComponentsInChildren<Selectable>()) {
      if (widget->IsInteractable() && widget->gameObject().GetComponent<RectTransform>()) {
        widgets.push_back(widget);
      }
    }
  }
  std::reverse(widgets.begin(), widgets.end());
  return widgets;
}

}  // namespace

UiService& UiService::Of(World& world) {
  if (UiService* ui = world.GetService<UiService>()) {
    return *ui;
  }
  return world.AddService<UiService>(world);
}

UiService::UiService(World& world)
    : world_(world),
      input_(Input::Of(world)),  // the UI reads the pointer every frame
      backend_(std::make_unique<RecordingUiBackend>()),
      gui_(std::make_unique<GuiContext>(world, *this)),
      canvasTrees_(std::make_unique<CanvasTreeCache>()) {}

UiService::~UiService() = default;

void UiService::SetBackend(std::unique_ptr<UiBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<RecordingUiBackend>();
}

const UiRecord* UiService::FindRecord(std::string_view kind, std::string_view text) const {
  for (const UiRecord& record : lastFrame_) {
    if (record.kind == kind && record.text == text) {
      return &record;
    }
  }
  return nullptr;
}

std::vector<UiRecord> UiService::RecordsOfKind(std::string_view kind) const {
  std::vector<UiRecord> result;
  for (const UiRecord& record : lastFrame_) {
    if (record.kind == kind) {
      result.push_back(record);
    }
  }
  return result;
}

void UiService::Record(UiRecord record) {
  if (currentCount_ < current_.size()) {
    current_[currentCount_] = std::move(record);
  } else {
    current_.push_back(std::move(record));
  }
  ++currentCount_;
}

void UiService::Record(std::string_view kind, std::string_view text, const Rect& rect, std::string_view objectPath,
                       float value) {
  if (currentCount_ == current_.size()) {
    current_.emplace_back();
  }
  UiRecord& record = current_[currentCount_++];
  record.kind.assign(kind);
  record.text.assign(text);
  record.rect = rect;
  record.objectPath.assign(objectPath);
  record.value = value;
}

BaseInputModule* UiService::inputModule() const { return inputModule_.Get(); }

void UiService::SetInputModule(BaseInputModule* module) { inputModule_ = Handle<BaseInputModule>(module); }

void UiService::ClickGuiButton(std::string label) { gui_->QueueScriptedClick(std::move(label)); }

void UiService::ClickObject(std::string objectPath) { objectClicks_.push_back(std::move(objectPath)); }

void UiService::OnFrame(World& world, float /*deltaSeconds*/) { DeliverRetainedClicks(world); }

void UiService::DeliverRetainedClicks(World& world) {
  const std::vector<std::string> clicks = std::move(objectClicks_);
  objectClicks_.clear();
  if (const BaseInputModule* module = inputModule(); module && !module->processesPointer()) {
    // The scene's input module takes no pointer: presses (and clicks a script plays) go nowhere.
    for (const std::string& path : clicks) {
      Log::Warning("Scripted click at \"" + path + "\": this scene's UI takes no pointer input.");
    }
    pointer_ = ReadPointer(input_, pointer_);
    return;
  }
  for (const std::string& path : clicks) {
    GameObject* object = world.Find(path);
    Selectable* widget = object ? object->GetComponent<Selectable>() : nullptr;
    if (!widget || !widget->IsInteractable()) {
      Log::Warning("Scripted click at \"" + path + "\": no active, interactable button or field is there.");
      continue;
    }
    widget->OnPointerClick(widget->ScreenRect().Center());
  }

  const UiPointer pointer = ReadPointer(input_, pointer_);
  pointer_ = pointer;
  if (!pointer.pressed && !pointer.held && !pointer.released) {
    return;
  }
  for (Selectable* widget : HitOrder(world)) {
    const Rect rect = widget->ScreenRect();
    if (!rect.Contains(pointer.pressPosition)) {
      continue;
    }
    // The topmost widget under the press takes the gesture.
    if (pointer.released) {
      if (rect.Contains(pointer.position)) {
        widget->OnPointerClick(pointer.position);
      }
    } else if (pointer.held && !pointer.pressed) {
      widget->OnPointerDrag(pointer.position);
    }
    break;
  }
}

void UiService::OnUiBegin(World& world) {
  currentCount_ = 0;
  backend_->BeginFrame(Screen::Of(world).width(), Screen::Of(world).height());
  DrawCanvases(world);
  gui_->BeginPass(*backend_);
}

namespace {
// The screen rectangle (pixels, origin top left) covered by a world-space element whose rectangle
// lies in its canvas's plane; false when any corner is behind the camera.
bool ProjectWorldRect(const ScreenProjection& camera, float nearClipPlane, const Transform& canvas, const Rect& local,
                      Rect& onScreen) {
  const Screen& screen = Screen::Of(canvas.world());
  const Vector2 corners[4] = {{local.x, local.y}, {local.XMax(), local.y}, {local.x, local.YMax()},
                              {local.XMax(), local.YMax()}};
  const auto height = static_cast<float>(screen.height());
  Vector2 low{1e30f, 1e30f};
  Vector2 high{-1e30f, -1e30f};
  for (const Vector2& corner : corners) {
    const Vector3 point = camera.WorldToScreenPoint(canvas.TransformPoint({corner.x, corner.y, 0.0f}));
    if (point.z <= nearClipPlane) {
      return false;
    }
    const Vector2 topLeft{point.x, height - point.y};
    low = Vector2::Min(low, topLeft);
    high = Vector2::Max(high, topLeft);
  }
  onScreen = Rect::MinMaxRect(low.x, low.y, high.x, high.y);
  return true;
}
}  // namespace

namespace {
// Whether the camera sees the point a world-space canvas hangs from. With physics in the world a
// ray from the camera to the point against the colliders (ground, barriers, buildings, cars)
// answers on the processor at once; reading the depth picture back instead would wait, every
// frame, for the graphics card to finish drawing the 3D view. Without physics, the depth picture.
bool AnchorSeen(const World& world, const Camera& camera, const RenderService& renderer, Vector3 point) {
  const PhysicsWorld* physics = world.GetService<PhysicsWorld>();
  if (!physics || camera.targetTexture) return renderer.SeesPoint(camera, point);
  const Vector3 eye = camera.transform().position();
  const Vector3 toPoint = point - eye;
  const float distance = toPoint.Magnitude();
  if (distance <= camera.nearClipPlane || distance >= camera.farClipPlane) return false;
  // The same slack (m) as the depth test: a point sitting on a surface counts as seen.
  const float slack = 0.25f + 0.01f * distance;
  if (distance <= slack) return true;
  RaycastHit hit;
  return !physics->Raycast(eye, toPoint, hit, distance - slack);
}
}  // namespace

void UiService::DrawCanvases(World& world) {
  const Camera* camera = Camera::main(world);
  const RenderService* renderer = world.GetService<RenderService>();
  std::optional<ScreenProjection> projection;  // the camera's matrices, read at the first world-space element
  for (CanvasTreeCache::Tree* tree : canvasTrees_->RootCanvases(world)) {
    const Canvas* canvas = tree->canvas;
    const bool onScreen = !canvas->isWorldSpace();
    // A world-space canvas (a name tag above a car) shows only while the camera sees the point it
    // hangs from: behind a hill or a building it is hidden, as the 3D objects around it are.
    const bool anchorSeen = onScreen || !camera || !renderer || AnchorSeen(world, *camera, *renderer, canvas->transform().position());
    canvasTrees_->Prepare(*tree);
    const bool layoutInWorld = tree->layoutCanvas && tree->layoutCanvas->isWorldSpace();
    for (size_t i = 0; i < tree->nodes.size(); ++i) {
      const CanvasTreeCache::Node& node = tree->nodes[i];
      for (uint32_t e = node.elementsBegin; e < node.elementsEnd; ++e) {
        UiElement* element = tree->elements[e];
        if (!element->enabled()) {
          continue;
        }
        if (!node.rect) {
          element->rectTransform();  // logs, once, that it cannot be drawn
          continue;
        }
        const RectTransform::Placement& placement = tree->placements[i];
        UiPaintContext context;
        context.backend = onScreen ? backend_.get() : nullptr;
        context.service = this;
        context.screenRect = node.rect->ToScreenRect(placement, layoutInWorld);
        context.localRect = placement.local;
        // A world-space canvas (name tags, labels) is drawn where the main camera sees it, over the 3D view,
        // its size following the distance.
        if (!onScreen && camera) {
          if (!projection) {
            projection.emplace(*camera);
          }
          if (ProjectWorldRect(*projection, camera->nearClipPlane, canvas->transform(), context.screenRect,
                               context.screenRect) &&
              anchorSeen) {
            context.backend = backend_.get();
          }
        }
        context.alpha = CanvasTreeCache::EffectiveAlpha(*tree, static_cast<int>(i));
        context.objectPath = node.path;
        element->Paint(context);
      }
    }
  }
}

void UiService::OnUiEnd(World& /*world*/) {
  gui_->EndPass();
  backend_->EndFrame();
  current_.resize(currentCount_);
  lastFrame_.swap(current_);  // the records of the pass before are filled again by the next one
  currentCount_ = 0;
}

}  // namespace engine
