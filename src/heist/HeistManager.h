#pragma once
// The heist: state, countdown, drain and payout. StartHeist draws the loot and starts a 100 s
// countdown; every frame the loot drains at moneyPerSecondLoss; EndHeist (from the drop point or
// when the countdown runs out) shows the end dialog, counts the account and the loot on it and
// then adds the loot, rounded half to even, to the saved "money".
//
// The payout is paid exactly once for each ended heist: normally when the dialog's counting ends
// (6 s after the end), and at once when the scene is left, the game quits or another heist ends
// before that.

#include <cstdint>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Text;
}  // namespace engine

namespace vorn {

class HeistManager : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  float moneyStolen = 0.0f;          ///< the sum drawn when the heist started
  float remainingMoney = 0.0f;       ///< still held; drains while the heist runs
  float timeLeft = 100.0f;           ///< seconds of countdown
  float moneyPerSecondLoss = 50.0f;  ///< drain, money per second
  bool isHeistActive = false;
  engine::Handle<engine::Text> moneyText;         ///< the loot while the heist runs
  engine::Handle<engine::Text> timerText;         ///< the countdown, "HH:MM:SS"
  engine::Handle<engine::Text> accountMoneyText;  ///< end dialog: the account balance
  engine::Handle<engine::GameObject> dialoguePanel;  ///< the end dialog
  engine::Handle<engine::Text> robAmountText;     ///< end dialog: the robbed amount
  engine::Handle<engine::Text> bankAccountText;   ///< end dialog caption (its text is the scene's)

  /// Lowest and highest loot drawn when a heist starts.
  static constexpr float kMinLoot = 25000.0f;
  static constexpr float kMaxLoot = 30000.0f;
  /// Length of a heist's countdown, seconds.
  static constexpr float kHeistSeconds = 100.0f;
  /// Length of each counting step of the end dialog, seconds.
  static constexpr float kCountSeconds = 2.0f;

  void StartHeist();
  void EndHeist();
  void UpdateUI();

  /// A payout that has been decided but not yet written to the profile.
  bool payoutPending() const { return payoutPending_; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void ShowDialog(bool shown);
  static void Show(const engine::Handle<engine::Text>& label, float value);
  /// Writes the pending payout to the profile (once) and logs the new balance.
  void SettlePayout();

  bool payoutPending_ = false;
  int32_t pendingBalance_ = 0;  ///< "money" after the pending payout
};

}  // namespace vorn
