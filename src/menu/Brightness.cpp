/*
 * Feeds the brightness value to an image effect on the same object. OnStart switches the component
 * off if the shader is unusable, OnFrame creates what is missing and pushes the value, and
 * OnDisable turns the effect off and drops the material.
 */
#include "menu/Brightness.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

void Brightness::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<Brightness>("Brightness")
      .Field("shaderDerp", &Brightness::shaderDerp)
      .Field("brightness", &Brightness::brightness);
}

void Brightness::OnStart() {
  const engine::Shader* shader = shaderDerp.empty() ? nullptr : engine::Shader::Find(shaderDerp);
  if (!shader || !shader->FindProperty("_Brightness")) {
    engine::Log::Warning("The brightness filter has no usable shader; it is switched off.");
    SetEnabled(false);
  }
}

void Brightness::OnFrame() {
  if (!material_) {
    material_ = std::make_shared<engine::Material>(shaderDerp);
    material_->SetName("Brightness (not saved)");
  }
  // The effect outlives a disable, so enabling again reuses it with a new material instead of
  // adding a second one.
  engine::ImageEffect* effect = effect_.Get();
  if (!effect) {
    effect = gameObject().AddComponent<engine::ImageEffect>();
    effect_ = engine::Handle<engine::ImageEffect>(effect);
  }
  effect->material = material_;
  effect->SetEnabled(true);
  // Set each frame, so changes to brightness show without further calls.
  material_->SetFloat("_Brightness", brightness);
}

void Brightness::OnDisable() {
  if (engine::ImageEffect* effect = effect_.Get()) effect->SetEnabled(false);
  material_.reset();
}

}  // namespace vorn
