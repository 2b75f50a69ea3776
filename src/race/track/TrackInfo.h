#pragma once
// What a track scene says about itself: its names, style, lap and the reference lap that the
// track builder computed for a point-mass car (benchmarks compare the AI's laps against it).
// While it exists the scene's sky, fog and ambient light are those of its style.

#include <string>

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class TrackInfo : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// The sky, fog and ambient light of the style are set while the track is loaded.
  void OnCreate() override;
  void OnDestroy() override;

  /// Name of the track description the scene was built from ("green_lands").
  std::string trackName;
  /// Scene name ("Green Lands Track").
  std::string sceneName;
  /// Set up for a lone car against the clock.
  bool timeTrial = false;
  /// Scenery style ("mountain", "countryside", "city", "ice", "beach").
  std::string style;
  /// Road surface ("asphalt", "concrete", "cobbles", "snow").
  std::string surface = "asphalt";
  /// Closed loop (laps) or point to point.
  bool closed = true;
  /// Length of the lap along the centre line (m).
  float lapLength = 0.0f;
  /// Number of standing-start grid slots.
  int gridSlots = 0;
  /// Minimum lap time of the reference point mass (s); 0 when not computed.
  float referenceLapTime = 0.0f;
  /// Car used for the reference lap: friction coefficient, top speed (m/s),
  /// full-throttle acceleration and braking (m/s^2).
  float referenceMu = 0.0f;
  float referenceTopSpeed = 0.0f;
  float referenceAccel = 0.0f;
  float referenceBrake = 0.0f;
};

}  // namespace vorn
