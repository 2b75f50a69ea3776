#include "race/hud/VornStatsGUI.h"

#include <algorithm>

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
  registry.RegisterComponent<VornStatsGUI>("VornStatsGUI")
      .Field("UIAnimator", &VornStatsGUI::UIAnimator)
      .Field("FinishAnimator", &VornStatsGUI::FinishAnimator)
      .Field("HomeAnimator", &VornStatsGUI::HomeAnimator)
      .Field("mainUICanvas", &VornStatsGUI::mainUICanvas)
      .Field("showUIAnimation", &VornStatsGUI::showUIAnimation)
      .Field("hideUIAnimation", &VornStatsGUI::hideUIAnimation)
      .Field("raceEndedAnimation", &VornStatsGUI::raceEndedAnimation)
      .Field("StandByAnimation", &VornStatsGUI::StandByAnimation)
      .Field("raceNotEndedAnimation", &VornStatsGUI::raceNotEndedAnimation)
      .Field("Hud", &VornStatsGUI::Hud)
      .Field("FinishUI", &VornStatsGUI::FinishUI)
      .Field("PressToStart", &VornStatsGUI::PressToStart)
      .Field("labelText", &VornStatsGUI::labelText)
      .Field("countText", &VornStatsGUI::countText)
      .Field("statusText", &VornStatsGUI::statusText)
      .Field("BestLapText", &VornStatsGUI::BestLapText)
      .Field("TotalTimeText", &VornStatsGUI::TotalTimeText)
      .Field("_numberText", &VornStatsGUI::_numberText)
      .Field("_data", &VornStatsGUI::_data)
      .Field("showWithoutWindow", &VornStatsGUI::showWithoutWindow);
}

std::optional<PlaceLabels> VornStatsGUI::LabelsForPlace(int place) {
  if (place < 1) return std::nullopt;
  const int shown = std::min(place, 8);
  const char* suffix = shown == 1 ? "st" : shown == 2 ? "nd" : shown == 3 ? "rd" : "th";
  return PlaceLabels{"#" + std::to_string(shown), suffix, shown <= 3 ? "YOU WON!" : "YOU LOSE!"};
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
  if (!showWithoutWindow && !world().GetService<engine::RenderService>()) return;
  if (engine::Canvas* canvas = mainUICanvas.Get()) canvas->SetEnabled(true);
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
  if (engine::Animator* animator = FinishAnimator.Get()) animator->Play(raceEndedAnimation);
  if (engine::Animator* animator = HomeAnimator.Get()) animator->Play(StandByAnimation);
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
  if (!labels) return;
  if (engine::Text* t = labelText.Get()) t->text = labels->label;
  if (engine::Text* t = countText.Get()) t->text = labels->count;
  if (engine::Text* t = statusText.Get()) t->text = labels->status;
  // The end value of the next number animation (this one already started with the old value).
  m_currentNum = place == 1 ? 168 : 162;
}

void VornStatsGUI::AnimateFromJson(const std::string& filename) {
  const engine::DataValue data = engine::JsonFile::ReadObject(filename);
  const engine::DataValue* jackpot = data.Find("Jackpotnum");
  engine::Log::Message(jackpot && jackpot->IsNumber() ? std::to_string(jackpot->AsNumber()) : std::string("null"));
  _data._total = static_cast<float>(data.NumberOr("Jackpotnum", _data._total));
  _data._animationTime = static_cast<float>(data.NumberOr("animationtime", _data._animationTime));
  AnimateNumber();
}

void VornStatsGUI::AnimateNumber() {
  auto& tweens = engine::TweenService::Of(world());
  tweens.CancelAll(gameObject());
  tweens.Value(&gameObject(), _data._total, static_cast<float>(m_currentNum), _data._animationTime)
      .SetEase(engine::Easing::OutQuart)
      .OnUpdate([this](float v) {
        m_currentNum = static_cast<int>(v);
        if (engine::Text* number = _numberText.Get()) number->text = std::to_string(m_currentNum);
      });
}

}  // namespace vorn
