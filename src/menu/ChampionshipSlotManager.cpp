/*
 * Lists the championships as clickable slots, keeps the chosen one and starts it. OnCreate makes
 * sure the championship system exists; OnStart then builds the slots, fills them and selects a
 * first championship. SetChampionship is the one place the choice changes: it corrects the
 * player's team, refreshes the team slots and rewrites the summary line. The chosen team lives in
 * the championship system, not here, so OnFrame refreshes that line to pick up changes made
 * elsewhere. StartChampionship copies the choice into the level-load settings before it loads the
 * track named there.
 */
#include "menu/ChampionshipSlotManager.h"

#include <algorithm>

#include "menu/LoadingScreenManager.h"
#include "menu/MenuManager.h"
#include "menu/TeamSlotManager.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornSlotDetail.h"

namespace vorn {

namespace {

// The unsigned char parameter matters: a byte above 127 passed to toupper as a negative char would
// be undefined behaviour. Names may hold such bytes in UTF-8.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Only a count of 1 takes the singular: "1 RACE", but "0 RACES" and "4 RACES".
std::string Counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void ChampionshipSlotManager::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterComponent<ChampionshipSlotManager>("ChampionshipSlotManager");
  RegisterSlotFields<ChampionshipSlotManager>(type);
  type.Field("teamSlots", &ChampionshipSlotManager::teamSlots)
      .Field("chosenText", &ChampionshipSlotManager::chosenText)
      .Field("loadingScreen", &ChampionshipSlotManager::loadingScreen);
}

void ChampionshipSlotManager::OnCreate() {
  // Created before any list's first frame: the team slots find the system when they start.
  ChampionShipSystem::EnsureInstance(world());
}

void ChampionshipSlotManager::OnStart() {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) {
    // Without the system there is nothing to list, so the whole object is hidden.
    gameObject().SetActive(false);
    return;
  }
  InitSlots(static_cast<int>(system->championShipData.size()));
  PopulateSlots();
  // The inner max keeps the upper bound at 0 for an empty list; a bound of -1 below the lower one
  // would make clamp undefined. SetChampionship(0) then just logs its warning.
  SetChampionship(std::clamp(chosen_, 0, std::max(0, static_cast<int>(system->championShipData.size()) - 1)));
}

void ChampionshipSlotManager::OnFrame() {
  // The team is picked on the team slots: the line follows it.
  ShowChosen();
}

std::string ChampionshipSlotManager::FactsOf(int index) const {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system || index < 0 || index >= static_cast<int>(system->championShipData.size())) return {};
  const ChampionShipData& data = system->championShipData[static_cast<size_t>(index)];
  // The two escaped bytes are the UTF-8 form of the middle dot between the two counts.
  return Counted(data.championshipTracks.size(), "RACE", "RACES") + "  \xC2\xB7  " +
         Counted(data.championshipTeams.size(), "TEAM", "TEAMS");
}

std::string ChampionshipSlotManager::TracksOf(int index) const {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system || index < 0 || index >= static_cast<int>(system->championShipData.size())) return {};
  // Two tracks a line: the slot's label does not wrap by itself.
  std::string tracks;
  int onLine = 0;
  for (const ChampionShipTrack& track : system->championShipData[static_cast<size_t>(index)].championshipTracks) {
    // The break replaces the comma: tracks A, B, C become "A, B", a new line, then "C".
    if (onLine == 2) {
      tracks += "\n";
      onLine = 0;
    } else if (!tracks.empty()) {
      tracks += ", ";
    }
    tracks += track.name;
    ++onLine;
  }
  return tracks;
}

void ChampionshipSlotManager::PopulateSlots() {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) return;
  // Stops at the shorter of the two lists, since slots and championships are paired by index.
  for (size_t i = 0; i < system->championShipData.size() && i < slots.size(); ++i) {
    VornSlotDetail* slot = slots[i].Get();
    if (!slot) continue;
    const ChampionShipData& data = system->championShipData[i];
    if (VornSlotComponent* name = slot->GetSlotComponent("cupname")) name->SetText(data.ChampionShipName);
    if (VornSlotComponent* logo = slot->GetSlotComponent("logo")) logo->SetImage(data.icon);
    if (VornSlotComponent* facts = slot->GetSlotComponent("facts")) facts->SetText(FactsOf(static_cast<int>(i)));
    if (VornSlotComponent* tracks = slot->GetSlotComponent("tracks")) tracks->SetText(TracksOf(static_cast<int>(i)));
    if (auto* button = slot->gameObject().GetComponent<engine::Button>()) {
      // Cleared first so that filling the slots again does not leave one click choosing several
      // times.
      button->onClick.RemoveAllListeners();
      // The click holds a handle and checks it, rather than a bare this pointer that could outlive
      // the manager. The index is captured by value because the loop counter is gone by then.
      button->onClick.AddListener([handle = engine::Handle<ChampionshipSlotManager>(this), index = static_cast<int>(i)] {
        if (ChampionshipSlotManager* self = handle.Get()) self->SetChampionship(index);
      });
    }
  }
  FitSlotTexts();
}

void ChampionshipSlotManager::SetChampionship(int index) {
  ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system || index < 0 || index >= static_cast<int>(system->championShipData.size())) {
    engine::Log::Warning("There is no championship " + std::to_string(index) + " to choose.");
    return;
  }
  // Reached only with a valid index; a bad one has returned above and left the earlier choice in
  // place.
  chosen_ = index;
  MarkChosen(index);
  const ChampionShipData& data = system->championShipData[static_cast<size_t>(index)];
  // A team that does not race in this championship gives way to its first team.
  const auto& teams = data.championshipTeams;
  // With teams 3 and 5, a selected team 0 becomes 3, while 5 stays. An empty team list leaves the
  // selection alone. This runs before ShowTeams and ShowChosen so that both see the corrected
  // team.
  if (!teams.empty() && std::find(teams.begin(), teams.end(), system->playerSelectedTeam) == teams.end()) {
    system->playerSelectedTeam = teams.front();
    if (MenuManager* manager = MenuManager::Instance(world())) manager->teamSelectedByPlayer = teams.front();
  }
  if (TeamSlotManager* list = teamSlots.Get()) list->ShowTeams(teams);
  ShowChosen();
}

void ChampionshipSlotManager::ShowChosen() {
  engine::Text* label = chosenText.Get();
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!label || !system || chosen_ < 0 || chosen_ >= static_cast<int>(system->championShipData.size())) return;
  std::string line = Upper(system->championShipData[static_cast<size_t>(chosen_)].ChampionShipName);
  const int team = system->playerSelectedTeam;
  // The team number indexes the system's full team list, not the chosen championship's own list,
  // which holds such numbers.
  if (team >= 0 && team < static_cast<int>(system->championshipTeams.size())) {
    const ChampionShipTeam& chosenTeam = system->championshipTeams[static_cast<size_t>(team)];
    line += "  /  " + Upper(chosenTeam.teamName);
    // The player takes the team's first seat, in its car.
    if (!chosenTeam.teamCars.teamCars.empty()) line += "  /  " + Upper(chosenTeam.teamCars.teamCars.front());
  }
  // Called each frame, so the label is written only when the line has changed.
  if (label->text != line) label->text = line;
}

bool ChampionshipSlotManager::StartChampionship() {
  ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world());
  if (!system || !settings) {
    engine::Log::Error("There is no championship system or no level-load settings: no championship can start.");
    return false;
  }
  if (MenuManager* manager = MenuManager::Instance(world())) manager->SetPlayerTeam(system->playerSelectedTeam);
  // Fills the settings, including trackToRace, which the loads below read. On failure the game
  // mode stays unchanged and no scene is loaded.
  if (!system->ApplyChampionShipToLevelLoad(*settings, chosen_)) {
    return false;
  }
  // A championship is raced: a time trial chosen earlier does not carry over into its races.
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeRacing);
  store.Save();
  if (LoadingScreenManager* screen = loadingScreen.Get()) {
    // The loading screen's own result is passed on; the error below is logged only for the direct
    // load.
    return screen->LoadScene(settings->trackToRace);
  }
  if (!world().scenes().LoadScene(settings->trackToRace)) {
    engine::Log::Error("The championship's first track \"" + settings->trackToRace + "\" cannot be loaded.");
    return false;
  }
  return true;
}

// The result says whether the action name is known, not whether it worked: a championship that
// fails to start still returns true here.
bool ChampionshipSlotManager::RunUiAction(std::string_view action, std::string_view argument) {
  if (action == "StartChampionship") {
    StartChampionship();
  } else if (action == "SetChampionship") {
    SetChampionship(engine::UiActionTarget::ArgumentAsInt(argument));
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
