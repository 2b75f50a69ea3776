#include "results/LongitudinalGForce.h"

#include <algorithm>
#include <limits>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornWheel.h"
#include "results/DrivingMeters.h"

namespace vorn {

namespace {

void FindLabel(engine::GameObject& object, engine::Handle<engine::Text>& label, bool& hasText) {
  if (engine::Text* text = object.GetComponent<engine::Text>()) {
    label = engine::Handle<engine::Text>(text);
    hasText = true;
  }
}

void Show(const engine::Handle<engine::Text>& label, bool hasText, float value) {
  if (!hasText) return;
  if (engine::Text* text = label.Get()) text->text = driving_meters::NumberText(value);
}

}  // namespace

void LongitudinalGForce::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<LongitudinalGForce>("LongitudinalGForce");
}

void LongitudinalGForce::OnStart() { FindLabel(gameObject(), myText, hasText); }

void LongitudinalGForce::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  if (!inputs) return;
  const float v = inputs->bodyVelocity.z;
  const float t = std::clamp(10.0f * world().time().fixedDeltaTime(), 0.0f, 1.0f);
  totalGForce = ((v - lastVelocity) * t) / (-engine::PhysicsSettings::Global().gravity.y);
  lastVelocity = v;
  Show(myText, hasText, totalGForce);
}

void TimeBellowSpeed::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TimeBellowSpeed>("TimeBellowSpeed").Field("minSpd", &TimeBellowSpeed::minSpd);
}

void TimeBellowSpeed::OnStart() { FindLabel(gameObject(), myText, hasText); }

void TimeBellowSpeed::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  if (!inputs) return;
  ellapsedTime = inputs->carSpeed < minSpd ? ellapsedTime + world().time().deltaTime() : 0.0f;
  Show(myText, hasText, ellapsedTime);
}

void TimeWheelSpin::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TimeWheelSpin>("TimeWheelSpin")
      .Field("minWheelSpinPercentage", &TimeWheelSpin::minWheelSpinPercentage);
}

void TimeWheelSpin::OnStart() { FindLabel(gameObject(), myText, hasText); }

void TimeWheelSpin::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  if (!inputs) return;
  float spin = -std::numeric_limits<float>::max();
  for (const auto& handle : inputs->wheels) {
    if (const VornWheel* wheel = handle.Get()) spin = std::max(spin, wheel->unitAngle + wheel->unitSlip);
  }
  ellapsedTime = minWheelSpinPercentage > spin ? ellapsedTime + world().time().deltaTime() : 0.0f;
  Show(myText, hasText, ellapsedTime);
}

}  // namespace vorn
