/*
 * Keeps the record lap of the running scene on screen and in the profile. The saved text is loaded
 * at start into playerBestLapTimeText, which from then on is the record a completed lap is
 * measured against. Laps arrive through the statistics' onCurrentCarLapCompleted, subscribed while
 * the component is enabled. A faster lap goes to the profile first, then to the member and the
 * label, so the next lap is compared with the new record.
 */
#include "race/control/VornUIBestTime.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

namespace {

// Reads without a bounds check, so at + 1 must lie inside the text; ParseLapTime tests the length
// first.
std::optional<int> TwoDigits(std::string_view text, size_t at) {
  const char high = text[at];
  const char low = text[at + 1];
  if (high < '0' || high > '9' || low < '0' || low > '9') {
    return std::nullopt;
  }
  return (high - '0') * 10 + (low - '0');
}

}  // namespace

void VornUIBestTime::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornUIBestTime>("VornUIBestTime")
      .Field("playerBestLapTime", &VornUIBestTime::playerBestLapTime)
      .Field("playAnimation", &VornUIBestTime::playAnimation);
}

// Expects digits at 0, 3 and 6 and colons at 2 and 5. "01:23:45" becomes (1 * 60 + 23) * 100 + 45
// = 8345, so two times compare as plain integers.
std::optional<int> VornUIBestTime::ParseLapTime(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
    return std::nullopt;
  }
  const auto minutes = TwoDigits(text, 0);
  const auto seconds = TwoDigits(text, 3);
  const auto hundredths = TwoDigits(text, 6);
  if (!minutes || !seconds || !hundredths) {
    return std::nullopt;
  }
  return (*minutes * 60 + *seconds) * 100 + *hundredths;
}

void VornUIBestTime::OnEnable() {
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Add(this, &VornUIBestTime::OnLapChange);
    subscribed_ = true;
  }
}

void VornUIBestTime::OnStart() {
  const std::string key = ProfileKeys::BestTimeKey(world().scenes().activeScene().name);
  playerBestLapTimeText = engine::ProfileStore::Default().GetString(key, ProfileKeys::kNoBestTime);
  ShowText();
}

void VornUIBestTime::ShowText() {
  engine::GameObject* object = playerBestLapTime.Get();
  // No record yet reads as an empty time, like the best lap before the first lap, not as a record of zero.
  if (engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr) {
    label->text = playerBestLapTimeText == ProfileKeys::kNoBestTime ? std::string(kNoRecordText) : playerBestLapTimeText;
  }
}

void VornUIBestTime::OnDisable() {
  if (!subscribed_) {
    return;
  }
  // The statistics are looked up again rather than remembered, because they may be gone by now;
  // then there is nothing to remove.
  subscribed_ = false;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Remove(this, &VornUIBestTime::OnLapChange);
  }
}

void VornUIBestTime::OnLapChange(int /*lap*/) {
  if (!playerBestLapTime) {
    engine::Log::Warning(kMissingLabelWarning);
    return;
  }
  const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  if (!car) {
    return;
  }
  const std::string stored = playerBestLapTimeText;
  const std::string candidate = car->GetBestLapTimeString();
  // The no-record text has to be caught before parsing: read as a time, "00:00:00" is 0 and no lap
  // could beat it.
  bool newBest = stored == ProfileKeys::kNoBestTime;
  if (!newBest) {
    const auto storedTime = ParseLapTime(stored);
    const auto candidateTime = ParseLapTime(candidate);
    if (!storedTime || !candidateTime) {
      engine::Log::Error(kParseError);
      return;
    }
    // Strictly less, so an equal lap neither saves again nor plays the animation.
    newBest = *candidateTime < *storedTime;
  }
  if (!newBest) {
    return;
  }
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(ProfileKeys::BestTimeKey(world().scenes().activeScene().name), candidate);
  store.Save();
  playerBestLapTimeText = candidate;
  ShowText();
  if (playAnimation) {
    if (engine::Animator* animator = playerBestLapTime->GetComponent<engine::Animator>()) animator->Play("BestTimeChange");
  }
}

}  // namespace vorn
