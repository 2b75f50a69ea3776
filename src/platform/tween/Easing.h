#pragma once
// Easing curves by name ("easeOutQuart", "easeInOutCubic", "linear", ...): progress 0..1 in,
// eased progress out (0 at 0, 1 at 1; elastic and back curves overshoot in between).

#include <optional>
#include <string_view>

namespace engine {

enum class Easing {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBounce, OutBounce, InOutBounce,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
};

/// "linear", "easeInQuad", "easeOutQuad", "easeInOutQuad", ... "easeOutElastic" (the
/// Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Bounce, Back and Elastic families); nullopt when unknown.
std::optional<Easing> EasingFromName(std::string_view name);
std::string_view EasingName(Easing easing);
/// The eased progress for progress t in [0, 1] (t is clamped).
float Ease(Easing easing, float t);

}  // namespace engine
