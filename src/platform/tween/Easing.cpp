/*
 * Maps easing names to enum values and back through one table, and evaluates a curve by handing
 * the progress to the matching tweeny function. The table and the switch in Ease() each list the
 * curves, so a new curve needs an entry in both as well as in the enum. Nothing here keeps state
 * between calls.
 */
#include "platform/tween/Easing.h"

// tweeny's headers need these first with g++ 12.
#include <cstddef>
#include <cstdint>
#include <tweeny/easing.h>

#include <algorithm>
#include <array>
#include <string>

namespace engine {
namespace {

struct NamedEasing {
  Easing easing;
  std::string_view name;
};

// One linear entry plus ten families of three (in, out, in-out) make 31. The count is written out,
// so a longer list does not compile until it is raised.
constexpr std::array<NamedEasing, 31> kNames{{
    {Easing::Linear, "linear"},
    {Easing::InQuad, "easeInQuad"},       {Easing::OutQuad, "easeOutQuad"},       {Easing::InOutQuad, "easeInOutQuad"},
    {Easing::InCubic, "easeInCubic"},     {Easing::OutCubic, "easeOutCubic"},     {Easing::InOutCubic, "easeInOutCubic"},
    {Easing::InQuart, "easeInQuart"},     {Easing::OutQuart, "easeOutQuart"},     {Easing::InOutQuart, "easeInOutQuart"},
    {Easing::InQuint, "easeInQuint"},     {Easing::OutQuint, "easeOutQuint"},     {Easing::InOutQuint, "easeInOutQuint"},
    {Easing::InSine, "easeInSine"},       {Easing::OutSine, "easeOutSine"},       {Easing::InOutSine, "easeInOutSine"},
    {Easing::InExpo, "easeInExpo"},       {Easing::OutExpo, "easeOutExpo"},       {Easing::InOutExpo, "easeInOutExpo"},
    {Easing::InCirc, "easeInCirc"},       {Easing::OutCirc, "easeOutCirc"},       {Easing::InOutCirc, "easeInOutCirc"},
    {Easing::InBounce, "easeInBounce"},   {Easing::OutBounce, "easeOutBounce"},   {Easing::InOutBounce, "easeInOutBounce"},
    {Easing::InBack, "easeInBack"},       {Easing::OutBack, "easeOutBack"},       {Easing::InOutBack, "easeInOutBack"},
    {Easing::InElastic, "easeInElastic"}, {Easing::OutElastic, "easeOutElastic"}, {Easing::InOutElastic, "easeInOutElastic"},
}};

// A template because tweeny gives each curve its own type. Running from 0 to 1 makes the result
// the eased fraction itself, which callers can scale to their own range.
template <typename Curve>
float Run(const Curve& curve, float t) {
  return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

// A linear scan with an exact, case-sensitive match: "easeInQuad" is found, "EaseInQuad" is not.
std::optional<Easing> EasingFromName(std::string_view name) {
  for (const NamedEasing& named : kNames) {
    if (named.name == name) {
      return named.easing;
    }
  }
  return std::nullopt;
}

std::string_view EasingName(Easing easing) {
  for (const NamedEasing& named : kNames) {
    if (named.easing == easing) {
      return named.name;
    }
  }
  // Reached only for a value that is not in the table; the name agrees with Ease(), which also
  // treats such a value as linear.
  return "linear";
}

// For example, InQuad turns 0.5 into 0.25 and OutQuad turns it into 0.75.
float Ease(Easing easing, float t) {
  using E = tweeny::easing;
  t = std::clamp(t, 0.0f, 1.0f);
  // The curves' own end points are exact; keep them so a finished tween lands on its target.
  if (t <= 0.0f) {
    return 0.0f;
  }
  if (t >= 1.0f) {
    return 1.0f;
  }
  // There is no default case, so a compiler that checks switches over enums can point out a curve
  // that was left out.
  switch (easing) {
    case Easing::Linear: return Run(E::linear, t);
    case Easing::InQuad: return Run(E::quadraticIn, t);
    case Easing::OutQuad: return Run(E::quadraticOut, t);
    case Easing::InOutQuad: return Run(E::quadraticInOut, t);
    case Easing::InCubic: return Run(E::cubicIn, t);
    case Easing::OutCubic: return Run(E::cubicOut, t);
    case Easing::InOutCubic: return Run(E::cubicInOut, t);
    case Easing::InQuart: return Run(E::quarticIn, t);
    case Easing::OutQuart: return Run(E::quarticOut, t);
    case Easing::InOutQuart: return Run(E::quarticInOut, t);
    case Easing::InQuint: return Run(E::quinticIn, t);
    case Easing::OutQuint: return Run(E::quinticOut, t);
    case Easing::InOutQuint: return Run(E::quinticInOut, t);
    case Easing::InSine: return Run(E::sinusoidalIn, t);
    case Easing::OutSine: return Run(E::sinusoidalOut, t);
    case Easing::InOutSine: return Run(E::sinusoidalInOut, t);
    case Easing::InExpo: return Run(E::exponentialIn, t);
    case Easing::OutExpo: return Run(E::exponentialOut, t);
    case Easing::InOutExpo: return Run(E::exponentialInOut, t);
    case Easing::InCirc: return Run(E::circularIn, t);
    case Easing::OutCirc: return Run(E::circularOut, t);
    case Easing::InOutCirc: return Run(E::circularInOut, t);
    case Easing::InBounce: return Run(E::bounceIn, t);
    case Easing::OutBounce: return Run(E::bounceOut, t);
    case Easing::InOutBounce: return Run(E::bounceInOut, t);
    case Easing::InBack: return Run(E::backIn, t);
    case Easing::OutBack: return Run(E::backOut, t);
    case Easing::InOutBack: return Run(E::backInOut, t);
    case Easing::InElastic: return Run(E::elasticIn, t);
    case Easing::OutElastic: return Run(E::elasticOut, t);
    case Easing::InOutElastic: return Run(E::elasticInOut, t);
  }
  // Only a value outside the enumerators gets here; it eases linearly.
  return t;
}

}  // namespace engine
