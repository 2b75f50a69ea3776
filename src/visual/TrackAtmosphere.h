#pragma once
// The sky, fog and ambient light of a track's scenery style: a hazy blue sky over the mountains,
// a clear warm one at the beach, a grey city haze, a pale cold sky and thick fog on ice. Each has
// a sun and a cloud layer.

#include <string_view>

namespace engine {
class World;
}

namespace vorn {

struct TrackAtmosphereLook {
  float skyTint[3];
  float horizon[3];
  float ground[3];
  float cloudColour[3];
  float ambient[3];
  /// Exponential-squared fog density per metre (0: no fog).
  float fogDensity;
  float fogColour[3];
};

/// The look of a style ("mountain", "countryside", "city", "ice", "beach"); others read as countryside.
TrackAtmosphereLook TrackAtmosphereOf(std::string_view style);
/// Sets the world's sky, fog and ambient light to the style's look.
void ApplyTrackAtmosphere(engine::World& world, std::string_view style);
/// Back to the engine's defaults (when the track goes away).
void ResetTrackAtmosphere(engine::World& world);

}  // namespace vorn
