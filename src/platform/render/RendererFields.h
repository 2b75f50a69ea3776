#pragma once
// Registers the scene-file fields every renderer has ("material", "castShadows",
// "receiveShadows", "cullDistance") on a renderer type's registration.

#include "platform/data/ComponentRegistry.h"
#include "platform/render/MaterialField.h"
#include "platform/render/Renderer.h"

namespace engine {

template <typename T>
TypeBuilder<T>& AddRendererFields(TypeBuilder<T>& builder) {
  using MaterialMember = std::shared_ptr<Material> T::*;
  using FlagMember = bool T::*;
  return builder.Field("material", static_cast<MaterialMember>(&Renderer::sharedMaterial))
      .Field("castShadows", static_cast<FlagMember>(&Renderer::castShadows))
      .Field("receiveShadows", static_cast<FlagMember>(&Renderer::receiveShadows))
      .Field("cullDistance", static_cast<float T::*>(&Renderer::cullDistance));
}

}  // namespace engine
