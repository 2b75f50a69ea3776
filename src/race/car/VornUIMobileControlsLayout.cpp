/*
 * Registers the fields of one on-screen layout by name, as a plain struct rather than a component,
 * because layouts live as elements of the mobile controls' list.
 */
#include "race/car/VornUIMobileControlsLayout.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

// A further button needs a line here, and also a Button value, a higher kButtonCount, a label and
// a case in RectOf.
void VornUIMobileControlsLayout::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<VornUIMobileControlsLayout>("VornUIMobileControlsLayout")
      .Field("name", &VornUIMobileControlsLayout::name)
      .Field("tiltSteering", &VornUIMobileControlsLayout::tiltSteering)
      .Field("tiltSensitivity", &VornUIMobileControlsLayout::tiltSensitivity)
      .Field("throttleButton", &VornUIMobileControlsLayout::throttleButton)
      .Field("brakeButton", &VornUIMobileControlsLayout::brakeButton)
      .Field("leftButton", &VornUIMobileControlsLayout::leftButton)
      .Field("rightButton", &VornUIMobileControlsLayout::rightButton)
      .Field("handbrakeButton", &VornUIMobileControlsLayout::handbrakeButton)
      .Field("nitroButton", &VornUIMobileControlsLayout::nitroButton)
      .Field("shiftUpButton", &VornUIMobileControlsLayout::shiftUpButton)
      .Field("shiftDownButton", &VornUIMobileControlsLayout::shiftDownButton);
}

}  // namespace vorn
