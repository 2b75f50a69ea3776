/*
 * Runs a heist from a random loot through a countdown that drains it to a payout into the saved
 * profile. StartHeist fills the state, OnFrame counts it down, and EndHeist is reached when time
 * runs out or from outside. EndHeist fixes the new balance at once and then plays a chain of
 * counting labels, while the profile is written in SettlePayout. That happens at the end of the
 * chain, or sooner if the component is destroyed, the application quits or another heist ends
 * first.
 */
#include "heist/HeistManager.h"

#include "heist/HeistText.h"
#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Text.h"

namespace vorn {

void HeistManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<HeistManager>("HeistManager")
      .Field("moneyStolen", &HeistManager::moneyStolen)
      .Field("remainingMoney", &HeistManager::remainingMoney)
      .Field("timeLeft", &HeistManager::timeLeft)
      .Field("moneyPerSecondLoss", &HeistManager::moneyPerSecondLoss)
      .Field("isHeistActive", &HeistManager::isHeistActive)
      .Field("moneyText", &HeistManager::moneyText)
      .Field("timerText", &HeistManager::timerText)
      .Field("accountMoneyText", &HeistManager::accountMoneyText)
      .Field("dialoguePanel", &HeistManager::dialoguePanel)
      .Field("robAmountText", &HeistManager::robAmountText)
      .Field("bankAccountText", &HeistManager::bankAccountText);
}

void HeistManager::OnCreate() { ShowDialog(false); }

void HeistManager::StartHeist() {
  moneyStolen = world().random().Range(kMinLoot, kMaxLoot);
  remainingMoney = moneyStolen;
  timeLeft = kHeistSeconds;
  isHeistActive = true;
  engine::Log::Message("Heist started");
  // Puts away the end dialog if the last heist's is still open.
  ShowDialog(false);
}

void HeistManager::OnFrame() {
  if (!isHeistActive) {
    return;
  }
  // Written as a negation so that a timeLeft that is not a number ends the heist too. The check
  // comes before the subtraction, so a heist whose time runs out in this frame ends in the next
  // one.
  if (!(timeLeft > 0.0f)) {
    EndHeist();
    return;
  }
  const float dt = world().time().deltaTime();
  timeLeft -= dt;
  // Scaled by the frame's time, so the loss per second doesn't depend on the frame rate: a rate of
  // 100 takes 2 in a frame of 0.02 s.
  remainingMoney -= moneyPerSecondLoss * dt;
  UpdateUI();
}

void HeistManager::UpdateUI() {
  if (engine::Text* timer = timerText.Get()) {
    timer->text = heist_text::Timer(timeLeft);
  }
  if (engine::Text* money = moneyText.Get()) {
    money->text = heist_text::Money(remainingMoney);
  }
}

void HeistManager::EndHeist() {
  // Cleared first, so neither OnFrame nor the drop point ends the same heist again.
  isHeistActive = false;
  engine::Log::Message("Heist finished! You have: $" + heist_text::PlainFloat(remainingMoney));
  // A payout still counting on the dialog is written first, so this one adds to it.
  SettlePayout();
  engine::ProfileStore& profile = engine::ProfileStore::Default();
  const int32_t current = profile.GetInt(ProfileKeys::kMoney, 0);
  // Halves go to the even neighbour: 250.5 pays 250 and 251.5 pays 252.
  const int32_t payout = engine::text::RoundHalfEven(remainingMoney);
  // Worked out before the labels start counting, so the amount saved doesn't depend on how far
  // they get.
  pendingBalance_ = current + payout;
  payoutPending_ = true;
  ShowDialog(true);

  engine::TweenService& tweens = engine::TweenService::Of(world());
  engine::GameObject* owner = &gameObject();
  const float currentValue = static_cast<float>(current);
  // With 1000 in the account and 250 left of the loot, the account label first counts from 0 to
  // 1000, then the loot label from 0 to 250. Last, the loot runs back to 0 while the account
  // climbs to 1250.
  tweens.Value(owner, 0.0f, currentValue, kCountSeconds)
      .SetEase(engine::Easing::OutQuart)
      .OnUpdate([this](float v) { Show(accountMoneyText, v); })
      .OnComplete([this, owner, currentValue] {
        engine::TweenService& chain = engine::TweenService::Of(world());
        chain.Value(owner, 0.0f, remainingMoney, kCountSeconds)
            .SetEase(engine::Easing::OutQuart)
            .OnUpdate([this](float v) { Show(robAmountText, v); })
            .OnComplete([this, owner, currentValue] {
              engine::TweenService& last = engine::TweenService::Of(world());
              const float balance = static_cast<float>(pendingBalance_);
              last.Value(owner, remainingMoney, 0.0f, kCountSeconds)
                  .SetEase(engine::Easing::OutQuart)
                  .OnUpdate([this](float v) { Show(robAmountText, v); });
              // Runs alongside the loot's count down to zero; of the two, this one carries the
              // call that saves the payout.
              last.Value(owner, currentValue, balance, kCountSeconds)
                  .SetEase(engine::Easing::OutQuart)
                  .OnUpdate([this](float v) { Show(accountMoneyText, v); })
                  .OnComplete([this] { SettlePayout(); });
            });
      });
}

// payoutPending_ lets the tween chain, OnDestroy, OnApplicationQuit and EndHeist all call this:
// the first call writes the balance and later ones do nothing until another heist ends.
void HeistManager::SettlePayout() {
  if (!payoutPending_) {
    return;
  }
  payoutPending_ = false;
  engine::ProfileStore& profile = engine::ProfileStore::Default();
  profile.SetInt(ProfileKeys::kMoney, pendingBalance_);
  profile.Save();
  engine::Log::Message("New account balance: $" + std::to_string(pendingBalance_));
}

// Saves a payout whose labels were still counting when the component went away.
void HeistManager::OnDestroy() { SettlePayout(); }

void HeistManager::OnApplicationQuit() { SettlePayout(); }

void HeistManager::ShowDialog(bool shown) {
  if (engine::GameObject* panel = dialoguePanel.Get()) {
    panel->SetActive(shown);
  }
}

void HeistManager::Show(const engine::Handle<engine::Text>& label, float value) {
  if (engine::Text* text = label.Get()) {
    text->text = heist_text::Money(value);
  }
}

}  // namespace vorn
