/*
 * Steps through the on-screen control layouts: OnFrame hands the current index to SelectLayout,
 * which sets up the current car's controls again, and then advances the index against the number
 * of layouts.
 */
#include "race/player/ChangeMobileInput.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornPlayerControls.h"
#include "race/control/VornStatistics.h"
#include "race/car/VornUIMobileControls.h"

namespace vorn {

void ChangeMobileInput::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ChangeMobileInput>("ChangeMobileInput").Field("index", &ChangeMobileInput::index);
}

// The old layout is cleared before the new number is stored, and InitializeInputs comes last so
// that it runs with the new type and layout in place.
void ChangeMobileInput::SelectLayout(int layout) {
  VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  VornCarControllInput* input = car ? car->carInputs.Get() : nullptr;
  VornPlayerControls* controls = input ? input->PlayerControls().Get() : nullptr;
  if (!controls) {
    return;
  }
  controls->ClearCurrentMobileInput();
  controls->controlType = ControlType::Mobile;
  controls->mobileControlSelected = layout;
  controls->InitializeInputs();
}

void ChangeMobileInput::OnFrame() {
  if (!engine::Input::Of(world()).GetKeyUp(engine::KeyCode::N)) {
    return;
  }
  SelectLayout(index);
  const VornUIMobileControls* layouts = VornUIMobileControls::Instance(world());
  const int count = layouts ? static_cast<int>(layouts->mobileControlsLayouts.size()) : 0;
  // With three layouts the index runs 0, 1, 2, 0; with none it returns to 0 each time. It advances
  // even when SelectLayout found no controls.
  ++index;
  if (index >= count) {
    index = 0;
  }
}

}  // namespace vorn
