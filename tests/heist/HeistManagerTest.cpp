// The heist: the drawn loot, the drain, the countdown and its display, the robbery and drop
// points, the end dialog's counting and the payout into "money", paid exactly once.

#include <gtest/gtest.h>

#include "HeistTestWorld.h"
#include "heist/DropPointTrigger.h"
#include "heist/HeistManager.h"
#include "heist/HeistText.h"
#include "heist/StartHeistTrigger.h"
#include "profile/ProfileKeys.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vorn::heist_test {
namespace {

// Wires a manager, a robbery point and a drop point to bare interface objects and drives them by
// direct calls instead of a moving car. Entering the robbery point opens the dialog, ProceedRob
// starts the heist, and the drop point or the countdown ends it; the end dialog then counts for
// about six seconds before the sum reaches the profile. Time passes just where a test calls Run,
// so whatever is checked straight after a call happened within that call. The draw is random,
// which is why tests that need exact sums overwrite the money fields after accepting.
class HeistManagerTest : public HeistWorld {
 protected:
  void SetUp() override {
    HeistWorld::SetUp();
    engine::GameObject& ui = world_.CreateGameObject("UI");
    auto label = [&](const char* name) {
      engine::GameObject& object = world_.CreateGameObject(name);
      object.transform().SetParent(&ui.transform());
      return object.AddComponent<engine::Text>();
    };
    money_ = label("Money");
    timer_ = label("Timer");
    account_ = label("Account");
    rob_ = label("Rob");
    dialog_ = &world_.CreateGameObject("EndDialog");
    robDialog_ = &world_.CreateGameObject("RobDialog");
    // The robbery dialog and the marker are hidden by hand, but the end dialog is left showing so
    // that hiding it is the manager's own work.
    robDialog_->SetActive(false);
    marker_ = &world_.CreateGameObject("EndRob");
    marker_->SetActive(false);
    engine::GameObject& managerObject = world_.CreateGameObject("HeistManager");
    manager_ = managerObject.AddComponent<HeistManager>();
    manager_->moneyText = money_;
    manager_->timerText = timer_;
    manager_->accountMoneyText = account_;
    manager_->robAmountText = rob_;
    manager_->dialoguePanel = dialog_;
    manager_->OnCreate();  // hides the dialog now that it is wired
    engine::GameObject& bank = world_.CreateGameObject("Bank");
    bankCollider_ = bank.AddComponent<engine::BoxCollider>();
    start_ = bank.AddComponent<StartHeistTrigger>();
    start_->heistManager = manager_;
    start_->RobDialog = robDialog_;
    start_->EndRob = marker_;
    engine::GameObject& drop = world_.CreateGameObject("Drop");
    drop_ = drop.AddComponent<DropPointTrigger>();
    // Both points are given the same manager, the one place that knows whether a heist is running.
    drop_->heistManager = manager_;
  }

  // Goes the player's way in one call, entering the point and confirming, without a frame in
  // between; loot and countdown are still untouched when it returns.
  void Accept() {
    start_->OnTriggerEnter(*bankCollider_);
    start_->ProceedRob();
  }
  // A profile without a saved balance reads as 0, which the countdown test relies on for its first
  // payout.
  int Money() const { return engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney, 0); }

  engine::Text *money_ = nullptr, *timer_ = nullptr, *account_ = nullptr, *rob_ = nullptr;
  engine::GameObject *dialog_ = nullptr, *robDialog_ = nullptr, *marker_ = nullptr;
  engine::BoxCollider* bankCollider_ = nullptr;
  HeistManager* manager_ = nullptr;
  StartHeistTrigger* start_ = nullptr;
  DropPointTrigger* drop_ = nullptr;
};

TEST_F(HeistManagerTest, AcceptingDrawsTheLootAndStartsTheCountdown) {
  EXPECT_FALSE(dialog_->activeSelf()) << "the end dialog starts hidden";
  start_->OnTriggerEnter(*bankCollider_);
  EXPECT_TRUE(robDialog_->activeSelf());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message, "Player entered StartHeistTrigger - Heist started"));
  start_->ProceedRob();
  EXPECT_FALSE(robDialog_->activeSelf());
  EXPECT_TRUE(marker_->activeSelf()) << "the drop-point marker shows";
  EXPECT_TRUE(manager_->isHeistActive);
  // The sum is drawn at random, so just its range can be checked.
  EXPECT_GE(manager_->moneyStolen, 25000.0f);
  EXPECT_LE(manager_->moneyStolen, 30000.0f);
  // No frame has run since accepting, so nothing has drained yet and exact equality is right.
  EXPECT_EQ(manager_->remainingMoney, manager_->moneyStolen);
  EXPECT_EQ(manager_->timeLeft, 100.0f);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message, "Heist started"));
}

TEST_F(HeistManagerTest, RejectingClosesTheDialogAndStartsNothing) {
  start_->OnTriggerEnter(*bankCollider_);
  start_->RejectRob();
  EXPECT_FALSE(robDialog_->activeSelf());
  EXPECT_FALSE(manager_->isHeistActive);
  EXPECT_FALSE(marker_->activeSelf());
}

TEST_F(HeistManagerTest, TheDialogsButtonsAcceptAndReject) {
  engine::GameObject& acceptObject = world_.CreateGameObject("Accept");
  auto* accept = acceptObject.AddComponent<engine::Button>();
  engine::GameObject& rejectObject = world_.CreateGameObject("Reject");
  auto* reject = rejectObject.AddComponent<engine::Button>();
  start_->acceptButton = accept;
  start_->rejectButton = reject;
  // The buttons are connected when the trigger is created, so OnCreate has to run again after both
  // fields are set, or the clicks would reach nothing.
  start_->OnCreate();
  start_->OnTriggerEnter(*bankCollider_);
  reject->Click();
  EXPECT_FALSE(robDialog_->activeSelf());
  EXPECT_FALSE(manager_->isHeistActive);
  // Rejecting does not use the point up: entering again opens the dialog for a second decision.
  start_->OnTriggerEnter(*bankCollider_);
  accept->Click();
  EXPECT_TRUE(manager_->isHeistActive);
}

TEST_F(HeistManagerTest, TheDropPointTenSecondsInPaysTheDrainedLootAndTheAccountCountsUpFromTheOldBalance) {
  engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, 4000);
  Accept();
  // Replaces the random draw with a round sum in both fields: 27000 less 10 s at 50 a second
  // leaves 26500.
  manager_->moneyStolen = manager_->remainingMoney = 27000.0f;
  Run(10.0f);
  EXPECT_NEAR(manager_->remainingMoney, 26500.0f, 1.01f) << "10 s at 50 a second, to within one frame";
  EXPECT_EQ(timer_->text, "00:01:30");
  drop_->OnTriggerEnter(*bankCollider_);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message, "Object entered DropPointTrigger - Heist ended"));
  EXPECT_FALSE(manager_->isHeistActive);
  EXPECT_TRUE(dialog_->activeSelf());
  const int payout = engine::text::RoundHalfEven(manager_->remainingMoney);
  EXPECT_NEAR(payout, 26500, 1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message,
                            "Heist finished! You have: $" + heist_text::PlainFloat(manager_->remainingMoney)));
  // The dialog counts in three stages of about two seconds: the old balance, then the loot, then
  // the loot moving into the account. The checks after 2, 4 and 6.1 s each look at the end of one
  // stage.
  Run(2.0f);
  EXPECT_EQ(account_->text, "4000") << "the old balance counted up first";
  Run(2.0f);
  EXPECT_EQ(rob_->text, std::to_string(payout)) << "then the loot";
  EXPECT_EQ(Money(), 4000) << "nothing is written while the dialog counts";
  Run(2.1f);
  EXPECT_EQ(rob_->text, "0");
  EXPECT_EQ(account_->text, std::to_string(4000 + payout));
  // The write comes with the end of the last stage, so the profile and the account text agree from
  // then on.
  EXPECT_EQ(Money(), 4000 + payout);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message, "New account balance: $" + std::to_string(4000 + payout)));
}

TEST_F(HeistManagerTest, TheCountdownRunningOutPaysLikeTheDropPointAndTheTimerNeverShowsANegativeTime) {
  Accept();
  manager_->moneyStolen = manager_->remainingMoney = 28000.0f;
  // Ending takes two frames: the first takes timeLeft below zero with the heist still active, the
  // second sees the negative value and ends it. The stored time may therefore be negative, and the
  // display has to hold it at zero.
  manager_->timeLeft = 0.01f;  // the next frame crosses zero
  Run(kStep);
  EXPECT_LT(manager_->timeLeft, 0.0f);
  EXPECT_EQ(timer_->text, "00:00:00");
  EXPECT_TRUE(manager_->isHeistActive) << "the frame after crossing ends it";
  Run(kStep);
  EXPECT_FALSE(manager_->isHeistActive);
  Run(6.1f);
  EXPECT_EQ(Money(), engine::text::RoundHalfEven(manager_->remainingMoney));

  // A whole heist run out: the drawn sum less 100 s of drain.
  engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, 0);
  Accept();
  const float drawn = manager_->moneyStolen;
  // One second more than the countdown covers the frames needed to notice the end. The drain stops
  // with the heist, so the loss is 100 x 50 = 5000 and not 5050.
  Run(101.0f);
  EXPECT_FALSE(manager_->isHeistActive);
  EXPECT_NEAR(manager_->remainingMoney, drawn - 5000.0f, 1.01f);
  Run(6.1f);
  EXPECT_EQ(Money(), engine::text::RoundHalfEven(manager_->remainingMoney));
}

TEST_F(HeistManagerTest, TheDropPointBeforeAcceptingOrDuringThePayoutDoesNothing) {
  drop_->OnTriggerEnter(*bankCollider_);
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Message, "Object entered DropPointTrigger - Heist ended"));
  EXPECT_FALSE(dialog_->activeSelf());
  Accept();
  drop_->OnTriggerEnter(*bankCollider_);
  // The first, valid arrival has just logged the same line; clearing it means a match further down
  // can come from the second arrival alone.
  log_.Clear();
  Run(1.0f);
  drop_->OnTriggerEnter(*bankCollider_);
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Message, "Object entered DropPointTrigger - Heist ended"));
  // Together with the second before it this makes 6.5 s, past the end of the counting, so a
  // doubled payout would have been logged by now.
  Run(5.5f);
  int balances = 0;
  for (const auto& entry : log_.Entries()) balances += entry.text.rfind("New account balance", 0) == 0 ? 1 : 0;
  EXPECT_EQ(balances, 1);
}

TEST_F(HeistManagerTest, TheRobberyPointDuringAHeistReopensTheDialogAndAcceptingRestartsIt) {
  Accept();
  Run(30.0f);
  EXPECT_NEAR(manager_->timeLeft, 70.0f, 0.05f);
  start_->OnTriggerEnter(*bankCollider_);
  EXPECT_TRUE(robDialog_->activeSelf());
  start_->ProceedRob();
  // Accepting again starts from the full countdown and full loot; nothing of the 30 s already
  // played carries over.
  EXPECT_EQ(manager_->timeLeft, 100.0f);
  EXPECT_EQ(manager_->remainingMoney, manager_->moneyStolen);
  EXPECT_TRUE(manager_->isHeistActive);
}

TEST_F(HeistManagerTest, HalvesArePaidAsTheirEvenNeighbour) {
  struct Case {
    float remaining;
    int paid;
  };
  // 12.5 and 13.5 lie between two whole numbers and go to the even one, 12 and 14. 26499.5 goes up
  // to 26500 for the same reason, while 26500.4 is no half and is simply rounded to the nearest.
  for (const Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{26499.5f, 26500}, Case{26500.4f, 26500}}) {
    SCOPED_TRACE(c.remaining);
    // Reset in each case, because the payout of the case before has already been added to the
    // saved balance.
    engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, 100);
    // Setting the fields directly skips the random draw and the drain, so exactly c.remaining is
    // paid.
    manager_->isHeistActive = true;
    manager_->remainingMoney = c.remaining;
    manager_->EndHeist();
    Run(6.1f);
    EXPECT_EQ(Money(), 100 + c.paid);
  }
}

TEST_F(HeistManagerTest, ThePayoutIsPaidOnceWhenThePlayerLeavesBeforeTheDialogEnds) {
  engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, 500);
  manager_->isHeistActive = true;
  manager_->remainingMoney = 20000.0f;
  manager_->EndHeist();
  Run(1.0f);
  EXPECT_TRUE(manager_->payoutPending());
  // Destroying the manager in the middle of the count must settle the outstanding payout at once,
  // as nothing would be left to finish the counting. manager_ must not be used after the next
  // step.
  world_.Destroy(manager_->gameObject());  // the scene is left
  Run(kStep);
  EXPECT_EQ(Money(), 20500);
  // Longer than a whole count, so a payment still waiting somewhere would show up as a second
  // 20000.
  Run(7.0f);
  EXPECT_EQ(Money(), 20500) << "paid exactly once";
  int balances = 0;
  for (const auto& entry : log_.Entries()) balances += entry.text == "New account balance: $20500" ? 1 : 0;
  EXPECT_EQ(balances, 1);
}

TEST_F(HeistManagerTest, ASecondHeistEndingWhileTheFirstCountsKeepsBothPayouts) {
  engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, 0);
  manager_->isHeistActive = true;
  manager_->remainingMoney = 20000.0f;
  manager_->EndHeist();
  Run(1.0f);
  // One second into the first count the first payout is still unpaid when a new heist begins on
  // the same manager.
  Accept();
  manager_->remainingMoney = 21000.0f;
  manager_->EndHeist();
  // No frame has run since the second heist was accepted, so the first 20000 was written by these
  // calls and not by the dialog finishing. The second count then starts from that balance and ends
  // at 41000.
  EXPECT_EQ(Money(), 20000) << "the first payout is settled before the second is counted";
  Run(6.1f);
  EXPECT_EQ(Money(), 41000);
}

TEST(HeistTextTest, TimerMoneyAndLogNumbers) {
  struct TimerCase {
    float seconds;
    const char* shown;
  };
  // Seconds are cut off, not rounded: 3725.9 is 1 h, 2 min and 5 s, and 59.99 still shows 59.
  // Times below zero show as zero.
  for (const TimerCase c : {TimerCase{100.0f, "00:01:40"}, TimerCase{3725.9f, "01:02:05"}, TimerCase{59.99f, "00:00:59"},
                            TimerCase{0.0f, "00:00:00"}, TimerCase{-0.02f, "00:00:00"}}) {
    EXPECT_EQ(heist_text::Timer(c.seconds), c.shown) << c.seconds;
  }
  EXPECT_EQ(heist_text::Money(26512.5f), "26512");
  EXPECT_EQ(heist_text::Money(26513.5f), "26514");
  // Rounds to zero and must be shown without a minus sign.
  EXPECT_EQ(heist_text::Money(-0.4f), "0");
  EXPECT_EQ(heist_text::PlainFloat(26512.5f), "26512.5");
  EXPECT_EQ(heist_text::PlainFloat(27000.0f), "27000");
  // The log text uses the fewest digits that still identify the float, so 24125.46 and 0.1 appear
  // as typed although neither can be stored exactly.
  EXPECT_EQ(heist_text::PlainFloat(24125.46f), "24125.46");
  EXPECT_EQ(heist_text::PlainFloat(0.1f), "0.1");
}

}  // namespace
}  // namespace vorn::heist_test
