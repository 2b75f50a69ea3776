/*
 * Registers the racing-line piece and its configurable fields with the component registry, by
 * name.
 */
#include "race/track/VornraceLineRenderer.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void VornraceLineRenderer::Register(engine::ComponentRegistry& registry) {
  // startTime, ellapsedT and myMaxSpeed are not registered: they hold running state.
  registry.RegisterComponent<VornraceLineRenderer>("VornraceLineRenderer")
      .Field("myNumber", &VornraceLineRenderer::myNumber)
      .Field("nextActionTime", &VornraceLineRenderer::nextActionTime)
      .Field("colorPropertyName", &VornraceLineRenderer::colorPropertyName);
}

}  // namespace vorn
