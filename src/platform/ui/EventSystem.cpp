/*
 * Drives the selected widget from the keyboard. Each frame either an active input module takes the
 * whole step, or the events are offered in turn (update, move, submit or cancel) until one reports
 * that it was used. The steps share the selection, which is looked up afresh each time because a
 * move can change it.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>
#include <limits>

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/BaseInputModule.h"
#include "platform/ui/Selectable.h"

namespace engine {

void EventSystem::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<EventSystem>("EventSystem")
      .Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject)
      .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}

EventSystem* EventSystem::current(const World& world) { return world.FindObjectOfType<EventSystem>(); }

void EventSystem::OnStart() {
  // A selection made before the start wins over the configured first one.
  if (!selected_) {
    selected_ = firstSelectedGameObject;
  }
}

Selectable* EventSystem::SelectedWidget() const {
  // An inactive object gets no events but stays selected, so it responds again once it is
  // reactivated.
  GameObject* object = selected_.Get();
  return object && object->activeInHierarchy() ? object->GetComponent<Selectable>() : nullptr;
}

Selectable* EventSystem::Neighbour(const Selectable& from, int direction) const {
  const Vector2 origin = from.ScreenRect().Center();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* candidate : world().FindObjectsOfType<Selectable>()) {
    if (candidate == &from || !candidate->IsInteractable()) {
      continue;
    }
    const Vector2 offset = candidate->ScreenRect().Center() - origin;
    // Screen y grows downwards, so multiplying by the direction makes the distance positive for
    // widgets on the wanted side; those level with the origin or behind it are skipped.
    const float along = offset.y * static_cast<float>(direction);
    if (along <= 0.0f) {
      continue;
    }
    // Straight below (or above) wins over a nearer widget off to the side.
    const float score = along + 2.0f * std::abs(offset.x);
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

void EventSystem::OnFrame() {
  if (BaseInputModule* module = BaseInputModule::Active(world())) {
    module->Process(*this);
    return;
  }
  if (SendUpdateEventToSelectedObject() || !sendNavigationEvents) {
    return;
  }
  if (!SendMoveEventToSelectedObject()) {
    SendSubmitEventToSelectedObject();
  }
}

bool EventSystem::SendUpdateEventToSelectedObject() {
  Selectable* widget = SelectedWidget();
  return widget && widget->OnUpdateSelected();
}

bool EventSystem::SendMoveEventToSelectedObject() {
  const Input& input = Input::Of(world());
  Selectable* widget = SelectedWidget();
  if (!widget) {
    return false;
  }
  if (input.GetKeyDown(KeyCode::DownArrow) || input.GetKeyDown(KeyCode::UpArrow)) {
    if (Selectable* next = Neighbour(*widget, input.GetKeyDown(KeyCode::DownArrow) ? 1 : -1)) {
      selected_ = &next->gameObject();
    }
    // The key counts as used even with no neighbour to move to, so no submit follows in the same
    // frame. Down wins when both arrows are pressed.
    return true;
  }
  if (input.GetKeyDown(KeyCode::LeftArrow) || input.GetKeyDown(KeyCode::RightArrow)) {
    widget->OnMoveHorizontal(input.GetKeyDown(KeyCode::LeftArrow) ? -1 : 1);
    return true;
  }
  return false;
}

bool EventSystem::SendSubmitEventToSelectedObject() {
  const Input& input = Input::Of(world());
  Selectable* widget = SelectedWidget();
  if (!widget) {
    return false;
  }
  if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Space)) {
    // A locked widget still uses up the key without being submitted; Escape below reaches it
    // either way.
    if (widget->IsInteractable()) widget->OnSubmit();
    return true;
  }
  if (input.GetKeyDown(KeyCode::Escape)) {
    widget->OnCancel();
    return true;
  }
  return false;
}

}  // namespace engine
