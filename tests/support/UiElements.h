#pragma once
// Building blocks of retained-UI test scenes.

#include <string>

#include "platform/math/Vector2.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace test {

/// A retained element under `parent`, centred at `position` (canvas pixels, y up), `size` pixels.
inline engine::GameObject& UiElement(engine::World& world, const std::string& name, engine::GameObject& parent,
                                     engine::Vector2 position, engine::Vector2 size) {
  engine::GameObject& object = world.CreateGameObject(name);
  object.transform().SetParent(&parent.transform(), false);
  auto* rect = object.AddComponent<engine::RectTransform>();
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return object;
}

}  // namespace test
