#pragma once
// Components without behaviour that scenes carry as markers (objects found by type, or places
// kept for scene wiring). Each is registered so scene files that name them load cleanly.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class ButtonHolder final : public engine::Component {};
class shade final : public engine::Component {};
class Cinematic final : public engine::Component {};
class AudioManager final : public engine::Component {};
class PlayerBase final : public engine::Component {};
class DummyShaderLibrary final : public engine::Component {};
class ShadersDummy final : public engine::Component {};

void RegisterSceneMarkers(engine::ComponentRegistry& registry);

}  // namespace vorn
