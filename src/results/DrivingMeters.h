#pragma once
// Shared helpers of the driving meters (damage, longitudinal g, time below a speed, time without
// wheel spin): each follows the statistics' current car and shows its value on the text label of
// its own object when there is one.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace vorn {

class VornCarControllInput;

namespace driving_meters {

/// The input adapter of the car the HUD of `world` follows; nullptr while there is none.
VornCarControllInput* CurrentCarInputs(const engine::World& world);
/// A number as the meters show it: the shortest text that reads back as the same float.
std::string NumberText(float value);
/// A number as a HUD label shows it: with `decimals` places (a negative count: NumberText), then
/// `unit` ("12.5 s", "34 %").
std::string MeterText(float value, int decimals, const std::string& unit);
/// The text label on the meter's own object, when it has one (hasText then true).
void FindOwnLabel(engine::GameObject& object, engine::Handle<engine::Text>& label, bool& hasText);
/// Shows the value on the label when the meter has one.
void ShowValue(const engine::Handle<engine::Text>& label, bool hasText, float value, int decimals, const std::string& unit);

}  // namespace driving_meters
}  // namespace vorn
