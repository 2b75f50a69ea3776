/*
 * Registers the animation's start value and duration under fixed names, so the registry can reach
 * both fields by name.
 */
#include "race/common/NumberAnimationData.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void NumberAnimationData::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<NumberAnimationData>("NumberAnimationData")
      .Field("_total", &NumberAnimationData::_total)
      .Field("_animationTime", &NumberAnimationData::_animationTime);
}

}  // namespace vorn
