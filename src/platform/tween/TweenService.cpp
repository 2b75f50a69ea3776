/*
 * Keeps a list of running tweens and moves them forward once per frame on the world's scaled game
 * clock. The creating methods add an entry and return a builder, which finds the entry again by id
 * to set delay, easing, repeats and callbacks. OnFrame() starts tweens whose delay has passed,
 * applies their progress, then runs the completion callbacks and finally erases finished entries.
 * Cancelling only marks an entry, so the list is never shortened while it is being walked.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

// ---- builder ----

TweenBuilder& TweenBuilder::SetDelay(float seconds) {
  // The builder keeps an id, not a pointer, because adding tweens can move the entries; once the
  // tween has been erased, its setters do nothing.
  if (auto* t = service_->Find(id_)) t->delayUs = Time::ToMicroseconds(std::max(0.0f, seconds));
  return *this;
}

TweenBuilder& TweenBuilder::SetEase(std::string_view easingName) {
  const std::optional<Easing> easing = EasingFromName(easingName);
  if (!easing) {
    Log::Warning("Unknown easing \"" + std::string(easingName) + "\"; the tween eases linearly.");
  }
  return SetEase(easing.value_or(Easing::Linear));
}

TweenBuilder& TweenBuilder::SetEase(Easing easing) {
  if (auto* t = service_->Find(id_)) t->easing = easing;
  return *this;
}

TweenBuilder& TweenBuilder::SetRepeat(int repeats) {
  // Counts the extra runs after the first: 2 plays the tween three times. Every negative value
  // becomes -1, which is never counted down and so repeats without end.
  if (auto* t = service_->Find(id_)) t->repeatsLeft = std::max(-1, repeats);
  return *this;
}

TweenBuilder& TweenBuilder::OnUpdate(std::function<void(float)> onUpdate) {
  if (auto* t = service_->Find(id_)) t->onUpdate = std::move(onUpdate);
  return *this;
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> onComplete) {
  if (auto* t = service_->Find(id_)) t->onComplete = std::move(onComplete);
  return *this;
}

// ---- creating and cancelling ----

TweenService& TweenService::Of(World& world) {
  if (TweenService* tweens = world.GetService<TweenService>()) {
    return *tweens;
  }
  return world.AddService<TweenService>(world);
}

// While a completion callback runs, the time is the moment its tween ended, not the frame's time.
// If a tween ends at 1000000 and the frame is at 1010000, a follow-up added in the callback starts
// at 1000000, so chains do not drift by part of a frame.
int64_t TweenService::NowUs() const { return timeBaseUs_ >= 0 ? timeBaseUs_ : world_.time().timeUs(); }

TweenBuilder TweenService::Add(Tween tween) {
  tween.id = nextId_++;
  tween.createdUs = NowUs();
  const TweenId id = tween.id;
  tweens_.push_back(std::move(tween));
  return TweenBuilder(*this, id);
}

// The pointer holds only until the list next grows or is erased from; keep the id across
// callbacks.
TweenService::Tween* TweenService::Find(TweenId id) {
  for (Tween& tween : tweens_) {
    if (tween.id == id) {
      return &tween;
    }
  }
  return nullptr;
}

TweenBuilder TweenService::Value(GameObject* owner, float from, float to, float durationSeconds) {
  Tween tween;
  tween.property = Property::Value;
  tween.object = owner;
  // Tells a tween that never had an owner from one whose owner has since gone; only the latter is
  // ended by OnFrame().
  tween.hasObject = owner != nullptr;
  tween.from = from;
  tween.to = to;
  tween.durationUs = Time::ToMicroseconds(std::max(0.0f, durationSeconds));
  return Add(std::move(tween));
}

TweenBuilder TweenService::MoveLocal(GameObject& object, const Vector3& to, float durationSeconds) {
  Tween tween;
  tween.property = Property::LocalPosition;
  tween.object = &object;
  tween.hasObject = true;
  tween.toVector = to;
  tween.durationUs = Time::ToMicroseconds(std::max(0.0f, durationSeconds));
  return Add(std::move(tween));
}

TweenBuilder TweenService::ScaleLocal(GameObject& object, const Vector3& to, float durationSeconds) {
  TweenBuilder builder = MoveLocal(object, to, durationSeconds);
  // The entry was added just above, so Find() succeeds. Changing the property now is early enough,
  // since Begin() reads it only when the tween first runs.
  Find(builder.id())->property = Property::LocalScale;
  return builder;
}

TweenBuilder TweenService::RotateLocal(GameObject& object, const Vector3& axis, float degrees, float durationSeconds) {
  // The axis travels in toVector, the field that holds the target for moves and scales.
  TweenBuilder builder = MoveLocal(object, axis, durationSeconds);
  Tween* tween = Find(builder.id());
  tween->property = Property::Rotation;
  tween->degrees = degrees;
  return builder;
}

TweenBuilder TweenService::Alpha(CanvasGroup& group, float to, float durationSeconds) {
  Tween tween;
  tween.property = Property::Alpha;
  tween.object = &group.gameObject();
  tween.hasObject = true;
  tween.group = &group;
  tween.to = to;
  tween.durationUs = Time::ToMicroseconds(std::max(0.0f, durationSeconds));
  return Add(std::move(tween));
}

void TweenService::Cancel(TweenId id) {
  if (Tween* tween = Find(id)) {
    tween->done = true;
    // Marked apart from done, so that a tween cancelled after finishing in this frame, but before
    // its callback, does not call onComplete.
    tween->cancelled = true;
  }
}

void TweenService::CancelAll(GameObject& object) {
  for (Tween& tween : tweens_) {
    if (tween.hasObject && tween.object.Get() == &object) {
      tween.done = true;
      tween.cancelled = true;
    }
  }
}

bool TweenService::IsTweening(const GameObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tween) {
    return !tween.done && tween.hasObject && tween.object.Get() == &object;
  });
}

// ---- running ----

void TweenService::Begin(Tween& tween) {
  tween.started = true;
  // Counted from the planned start, not from the frame that notices it: with a start due at
  // 1500000 and a frame at 1510000, the tween is already 10000 in. Start values are read here,
  // after the delay, so earlier changes to the object are respected.
  tween.cycleStartUs = tween.createdUs + tween.delayUs;
  if (tween.property == Property::LocalPosition) {
    tween.fromVector = tween.object->transform().localPosition();
  } else if (tween.property == Property::LocalScale) {
    tween.fromVector = tween.object->transform().localScale();
  } else if (tween.property == Property::Alpha && tween.group) {
    tween.from = tween.group->alpha;
  }
  // Value tweens write to no object property, so several with one owner run side by side.
  if (tween.property == Property::Value) {
    return;
  }
  // The tween that starts last takes over the property. Older ones stop writing to it but keep
  // their clock and callbacks; a tween still in its delay displaces nothing.
  for (Tween& other : tweens_) {
    if (&other != &tween && other.started && !other.done && other.property == tween.property &&
        other.object == tween.object) {
      other.superseded = true;
    }
  }
}

void TweenService::Apply(Tween& tween, float progress) {
  const float eased = Ease(tween.easing, progress);
  if (!tween.superseded) {
    switch (tween.property) {
      case Property::Value:
        break;
      case Property::LocalPosition:
        tween.object->transform().SetLocalPosition(Vector3::LerpUnclamped(tween.fromVector, tween.toVector, eased));
        break;
      case Property::LocalScale:
        tween.object->transform().SetLocalScale(Vector3::LerpUnclamped(tween.fromVector, tween.toVector, eased));
        break;
      case Property::Rotation: {
        Transform& t = tween.object->transform();
        // Only the change since the last call is added, so other rotations of the object are kept.
        // With 90 degrees, going from 0.25 to 0.5 turns it by 22.5.
        t.SetLocalRotation(t.localRotation() * Quaternion::AngleAxis((eased - tween.lastEased) * tween.degrees,
                                                                     tween.toVector));
        break;
      }
      case Property::Alpha:
        if (tween.group) {
          tween.group->alpha = tween.from + (tween.to - tween.from) * eased;
        }
        break;
    }
  }
  tween.lastEased = eased;
  if (tween.onUpdate) {
    // The callback may add tweens (and move this one in memory): call a copy.
    const std::function<void(float)> onUpdate = tween.onUpdate;
    // Value tweens report the interpolated value, the others the eased progress, even when
    // superseded.
    onUpdate(tween.property == Property::Value ? tween.from + (tween.to - tween.from) * eased : eased);
  }
}

void TweenService::OnFrame(World& world, float /*deltaSeconds*/) {
  const int64_t now = world.time().timeUs();
  struct Completion {
    TweenId id;
    int64_t atUs;
  };
  std::vector<Completion> completions;
  // The count is fixed up front, so tweens added by callbacks wait for the next frame. Entries are
  // indexed anew after each Apply(), as a callback may have moved them.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (tweens_[i].done) {
      continue;
    }
    if (tweens_[i].hasObject && !tweens_[i].object) {
      tweens_[i].done = true;  // its object is gone
      continue;
    }
    if (now < tweens_[i].createdUs + tweens_[i].delayUs) {
      continue;
    }
    if (!tweens_[i].started) {
      Begin(tweens_[i]);
    }
    // Whole repetitions that ended since the last frame.
    while (tweens_[i].repeatsLeft != 0 && now >= tweens_[i].cycleStartUs + tweens_[i].durationUs &&
           tweens_[i].durationUs > 0) {
      // Each finished cycle lands on its end before the next begins. With a duration of 100000,
      // two repeats and 250000 elapsed, this runs twice and leaves progress at 0.5. Resetting
      // lastEased lets a rotation add its full angle again in every cycle.
      Apply(tweens_[i], 1.0f);
      tweens_[i].cycleStartUs += tweens_[i].durationUs;
      tweens_[i].lastEased = 0.0f;
      if (tweens_[i].repeatsLeft > 0) {
        --tweens_[i].repeatsLeft;
      }
    }
    const Tween& tween = tweens_[i];
    const int64_t elapsed = now - tween.cycleStartUs;
    // A zero duration completes at once, whatever its repeat count, and avoids dividing by zero.
    const float progress = tween.durationUs <= 0 ? 1.0f
                                                 : static_cast<float>(static_cast<double>(elapsed) /
                                                                      static_cast<double>(tween.durationUs));
    Apply(tweens_[i], std::min(progress, 1.0f));
    if (progress >= 1.0f) {
      tweens_[i].done = true;
      completions.push_back({tweens_[i].id, tweens_[i].cycleStartUs + tweens_[i].durationUs});
    }
  }
  // Callbacks run after the walk, in list order, and each tween is looked up again because an
  // earlier callback may have cancelled it.
  for (const Completion& completion : completions) {
    Tween* tween = Find(completion.id);
    if (!tween || tween->cancelled || !tween->onComplete) {
      continue;
    }
    // A copy, since the callback may add tweens and move the entry that holds it.
    const std::function<void()> onComplete = tween->onComplete;
    timeBaseUs_ = completion.atUs;
    onComplete();
    timeBaseUs_ = -1;
  }
  std::erase_if(tweens_, [](const Tween& tween) { return tween.done; });
}

}  // namespace engine
