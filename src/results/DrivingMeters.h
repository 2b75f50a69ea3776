#pragma once
// Shared helpers of the driving meters (damage, longitudinal g, time below a speed, time without
// wheel spin): each follows the statistics' current car and shows its value on the text label of
// its own object when there is one.

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace vorn {

class VornCarControllInput;

namespace driving_meters {

/// The input adapter of the car the HUD of `world` follows; nullptr while there is none.
VornCarControllInput* CurrentCarInputs(const engine::World& world);
/// A number as the meters show it: the shortest text that reads back as the same float.
std::string NumberText(float value);

}  // namespace driving_meters
}  // namespace vorn
