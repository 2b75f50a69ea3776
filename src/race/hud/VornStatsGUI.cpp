/*
 * Runs the race overlay from countdown to finish. The statistics' countdown event switches the
 * canvas on and a restart switches it off again; both subscriptions are made in OnEnable and
 * undone in OnDisable. EndRaceData swaps the driving HUD for the finish panel and fills it from
 * the stored place and the current car's times. The number animation shares m_currentNum with the
 * place labels: it is the target when a run starts and the running value while it plays.
 */
#include "race/hud/VornStatsGUI.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/JsonFile.h"
#include "platform/render/RenderService.h"
#include "platform/store/ProfileStore.h"
#include "platform/tween/TweenService.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void VornStatsGUI::Register(engine::ComponentRegistry& registry) {
  using Text = engine::Handle<engine::Text>;
  registry.RegisterComponent<VornStatsGUI>("VornStatsGUI")
      .Field<engine::Handle<engine::Animator>>("UIAnimator", &VornStatsGUI::UIAnimator)
      .Field<engine::Handle<engine::Animator>>("FinishAnimator", &VornStatsGUI::FinishAnimator)
      .Field<engine::Handle<engine::Animator>>("HomeAnimator", &VornStatsGUI::HomeAnimator)
      .Field("mainUICanvas", &VornStatsGUI::mainUICanvas)
      .Field("showUIAnimation", &VornStatsGUI::showUIAnimation)
      .Field("hideUIAnimation", &VornStatsGUI::hideUIAnimation)
      .Field<std::string>("raceEndedAnimation", &VornStatsGUI::raceEndedAnimation)
      .Field<std::string>("StandByAnimation", &VornStatsGUI::StandByAnimation)
      .Field("raceNotEndedAnimation", &VornStatsGUI::raceNotEndedAnimation)
      .Field<engine::Handle<engine::GameObject>>("Hud", &VornStatsGUI::Hud)
      .Field("FinishUI", &VornStatsGUI::FinishUI)
      .Field("PressToStart", &VornStatsGUI::PressToStart)
      .Field<Text>("labelText", &VornStatsGUI::labelText)
      .Field<Text>("countText", &VornStatsGUI::countText)
      .Field<Text>("statusText", &VornStatsGUI::statusText)
      .Field<Text>("BestLapText", &VornStatsGUI::BestLapText)
      .Field<Text>("TotalTimeText", &VornStatsGUI::TotalTimeText)
      .Field<Text>("_numberText", &VornStatsGUI::_numberText)
      .Field<NumberAnimationData>("_data", &VornStatsGUI::_data)
      .Field("showWithoutWindow", &VornStatsGUI::showWithoutWindow);
}

std::optional<PlaceLabels> VornStatsGUI::LabelsForPlace(int place) {
  // The status goes by the ordinal's shown number, not by the raw place: 3 still gives "YOU WON!",
  // 4 gives "YOU LOSE!".
  const std::optional<PlaceOrdinal> ordinal = Ordinal(place);
  if (!ordinal) return std::nullopt;
  return PlaceLabels{ordinal->label, ordinal->suffix, ordinal->shown <= 3 ? "YOU WON!" : "YOU LOSE!"};
}

void VornStatsGUI::OnEnable() {
  if (subscribed_) return;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onStartingInitialCount.Add(this, &VornStatsGUI::OnRaceInitialCounting);
    VornStatistics::OnRaceRestarted(world()).Add(this, &VornStatsGUI::InitializeUI);
    subscribed_ = true;
  }
}

void VornStatsGUI::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The restart event is reached through the world, so it is removed even when the statistics
  // instance has already gone; only the countdown event needs the instance.
  VornStatistics::OnRaceRestarted(world()).Remove(this, &VornStatsGUI::InitializeUI);
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onStartingInitialCount.Remove(this, &VornStatsGUI::OnRaceInitialCounting);
  }
}

void VornStatsGUI::OnStart() {
  if (const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get()) pos = car->racePosition;
}

void VornStatsGUI::InitializeUI() {
  if (engine::Canvas* canvas = mainUICanvas.Get()) canvas->SetEnabled(false);
}

void VornStatsGUI::OnRaceInitialCounting() {
  // Returning here leaves the canvas as it was, with no show animation started.
  if (!showWithoutWindow && !world().GetService<engine::RenderService>()) return;
  if (engine::Canvas* canvas = mainUICanvas.Get()) canvas->SetEnabled(true);
  // Without an animator the overlay appears by activating its own object instead of playing the
  // show state.
  if (engine::Animator* animator = UIAnimator.Get()) {
    animator->Play(showUIAnimation);
  } else {
    gameObject().SetActive(true);
  }
}

void VornStatsGUI::PressToStartRace() {
  if (engine::GameObject* press = PressToStart.Get()) press->SetActive(false);
  if (engine::GameObject* hud = Hud.Get()) hud->SetActive(true);
}

void VornStatsGUI::EndRaceData() {
  if (engine::GameObject* hud = Hud.Get()) hud->SetActive(false);
  if (engine::GameObject* finish = FinishUI.Get()) finish->SetActive(true);
  PlayEndAnimations();
  // The place is read from the profile, not from the car, so it must be stored before this call.
  // The fallback 0 has no labels, and SetPlaceLabels then leaves the texts alone.
  const int place = engine::ProfileStore::Default().GetInt(ProfileKeys::kPlayerPos, 0);
  AnimateNumber();
  if (const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get()) {
    if (engine::Text* best = BestLapText.Get()) best->text = car->GetCurrentLapTimeString();
    if (engine::Text* total = TotalTimeText.Get()) total->text = car->GetCurrentTotalRaceTimeString();
  }
  SetPlaceLabels(place);
}

void VornStatsGUI::SetPlaceLabels(int place) {
  const std::optional<PlaceLabels> labels = LabelsForPlace(place);
  // Leaves before m_currentNum is touched, so a place below 1 also keeps the present animation
  // target.
  if (!labels) return;
  ShowPlace(place);
  if (engine::Text* t = statusText.Get()) t->text = labels->status;
  // The end value of the next number animation (this one already started with the old value).
  m_currentNum = place == 1 ? 168 : 162;
}

void VornStatsGUI::AnimateFromJson(const std::string& filename) {
  const engine::DataValue data = engine::JsonFile::ReadObject(filename);
  const engine::DataValue* jackpot = data.Find("Jackpotnum");
  engine::Log::Message(jackpot && jackpot->IsNumber() ? std::to_string(jackpot->AsNumber()) : std::string("null"));
  // Each value already in _data serves as the fallback, so a file holding only one of the two keys
  // changes only that one.
  _data._total = static_cast<float>(data.NumberOr("Jackpotnum", _data._total));
  _data._animationTime = static_cast<float>(data.NumberOr("animationtime", _data._animationTime));
  AnimateNumber();
}

void VornStatsGUI::AnimateNumber() {
  auto& tweens = engine::TweenService::Of(world());
  // Two runs at once would both write m_currentNum and the label. This cancels by object, so other
  // tweens on this object end too.
  tweens.CancelAll(gameObject());
  // The end value is copied here, before OnUpdate starts overwriting m_currentNum. With _total 500
  // and m_currentNum 162 the label counts down from 500 to 162.
  tweens.Value(&gameObject(), _data._total, static_cast<float>(m_currentNum), _data._animationTime)
      .SetEase(engine::Easing::OutQuart)
      .OnUpdate([this](float v) {
        // The cast drops the fraction: 170.9 shows as 170.
        m_currentNum = static_cast<int>(v);
        if (engine::Text* number = _numberText.Get()) number->text = std::to_string(m_currentNum);
      });
}

}  // namespace vorn
