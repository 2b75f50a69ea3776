/*
 * Advances a texture offset every late frame, writes it to the renderer's material and then, if
 * FacesCamera allows, turns the object to the main camera. ArrowURP runs the same code and changes
 * only that last choice.
 */
#include "visual/Animationtexture.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "visual/ArrowURP.h"

namespace vorn {

template <typename T>
void Animationtexture::RegisterFields(engine::ComponentRegistry& registry, const char* name) {
  // Member pointers of the base, seen as members of T so the registry knows the concrete type.
  registry.RegisterComponent<T>(name)
      .Field("AnimationSpeed", static_cast<engine::Vector2 T::*>(&Animationtexture::AnimationSpeed))
      .Field("uvOffset", static_cast<engine::Vector2 T::*>(&Animationtexture::uvOffset))
      .Field("rend", static_cast<engine::Handle<engine::Renderer> T::*>(&Animationtexture::rend));
}

void Animationtexture::Register(engine::ComponentRegistry& registry) {
  RegisterFields<Animationtexture>(registry, "Animationtexture");
}

// Defined here because the body of RegisterFields is visible only in this source file.
void ArrowURP::Register(engine::ComponentRegistry& registry) { RegisterFields<ArrowURP>(registry, "ArrowURP"); }

void Animationtexture::OnStart() {
  // A renderer already assigned is kept; the search only fills an empty handle.
  if (!rend) {
    rend = engine::Handle<engine::Renderer>(gameObject().GetComponent<engine::Renderer>());
  }
}

void Animationtexture::OnLateFrame() {
  // Advances before the renderer check, so the scroll keeps its pace while the renderer is
  // disabled. At -0.5 per second, two seconds shift the texture by one full width.
  uvOffset += AnimationSpeed * world().time().deltaTime();
  engine::Renderer* renderer = rend.Get();
  if (!renderer || !renderer->enabled()) {
    return;
  }
  renderer->material().SetTextureOffset("_BaseMap", uvOffset);
  if (FacesCamera()) {
    if (const engine::Camera* camera = engine::Camera::main(world())) {
      transform().LookAt(camera->transform().position());
    }
  }
}

}  // namespace vorn
