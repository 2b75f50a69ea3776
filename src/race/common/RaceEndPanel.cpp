/*
 * Turns a finishing place into label and suffix texts and starts the end animations, skipping each
 * text or animator that is not set.
 */
#include "race/common/RaceEndPanel.h"

#include <algorithm>

namespace vorn {

std::optional<PlaceOrdinal> RaceEndPanel::Ordinal(int place) {
  if (place < 1) return std::nullopt;
  PlaceOrdinal ordinal;
  // Capping comes before the suffix is chosen, so 11 or 22 needs no special case: both show as
  // "#8" with "th".
  ordinal.shown = std::min(place, 8);
  ordinal.label = "#" + std::to_string(ordinal.shown);
  ordinal.suffix = ordinal.shown == 1 ? "st" : ordinal.shown == 2 ? "nd" : ordinal.shown == 3 ? "rd" : "th";
  return ordinal;
}

void RaceEndPanel::PlayEndAnimations() const {
  if (engine::Animator* animator = FinishAnimator.Get()) animator->Play(raceEndedAnimation);
  if (engine::Animator* animator = HomeAnimator.Get()) animator->Play(StandByAnimation);
}

bool RaceEndPanel::ShowPlace(int place) const {
  const std::optional<PlaceOrdinal> ordinal = Ordinal(place);
  if (!ordinal) return false;
  if (engine::Text* t = labelText.Get()) t->text = ordinal->label;
  if (engine::Text* t = countText.Get()) t->text = ordinal->suffix;
  return true;
}

}  // namespace vorn
