#pragma once
// Keyboard control of the retained UI: one selected object; Up and Down arrows move the
// selection to the nearest interactable widget above or below it on screen, Left and Right go
// to the selected widget (sliders step), Return or Space submit it (buttons click), Escape
// cancels. Each frame the selected widget first gets the update event (a focused text field
// keeps the keys for typing), then, when navigation events are on, a move, then a submit or
// cancel. An enabled input module (BaseInputModule) runs these steps its own way instead.

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace engine {

class ComponentRegistry;
class Selectable;
class World;

class EventSystem final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// Selected when the event system starts.
  Handle<GameObject> firstSelectedGameObject;
  /// When false the arrow keys and submit are ignored.
  bool sendNavigationEvents = true;

  /// The active event system of a world (the first found), or nullptr.
  static EventSystem* current(const World& world);

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }

  void OnStart() override;
  void OnFrame() override;

  // The events of one processing step, each to the selected widget (nothing without one). Each
  // returns true when the event was used.
  /// The update event: the widget used the frame's keys itself.
  bool SendUpdateEventToSelectedObject();
  /// An arrow key pressed this frame: Up and Down move the selection, Left and Right go to the widget.
  bool SendMoveEventToSelectedObject();
  /// Return or Space submit the widget (when interactable), Escape cancels it.
  bool SendSubmitEventToSelectedObject();

 private:
  Selectable* SelectedWidget() const;
  /// The nearest interactable widget in the direction (+1 down the screen, -1 up).
  Selectable* Neighbour(const Selectable& from, int direction) const;

  Handle<GameObject> selected_;
};

}  // namespace engine
