/*
 * Looks up a fixed set of colours and a fog density by style name and writes them to the world's
 * render settings, with the sky as a procedural skybox material. Apply and Reset write the same
 * five settings, so a setting added to one belongs in the other as well.
 */
#include "visual/TrackAtmosphere.h"

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "visual/ProceduralTextures.h"

namespace vorn {

namespace {
engine::Color Rgb(const float (&c)[3]) { return {c[0], c[1], c[2], 1.0f}; }
}  // namespace

// Matches the name exactly, case included. The values are positional, in the struct's field order
// (sky tint, horizon, ground, cloud, ambient, density, fog), so reordering the colour fields would
// mix them up without a compile error.
TrackAtmosphereLook TrackAtmosphereOf(std::string_view style) {
  if (style == "mountain") {
    return {{0.24f, 0.44f, 0.8f}, {0.72f, 0.8f, 0.9f}, {0.36f, 0.38f, 0.34f}, {1.0f, 1.0f, 1.0f},
            {0.36f, 0.39f, 0.44f}, 0.0016f, {0.7f, 0.78f, 0.88f}};
  }
  if (style == "beach") {
    return {{0.16f, 0.46f, 0.9f}, {0.78f, 0.88f, 0.96f}, {0.7f, 0.62f, 0.46f}, {1.0f, 0.98f, 0.95f},
            {0.4f, 0.4f, 0.4f}, 0.0009f, {0.8f, 0.87f, 0.95f}};
  }
  if (style == "city") {
    return {{0.32f, 0.46f, 0.7f}, {0.76f, 0.76f, 0.76f}, {0.34f, 0.34f, 0.34f}, {0.92f, 0.92f, 0.94f},
            {0.38f, 0.38f, 0.4f}, 0.0022f, {0.68f, 0.69f, 0.72f}};
  }
  if (style == "ice") {
    // The densest fog of the set: at 300 m, exp(-(0.0035 * 300)^2) leaves about 0.33 of a
    // surface's own colour, against 0.93 for the beach's 0.0009.
    return {{0.46f, 0.6f, 0.8f}, {0.86f, 0.9f, 0.95f}, {0.8f, 0.83f, 0.88f}, {0.96f, 0.97f, 1.0f},
            {0.46f, 0.5f, 0.56f}, 0.0035f, {0.84f, 0.88f, 0.93f}};
  }
  return {{0.22f, 0.45f, 0.85f}, {0.74f, 0.84f, 0.94f}, {0.33f, 0.35f, 0.28f}, {1.0f, 1.0f, 1.0f},
          {0.35f, 0.38f, 0.42f}, 0.0012f, {0.74f, 0.82f, 0.92f}};
}

void ApplyTrackAtmosphere(engine::World& world, std::string_view style) {
  const TrackAtmosphereLook look = TrackAtmosphereOf(style);
  auto sky = std::make_shared<engine::Material>("Skybox/Procedural");
  sky->SetName("Track Sky");
  sky->SetColor("_SkyTint", Rgb(look.skyTint));
  sky->SetColor("_HorizonColor", Rgb(look.horizon));
  sky->SetColor("_GroundColor", Rgb(look.ground));
  sky->SetColor("_CloudColor", Rgb(look.cloudColour));
  sky->SetTexture("_CloudTex", ProceduralTextures::Clouds());
  engine::RenderSettings& settings = engine::RenderSettings::Of(world);
  settings.skybox = std::move(sky);
  settings.ambientLight = Rgb(look.ambient);
  settings.fog = look.fogDensity > 0.0f;
  settings.fogDensity = look.fogDensity;
  settings.fogColor = Rgb(look.fogColour);
}

void ResetTrackAtmosphere(engine::World& world) {
  engine::RenderSettings& settings = engine::RenderSettings::Of(world);
  // A freshly built settings object supplies the defaults, so nothing has to be saved before a
  // track is applied.
  const engine::RenderSettings defaults;
  settings.skybox = defaults.skybox;
  settings.ambientLight = defaults.ambientLight;
  settings.fog = defaults.fog;
  settings.fogDensity = defaults.fogDensity;
  settings.fogColor = defaults.fogColor;
}

}  // namespace vorn
