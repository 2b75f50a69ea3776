// The championship's results window after each race: the drivers' table (place, name, team, the
// race's points, the total) or the teams' table (team, the race's points, the total), a switch
// between them, and the way on: the next track, or after the last one the final standings and
// the way back to the menu. Sizes follow the screen height so it reads alike on desktop and phone.

#include <algorithm>
#include <cmath>

#include "platform/core/TextFormat.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"
#include "race/car/VornCarControllerAI.h"
#include "race/setup/ChampionShipSystem.h"

namespace vorn {

namespace {

const engine::Color kPanel{0.063f, 0.075f, 0.094f, 0.88f};  // #101318
const engine::Color kAccent{1.0f, 0.69f, 0.0f, 1.0f};        // #FFB000
const engine::Color kGrey{0.54f, 0.576f, 0.627f, 1.0f};      // #8A93A0

std::string Whole(float points) {
  const float rounded = std::round(points);
  return std::fabs(points - rounded) < 1e-4f ? std::to_string(static_cast<long long>(rounded)) : engine::text::Fixed(points, 1);
}

}  // namespace

void ChampionShipSystem::ConfigureSkin() {
  const float unit = static_cast<float>(std::max(engine::Screen::Of(world()).height(), 360)) / 1080.0f;
  myGUISkin.fontSize = std::max(18, static_cast<int>(30.0f * unit));
  myGUISkin.box.background = kPanel;
  myGUISkin.box.alignment = engine::TextAnchor::UpperCenter;
  myGUISkin.box.fontSize = std::max(22, static_cast<int>(40.0f * unit));
  myGUISkin.box.fontStyle = engine::FontStyle::Bold;
  myGUISkin.box.padding = {8, 8, 12, 8};
  myGUISkin.button.background = {0.16f, 0.18f, 0.22f, 0.95f};
  myGUISkin.button.alignment = engine::TextAnchor::MiddleCenter;
  myGUISkin.button.fontStyle = engine::FontStyle::Bold;
  myGUISkin.label.alignment = engine::TextAnchor::MiddleLeft;
  myGUISkin.label.padding = {4, 4, 2, 2};
}

void ChampionShipSystem::OnGui() {
  if (!enableGUI || !currentChampionShip) {
    return;
  }
  ConfigureSkin();
  engine::Gui::SetSkin(&myGUISkin);
  const float w = static_cast<float>(engine::Screen::Of(world()).width());
  const float h = static_cast<float>(engine::Screen::Of(world()).height());
  const float unit = std::max(h, 360.0f) / 1080.0f;
  const float width = std::min(w * 0.9f, 1300.0f * unit);
  const float height = h * 0.86f;
  windowRect_ = {(w - width) * 0.5f, h * 0.07f, width, height};
  const ChampionShipData& data = *currentChampionShip;
  const bool last = !HasNextTrack();
  const int raced = std::clamp(data.currentTrack, 0, static_cast<int>(data.championshipTracks.size()) - 1);
  const std::string title = last ? data.ChampionShipName + " - Final standings"
                                 : data.ChampionShipName + " - after race " + std::to_string(raced + 1) + " of " +
                                       std::to_string(data.championshipTracks.size());
  engine::Gui::Box(windowRect_, title);
  engine::Gui::BeginGroup(windowRect_);
  const float row = 44.0f * unit;
  const float tabWidth = 220.0f * unit;
  for (int option = 0; option < static_cast<int>(endResultsOptions.size()); ++option) {
    const engine::Rect tab{width * 0.5f - tabWidth + static_cast<float>(option) * tabWidth, 70.0f * unit, tabWidth - 8.0f, row};
    engine::Gui::SetColor(option == endResultsOption ? kAccent : engine::Color::White());
    if (engine::Gui::Button(tab, endResultsOptions[static_cast<size_t>(option)])) endResultsOption = option;
  }
  engine::Gui::SetColor(engine::Color::White());
  const float tableTop = 70.0f * unit + row * 1.5f;
  if (endResultsOption == 1) {
    DrawTeamsTable(tableTop, width);
  } else {
    DrawDriversTable(tableTop, width);
  }
  const engine::Rect action{width - 340.0f * unit, height - row * 1.6f, 300.0f * unit, row * 1.2f};
  if (last) {
    if (engine::Gui::Button(action, "Main Menu")) {
      engine::Gui::EndGroup();
      LoadMainMenuScene();
      return;
    }
  } else if (engine::Gui::Button(action, "Next Race")) {
    engine::Gui::EndGroup();
    LoadNextTrack();
    return;
  }
  engine::Gui::EndGroup();
}

void ChampionShipSystem::DrawDriversTable(float top, float width) {
  const float unit = std::max(static_cast<float>(engine::Screen::Of(world()).height()), 360.0f) / 1080.0f;
  const float row = 40.0f * unit;
  const float left = 40.0f * unit;
  const float columns[] = {left, left + 90.0f * unit, left + width * 0.42f, width - 330.0f * unit, width - 170.0f * unit};
  engine::Gui::SetColor(kGrey);
  const char* headings[] = {"Pos", "Driver", "Team", "Race", "Total"};
  for (int c = 0; c < 5; ++c) engine::Gui::Label({columns[c], top, 300.0f * unit, row}, headings[c]);
  const float available = static_cast<float>(engine::Screen::Of(world()).height()) * 0.86f - top - row * 3.0f;
  const int rows = std::max(1, static_cast<int>(available / row));
  for (size_t d = 0; d < allDrivers.size() && static_cast<int>(d) < rows; ++d) {
    const VornCarControllerAI* car = allDrivers[d].Get();
    if (!car) continue;
    const ChampionShipDrivers* driver = GetDriverByName(car->driverName);
    const ChampionShipTeam* team = GetTeamFromDriverName(car->driverName);
    const float y = top + row * static_cast<float>(d + 1);
    const ChampionShipPoints& table = currentChampionShip->useGlobalPoints ? championShipPoints : currentChampionShip->championShipPoints;
    engine::Gui::SetColor(driver && driver->imPlayer ? kAccent : engine::Color::White());
    engine::Gui::Label({columns[0], y, 80.0f * unit, row}, std::to_string(car->racePosition));
    engine::Gui::Label({columns[1], y, columns[2] - columns[1], row}, car->driverName);
    engine::Gui::Label({columns[2], y, columns[3] - columns[2], row}, team ? team->teamName : "-");
    engine::Gui::Label({columns[3], y, 150.0f * unit, row}, "+" + Whole(table.PointsForPlace(car->racePosition)));
    engine::Gui::Label({columns[4], y, 150.0f * unit, row},
                       d < driversTotalPoints.size() && !driversTotalPoints[d].empty() ? driversTotalPoints[d] : "0");
  }
  engine::Gui::SetColor(engine::Color::White());
}

void ChampionShipSystem::DrawTeamsTable(float top, float width) {
  const float unit = std::max(static_cast<float>(engine::Screen::Of(world()).height()), 360.0f) / 1080.0f;
  const float row = 40.0f * unit;
  const float left = 40.0f * unit;
  engine::Gui::SetColor(kGrey);
  engine::Gui::Label({left, top, 400.0f * unit, row}, "Team");
  engine::Gui::Label({width - 330.0f * unit, top, 150.0f * unit, row}, "Race");
  engine::Gui::Label({width - 170.0f * unit, top, 150.0f * unit, row}, "Total");
  const auto& teams = currentChampionShip->championshipTeams;
  for (size_t k = 0; k < teams.size(); ++k) {
    const int index = teams[k];
    if (index < 0 || index >= static_cast<int>(championshipTeams.size())) continue;
    const ChampionShipTeam& team = championshipTeams[static_cast<size_t>(index)];
    const float y = top + row * static_cast<float>(k + 1);
    engine::Gui::SetColor(team.isPlayerAssignedToTeam ? kAccent : engine::Color::White());
    engine::Gui::Label({left, y, width * 0.6f, row}, team.teamName);
    engine::Gui::Label({width - 330.0f * unit, y, 150.0f * unit, row}, "+" + Whole(team.lastRacePoints));
    engine::Gui::Label({width - 170.0f * unit, y, 150.0f * unit, row},
                       k < teamTotalPoints.size() && !teamTotalPoints[k].empty() ? teamTotalPoints[k] : "0");
  }
  engine::Gui::SetColor(engine::Color::White());
}

}  // namespace vorn
