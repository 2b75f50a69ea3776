/*
 * Registers seven empty component types under their own class names and without fields; a marker
 * class added to the header needs its line here too.
 */
#include "visual/SceneMarkers.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void RegisterSceneMarkers(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ButtonHolder>("ButtonHolder");
  registry.RegisterComponent<shade>("shade");
  registry.RegisterComponent<Cinematic>("Cinematic");
  registry.RegisterComponent<AudioManager>("AudioManager");
  registry.RegisterComponent<PlayerBase>("PlayerBase");
  registry.RegisterComponent<DummyShaderLibrary>("DummyShaderLibrary");
  registry.RegisterComponent<ShadersDummy>("ShadersDummy");
}

}  // namespace vorn
