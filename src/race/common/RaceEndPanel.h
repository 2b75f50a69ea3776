#pragma once
// What the two end-of-race panels share, the stats overlay's and the finish screen's: the labels
// and animators the scene gives both, the place written as a label and its suffix ("#1" "st"),
// and the animations both start when the player's race ends. Each panel derives from it beside
// its component base and registers the fields under the same names.

#include <optional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "race/common/NumberAnimationData.h"

namespace vorn {

/// A finishing place as the panels write it.
struct PlaceOrdinal {
  int shown = 0;       ///< the place, 1..8 (places beyond 8 show as 8)
  std::string label;   ///< "#1" .. "#8"
  std::string suffix;  ///< "st", "nd", "rd", "th"
};

class RaceEndPanel {
 public:
  /// The place as written; nothing for a place below 1.
  static std::optional<PlaceOrdinal> Ordinal(int place);

  /// The panel's animator plays raceEndedAnimation, the buttons' animator StandByAnimation.
  void PlayEndAnimations() const;
  /// Writes the place on labelText and its suffix on countText; nothing (and false) below place 1.
  bool ShowPlace(int place) const;

  engine::Handle<engine::Animator> UIAnimator;
  engine::Handle<engine::Animator> FinishAnimator;
  engine::Handle<engine::Animator> HomeAnimator;
  engine::Handle<engine::GameObject> Hud;
  std::string raceEndedAnimation = "Play";
  std::string StandByAnimation = "Wait";
  engine::Handle<engine::Text> labelText;
  engine::Handle<engine::Text> countText;
  engine::Handle<engine::Text> statusText;
  engine::Handle<engine::Text> BestLapText;
  engine::Handle<engine::Text> TotalTimeText;
  engine::Handle<engine::Text> _numberText;
  std::string label;
  std::string countSt;
  int pos = 0;
  NumberAnimationData _data;
  /// What the panel's number counts to (on the finish screen: the place's reward, money units).
  int m_currentNum = 0;

 protected:
  ~RaceEndPanel() = default;
};

}  // namespace vorn
