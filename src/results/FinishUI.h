#pragma once
// The finish screen of the race scene: at the end of the player's race it hides the HUD and, in the
// time trial, shows the total and lap time; in every other mode it animates the place ("#1" "st"),
// shows the player's name and total time, counts the place's reward up, then moves it into the
// account (reward counting down while the account counts up) and writes the new "money" balance
// nine seconds after the finish.
//
// The reward is paid exactly once: by the end of that sequence, or at once when the screen goes
// away before it (the player restarts or leaves the scene early). The balance written is the one
// saved when the transfer begins (or at the early payment) plus the reward, so money earned
// elsewhere in the meantime stays.
//
// Timeline of EndRaceUI (s after the finish): place scale-in at the centre 0.5-2.0, reward box in
// from the left 3.0-3.5, place to its resting place 4.0-4.5, results board in from the right
// 4.2-4.9; reward 0 -> R over 3.5-6.5; account up and reward down over 7.0-9.0; "money" written
// at 9.0.
//
// The layout's own positions are where the reward box and the board rest; they slide in along
// their rows (never across the buttons below them). The place starts where the layout puts it
// (the centre) and rests at placeRestPosition.
//
// In a championship, once the race is scored, the championship's standings take the board's
// column when the board has come to rest (the board hides; the standings window draws where it
// was), and Restart goes: the scored race stands, Next Race or Main Menu lead on.

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"
#include "race/common/FinishScreen.h"
#include "race/common/RaceEndPanel.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// What a finishing place shows and earns.
struct PlaceReward {
  int place = 0;          ///< 1..8 (places beyond 8 show as 8)
  int reward = 0;         ///< money units
  std::string label;      ///< "#1" .. "#8"
  std::string suffix;     ///< "st", "nd", "rd", "th"
};

class FinishUI : public FinishScreen, public RaceEndPanel {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// The place's row of the reward table; nothing (place 0) for a place below 1.
  static PlaceReward RewardForPlace(int place);
  /// A money amount as a label shows it: the nearest whole number, halves to even.
  static std::string MoneyText(float value);

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnLateFrame() override;
  void OnDestroy() override;

  /// Shows the layout of the saved game mode: place and reward, or the time-trial statistics.
  void UpdateUIBasedOnMode();
  /// The single entry point at the end of the player's race (a second call is ignored).
  void EndRaceUI() override;
  void ShowTotalTime();
  void ShowBestLapTime();
  void ImgTween();
  void ShowRewards();
  void ShowResults();
  /// Counts the reward up, then moves it into the account and saves the balance.
  void AnimateRewardAndUpdateAccount(int rewardAmount);
  /// Per-update callback of a number animation.
  void UpdateUI(float value);
  /// Back to the in-race look for a new race (restart): a reward still owed is paid first.
  void ResetForNewRace();
  bool PayPendingReward() override;
  bool rewardPending() const override { return rewardPending_; }
  /// The championship's standings show in the board's column (the board is hidden).
  bool standingsShown() const { return standingsShown_; }

  engine::Handle<engine::GameObject> PlaceText;
  engine::Handle<engine::GameObject> RewardBox;
  engine::Handle<engine::GameObject> Stats;
  engine::Handle<engine::GameObject> ResultsText;
  engine::Handle<engine::GameObject> ScoreBoard;
  engine::Handle<engine::GameObject> Finish;
  engine::Handle<engine::GameObject> TimeFinish;
  engine::Handle<engine::GameObject> RaceHud;
  engine::Handle<engine::GameObject> TimeHud;
  engine::Handle<engine::Text> moneyReward;
  engine::Handle<engine::Text> accountMoney;
  /// Where the place panel rests once the board is in (canvas pixels, local to its parent).
  engine::Vector3 placeRestPosition{-548.0f, 296.0f, 0.0f};
  /// How far left of its resting place the reward box, and right of it the board, start (canvas
  /// pixels): off the widest phone screens.
  float slideDistance = 2600.0f;
  /// The time-trial panel's total-time label (written with TotalTimeText).
  engine::Handle<engine::Text> timeTrialTotalTimeText;
  /// The time-trial panel's fastest-lap label (BestLapText shows the last lap driven).
  engine::Handle<engine::Text> timeTrialBestLapText;
  engine::Handle<engine::Text> nameText;
  /// The player's name, loaded on the first frame.
  std::string name;

 private:
  struct Pose {
    engine::Vector3 position;
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    bool kept = false;
  };
  void KeepPose(const engine::Handle<engine::GameObject>& object, Pose& pose);
  void RestorePose(const engine::Handle<engine::GameObject>& object, const Pose& pose);
  void OnRaceRestarted() { ResetForNewRace(); }
  /// Moves the finish panel's button row so the buttons shown sit centred on it (Restart hidden
  /// leaves no gap at the side).
  void CentreShownButtons();
  void WriteBalance(int balance);

  bool ended_ = false;
  bool rewardPending_ = false;
  int pendingReward_ = 0;
  bool subscribed_ = false;
  /// The board has slid to its resting place (its column is ready for the standings).
  bool boardAtRest_ = false;
  bool standingsShown_ = false;
  bool restartHidden_ = false;
  bool timeTrialFinish_ = false;
  /// The finish panel's Restart button ("Buttons/Restart" under Finish), hidden once a
  /// championship race is scored.
  engine::Handle<engine::GameObject> restartButton_;
  Pose placePose_, rewardPose_, resultsPose_, boardPose_, buttonRowPose_;
};

}  // namespace vorn
