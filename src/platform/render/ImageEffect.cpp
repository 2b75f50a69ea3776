/*
 * Makes ImageEffect known to the component registry, with its material as the one named field.
 */
#include "platform/render/ImageEffect.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/MaterialField.h"

namespace engine {

void ImageEffect::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<ImageEffect>("ImageEffect").Field("material", &ImageEffect::material);
}

}  // namespace engine
