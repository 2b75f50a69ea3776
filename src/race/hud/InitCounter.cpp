/*
 * Shows the start countdown as text or pictures, driven by three events of the statistics.
 * OnStartingInitialCount prepares and shows the element, OnInitialCounting changes it for each
 * count, and OnRaceStart puts up the final word or picture. The element is hidden again by a count
 * of -1, not by the race start. The subscriptions last while the component is enabled.
 */
#include "race/hud/InitCounter.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void InitCounter::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<InitCounter>("InitCounter")
      .Field("initialCounterMode", &InitCounter::initialCounterMode)
      .Field("initialCounterType", &InitCounter::initialCounterType)
      .Field("counterFinalText", &InitCounter::counterFinalText)
      .Field("counterTime", &InitCounter::counterTime)
      .Field("initialCounterSprites", &InitCounter::initialCounterSprites)
      .Field("initialCounterImage", &InitCounter::initialCounterImage)
      .Field("backdrop", &InitCounter::backdrop);
}

void InitCounter::OnCreate() {
  if (VornStatistics* statistics = VornStatistics::Instance(world())) statistics->startCounterTime = counterTime;
}

void InitCounter::OnStart() {
  if (engine::Text* label = gameObject().GetComponent<engine::Text>()) initialCounterText = engine::Handle<engine::Text>(label);
  // The race camera may have begun the countdown in this same start pass, before this first frame.
  if (!counting_) ShowElement(false);
}

// The flag keeps a repeated enable from adding the listeners twice. If there are no statistics yet
// it stays false, so a later enable tries again.
void InitCounter::OnEnable() {
  VornStatistics* statistics = VornStatistics::Instance(world());
  if (!statistics || subscribed_) return;
  statistics->onStartingInitialCount.Add(this, &InitCounter::OnStartingInitialCount);
  statistics->onInitialCounting.Add(this, &InitCounter::OnInitialCounting);
  statistics->onRaceStart.Add(this, &InitCounter::OnRaceStart);
  subscribed_ = true;
}

void InitCounter::OnDisable() {
  if (!subscribed_) return;
  // Cleared even when the statistics are already gone, so that the next OnEnable can subscribe
  // afresh.
  subscribed_ = false;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onStartingInitialCount.Remove(this, &InitCounter::OnStartingInitialCount);
    statistics->onInitialCounting.Remove(this, &InitCounter::OnInitialCounting);
    statistics->onRaceStart.Remove(this, &InitCounter::OnRaceStart);
  }
}

// Switches the backdrop and the one element that the counter type uses; the other element is left
// untouched.
void InitCounter::ShowElement(bool shown) {
  if (engine::Image* panel = backdrop.Get()) panel->SetEnabled(shown);
  if (initialCounterType == InitialCounterType::Sprite_Array) {
    if (engine::Image* image = initialCounterImage.Get()) image->SetEnabled(shown);
  } else if (engine::Text* label = initialCounterText.Get()) {
    label->SetEnabled(shown);
  }
}

void InitCounter::OnStartingInitialCount() {
  counting_ = true;
  // The countdown may begin before OnStart has looked up the label, so it is looked up here as
  // well.
  if (!initialCounterText) {
    if (engine::Text* label = gameObject().GetComponent<engine::Text>()) initialCounterText = engine::Handle<engine::Text>(label);
  }
  if (initialCounterType == InitialCounterType::Sprite_Array) {
    engine::Image* image = initialCounterImage.Get();
    // Picture 0 stands until the first count arrives; in text mode the label is blank for that
    // time.
    if (image && !initialCounterSprites.empty()) image->sprite = initialCounterSprites[0];
  } else if (engine::Text* label = initialCounterText.Get()) {
    label->text.clear();
  }
  ShowElement(true);
}

void InitCounter::OnInitialCounting(int count) {
  // A count of -1 marks the end of the countdown, after the final word or picture has been up.
  if (count == -1) {
    counting_ = false;
    ShowElement(false);
    return;
  }
  if (initialCounterType == InitialCounterType::Sprite_Array) {
    engine::Image* image = initialCounterImage.Get();
    // The count is used directly as the picture index. With four pictures, counts 0 to 3 each have
    // one, and a count of 4 leaves the previous picture standing.
    if (image && count >= 0 && count < static_cast<int>(initialCounterSprites.size())) {
      image->sprite = initialCounterSprites[static_cast<size_t>(count)];
    }
    return;
  }
  engine::Text* label = initialCounterText.Get();
  if (!label) return;
  int shown = count;
  if (initialCounterMode == InitialCounterMode::Reverse) {
    const VornStatistics* statistics = VornStatistics::Instance(world());
    // Turns an upward count into a downward one: with a length of 3, counts 1, 2 and 3 show 3, 2
    // and 1. The statistics' length is preferred because the count comes from them.
    shown = (statistics ? statistics->startCounterTime : counterTime) - count + 1;
  }
  label->text = std::to_string(shown);
}

void InitCounter::OnRaceStart() {
  if (initialCounterType == InitialCounterType::Sprite_Array) {
    engine::Image* image = initialCounterImage.Get();
    // The last picture plays the part of the start word, so the list needs one more entry than the
    // counts use if it is to differ from them.
    if (image && !initialCounterSprites.empty()) image->sprite = initialCounterSprites.back();
  } else if (engine::Text* label = initialCounterText.Get()) {
    label->text = counterFinalText;
  }
}

}  // namespace vorn
