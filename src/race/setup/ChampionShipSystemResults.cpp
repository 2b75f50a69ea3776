// The championship's results window after each race: the drivers' table (place, name, team, the
// race time, the race's points, the total) or the teams' standings (team, its drivers, the race's
// points, the total, highest total first), a switch between them, and the way on: the next track,
// or after the last one the final standings (the drivers by their totals) and the way back to the
// menu.
//
// In a race scene the finish screen places the window in its results column, where its own board
// was, and its buttons along the bottom lead on; elsewhere the window centres itself and draws its
// own button. Sizes follow the screen height so it reads alike on desktop and phone; the rows
// shrink to fit the area, down to a size still legible at 720 px.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/TextFormat.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"
#include "race/car/VornCarControllerAI.h"
#include "race/setup/ChampionShipSystem.h"

namespace vorn {

namespace {

// The finish screen's palette, the panel a little denser: the window sits over the 3D scene.
const engine::Color kPanel{0.063f, 0.075f, 0.094f, 0.92f};    // #101318
const engine::Color kStripe{1.0f, 1.0f, 1.0f, 0.05f};
const engine::Color kPlayerStripe{1.0f, 0.69f, 0.0f, 0.16f};
const engine::Color kAccent{1.0f, 0.69f, 0.0f, 1.0f};          // #FFB000
const engine::Color kGrey{0.54f, 0.576f, 0.627f, 1.0f};        // #8A93A0

// Sizes in pixels at 1080 px screen height.
constexpr float kPadding = 24.0f;
constexpr float kTitleHeight = 72.0f;
constexpr float kTabHeight = 52.0f;
constexpr float kTabWidth = 200.0f;
constexpr float kMaxRow = 52.0f;
constexpr float kMinRow = 30.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kButtonWidth = 340.0f;

std::string Whole(float points) {
  const float rounded = std::round(points);
  return std::fabs(points - rounded) < 1e-4f ? std::to_string(static_cast<long long>(rounded)) : engine::text::Fixed(points, 1);
}

float ScreenUnit(const engine::World& world) {
  return std::max(static_cast<float>(engine::Screen::Of(world).height()), 360.0f) / 1080.0f;
}

/// Indices 0..count-1 ordered by `key` from the highest, ties in their given order.
template <typename Key>
std::vector<size_t> HighestFirst(size_t count, Key key) {
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&key](size_t a, size_t b) { return key(a) > key(b); });
  return order;
}

// The looks both standings tables share: numbers to the right, bold headings, unpadded row stripes.
struct TableStyles {
  explicit TableStyles(const engine::GuiSkin& skin)
      : number(skin.label), heading(skin.label), stripe(skin.box) {
    number.alignment = engine::TextAnchor::MiddleRight;
    heading.fontStyle = engine::FontStyle::Bold;
    headingNumber = number;
    headingNumber.fontStyle = engine::FontStyle::Bold;
    stripe.padding = {};
  }
  engine::GuiStyle number;
  engine::GuiStyle heading;
  engine::GuiStyle headingNumber;
  engine::GuiStyle stripe;
};

// The columns both standings tables share: the place at the left edge and the name after it;
// from the right edge the total and the race's points. What lies between is each table's own.
struct TableColumns {
  TableColumns(float unit, float width)
      : left(kPadding * unit),
        right(width - kPadding * unit),
        totalWidth(110.0f * unit),
        raceWidth(100.0f * unit),
        totalX(right - totalWidth),
        raceX(totalX - raceWidth),
        nameX(left + 70.0f * unit) {}
  float left;
  float right;
  float totalWidth;
  float raceWidth;
  float totalX;
  float raceX;
  float nameX;
};

/// The race's points and the total at the right of a row (or of the heading).
void DrawPointsCells(const TableColumns& columns, float y, float rowHeight, const std::string& race,
                     const std::string& total, const engine::GuiStyle* style) {
  engine::Gui::Label({columns.raceX, y, columns.raceWidth, rowHeight}, race, style);
  engine::Gui::Label({columns.totalX, y, columns.totalWidth, rowHeight}, total, style);
}

/// The player's row is marked in the accent colour; of the others every second one is striped.
void DrawRowStripe(engine::GuiStyle& stripe, const TableColumns& columns, float width, float y, float rowHeight,
                   bool player, int shown) {
  if (!player && shown % 2 != 0) return;
  stripe.background = player ? kPlayerStripe : kStripe;
  engine::Gui::Box({columns.left * 0.5f, y, width - columns.left, rowHeight}, "", &stripe);
}

}  // namespace

void ChampionShipSystem::PlaceResultsWindow(std::optional<engine::Rect> area) {
  placementGiven_ = true;
  placement_ = area;
}

void ChampionShipSystem::ConfigureSkin(float unit, float rowHeight) {
  const int text = std::max(18, static_cast<int>(std::min(30.0f * unit, rowHeight * 0.7f)));
  myGUISkin.font = "Fonts/DejaVuSans.ttf";
  myGUISkin.fontSize = text;
  myGUISkin.box.background = kPanel;
  myGUISkin.box.alignment = engine::TextAnchor::UpperLeft;
  myGUISkin.box.fontSize = std::max(22, static_cast<int>(40.0f * unit));
  myGUISkin.box.fontStyle = engine::FontStyle::Bold;
  const int padding = static_cast<int>(kPadding * unit);
  myGUISkin.box.padding = {padding, padding, static_cast<int>(14.0f * unit), padding};
  myGUISkin.button.background = {0.16f, 0.18f, 0.22f, 0.95f};
  myGUISkin.button.alignment = engine::TextAnchor::MiddleCenter;
  myGUISkin.button.fontStyle = engine::FontStyle::Bold;
  myGUISkin.button.fontSize = std::max(18, static_cast<int>(30.0f * unit));
  myGUISkin.label.alignment = engine::TextAnchor::MiddleLeft;
  myGUISkin.label.fontSize = text;
  myGUISkin.label.padding = {4, 4, 0, 0};
}

void ChampionShipSystem::OnGui() {
  const bool given = placementGiven_;
  const std::optional<engine::Rect> placement = placement_;
  placementGiven_ = false;
  placement_.reset();
  if (!ResultsShown()) {
    return;
  }
  if (given && !placement) {
    return;  // the finish screen holds the window back while its finish plays
  }
  if (given) {
    DrawResultsWindow(*placement, false);
    return;
  }
  const float w = static_cast<float>(engine::Screen::Of(world()).width());
  const float h = static_cast<float>(engine::Screen::Of(world()).height());
  const float unit = ScreenUnit(world());
  const float width = std::min(w * 0.9f, 1300.0f * unit);
  DrawResultsWindow({(w - width) * 0.5f, h * 0.07f, width, h * 0.86f}, true);
}

void ChampionShipSystem::DrawResultsWindow(const engine::Rect& area, bool withButton) {
  windowRect_ = area;
  const ChampionShipData& data = *currentChampionShip;
  const bool last = !HasNextTrack();
  const float unit = ScreenUnit(world());
  const float tableTop = (kTitleHeight + kTabHeight + 20.0f) * unit;
  const float bottom = kPadding * unit + (withButton ? (kButtonHeight + kPadding) * unit : 0.0f);
  const size_t rows = 1 + (endResultsOption == 1 ? data.championshipTeams.size() : allDrivers.size());
  const float rowHeight =
      std::clamp((area.height - tableTop - bottom) / static_cast<float>(std::max<size_t>(rows, 1)), kMinRow * unit, kMaxRow * unit);
  ConfigureSkin(unit, rowHeight);
  engine::Gui::SetSkin(&myGUISkin);

  const int raced = std::clamp(data.currentTrack, 0, static_cast<int>(data.championshipTracks.size()) - 1);
  const std::string title = last ? data.ChampionShipName + " - Final standings"
                                 : data.ChampionShipName + " - after race " + std::to_string(raced + 1) + " of " +
                                       std::to_string(data.championshipTracks.size());
  engine::Gui::SetColor(last ? kAccent : engine::Color::White());
  engine::Gui::Box(area, title);
  engine::Gui::SetColor(engine::Color::White());
  engine::Gui::BeginGroup(area);
  const float padding = kPadding * unit;
  for (int option = 0; option < static_cast<int>(endResultsOptions.size()); ++option) {
    const engine::Rect tab{padding + static_cast<float>(option) * (kTabWidth + 12.0f) * unit, kTitleHeight * unit, kTabWidth * unit,
                           kTabHeight * unit};
    engine::Gui::SetColor(option == endResultsOption ? kAccent : engine::Color::White());
    if (engine::Gui::Button(tab, endResultsOptions[static_cast<size_t>(option)])) endResultsOption = option;
  }
  engine::Gui::SetColor(engine::Color::White());
  if (endResultsOption == 1) {
    DrawTeamsTable(tableTop, area.width, rowHeight, last);
  } else {
    DrawDriversTable(tableTop, area.width, rowHeight, last);
  }
  if (withButton) {
    const engine::Rect action{area.width - (kButtonWidth + kPadding) * unit, area.height - (kButtonHeight + kPadding) * unit,
                              kButtonWidth * unit, kButtonHeight * unit};
    if (engine::Gui::Button(action, last ? "Main Menu" : "Next Race")) {
      engine::Gui::EndGroup();
      if (last) {
        LoadMainMenuScene();
      } else {
        LoadNextTrack();
      }
      return;
    }
  }
  engine::Gui::EndGroup();
}

void ChampionShipSystem::DrawDriversTable(float top, float width, float rowHeight, bool finalStandings) {
  const float unit = ScreenUnit(world());
  // Numbers to the right (total, race points, and after a race its time), names share the rest.
  const TableColumns columns(unit, width);
  const float left = columns.left;
  const float nameX = columns.nameX;
  const float timeWidth = finalStandings ? 0.0f : 180.0f * unit;
  const float timeX = columns.raceX - timeWidth;
  const float teamX = nameX + (timeX - nameX) * 0.52f;
  TableStyles styles(myGUISkin);

  engine::Gui::SetColor(kGrey);
  engine::Gui::Label({left, top, nameX - left, rowHeight}, "Pos", &styles.heading);
  engine::Gui::Label({nameX, top, teamX - nameX, rowHeight}, "Driver", &styles.heading);
  engine::Gui::Label({teamX, top, timeX - teamX, rowHeight}, "Team", &styles.heading);
  if (!finalStandings) engine::Gui::Label({timeX, top, timeWidth, rowHeight}, "Time", &styles.headingNumber);
  DrawPointsCells(columns, top, rowHeight, "Race", "Total", &styles.headingNumber);

  const ChampionShipPoints& table = currentChampionShip->useGlobalPoints ? championShipPoints : currentChampionShip->championShipPoints;
  // After a race its order; the final standings in the order of the championship's totals.
  const std::vector<size_t> order = finalStandings ? HighestFirst(allDrivers.size(), [this](size_t d) {
    const VornCarControllerAI* car = allDrivers[d].Get();
    const ChampionShipDrivers* driver = car ? GetDriverByName(car->driverName) : nullptr;
    return driver ? driver->driverPoints : -1.0f;
  })
                                                   : HighestFirst(allDrivers.size(), [](size_t) { return 0.0f; });
  int shown = 0;
  for (const size_t d : order) {
    const VornCarControllerAI* car = allDrivers[d].Get();
    if (!car) continue;
    const ChampionShipDrivers* driver = GetDriverByName(car->driverName);
    const ChampionShipTeam* team = GetTeamFromDriverName(car->driverName);
    ++shown;
    const float y = top + rowHeight * static_cast<float>(shown);
    const bool player = driver && driver->imPlayer;
    DrawRowStripe(styles.stripe, columns, width, y, rowHeight, player, shown);
    const std::string total = finalStandings ? Whole(driver ? driver->driverPoints : 0.0f)
                              : d < driversTotalPoints.size() && !driversTotalPoints[d].empty() ? driversTotalPoints[d]
                                                                                                 : "0";
    engine::Gui::SetColor(player ? kAccent : engine::Color::White());
    engine::Gui::Label({left, y, nameX - left, rowHeight}, std::to_string(finalStandings ? shown : car->racePosition));
    engine::Gui::Label({nameX, y, teamX - nameX, rowHeight}, car->driverName);
    engine::Gui::SetColor(player ? kAccent : kGrey);
    engine::Gui::Label({teamX, y, timeX - teamX, rowHeight}, team ? team->teamName : "-");
    engine::Gui::SetColor(player ? kAccent : engine::Color::White());
    if (!finalStandings) engine::Gui::Label({timeX, y, timeWidth, rowHeight}, car->GetTotalTimeString(), &styles.number);
    DrawPointsCells(columns, y, rowHeight, "+" + Whole(table.PointsForPlace(car->racePosition)), total, &styles.number);
  }
  engine::Gui::SetColor(engine::Color::White());
}

void ChampionShipSystem::DrawTeamsTable(float top, float width, float rowHeight, bool finalStandings) {
  const TableColumns columns(ScreenUnit(world()), width);
  const float left = columns.left;
  const float nameX = columns.nameX;
  const float raceX = columns.raceX;
  const float driversX = nameX + (raceX - nameX) * 0.42f;
  TableStyles styles(myGUISkin);

  engine::Gui::SetColor(kGrey);
  engine::Gui::Label({left, top, nameX - left, rowHeight}, "Pos", &styles.heading);
  engine::Gui::Label({nameX, top, driversX - nameX, rowHeight}, "Team", &styles.heading);
  engine::Gui::Label({driversX, top, raceX - driversX, rowHeight}, "Drivers", &styles.heading);
  DrawPointsCells(columns, top, rowHeight, "Race", "Total", &styles.headingNumber);

  const auto& teams = currentChampionShip->championshipTeams;
  const auto teamAt = [this, &teams](size_t k) -> const ChampionShipTeam* {
    const int index = teams[k];
    return index >= 0 && index < static_cast<int>(championshipTeams.size()) ? &championshipTeams[static_cast<size_t>(index)] : nullptr;
  };
  // The teams' standings: by their totals, ties in the championship's order.
  const std::vector<size_t> order = HighestFirst(teams.size(), [&](size_t k) {
    const ChampionShipTeam* team = teamAt(k);
    return team ? team->TeamPoints(championShipDrivers) : -1.0f;
  });
  int shown = 0;
  for (const size_t k : order) {
    const ChampionShipTeam* team = teamAt(k);
    if (!team) continue;
    ++shown;
    const float y = top + rowHeight * static_cast<float>(shown);
    const bool player = team->isPlayerAssignedToTeam;
    DrawRowStripe(styles.stripe, columns, width, y, rowHeight, player, shown);
    std::string drivers;
    for (const int d : team->teamDrivers) {
      if (d < 0 || d >= static_cast<int>(championShipDrivers.size())) continue;
      drivers += (drivers.empty() ? "" : ", ") + championShipDrivers[static_cast<size_t>(d)].AIcarsDrivers.driverName;
    }
    const std::string total = finalStandings ? Whole(team->TeamPoints(championShipDrivers))
                              : k < teamTotalPoints.size() && !teamTotalPoints[k].empty() ? teamTotalPoints[k]
                                                                                           : "0";
    engine::Gui::SetColor(player ? kAccent : engine::Color::White());
    engine::Gui::Label({left, y, nameX - left, rowHeight}, std::to_string(shown));
    engine::Gui::Label({nameX, y, driversX - nameX, rowHeight}, team->teamName);
    engine::Gui::SetColor(player ? kAccent : kGrey);
    engine::Gui::Label({driversX, y, raceX - driversX, rowHeight}, drivers);
    engine::Gui::SetColor(player ? kAccent : engine::Color::White());
    DrawPointsCells(columns, y, rowHeight, "+" + Whole(team->lastRacePoints), total, &styles.number);
  }
  engine::Gui::SetColor(engine::Color::White());
}

}  // namespace vorn
