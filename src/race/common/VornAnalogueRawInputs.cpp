/*
 * Registers an analogue input's calibration fields by name; the names are string literals, so
 * renaming a member in C++ leaves its registered name as it was.
 */
#include "race/common/VornAnalogueRawInputs.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void VornAnalogueRawInputs::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<VornAnalogueRawInputs>("VornAnalogueRawInputs")
      .Field("axisName", &VornAnalogueRawInputs::axisName)
      .Field("rawMin", &VornAnalogueRawInputs::rawMin)
      .Field("rawMax", &VornAnalogueRawInputs::rawMax)
      .Field("deadZone", &VornAnalogueRawInputs::deadZone)
      .Field("invert", &VornAnalogueRawInputs::invert);
}

}  // namespace vorn
