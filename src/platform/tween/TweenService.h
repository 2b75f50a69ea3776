#pragma once
// Tweens on game time: a float through a callback, an object's local position, local scale or
// rotation, or a CanvasGroup's alpha, over a duration after a delay, along a named easing curve.
//
//   auto& tweens = engine::TweenService::Of(world());
//   tweens.Value(&gameObject(), 0.0f, 50000.0f, 3.0f)
//       .SetDelay(3.5f).SetEase("easeOutQuart")
//       .OnUpdate([this](float v) { label->text = FormatMoney(v); })
//       .OnComplete([this] { PayOut(); });
//
// Rules:
// - Times are game time (scaled; paused at time scale 0), counted in microseconds, so long
//   tweens neither drift nor wrap.
// - Position and scale tweens start from the value the object has when the delay ends.
// - A later tween of the same property on the same object takes over when it starts: the
//   earlier one stops writing but keeps its schedule, so its completion still runs on time.
// - Completions due in the same frame run in creation order. A tween created inside a
//   completion starts from that completion's exact time, so chains keep their timeline.
// - Tweens of a destroyed object are dropped without callbacks; CancelAll drops them at once.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/WorldService.h"
#include "platform/tween/Easing.h"

namespace engine {

class CanvasGroup;
class TweenService;
class World;

using TweenId = uint64_t;

/// Sets the options of a tween just created (valid until the next frame).
class TweenBuilder {
 public:
  TweenBuilder(TweenService& service, TweenId id) : service_(&service), id_(id) {}
  /// Seconds of game time before the tween starts.
  TweenBuilder& SetDelay(float seconds);
  /// An easing by name; unknown names log a warning and ease linearly.
  TweenBuilder& SetEase(std::string_view easingName);
  TweenBuilder& SetEase(Easing easing);
  /// Runs the tween this many more times after the first (-1: for ever; it never completes).
  TweenBuilder& SetRepeat(int repeats);
  /// Value tweens: the value each frame; other tweens: the eased progress 0..1.
  TweenBuilder& OnUpdate(std::function<void(float)> onUpdate);
  TweenBuilder& OnComplete(std::function<void()> onComplete);
  TweenId id() const { return id_; }

 private:
  TweenService* service_;
  TweenId id_;
};

class TweenService final : public WorldService {
 public:
  /// The world's tween service, added on first use.
  static TweenService& Of(World& world);
  explicit TweenService(World& world) : world_(world) {}

  /// From `from` to `to` over `durationSeconds`; `owner` (may be null) ties it to an object.
  TweenBuilder Value(GameObject* owner, float from, float to, float durationSeconds);
  TweenBuilder MoveLocal(GameObject& object, const Vector3& to, float durationSeconds);
  TweenBuilder ScaleLocal(GameObject& object, const Vector3& to, float durationSeconds);
  /// Turns the object about its local `axis` by `degrees` over the duration (repeat for spinning).
  TweenBuilder RotateLocal(GameObject& object, const Vector3& axis, float degrees, float durationSeconds);
  TweenBuilder Alpha(CanvasGroup& group, float to, float durationSeconds);

  /// Drops a tween without its completion. Unknown ids are ignored.
  void Cancel(TweenId id);
  /// Drops every tween of an object (value tweens it owns, its transform's and its groups').
  void CancelAll(GameObject& object);
  bool IsTweening(const GameObject& object) const;
  int activeCount() const { return static_cast<int>(tweens_.size()); }

  void OnFrame(World& world, float deltaSeconds) override;

 private:
  friend class TweenBuilder;
  enum class Property { Value, LocalPosition, LocalScale, Rotation, Alpha };
  struct Tween {
    TweenId id = 0;
    Property property = Property::Value;
    Handle<GameObject> object;      ///< owner or target (empty for a free value tween)
    bool hasObject = false;         ///< the tween dies with `object`
    Handle<CanvasGroup> group;      ///< alpha tweens
    float from = 0.0f, to = 0.0f;   ///< value and alpha tweens
    Vector3 fromVector, toVector;   ///< position and scale tweens; rotation: the axis in toVector
    float degrees = 0.0f;           ///< rotation tweens
    float lastEased = 0.0f;         ///< rotation tweens: eased progress already applied
    int64_t createdUs = 0;
    int64_t cycleStartUs = 0;  ///< start of the current repetition
    int64_t delayUs = 0;
    int64_t durationUs = 0;
    Easing easing = Easing::Linear;
    int repeatsLeft = 0;
    bool started = false;
    bool superseded = false;
    bool done = false;
    bool cancelled = false;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
  };

  TweenBuilder Add(Tween tween);
  Tween* Find(TweenId id);
  void Begin(Tween& tween);
  void Apply(Tween& tween, float progress);
  int64_t NowUs() const;

  World& world_;
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
  int64_t timeBaseUs_ = -1;  ///< while a completion runs: its exact time
};

}  // namespace engine
