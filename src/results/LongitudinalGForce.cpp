/*
 * Differentiates the current car's forward body velocity once a frame, expresses it in g, smooths
 * it into totalGForce and shows that on the label looked up in OnStart.
 */
#include "results/LongitudinalGForce.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "results/DrivingMeters.h"

namespace vorn {

void LongitudinalGForce::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<LongitudinalGForce>("LongitudinalGForce")
      .Field("shownDecimals", &LongitudinalGForce::shownDecimals)
      .Field("shownUnit", &LongitudinalGForce::shownUnit);
}

void LongitudinalGForce::OnStart() { driving_meters::FindOwnLabel(gameObject(), myText, hasText); }

void LongitudinalGForce::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  if (!inputs) return;
  const float v = inputs->bodyVelocity.z;
  const float frameTime = world().time().deltaTime();  // s
  const float gravity = -engine::PhysicsSettings::Global().gravity.y;  // m/s²
  // Avoids dividing by zero when no time has passed or gravity does not pull down; the smoothed
  // value then stays as it was.
  if (frameTime > 0.0f && gravity > 0.0f) {
    const float g = (v - lastVelocity) / frameTime / gravity;
    // With a fixed step of 0.02 s the share is 0.2, so a jump from 0 to 1 g shows 0.2 after one
    // frame.
    const float share = std::clamp(10.0f * world().time().fixedDeltaTime(), 0.0f, 1.0f);
    totalGForce += (g - totalGForce) * share;
  }
  lastVelocity = v;
  driving_meters::ShowValue(myText, hasText, totalGForce, shownDecimals, shownUnit);
}

}  // namespace vorn
