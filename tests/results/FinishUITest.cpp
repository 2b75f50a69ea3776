// The finish screen on the injected clock: the place labels and the reward by place, the count-up
// and the transfer into "money" nine seconds after the finish, the time-trial layout, and the reward
// paid exactly once when the screen goes away early (a restart, leaving the scene).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "race/control/VornStatistics.h"
#include "results/FinishUI.h"
#include "support/RaceTypes.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

// Builds a finish screen by hand in an empty world, with a profile store in a temporary directory,
// and steps it in frames of 0.02 s. A test calls Screen to save the profile values and wake the
// component, then EndRaceUI to start the sequence, then Advance or RunAfterFinish to move the
// clock. The store outlives a single screen, so tests that build several must reset whatever the
// next one should not inherit.
class FinishUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    // The members, and so the profile variable, exist before SetUp runs. Closing the default store
    // here makes the next use open it in the temporary directory.
    engine::ProfileStore::CloseDefault();
  }
  void TearDown() override {
    // The world goes before the store, since a screen that is destroyed with its reward unpaid
    // still writes to the store.
    world_.Shutdown();
    engine::ProfileStore::CloseDefault();
  }

  engine::Text& Label(const std::string& name, engine::GameObject& parent, const std::string& initial = "") {
    engine::GameObject& object = world_.CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.AddComponent<engine::RectTransform>();
    auto* text = object.AddComponent<engine::Text>();
    text->text = initial;
    return *text;
  }

  /// The finish screen with its panels and labels; `mode` is the saved game mode.
  FinishUI& Screen(const std::string& mode, int place, int money) {
    engine::ProfileStore& store = engine::ProfileStore::Default();
    // An empty mode and a place of -100 write no key, which is how a test gets a profile without
    // them. A key left by an earlier screen in the same test stays.
    if (!mode.empty()) store.SetString(ProfileKeys::kGameMode, mode);
    if (place != -100) store.SetInt(ProfileKeys::kPlayerPos, place);
    store.SetInt(ProfileKeys::kMoney, money);
    store.SetString(ProfileKeys::kSomeSaveName, "Alex");
    engine::GameObject& root = world_.CreateGameObject("FinishUI");
    // The root stays inactive until the handles, texts and resting positions are set, so the
    // component does not start on half-filled fields.
    root.SetActive(false);
    auto* ui = root.AddComponent<FinishUI>();
    const auto object = [&](const std::string& name, bool active = true) {
      engine::GameObject& o = world_.CreateGameObject(name);
      o.transform().SetParent(&root.transform(), false);
      o.AddComponent<engine::RectTransform>();
      o.SetActive(active);
      return engine::Handle<engine::GameObject>(&o);
    };
    ui->Hud = object("Hud");
    ui->Finish = object("Finish", false);
    ui->TimeFinish = object("TimeFinish", false);
    ui->RaceHud = object("RaceHud");
    ui->TimeHud = object("TimeHud");
    ui->PlaceText = object("PlaceText");
    ui->RewardBox = object("RewardBox");
    ui->Stats = object("Stats");
    ui->ScoreBoard = object("ScoreBoard");
    // Where the layout rests them: the reward box under the place, the board beside both.
    ui->RewardBox->transform().SetLocalPosition({-548, -64, 0});
    // These resting positions must be in place before the root wakes; the tests expect the waiting
    // panels 2600 units to the side of them.
    ui->ScoreBoard->transform().SetLocalPosition({400, 164, 0});
    ui->ResultsText = object("ResultsText");
    // The placeholders are what a screen with no valid place is expected to keep showing.
    ui->labelText = engine::Handle<engine::Text>(&Label("Place", *ui->PlaceText, "#?"));
    ui->countText = engine::Handle<engine::Text>(&Label("Suffix", *ui->PlaceText, "??"));
    ui->nameText = engine::Handle<engine::Text>(&Label("Name", *ui->PlaceText));
    ui->TotalTimeText = engine::Handle<engine::Text>(&Label("Total", *ui->PlaceText));
    ui->BestLapText = engine::Handle<engine::Text>(&Label("Lap", *ui->Stats));
    ui->moneyReward = engine::Handle<engine::Text>(&Label("Reward", *ui->RewardBox));
    ui->accountMoney = engine::Handle<engine::Text>(&Label("Account", *ui->RewardBox));
    root.SetActive(true);
    // One frame lets the component start before the caller uses it, so the layout for the saved
    // mode can be checked before EndRaceUI.
    world_.RunFrames(1, 0.02f);
    return *ui;
  }

  /// The reward and account labels every 0.5 s of game time from the finish, for `seconds`.
  struct Sample {
    float at;
    std::string reward;
    std::string account;
    int money;
    float rewardX;
    float rewardY;
    float boardY;
  };
  std::vector<Sample> RunAfterFinish(FinishUI& ui, float seconds) {
    std::vector<Sample> samples;
    // Adding a half before the cast rounds to the nearest frame, so a quotient just under 500 for
    // 10 s still gives 500 frames.
    for (int frame = 1; frame <= static_cast<int>(seconds / 0.02f + 0.5f); ++frame) {
      world_.RunFrames(1, 0.02f);
      // 25 frames of 0.02 s are 0.5 s. The first sample is taken at 0.5 s, so index i holds the
      // time (i + 1) * 0.5, and 10 s give 20 samples.
      if (frame % 25 == 0) {
        samples.push_back({static_cast<float>(frame) * 0.02f, ui.moneyReward->text, ui.accountMoney->text,
                           engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney),
                           ui.RewardBox->transform().localPosition().x, ui.RewardBox->transform().localPosition().y,
                           ui.ScoreBoard->transform().localPosition().y});
      }
    }
    return samples;
  }

  void Advance(float seconds) { world_.RunFrames(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }

  // Declaration order matters: the directory must exist before the variable takes its path, and it
  // is removed only after the variable, being destroyed first, has let go of it.
  test::TempDirectory profileDir_;
  test::ScopedEnvironmentVariable profileVariable_{"VORN_PROFILE_DIR", profileDir_.Path().string()};
  engine::LogCapture log_{true};
  engine::World world_;
};

// Only the first three places pay. Place 11 gets the label of place 8, so places past the end of
// the table share its last row.
TEST_F(FinishUITest, TheRewardTableByPlace) {
  struct Case {
    int place;
    int reward;
    const char* label;
    const char* suffix;
  };
  for (const Case& c : {Case{1, 50000, "#1", "st"}, Case{2, 40000, "#2", "nd"}, Case{3, 30000, "#3", "rd"},
                        Case{4, 0, "#4", "th"}, Case{8, 0, "#8", "th"}, Case{11, 0, "#8", "th"}}) {
    const PlaceReward row = FinishUI::RewardForPlace(c.place);
    EXPECT_EQ(row.reward, c.reward) << c.place;
    EXPECT_EQ(row.label, c.label) << c.place;
    EXPECT_EQ(row.suffix, c.suffix) << c.place;
  }
  // Place 0 gives a row whose own place is 0, which marks that there is no placing.
  EXPECT_EQ(FinishUI::RewardForPlace(0).place, 0);
  EXPECT_EQ(FinishUI::MoneyText(2.5f), "2");  // halves to even
  EXPECT_EQ(FinishUI::MoneyText(3.5f), "4");
}

TEST_F(FinishUITest, FirstPlaceCountsUpThenMovesTheRewardIntoTheAccountAtNineSeconds) {
  FinishUI& ui = Screen("Racing", 1, 1200);
  EXPECT_TRUE(ui.RaceHud->activeSelf());
  EXPECT_FALSE(ui.TimeHud->activeSelf());
  ui.EndRaceUI();
  EXPECT_FALSE(ui.Hud->activeSelf());
  EXPECT_TRUE(ui.Finish->activeSelf());
  EXPECT_EQ(ui.labelText->text, "#1");
  EXPECT_EQ(ui.countText->text, "st");
  EXPECT_EQ(ui.nameText->text, "Alex");
  // The full reward is held from the moment of the finish; only the labels count up to it later.
  EXPECT_EQ(ui.m_currentNum, 50000);
  // Until their turn the panels wait off screen on their own rows, so sliding in they never
  // cross the buttons along the bottom.
  EXPECT_EQ(ui.RewardBox->transform().localPosition(), (engine::Vector3{-548 - 2600, -64, 0}));
  EXPECT_EQ(ui.ScoreBoard->transform().localPosition(), (engine::Vector3{400 + 2600, 164, 0}));
  const auto samples = RunAfterFinish(ui, 10.0f);
  // Starts below zero so that the first comparison holds even for a reward of 0.
  int lastReward = -1;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    // The label may still be empty before the count begins, and stoi would throw on that.
    const int reward = s.reward.empty() ? 0 : std::stoi(s.reward);
    if (s.at <= 3.5f) {
      EXPECT_TRUE(s.reward.empty() || reward == 0);
    }
    if (s.at > 3.5f && s.at < 6.5f) {
      EXPECT_GE(reward, lastReward);  // counting up
      EXPECT_LT(reward, 50000);
    }
    // The count-up and the transfer run in the labels only; the stored balance changes in one step
    // at the end, from 1200 to 1200 + 50000 = 51200.
    if (s.at < 9.0f) {
      EXPECT_EQ(s.money, 1200);  // nothing written before the end
    }
    if (s.at >= 9.0f) {
      EXPECT_EQ(s.money, 51200);
      EXPECT_EQ(s.reward, "0");
      EXPECT_EQ(s.account, "51200");
    }
    // In the samples at 7.5, 8.0 and 8.5 s the transfer is under way: the account label is above
    // its start and the reward label below its full value.
    if (s.at > 7.0f && s.at < 9.0f) {
      const int account = std::stoi(s.account);
      EXPECT_GT(account, 1200);
      EXPECT_LT(account, 51200);
      EXPECT_LT(reward, 50000);
    }
    lastReward = reward;
  }
  // Index 12 is (12 + 1) * 0.5 = 6.5 s.
  EXPECT_EQ(samples[12].reward, "50000");  // 6.5 s: the full reward, before the transfer
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    // The heights must not change in any sample, which proves the panels slide along their rows
    // only.
    EXPECT_FLOAT_EQ(s.boardY, 164.0f);
    EXPECT_FLOAT_EQ(s.rewardY, -64.0f);
    if (s.at >= 3.5f) {
      EXPECT_FLOAT_EQ(s.rewardX, -548.0f);  // in before its count begins
    }
  }
  // The place came in at the centre and rests beside the board; the panels ended at their places.
  EXPECT_EQ(ui.RewardBox->transform().localPosition(), (engine::Vector3{-548, -64, 0}));
  EXPECT_EQ(ui.ScoreBoard->transform().localPosition(), (engine::Vector3{400, 164, 0}));
  EXPECT_EQ(ui.PlaceText->transform().localPosition(), ui.placeRestPosition);
  EXPECT_EQ(ui.PlaceText->transform().localScale(), (engine::Vector3{1, 1, 1}));
  // With nothing pending, removing the screen later has no reward left to pay.
  EXPECT_FALSE(ui.rewardPending());
}

TEST_F(FinishUITest, LowerPlacesAndMissingPlacesPayNothingAndRewriteTheBalance) {
  struct Case {
    int place;  ///< -100: no saved place
    const char* label;
    const char* suffix;
  };
  // Place 12 falls back to the last row, while 0 and a missing place leave the placeholders as
  // they were.
  for (const Case& c : {Case{5, "#5", "th"}, Case{12, "#8", "th"}, Case{0, "#?", "??"}, Case{-100, "#?", "??"}}) {
    SCOPED_TRACE(c.place);
    FinishUI& ui = Screen("", c.place, 700);  // no saved mode: the race layout
    ui.EndRaceUI();
    EXPECT_EQ(ui.labelText->text, c.label);
    EXPECT_EQ(ui.countText->text, c.suffix);
    // 9.5 s is past the moment of the transfer, so a reward paid by mistake would show in the
    // balance.
    Advance(9.5f);
    EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney), 700);
    EXPECT_EQ(ui.accountMoney->text, "700");
    world_.DestroyImmediate(ui.gameObject());
    // Without this the -100 case would find the place 0 saved by the case before it.
    engine::ProfileStore::Default().DeleteKey(ProfileKeys::kPlayerPos);
  }
}

// The saved place is 1, which would pay 50000 in a race, so an unchanged 300 shows that the mode
// alone keeps the reward out.
TEST_F(FinishUITest, TimeTrialShowsTheTimesAndLeavesTheMoneyAlone) {
  FinishUI& ui = Screen("TimeTrack", 1, 300);
  EXPECT_FALSE(ui.RaceHud->activeSelf());
  EXPECT_TRUE(ui.TimeHud->activeSelf());
  EXPECT_FALSE(ui.PlaceText->activeSelf());
  EXPECT_FALSE(ui.RewardBox->activeSelf());
  EXPECT_TRUE(ui.Stats->activeSelf());
  ui.EndRaceUI();
  EXPECT_TRUE(ui.TimeFinish->activeSelf());
  EXPECT_FALSE(ui.Finish->activeSelf());
  EXPECT_EQ(ui.TotalTimeText->text, "00:00:00");
  Advance(10.0f);
  EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney), 300);
  EXPECT_FALSE(ui.rewardPending());
}

TEST_F(FinishUITest, TheRewardIsPaidOnceWhenTheScreenGoesAwayEarly) {
  struct Case {
    const char* how;
    float after;  ///< s after the finish
  };
  // Each way out is tried once before the count-up starts and once in the middle of the transfer,
  // when the labels already show part of the reward as moved.
  for (const Case& c : {Case{"restart", 2.0f}, Case{"restart", 7.5f}, Case{"leave", 1.0f}, Case{"leave", 8.0f}}) {
    SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.after));
    FinishUI& ui = Screen("Racing", 2, 1000);
    ui.EndRaceUI();
    Advance(c.after);
    // Money earned while the screen is up. A payment that wrote back the balance remembered from
    // the finish would lose these 5.
    engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney) + 5);
    if (std::string(c.how) == "restart") {
      // A restart keeps the screen object alive and brings the driving display back, so the reward
      // has to be paid on the event, not on destruction.
      VornStatistics::OnRaceRestarted(world_).Invoke();
      EXPECT_TRUE(ui.Hud->activeSelf());
      EXPECT_FALSE(ui.Finish->activeSelf());
    } else {
      world_.Destroy(ui.gameObject());
    }
    // Runs on to 12 s after the finish, past the nine-second transfer, so a sequence that was not
    // stopped would pay a second time.
    Advance(12.0f - c.after);  // what would have been the rest of the sequence
    // The reward once, and the 5 earned meanwhile kept.
    EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney), 41005);
    // After a restart the screen is still there; destroying it now tries the second way out, which
    // must find the reward already paid.
    if (std::string(c.how) == "restart") world_.DestroyImmediate(ui.gameObject());
    world_.RunFrames(1, 0.02f);
    EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney), 41005);
  }
}

}  // namespace
}  // namespace vorn
