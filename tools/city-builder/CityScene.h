#pragma once
// Turns a city description into the objects of the city scene, in the scene file format:
//
//   Ground, Outskirts                 asphalt under the whole city; grass and walls around it
//   Blocks/Block_R_C                  pavement, buildings and the walkway (navigation source) of a block
//   Park                              the park block: lawns, paths, trees, fountain
//   Streets/Markings...               centre, lane and stop lines; zebra crossings and their walkways
//   Bank, Bank/RobberyPoint           the bank and its trigger (StartHeistTrigger)
//   DropPoint, DropPoint/EndRob       the drop point trigger and its marker, hidden until a heist
//   HeistManager                      the heist state
//   HeistCanvas/...                   timer, loot, drop-point arrow, objective, rob and end dialogs
//   Traffic/Loop_N/TW_NNN             patrol waypoint loops (TrafficRegistry on Traffic)
//   Police/PoliceAI_NN, Pursuer_NN    police cars made from the police car templates
//   PlayerStart                       CityPlayerCar: the garage's car, free roaming
//   CityCamera, Sun, PauseMenu        chase camera (and the race's touch switch), light, the way out
//   MobileControls                    the race's on-screen touch layouts
//   Aeroplane                         PlaneScript circling the city
//   PedestrianTools                   npcFactory and WaypointAssistant (run by the builder)
//   PedestrianWaypoints, Pedestrians  filled by the builder's run of the two tools

#include <functional>
#include <string>
#include <vector>

#include "CityDescription.h"
#include "platform/data/DataValue.h"

namespace vorn::city {

/// Names of the roots the builder fills after the navigation mesh exists.
inline constexpr const char* kToolsRoot = "PedestrianTools";
inline constexpr const char* kWaypointsRoot = "PedestrianWaypoints";
inline constexpr const char* kPedestriansRoot = "Pedestrians";

/// The pedestrian templates the factory draws from (under data/resources).
std::vector<std::string> PedestrianTemplatePaths();
/// The text of one pedestrian template.
engine::DataValue PedestrianTemplate(const std::string& name, int variant);

/// What the city takes from the rest of the game as it is, so it stays the same game.
struct SharedParts {
  /// The race's on-screen touch controls ("MobileControls" of the race-scene base), copied whole.
  engine::DataValue mobileControls;
  /// The paint shop's decal pictures (resource paths, in "DecalID" order).
  std::vector<std::string> decals;
};

/// The scene ({"objects": [...]}). Police cars are made from the templates read through
/// `readTemplate` (a resource path to its file's object, or null when missing: `errors` says so).
engine::DataValue BuildCityObjects(const CityDescription& city,
                                   const std::function<engine::DataValue(const std::string&)>& readTemplate,
                                   const SharedParts& shared, std::vector<std::string>& errors);

}  // namespace vorn::city
