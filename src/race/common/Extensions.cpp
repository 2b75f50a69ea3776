/*
 * Turns race values into text, positions and boxes through static functions that keep no state of
 * their own. The time text and the rotation are plain calculations, while the bounds function
 * walks transforms and their child renderers. RenderVolume and HideVolume share a handle held by
 * the caller: the first creates the cube if needed, places it and enables its renderer, the second
 * disables that renderer and leaves the cube for the next call.
 */
#include "race/common/Extensions.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/math/Mathf.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace vorn {

using engine::Vector3;

std::string Extensions::TimeFormat(float ellapsedTime) {
  // Single-precision steps on purpose: the clocks are floats and the text must match them digit for digit.
  float t = ellapsedTime;
  // Each step takes the whole units out of t and leaves the rest for the next: 3725.5 gives 1 hour
  // and 125.5 s, then 2 minutes and 5.5 s, then 5 seconds and 50 hundredths.
  const int hours = engine::Mathf::FloorToInt(t / 3600.0f);
  t -= 3600.0f * static_cast<float>(hours);
  const int minutes = engine::Mathf::FloorToInt(t / 60.0f);
  t -= 60.0f * static_cast<float>(minutes);
  const int seconds = engine::Mathf::FloorToInt(t);
  const int hundredths = engine::Mathf::FloorToInt((t - static_cast<float>(seconds)) * 100.0f);
  using engine::text::Pad2;
  const std::string clock = Pad2(minutes) + ":" + Pad2(seconds) + ":" + Pad2(hundredths);
  if (hours != 0) {
    // The leading 00 is a constant, not a day count, so the hours run on past 23: 90000 s reads
    // "00:25:00:00:00".
    return Pad2(0) + ":" + Pad2(hours) + ":" + clock;
  }
  return clock;
}

Vector3 Extensions::RotateAroundPoint(Vector3 point, Vector3 pivot, engine::Quaternion angle) {
  return pivot + angle * (point - pivot);
}

engine::Bounds Extensions::GetTransformsRenderersBound(const std::vector<engine::Transform*>& transforms) {
  engine::Bounds box;
  bool started = false;
  for (size_t i = 0; i < transforms.size(); ++i) {
    engine::Transform* entry = transforms[i];
    if (!entry) {
      engine::Log::Warning("GetTransformsRenderersBound: entry " + std::to_string(i) + " is missing and was skipped.");
      continue;
    }
    // A flag instead of i == 0, because the list may begin with null entries; the first one
    // present seeds the box.
    if (!started) {
      box = engine::Bounds(entry->position(), Vector3::Zero());
      started = true;
    }
    for (const engine::Renderer* renderer : entry->gameObject().GetComponentsInChildren<engine::Renderer>()) {
      box.Encapsulate(renderer->bounds());
    }
  }
  return box;
}

void Extensions::RenderVolume(engine::World& world, engine::Handle<engine::GameObject>& shape, Vector3 p1, Vector3 p2,
                              float radius, Vector3 dir, float distance) {
  if (!shape) {
    shape = &engine::Primitives::CreatePrimitive(world, engine::PrimitiveType::Cube, engine::PrimitiveCollider::None);
  }
  engine::Transform& transform = shape->transform();
  const Vector3 along = p2 - p1;
  // With radius 0.5, p1 and p2 1 m apart and distance 3, the scale is 1 x 2 x 4: the sphere's
  // diameter is added on each axis.
  transform.SetLocalScale({2.0f * radius, 2.0f * radius + along.Magnitude(), 2.0f * radius + distance});
  // Normalized() gives zero for |dir| <= 0.00001, so a still volume stays centred on p1 and p2.
  transform.SetPosition((p1 + p2 + dir.Normalized() * distance) * 0.5f);
  transform.SetRotation(engine::Quaternion::LookRotation(dir, along));
  if (engine::Renderer* renderer = shape->GetComponent<engine::Renderer>()) {
    renderer->SetEnabled(true);
  } else {
    engine::Log::Warning("RenderVolume: \"" + shape->name() + "\" has no renderer, so the volume cannot be shown.");
  }
}

void Extensions::HideVolume(const engine::Handle<engine::GameObject>& shape) {
  if (!shape) {
    return;
  }
  if (engine::Renderer* renderer = shape->GetComponent<engine::Renderer>()) {
    renderer->SetEnabled(false);
  }
}

}  // namespace vorn
