#pragma once
// One human player's choices for a race: car, colours, number, how the car is driven
// (VornDrivingChoices) and control assignment.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color32.h"
#include "race/common/VornControlAsigment.h"
#include "race/common/VornDrivingChoices.h"

namespace vorn {

struct VornPlayerSettings : VornDrivingChoices {
  /// Element 0 is the body colour.
  std::vector<engine::Color32> selectedCarColor;
  std::string selectedCar;
  std::string carNumber;
  std::string preferredCameraView;
  /// Fixed grid slot when the grid is not random.
  int gridPosNumber = 0;
  bool imACop = false;
  VornControlAsigment controlAsigments;

  /// The player's name is the profile's saved name, shared by every player record.
  std::string playerName() const;
  void SetPlayerName(std::string_view name) const;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
