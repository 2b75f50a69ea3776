/*
 * Runs the finish screen as delayed tweens started by EndRaceUI, while OnLateFrame watches for a
 * scored championship race. Two chains run side by side: the panels (ImgTween, ShowRewards,
 * ShowResults, each started when the one before completes) and the money count in
 * AnimateRewardAndUpdateAccount. rewardPending_ ties the money chain to the early payment, so
 * whichever comes first clears it and pays. OnStart has to store the layout's poses before the
 * race ends, because the start offsets, the slide targets and the reset use them. ResetForNewRace
 * puts the screen back when the race restarts.
 */
#include "results/FinishUI.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/tween/TweenService.h"
#include "platform/physics/vehicle/CinematicCamera.h"
#include "platform/physics/vehicle/VehicleCamera.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllerAI.h"
#include "race/common/Extensions.h"
#include "race/control/VornStatistics.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornDriverNameLabel.h"

namespace vorn {

namespace {

// Indexed by place - 1, so it needs an entry for each place Ordinal can return.
constexpr std::array<int, 8> kRewards{50000, 40000, 30000, 0, 0, 0, 0, 0};
/// The finish panel's Restart button, below its Finish object.
constexpr std::string_view kRestartButtonPath = "Buttons/Restart";

bool IsTimeTrial() {
  return engine::ProfileStore::Default().GetString(ProfileKeys::kGameMode) == ProfileKeys::kGameModeTimeTrack;
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) t->text = std::move(text);
}

}  // namespace

void FinishUI::Register(engine::ComponentRegistry& registry) {
  using Text = engine::Handle<engine::Text>;
  // Fields with an explicit type are inherited: a pointer such as &FinishUI::Hud has the type of
  // the base class that declares the member, so the field type is spelled out for them.
  registry.RegisterComponent<FinishUI>("FinishUI")
      .Field("PlaceText", &FinishUI::PlaceText)
      .Field("RewardBox", &FinishUI::RewardBox)
      .Field("Stats", &FinishUI::Stats)
      .Field("ResultsText", &FinishUI::ResultsText)
      .Field("ScoreBoard", &FinishUI::ScoreBoard)
      .Field<engine::Handle<engine::Animator>>("UIAnimator", &FinishUI::UIAnimator)
      .Field<engine::Handle<engine::Animator>>("FinishAnimator", &FinishUI::FinishAnimator)
      .Field<engine::Handle<engine::Animator>>("HomeAnimator", &FinishUI::HomeAnimator)
      .Field<engine::Handle<engine::GameObject>>("Hud", &FinishUI::Hud)
      .Field("Finish", &FinishUI::Finish)
      .Field("TimeFinish", &FinishUI::TimeFinish)
      .Field("RaceHud", &FinishUI::RaceHud)
      .Field("TimeHud", &FinishUI::TimeHud)
      .Field("moneyReward", &FinishUI::moneyReward)
      .Field("accountMoney", &FinishUI::accountMoney)
      .Field("placeRestPosition", &FinishUI::placeRestPosition)
      .Field("slideDistance", &FinishUI::slideDistance)
      .Field<std::string>("raceEndedAnimation", &FinishUI::raceEndedAnimation)
      .Field<std::string>("StandByAnimation", &FinishUI::StandByAnimation)
      .Field<Text>("labelText", &FinishUI::labelText)
      .Field<Text>("countText", &FinishUI::countText)
      .Field<Text>("statusText", &FinishUI::statusText)
      .Field<Text>("BestLapText", &FinishUI::BestLapText)
      .Field<Text>("TotalTimeText", &FinishUI::TotalTimeText)
      .Field("timeTrialTotalTimeText", &FinishUI::timeTrialTotalTimeText)
      .Field("timeTrialBestLapText", &FinishUI::timeTrialBestLapText)
      .Field("nameText", &FinishUI::nameText)
      .Field<std::string>("label", &FinishUI::label)
      .Field<std::string>("countSt", &FinishUI::countSt)
      .Field<int>("pos", &FinishUI::pos)
      .Field<Text>("_numberText", &FinishUI::_numberText)
      .Field<NumberAnimationData>("_data", &FinishUI::_data);
}

// Place 2 reads kRewards[1] and earns 40000. When Ordinal gives nothing, the default row goes back
// with place 0 and reward 0, so no index is formed from a bad place.
PlaceReward FinishUI::RewardForPlace(int place) {
  PlaceReward row;
  const std::optional<PlaceOrdinal> ordinal = Ordinal(place);
  if (!ordinal) return row;
  row.place = ordinal->shown;
  row.reward = kRewards[static_cast<size_t>(row.place - 1)];
  row.label = ordinal->label;
  row.suffix = ordinal->suffix;
  return row;
}

std::string FinishUI::MoneyText(float value) { return std::to_string(engine::text::RoundHalfEven(value)); }

void FinishUI::OnEnable() {
  // The flag pairs each Add with one Remove, so enabling twice in a row cannot make a restart run
  // the reset twice.
  if (!subscribed_) {
    VornStatistics::OnRaceRestarted(world()).Add(this, &FinishUI::OnRaceRestarted);
    subscribed_ = true;
  }
}

void FinishUI::OnDisable() {
  if (subscribed_) {
    VornStatistics::OnRaceRestarted(world()).Remove(this, &FinishUI::OnRaceRestarted);
    subscribed_ = false;
  }
}

void FinishUI::OnStart() {
  VornDriverNameLabel::SetCovered(world(), VornDriverNameLabel::Cover::FinishScreen, false);  // none left from a scene before
  name = engine::ProfileStore::Default().GetString(ProfileKeys::kSomeSaveName);
  UpdateUIBasedOnMode();
  const bool timeTrial = IsTimeTrial();
  SetActive(RaceHud, !timeTrial);
  SetActive(TimeHud, timeTrial);
  // These are the layout's untouched poses. They must be taken before EndRaceUI pushes the box and
  // the board aside, or the panels would slide back to the wrong spot.
  KeepPose(PlaceText, placePose_);
  KeepPose(RewardBox, rewardPose_);
  KeepPose(ResultsText, resultsPose_);
  KeepPose(ScoreBoard, boardPose_);
  if (const engine::GameObject* finish = Finish.Get()) {
    if (engine::Transform* restart = finish->transform().Find(kRestartButtonPath)) {
      restartButton_ = engine::Handle<engine::GameObject>(&restart->gameObject());
    }
  }
}

void FinishUI::OnLateFrame() {
  // After the tweens of the frame, before its UI pass: the standings window is placed for it.
  if (!ended_) return;
  ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  const bool scored = system && system->ResultsShown();
  // Acts only when the scored state changes, so the button row is not measured and moved on each
  // frame. The button is switched first because CentreShownButtons counts active buttons only.
  if (scored != restartHidden_) {
    restartHidden_ = scored;
    SetActive(restartButton_, !scored);
    CentreShownButtons();
  }
  if (!scored) return;
  engine::GameObject* board = ScoreBoard.Get();
  const engine::RectTransform* column = board ? board->GetComponent<engine::RectTransform>() : nullptr;
  if (!column || timeTrialFinish_) return;  // nowhere to put it: the window takes its own place
  // The standings wait for the board's slide to end. Until then the window is given no rectangle,
  // and the board stays visible while it moves.
  const bool swap = boardAtRest_;
  if (swap != standingsShown_) {
    standingsShown_ = swap;
    board->SetActive(!swap);
  }
  system->PlaceResultsWindow(swap ? std::optional<engine::Rect>(column->ScreenRect()) : std::nullopt);
}

void FinishUI::OnDestroy() {
  // Leaving the scene before the transfer ended: the reward is not lost.
  PayPendingReward();
  VornDriverNameLabel::SetCovered(world(), VornDriverNameLabel::Cover::FinishScreen, false);
}

void FinishUI::UpdateUIBasedOnMode() {
  const bool timeTrial = IsTimeTrial();
  SetActive(PlaceText, !timeTrial);
  SetActive(RewardBox, !timeTrial);
  SetActive(Stats, timeTrial);
}

void FinishUI::EndRaceUI() {
  if (ended_) {
    return;
  }
  ended_ = true;
  VornDriverNameLabel::SetCovered(world(), VornDriverNameLabel::Cover::FinishScreen, true);
  const bool timeTrial = IsTimeTrial();
  // Kept for OnLateFrame, which must not look for a board column after a time trial, where the
  // Finish panel is not opened.
  timeTrialFinish_ = timeTrial;
  SetActive(Hud, false);
  // The time trial leaves here, before the reward and the camera shot, so rewardPending_ stays
  // false and a later PayPendingReward has nothing to pay.
  if (timeTrial) {
    SetActive(TimeFinish, true);
    ShowTotalTime();
    ShowBestLapTime();
    return;
  }
  // Without a kept pose a panel is left where it is, since its resting position is unknown. With
  // the default distance, a box resting at x = 100 starts at -2500, and a board resting there
  // starts at 2700.
  SetActive(Finish, true);
  // The panels wait beside the screen on their own rows until their turn.
  if (engine::GameObject* box = RewardBox.Get(); box && rewardPose_.kept) {
    box->transform().SetLocalPosition(rewardPose_.position - engine::Vector3{slideDistance, 0.0f, 0.0f});
  }
  if (engine::GameObject* board = ScoreBoard.Get(); board && boardPose_.kept) {
    board->transform().SetLocalPosition(boardPose_.position + engine::Vector3{slideDistance, 0.0f, 0.0f});
  }
  ImgTween();
  PlayEndAnimations();
  const int place = engine::ProfileStore::Default().GetInt(ProfileKeys::kPlayerPos, 0);

  // The finish is filmed by the vehicle platform's cinematic shot around the player's car.
  engine::CinematicCamera* shot = world().FindObjectOfType<engine::CinematicCamera>();
  // Both cameras are needed: the shot supplies the view and the car camera has to be enabled and
  // switched to it. With either one absent, neither is touched.
  engine::VehicleCamera* carCamera = world().FindObjectOfType<engine::VehicleCamera>();
  if (shot && carCamera) {
    carCamera->SetEnabled(true);  // off while racing: the race camera films then
    if (const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get()) {
      shot->target = engine::Handle<engine::Transform>(&car->transform().root());
    }
    shot->EnterCinematicMode();
    carCamera->SwitchToCinematicView();
  } else {
    engine::Log::Warning("Finish screen: the scene has no cinematic camera and car camera; the finish is filmed by the race camera.");
  }

  ShowTotalTime();
  SetText(nameText, name);
  // The account shows the balance it starts from while the reward counts up.
  SetText(accountMoney, MoneyText(static_cast<float>(engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney, 0))));
  // The amount is looked up only when ShowPlace accepts the place; otherwise m_currentNum goes on
  // unchanged, which is 0 after a reset.
  if (ShowPlace(place)) m_currentNum = RewardForPlace(place).reward;
  AnimateRewardAndUpdateAccount(m_currentNum);
}

void FinishUI::ShowTotalTime() {
  const VornStatistics* statistics = VornStatistics::Instance(world());
  // Without statistics the labels show a formatted zero time instead of the text left in the
  // layout.
  const std::string total = statistics ? statistics->GetCurrentCarTotalTimeString() : Extensions::TimeFormat(0.0f);
  SetText(TotalTimeText, total);
  SetText(timeTrialTotalTimeText, total);
}

void FinishUI::ShowBestLapTime() {
  if (const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get()) {
    SetText(BestLapText, car->GetCurrentLapTimeString());
    SetText(timeTrialBestLapText, car->GetBestLapTimeString());
  }
}

void FinishUI::ImgTween() {
  engine::GameObject* place = PlaceText.Get();
  if (!place) return;
  auto& tweens = engine::TweenService::Of(world());
  // Ends at 0.5 + 1.5 = 2.0 s, and its completion starts the reward box. The tween belongs to the
  // place object, so cancelling that object's tweens in the reset also stops the rest of the
  // chain.
  tweens.ScaleLocal(*place, {1.5f, 1.5f, 1.5f}, 1.5f).SetDelay(0.5f).SetEase(engine::Easing::OutElastic).OnComplete([this] {
    ShowRewards();
  });
  tweens.ScaleLocal(*place, {1.0f, 1.0f, 1.0f}, 2.0f).SetDelay(0.8f).SetEase(engine::Easing::InOutCubic);
}

void FinishUI::ShowRewards() {
  engine::GameObject* box = RewardBox.Get();
  // A layout without a reward box skips that step, so the place and the board still move in.
  if (!box) {
    ShowResults();
    return;
  }
  // Called at 2.0 s, so the box moves from 3.0 to 3.5 s and ShowResults follows at its end.
  engine::TweenService::Of(world())
      .MoveLocal(*box, rewardPose_.position, 0.5f)
      .SetDelay(1.0f)
      .SetEase(engine::Easing::InOutCubic)
      .OnComplete([this] { ShowResults(); });
}

// Called at 3.5 s when there is a reward box: the place moves from 4.0 to 4.5 s, and the board
// from 4.2 to 4.9 s.
void FinishUI::ShowResults() {
  auto& tweens = engine::TweenService::Of(world());
  const auto move = [&tweens](const engine::Handle<engine::GameObject>& object, engine::Vector3 to, float duration, float delay) {
    if (engine::GameObject* o = object.Get()) tweens.MoveLocal(*o, to, duration).SetDelay(delay).SetEase(engine::Easing::InOutCubic);
  };
  move(PlaceText, placeRestPosition, 0.5f, 0.5f);
  if (engine::GameObject* board = ScoreBoard.Get()) {
    // Only the end of the slide sets boardAtRest_, which lets OnLateFrame swap the board for the
    // standings.
    tweens.MoveLocal(*board, boardPose_.position, 0.7f).SetDelay(0.7f).SetEase(engine::Easing::InOutCubic).OnComplete([this] {
      boardAtRest_ = true;
    });
  } else {
    boardAtRest_ = true;
  }
}

void FinishUI::AnimateRewardAndUpdateAccount(int rewardAmount) {
  // Marked as owed before any tween starts, so leaving or restarting during the first delay still
  // pays the full amount.
  rewardPending_ = true;
  pendingReward_ = rewardAmount;
  auto& tweens = engine::TweenService::Of(world());
  // Runs from 3.5 to 6.5 s. The number tweens belong to this component's own object, which is why
  // the reset cancels that object as well as the panels.
  tweens.Value(&gameObject(), 0.0f, static_cast<float>(rewardAmount), 3.0f)
      .SetDelay(3.5f)
      .SetEase(engine::Easing::OutQuart)
      .OnUpdate([this](float v) { SetText(moneyReward, MoneyText(v)); })
      .OnComplete([this, rewardAmount] {
        if (!rewardPending_) return;  // paid early already
        engine::ProfileStore& store = engine::ProfileStore::Default();
        // Read when the first count has ended, not at the finish, so money saved in between is
        // included. With 12000 saved and a reward of 30000, the account counts from 12000 to 42000
        // while the reward falls from 30000 to 0.
        const int from = store.GetInt(ProfileKeys::kMoney, 0);
        const int final = from + rewardAmount;
        auto& chain = engine::TweenService::Of(world());
        chain.Value(&gameObject(), static_cast<float>(from), static_cast<float>(final), 2.0f)
            .SetDelay(0.5f)
            .SetEase(engine::Easing::OutQuart)
            .OnUpdate([this](float v) { SetText(accountMoney, MoneyText(v)); });
        chain.Value(&gameObject(), static_cast<float>(rewardAmount), 0.0f, 2.0f)
            .SetDelay(0.5f)
            .SetEase(engine::Easing::OutQuart)
            .OnUpdate([this](float v) { SetText(moneyReward, MoneyText(v)); })
            .OnComplete([this, final] {
              // Checked again because the reward may have been paid during the two-second
              // transfer; writing here as well would set the balance a second time.
              if (!rewardPending_) return;
              rewardPending_ = false;
              WriteBalance(final);
            });
      });
}

void FinishUI::UpdateUI(float value) {
  m_currentNum = static_cast<int>(value);
  SetText(_numberText, MoneyText(value));
}

bool FinishUI::PayPendingReward() {
  if (!rewardPending_) return false;
  // Cleared before paying, so a repeated call returns false and a tween completion that still
  // arrives does nothing.
  rewardPending_ = false;
  // The saved balance does not change until the transfer ends, so the whole reward is added even
  // if the labels are halfway through their count.
  const int balance = engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney, 0) + pendingReward_;
  WriteBalance(balance);
  engine::Log::Message("Finish screen: the race reward of " + std::to_string(pendingReward_) +
                       " was paid at once (the finish screen closed before its count ended).");
  return true;
}

void FinishUI::WriteBalance(int balance) {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetInt(ProfileKeys::kMoney, balance);
  // Saved at once, so the new balance does not wait for some later save.
  store.Save();
}

void FinishUI::ResetForNewRace() {
  // Must run before the tweens are cancelled and the state is cleared: cancelling drops the
  // completion that would otherwise have written the balance.
  PayPendingReward();
  auto& tweens = engine::TweenService::Of(world());
  tweens.CancelAll(gameObject());
  // Cancelled before the poses are restored, because a tween still running would pull its panel
  // away again.
  for (auto* handle : {&PlaceText, &RewardBox, &ResultsText, &ScoreBoard}) {
    if (engine::GameObject* o = handle->Get()) tweens.CancelAll(*o);
  }
  RestorePose(PlaceText, placePose_);
  RestorePose(RewardBox, rewardPose_);
  RestorePose(ResultsText, resultsPose_);
  RestorePose(ScoreBoard, boardPose_);
  // Stops the work in OnLateFrame and lets EndRaceUI run again for the next race.
  ended_ = false;
  VornDriverNameLabel::SetCovered(world(), VornDriverNameLabel::Cover::FinishScreen, false);
  boardAtRest_ = false;
  // The board was hidden only if the standings took its place, so only then is it shown again.
  if (standingsShown_) SetActive(ScoreBoard, true);
  standingsShown_ = false;
  // Restart has to be active again before centring, or the row would be measured without it.
  if (restartHidden_) {
    SetActive(restartButton_, true);
    CentreShownButtons();
  }
  restartHidden_ = false;
  m_currentNum = 0;
  SetText(moneyReward, "0");
  SetActive(Finish, false);
  SetActive(TimeFinish, false);
  SetActive(Hud, true);
  UpdateUIBasedOnMode();
  if (engine::CinematicCamera* shot = world().FindObjectOfType<engine::CinematicCamera>()) shot->ExitCinematicMode();
  if (engine::VehicleCamera* carCamera = world().FindObjectOfType<engine::VehicleCamera>()) {
    // The opposite of EndRaceUI: the car camera leaves the cinematic view and is switched off, as
    // it is while racing.
    carCamera->SetView(engine::VehicleCameraView::Chase);
    carCamera->SetEnabled(false);
  }
}

// Measures the span from the leftmost to the rightmost active button and shifts the whole row so
// the middle of that span meets the middle of the row.
void FinishUI::CentreShownButtons() {
  const engine::GameObject* restart = restartButton_.Get();
  engine::Transform* row = restart ? restart->transform().parent() : nullptr;
  const engine::RectTransform* rowRect = row ? row->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!rowRect) return;
  // The layout position is stored once, on the first call. Later shifts start from it and not from
  // the moved row, so repeated calls do not add up.
  if (!buttonRowPose_.kept) {
    buttonRowPose_.position = row->localPosition();
    buttonRowPose_.kept = true;
  }
  // Each shown button's extent along the row, canvas pixels from the row's left edge.
  const float width = rowRect->sizeDelta.x;
  float low = 0.0f;
  float high = 0.0f;
  bool any = false;
  for (const engine::Transform* child : row->children()) {
    const engine::RectTransform* button = child->gameObject().GetComponent<engine::RectTransform>();
    if (!button || !child->gameObject().activeSelf()) continue;
    // Anchor point plus offset, less the part of the button left of its pivot. In a row 900 wide,
    // anchor 0.5, offset 200, pivot 0.5 and size 200 give 450 + 200 - 100 = 550. sizeDelta is
    // taken as the full width, which suits buttons whose anchors meet in one point.
    const float left = button->anchorMin.x * width + button->anchoredPosition().x - button->pivot.x * button->sizeDelta.x;
    low = any ? std::min(low, left) : left;
    high = any ? std::max(high, left + button->sizeDelta.x) : left + button->sizeDelta.x;
    any = true;
  }
  // Two buttons spanning 350 to 850 in a row 900 wide give 450 - 600 = -150, so the row moves left
  // by 150. With no button shown the shift is 0 and the row returns to its layout position.
  const float shift = any ? 0.5f * width - 0.5f * (low + high) : 0.0f;
  row->SetLocalPosition(buttonRowPose_.position + engine::Vector3{shift, 0.0f, 0.0f});
}

// A missing object leaves kept false, and RestorePose and the start offsets in EndRaceUI check
// that flag before using the position.
void FinishUI::KeepPose(const engine::Handle<engine::GameObject>& object, Pose& pose) {
  if (const engine::GameObject* o = object.Get()) {
    pose.position = o->transform().localPosition();
    pose.scale = o->transform().localScale();
    pose.kept = true;
  }
}

void FinishUI::RestorePose(const engine::Handle<engine::GameObject>& object, const Pose& pose) {
  if (engine::GameObject* o = object.Get(); o && pose.kept) {
    // Position and scale both go back, since the slides change the one and the place's scale-in
    // changes the other.
    o->transform().SetLocalPosition(pose.position);
    o->transform().SetLocalScale(pose.scale);
  }
}

}  // namespace vorn
