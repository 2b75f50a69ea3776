#pragma once
// Frame and physics time of one World. Clocks count whole microseconds
// internally, so a run stepped with the same deltas repeats exactly and a
// 0.02 s step divides a second into exactly 50 steps.

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Game time in seconds: scaled, and the fixed-step time while a fixed step runs.
  float time() const { return Seconds(inFixedStep_ ? fixedTimeUs_ : timeUs_); }
  double timeAsDouble() const { return SecondsD(inFixedStep_ ? fixedTimeUs_ : timeUs_); }
  /// Seconds since the last frame (scaled); the fixed delta inside a fixed step; 0 at time scale 0.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : Seconds(deltaUs_); }
  /// Real seconds since the last frame, ignoring the time scale.
  float unscaledDeltaTime() const { return Seconds(unscaledDeltaUs_); }
  /// Real seconds since the world started (from the injected clock).
  float unscaledTime() const { return Seconds(unscaledTimeUs_); }
  float realtimeSinceStartup() const { return Seconds(unscaledTimeUs_); }
  /// Game time of the last fixed step, seconds.
  float fixedTime() const { return Seconds(fixedTimeUs_); }
  /// Length of one fixed step, seconds (default 0.02).
  float fixedDeltaTime() const { return Seconds(fixedDeltaUs_); }
  /// Multiplies game time; 0 pauses fixed steps and gives frames a delta of 0.
  float timeScale() const { return timeScale_; }
  /// Largest scaled delta one frame may add, seconds (caps the fixed steps per frame).
  float maximumDeltaTime() const { return Seconds(maximumDeltaUs_); }
  /// Frames completed so far.
  uint64_t frameCount() const { return frameCount_; }
  bool inFixedTimeStep() const { return inFixedStep_; }
  /// Fixed steps run in the current (or last) frame.
  int fixedStepsThisFrame() const { return fixedStepsThisFrame_; }

  /// Frames per second the windowed loop aims for; 0 leaves the host's own target.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0; }

  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  void SetFixedDeltaTime(float seconds);
  void SetMaximumDeltaTime(float seconds);

  // Microsecond clocks for the engine's own bookkeeping.
  int64_t timeUs() const { return timeUs_; }
  int64_t unscaledTimeUs() const { return unscaledTimeUs_; }
  static int64_t ToMicroseconds(double seconds);

 private:
  friend class World;

  static float Seconds(int64_t us) { return static_cast<float>(static_cast<double>(us) * 1e-6); }
  static double SecondsD(int64_t us) { return static_cast<double>(us) * 1e-6; }

  /// Starts a frame of `unscaledSeconds`; returns the scaled microseconds it adds.
  int64_t BeginFrame(float unscaledSeconds);

  int64_t timeUs_ = 0;
  int64_t deltaUs_ = 0;
  int64_t unscaledTimeUs_ = 0;
  int64_t unscaledDeltaUs_ = 0;
  int64_t fixedTimeUs_ = 0;
  int64_t fixedDeltaUs_ = 20000;
  int64_t maximumDeltaUs_ = 333333;
  int targetFrameRate_ = 0;
  int64_t accumulatorUs_ = 0;
  float timeScale_ = 1.0f;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  int fixedStepsThisFrame_ = 0;
};

}  // namespace engine
