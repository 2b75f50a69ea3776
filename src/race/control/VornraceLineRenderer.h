#pragma once
// One piece of the racing line: a strip on the road laid from its centre waypoint to the next,
// coloured by how the followed car's speed compares with the speed recommended there. The
// gradient's value at 0 marks "you may go faster" (the car 2 km/h or more below the recommended
// speed), its value at 1 "slow down" (at or above it). Only the pieces in the 99 waypoints ahead
// of the followed car are recoloured, once every nextActionTime per piece; the piece just behind
// the car is reset to the "faster" colour. Each piece keeps one override block, made on its first
// frame, and never copies its material. The world's VornRacingLineColours reads the followed car
// once a frame and recolours only the pieces near it.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "visual/ColourGradient.h"

namespace engine {
class ComponentRegistry;
class Renderer;
}  // namespace engine

namespace vorn {

/// What a racing-line piece reads of the followed car.
struct RaceLineFollowedCar {
  /// The car's progress waypoint (the first centre waypoint ahead of it).
  int progressWaypoint = 0;
  /// Its speed (km/h).
  float speed = 0.0f;
  /// Recommended speed at each centre waypoint, in units of `recommendedScale` km/h (the AI
  /// driver keeps m/s: 3.6); a waypoint past the list reads 0.
  const std::vector<float>* recommendedSpeeds = nullptr;
  float recommendedScale = 3.6f;
  float RecommendedSpeed(int waypoint) const;
};

class VornraceLineRenderer : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Gives the piece its strip when the scene has none for it.
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  /// Waypoints from the followed car's progress waypoint whose pieces are recoloured
  /// (S < myNumber < S + kWindow).
  static constexpr int kWindow = 100;

  /// One frame of recolouring for this followed car (none: nothing happens), at game time `now`
  /// with the game's time scale and whether the race is running.
  void Recolour(const RaceLineFollowedCar* car, float now, float timeScale, bool raceRunning);

  float TimerStart() const;
  float getEllapsedTime(float startTime1) const;

  /// The colour the piece's override block holds now (the gradient at 0 before any recolouring).
  engine::Color currentColour() const;

  /// Index of the centre waypoint this piece lies on.
  int myNumber = 0;
  /// Seconds between recolourings.
  float nextActionTime = 0.2f;
  /// Colour property set on the piece's material.
  std::string colorPropertyName = "_Color";
  /// 0 "faster" .. 1 "slower".
  ColourGradient gradient;
  /// Start of the current interval (s of game time).
  float startTime = 0.0f;
  /// Seconds since startTime.
  float ellapsedT = 0.0f;
  /// Last recommended speed read for this piece (km/h).
  float myMaxSpeed = 0.0f;
  /// The drawn piece.
  engine::Handle<engine::Renderer> myRenderer;
  /// Holds the colour override.
  engine::MaterialPropertyBlock materialPropertyBlock;
  /// Where the strip ends: the next waypoint in this piece's own frame (m), and its width (m).
  engine::Vector3 stripEnd{0.0f, 0.0f, 4.0f};
  float stripWidth = 0.7f;

 private:
  void SetColour(engine::Color colour);
  bool started_ = false;
};

/// The default gradient: green (faster), yellow, red (slower).
ColourGradient DefaultRacingLineGradient();

}  // namespace vorn
