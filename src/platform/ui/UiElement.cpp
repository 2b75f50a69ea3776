/*
 * Finds an element's rectangle through the RectTransform on the same object and builds the object
 * paths used in messages.
 */
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* UiElement::rectTransform() const {
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) {
    // Shared by all elements and keyed by object id, so several elements on one object cause a
    // single message.
    static std::vector<ObjectId> reported;
    if (std::find(reported.begin(), reported.end(), gameObject().Id()) == reported.end()) {
      reported.push_back(gameObject().Id());
      Log::Error("UI element \"" + ObjectPath(gameObject()) + "\" has no RectTransform; it is not drawn.");
    }
  }
  return rect;
}

// Looks the component up directly, so a missing one is not logged here.
Rect UiElement::ScreenRect() const {
  const RectTransform* rect = gameObject().GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : Rect{};
}

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  // Climbs from the parent to the root, putting each name in front.
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

}  // namespace engine
