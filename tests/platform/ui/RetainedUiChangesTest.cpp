// Retained UI across frames: the pass keeps what it learnt about the object tree from one frame to
// the next, so every change to the tree, to names, to sibling order, to enabled flags and to the
// layout fields must show in the very next pass. Each case changes one thing between two frames and
// compares the pass with the same pass worked out plainly from the objects (every lookup made anew).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/RecordingUiBackend.h"
#include "platform/window/Screen.h"
#include "support/UiElements.h"

namespace engine {
namespace {

// Each case builds the RaceUi scene, ticks it once so that the UI service has a frame behind it,
// applies one Change and then ticks twice more. After each of those ticks the records and paint
// calls of the UI service are compared with what WorkOut finds by walking the live objects.
// WorkOut keeps nothing between calls, so a value the service failed to refresh shows up as a
// difference. It reads the world as it stands, so it has to run after the tick and before anything
// else changes. Shown holds the part of a record that both sides can supply, and the comparison is
// sensitive to order.
struct Shown {
  std::string kind;
  std::string text;
  std::string objectPath;
  Rect rect;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest uses this when an EXPECT_EQ on the vectors fails, so the message shows kind, text,
// path and rectangle.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.kind << " \"" << s.text << "\" at " << s.objectPath << " (" << s.rect.x << ", " << s.rect.y << ", "
             << s.rect.width << ", " << s.rect.height << ")";
}

/// What the pass should show, and the alpha of every paint call, found from the objects alone.
struct Expected {
  // Holds elements that paint nothing too, such as an empty text or a label behind the camera, so
  // it can be longer than paintAlphas.
  std::vector<Shown> shown;
  std::vector<float> paintAlphas;
};

// Goes canvas by canvas in drawing order, then element by element below each, so both lists come
// out in the order the pass must produce.
Expected WorkOut(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    bool nested = false;
    // Looks at the whole chain of parents, since a canvas may sit several levels below another. An
    // ancestor's canvas counts even when it is disabled, as only its presence is asked for.
    for (const Transform* t = canvas->transform().parent(); t; t = t->parent()) {
      nested = nested || t->gameObject().GetComponent<Canvas>() != nullptr;
    }
    // A nested canvas is left out here because its elements are already reached from the root
    // above it. Its own sortingOrder therefore plays no part: the 5 given to the panel's canvas
    // must not move anything.
    if (canvas->enabled() && !nested) roots.push_back(canvas);
  }
  // The sort must be stable: canvases with equal sortingOrder keep the order in which the world
  // lists them.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const Camera* camera = Camera::main(world);
  Expected expected;
  for (Canvas* canvas : roots) {
    for (UiElement* element : canvas->gameObject().GetComponentsInChildren<UiElement>()) {
      // An element that lost its RectTransform has no rectangle to report, so it leaves both lists
      // while its component still exists.
      if (!element->enabled() || !element->gameObject().GetComponent<RectTransform>()) continue;
      Rect rect = element->ScreenRect();
      // A screen canvas is painted without asking for a camera. A world-space one is painted only
      // if a main camera exists and has the whole element in front of it.
      bool painted = !canvas->isWorldSpace();
      if (canvas->isWorldSpace() && camera) {
        // Every corner through the camera; behind it the rectangle stays in the canvas plane.
        Vector2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
        bool inFront = true;
        for (Vector2 corner : {Vector2{rect.x, rect.y}, Vector2{rect.XMax(), rect.y}, Vector2{rect.x, rect.YMax()},
                               Vector2{rect.XMax(), rect.YMax()}}) {
          // On a world-space canvas the rectangle is in canvas units, so each corner goes first
          // into the world and then to the screen.
          const Vector3 p = camera->WorldToScreenPoint(canvas->transform().TransformPoint({corner.x, corner.y, 0}));
          // One corner at or behind the near plane is enough to give up the projection for the
          // whole element.
          inFront = inFront && p.z > camera->nearClipPlane;
          // The camera counts y upwards and records count it downwards, so y is flipped: 450 on a
          // 600-pixel screen becomes 150. The flip and the perspective can swap corners, hence the
          // running minimum and maximum.
          low = Vector2::Min(low, {p.x, static_cast<float>(Screen::Of(canvas->world()).height()) - p.y});
          high = Vector2::Max(high, {p.x, static_cast<float>(Screen::Of(canvas->world()).height()) - p.y});
        }
        if (inFront) rect = Rect::MinMaxRect(low.x, low.y, high.x, high.y);
        painted = inFront;
      }
      // The groups' alpha multiplies the element's own: the panel image has 0.8 under a group of
      // 0.5, so its paint call should carry 0.4, and 0.2 once the group drops to 0.25.
      const float alpha = CanvasGroup::EffectiveAlpha(element->gameObject());
      const std::string path = ObjectPath(element->gameObject());
      if (auto* text = dynamic_cast<Text*>(element)) {
        expected.shown.push_back({"Text", text->text, path, rect});
        if (painted && !text->text.empty()) expected.paintAlphas.push_back(text->color.a * alpha);
      } else if (auto* image = dynamic_cast<Image*>(element)) {
        expected.shown.push_back({"Image", image->sprite.path, path, rect});
        // An image needs an area to be painted, but not a sprite: the panel's image has only a
        // colour.
        if (painted && rect.width > 0 && rect.height > 0) expected.paintAlphas.push_back(image->color.a * alpha);
      }
    }
  }
  return expected;
}

/// The scene each case changes.
struct RaceUi {
  // Canvas
  //   Panel (CanvasGroup, Image)
  //     Title (Text)
  //     Value (Text)
  //   Footer (Text)
  // Car
  //   Tag (world-space canvas)
  //     Name (Text)
  // Camera (main)
  RaceUi() {
    Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    Screen::Of(world).SetSize(800, 600);
    ui = &UiService::Of(world);
    canvasObject = &world.CreateGameObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    panel = &Element("Panel", *canvasObject, {0, 0}, {400, 300});
    group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    panel->AddComponent<Image>()->color = {1, 1, 1, 0.8f};
    title = &Element("Title", *panel, {0, 100}, {200, 40});
    title->AddComponent<Text>()->text = "Lap 1";
    value = &Element("Value", *panel, {0, 50}, {200, 40});
    value->AddComponent<Text>()->text = "0:12.3";
    footer = &Element("Footer", *canvasObject, {0, -250}, {300, 30});
    footer->AddComponent<Text>()->text = "Press start";

    car = &world.CreateGameObject("Car");
    car->transform().SetPosition({1.0f, 0.5f, 12.0f});
    tag = &world.CreateGameObject("Tag");
    tag->transform().SetParent(&car->transform(), false);
    // Relative to the car, so the tag starts at (1, 2, 12) in the world and follows when the car
    // moves.
    tag->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    // Makes the 200 x 50 canvas 2 by 0.5 world units large.
    tag->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    tag->AddComponent<RectTransform>()->sizeDelta = {200, 50};
    tagCanvas = tag->AddComponent<Canvas>();
    tagCanvas->renderMode = CanvasRenderMode::WorldSpace;
    Element("Name", *tag, {0, 0}, {200, 50}).AddComponent<Text>()->text = "Driver";

    GameObject& cameraObject = world.CreateGameObject("Camera");
    // WorkOut asks for the main camera; without one the tag's text would never be projected or
    // painted.
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
  }
  GameObject& Element(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
    return test::UiElement(world, name, parent, position, size);
  }
  std::vector<Shown> ShownLastFrame() const {
    std::vector<Shown> shown;
    for (const UiRecord& r : ui->LastFrame()) shown.push_back({r.kind, r.text, r.objectPath, r.rect});
    return shown;
  }
  std::vector<float> PaintAlphasLastFrame() const {
    std::vector<float> alphas;
    // The cast is unchecked: it relies on the world still having the recording backend, so a scene
    // using this must not install another one.
    for (const UiPaintCall& call : static_cast<RecordingUiBackend&>(ui->backend()).LastFrame()) {
      alphas.push_back(call.color.a);
    }
    return alphas;
  }

  // The world owns the objects and the pointers below only refer to them. After a case that
  // destroys one, such as the title, its pointer must not be used; the test itself then reads only
  // world and ui.
  World world;
  UiService* ui = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  GameObject* panel = nullptr;
  CanvasGroup* group = nullptr;
  GameObject* title = nullptr;
  GameObject* value = nullptr;
  GameObject* footer = nullptr;
  GameObject* car = nullptr;
  GameObject* tag = nullptr;
  Canvas* tagCanvas = nullptr;
};

struct Change {
  const char* what;
  // Takes the scene as an argument because the list of cases is built before any scene exists.
  std::function<void(RaceUi&)> apply;
};

// GoogleTest finds this by its name and prints the description in place of the raw bytes of the
// parameter.
void PrintTo(const Change& change, std::ostream* out) { *out << change.what; }

class RetainedUiChangesTest : public ::testing::TestWithParam<Change> {};

TEST_P(RetainedUiChangesTest, ShowInTheNextPass) {
  RaceUi scene;
  scene.world.Tick(0.02f);  // the UI has drawn the scene once
  // Guards against a scene that never drew, where two empty lists would agree and prove nothing.
  ASSERT_FALSE(scene.ui->LastFrame().empty());
  GetParam().apply(scene);
  // The first frame shows that the change was noticed, the second that what was kept afterwards is
  // still right when nothing more changes.
  for (int frame = 1; frame <= 2; ++frame) {
    scene.world.Tick(0.02f);
    const Expected expected = WorkOut(scene.world);
    EXPECT_EQ(scene.ShownLastFrame(), expected.shown) << "frame " << frame << " after the change";
    EXPECT_EQ(scene.PaintAlphasLastFrame(), expected.paintAlphas) << "frame " << frame << " after the change";
  }
}

using T = RaceUi;
INSTANTIATE_TEST_SUITE_P(
    BetweenTwoFrames, RetainedUiChangesTest,
    ::testing::Values(
      Change{"an element added", [](T& t) { t.Element("Best", *t.panel, {0, 0}, {200, 40}).AddComponent<Text>()->text = "1:02"; }},
      Change{"an element destroyed", [](T& t) { DestroyImmediate(*t.title); }},
      Change{"an element's component destroyed", [](T& t) { DestroyImmediate(*t.value->GetComponent<Text>()); }},
      Change{"its RectTransform destroyed", [](T& t) { DestroyImmediate(*t.footer->GetComponent<RectTransform>()); }},
      Change{"a subtree deactivated", [](T& t) { t.panel->SetActive(false); }},
      Change{"a subtree deactivated and activated again",
       [](T& t) {
         // The tick in between lets the UI see a frame without the panel. Without it the two calls
         // would cancel out before the next pass.
         t.panel->SetActive(false);
         t.world.Tick(0.02f);
         t.panel->SetActive(true);
       }},
      Change{"the car above a tag deactivated", [](T& t) { t.car->SetActive(false); }},
      Change{"an element moved to another parent", [](T& t) { t.title->transform().SetParent(&t.footer->transform(), false); }},
      Change{"a tag moved from the car to the screen canvas",
       [](T& t) { t.tag->transform().SetParent(&t.canvasObject->transform(), false); }},
      Change{"siblings reordered", [](T& t) { t.value->transform().SetSiblingIndex(0); }},
      Change{"an object renamed", [](T& t) { t.panel->SetName("Board"); }},
      Change{"the car above a tag renamed", [](T& t) { t.car->SetName("Ferrari"); }},
      Change{"an element disabled", [](T& t) { t.title->GetComponent<Text>()->SetEnabled(false); }},
      Change{"the screen canvas disabled", [](T& t) { t.canvas->SetEnabled(false); }},
      Change{"the tag drawn under the screen canvas", [](T& t) { t.tagCanvas->sortingOrder = -1; }},
      Change{"the screen canvas drawn over the tag", [](T& t) { t.canvas->sortingOrder = 2; }},
      Change{"the tag canvas made screen-space", [](T& t) { t.tagCanvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay; }},
      Change{"a canvas added above the tag's canvas", [](T& t) { t.car->AddComponent<RectTransform>(); t.car->AddComponent<Canvas>(); }},
      Change{"a nested canvas added inside the panel", [](T& t) { t.panel->AddComponent<Canvas>()->sortingOrder = 5; }},
      Change{"the group's alpha changed", [](T& t) { t.group->alpha = 0.25f; }},
      Change{"the group disabled", [](T& t) { t.group->SetEnabled(false); }},
      Change{"a group added above the tag", [](T& t) { t.car->AddComponent<CanvasGroup>()->alpha = 0.3f; }},
      Change{"anchors, pivot and size changed",
       [](T& t) {
         // Stretches the element across its parent's width: with the panel at 500 and a sizeDelta
         // of -20 it becomes 480 wide and 30 high. Resizing the parent in the same step checks
         // that the child follows.
         auto* rect = t.value->GetComponent<RectTransform>();
         rect->anchorMin = {0, 0};
         rect->anchorMax = {1, 0};
         rect->pivot = {0, 0};
         rect->sizeDelta = {-20, 30};
         t.panel->GetComponent<RectTransform>()->sizeDelta = {500, 200};
       }},
      Change{"a parent moved and scaled",
       [](T& t) {
         t.panel->GetComponent<RectTransform>()->SetAnchoredPosition({40, -30});
         // Different factors for x and y reveal a mix-up of the axes: the 200 x 40 title should
         // cover 300 x 20.
         t.panel->transform().SetLocalScale({1.5f, 0.5f, 1});
       }},
      Change{"the canvas scaled to a reference size",
       [](T& t) {
         // On the 800 x 600 screen both directions give a factor of 2, so the result does not
         // depend on how width and height are weighted.
         t.canvas->referenceWidth = 400;
         t.canvas->referenceHeight = 300;
       }},
      Change{"the screen resized", [](T& t) { Screen::Of(t.world).SetSize(1024, 768); }},
      Change{"the car moved", [](T& t) { t.car->transform().SetPosition({-2.0f, 0.0f, 25.0f}); }},
      Change{"a text changed", [](T& t) { t.footer->GetComponent<Text>()->text = "Go!"; }}));

}  // namespace
}  // namespace engine
