#include "menu/DataBase.h"

#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace vorn {

namespace {
/// Longest name kept (characters); the name is shown on the finish screen and the name tags.
constexpr size_t kMaxNameLength = 24;

std::string CleanName(const std::string& typed) {
  std::string name;
  for (const char c : typed) {
    // Control characters would break the labels; everything printable (UTF-8 included) stays.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) name += c;
  }
  const size_t first = name.find_first_not_of(' ');
  const size_t last = name.find_last_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  if (name.size() > kMaxNameLength * 4) name.resize(kMaxNameLength * 4);
  return name;
}
}  // namespace

void DataBase::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<DataBase>("DataBase")
      .Field("input", &DataBase::input)
      .Field("profileNameText", &DataBase::profileNameText)
      .Field("profileNameStats", &DataBase::profileNameStats)
      .Field("MoneyStatsAmount", &DataBase::MoneyStatsAmount)
      .Field("PlayerName", &DataBase::PlayerName)
      .Field("MoneyAmount", &DataBase::MoneyAmount);
}

void DataBase::OnStart() {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  if (store.HasKey(ProfileKeys::kSomeSaveName)) {
    if (engine::InputField* field = input.Get()) field->text = store.GetString(ProfileKeys::kSomeSaveName);
  }
  if (store.HasKey(ProfileKeys::kMoney)) {
    MoneyAmount = store.GetInt(ProfileKeys::kMoney);
  } else {
    MoneyAmount = ProfileKeys::kStartingMoney;
    store.SetInt(ProfileKeys::kMoney, MoneyAmount);
  }
  if (engine::Text* label = MoneyStatsAmount.Get()) label->text = std::to_string(MoneyAmount);
}

void DataBase::OnFrame() {
  // The balance follows the profile: a purchase or a race reward shows at once instead of after
  // the next load of the menu.
  if (const engine::ProfileStore& store = engine::ProfileStore::Default(); store.HasKey(ProfileKeys::kMoney)) {
    MoneyAmount = store.GetInt(ProfileKeys::kMoney);
  }
  PlayerName = engine::ProfileStore::Default().GetString(ProfileKeys::kSomeSaveName);
  if (engine::Text* label = profileNameText.Get()) label->text = PlayerName;
  if (engine::Text* label = MoneyStatsAmount.Get()) label->text = std::to_string(MoneyAmount);
}

void DataBase::OnButtonClick() {
  const engine::InputField* field = input.Get();
  if (!field) {
    return;
  }
  const std::string name = CleanName(field->text);
  if (name.empty()) {
    // An empty name would leave the finish screen and the name tags blank: the old one stays.
    return;
  }
  engine::ProfileStore::Default().SetString(ProfileKeys::kSomeSaveName, name);
}

bool DataBase::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action != "OnButtonClick") {
    return false;
  }
  OnButtonClick();
  return true;
}

}  // namespace vorn
