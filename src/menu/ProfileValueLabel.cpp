/*
 * Rewrites a text label every frame from one profile key, so a changed value appears without any
 * notification. OnFrame finds the label and Shown builds the text.
 */
#include "menu/ProfileValueLabel.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Text.h"

namespace vorn {

void ProfileValueLabel::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ProfileValueLabel>("ProfileValueLabel")
      .Field("key", &ProfileValueLabel::key)
      .Field("integer", &ProfileValueLabel::integer)
      .Field("prefix", &ProfileValueLabel::prefix)
      .Field("absentText", &ProfileValueLabel::absentText)
      .Field("names", &ProfileValueLabel::names)
      .Field("label", &ProfileValueLabel::label);
}

std::string ProfileValueLabel::Shown() const {
  const engine::ProfileStore& store = engine::ProfileStore::Default();
  std::string value;
  // An integer 0 becomes "0", which is not empty, so it does not count as absent.
  if (store.HasKey(key)) value = integer ? std::to_string(store.GetInt(key)) : store.GetString(key);
  // The absent text is returned without the prefix.
  if (value.empty()) return absentText;
  for (const std::string& pair : names) {
    const size_t at = pair.find('=');
    // For "TimeTrack=TIME TRIAL" the stored value must equal the nine characters before the sign;
    // the first matching pair wins.
    if (at != std::string::npos && pair.compare(0, at, value) == 0 && at == value.size()) {
      value = pair.substr(at + 1);
      break;
    }
  }
  return prefix + value;
}

void ProfileValueLabel::OnFrame() {
  // Without an assigned label, the text on this component's own object is used.
  engine::Text* text = label ? label.Get() : gameObject().GetComponent<engine::Text>();
  if (text) text->text = Shown();
}

}  // namespace vorn
