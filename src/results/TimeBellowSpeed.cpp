/*
 * Supplies the low-speed condition for the elapsed-time meter it derives from.
 */
#include "results/TimeBellowSpeed.h"

#include "platform/data/ComponentRegistry.h"
#include "race/car/VornCarControllInput.h"

namespace vorn {

void TimeBellowSpeed::Register(engine::ComponentRegistry& registry) {
  // The label fields are inherited, so their types are spelled out to let the base member pointers
  // convert to this class.
  registry.RegisterComponent<TimeBellowSpeed>("TimeBellowSpeed")
      .Field("minSpd", &TimeBellowSpeed::minSpd)
      .Field<int>("shownDecimals", &TimeBellowSpeed::shownDecimals)
      .Field<std::string>("shownUnit", &TimeBellowSpeed::shownUnit);
}

bool TimeBellowSpeed::Holds(const VornCarControllInput& inputs) const { return inputs.carSpeed < minSpd; }

}  // namespace vorn
