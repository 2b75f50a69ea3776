/*
 * Turns tyre slip into a grip coefficient in three pieces, gives the slope at the origin, and
 * registers both structs' fields by name.
 */
#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
  float value;
  if (slip <= extremumSlip) {
    // With extremumSlip at 0 there is no rise to divide by, so zero slip already gets the peak
    // value.
    value = extremumSlip > 0.0f ? extremumValue * slip / extremumSlip : extremumValue;
  } else if (slip < asymptoteSlip) {
    // The divisor is above zero because slip lies strictly between the two; with the defaults,
    // slip 0.6 gives t = 0.5 and value 0.75.
    const float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = extremumValue + (asymptoteValue - extremumValue) * t;
  } else {
    value = asymptoteValue;
  }
  return std::max(0.0f, value * stiffness);
}

float WheelFrictionCurve::InitialSlope() const {
  // The defaults give 1.0 / 0.4 = 2.5; a curve without a rise returns 0 instead of dividing by
  // zero.
  return extremumSlip > 0.0f ? stiffness * extremumValue / extremumSlip : 0.0f;
}

void WheelFrictionCurve::Register(ComponentRegistry& registry) {
  registry.RegisterStruct<WheelFrictionCurve>("WheelFrictionCurve")
      .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
      .Field("extremumValue", &WheelFrictionCurve::extremumValue)
      .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
      .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
      .Field("stiffness", &WheelFrictionCurve::stiffness);
}

void JointSpring::Register(ComponentRegistry& registry) {
  registry.RegisterStruct<JointSpring>("JointSpring")
      .Field("spring", &JointSpring::spring)
      .Field("damper", &JointSpring::damper)
      .Field("targetPosition", &JointSpring::targetPosition);
}

}  // namespace engine
