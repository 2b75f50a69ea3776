#pragma once
// The driving-aids option of the race settings: off, assisted (the racing runtime steers and
// brakes with the player) or auto-drive (it also gives throttle, so the car drives itself). Kept
// in the profile under ProfileKeys::kDrivingAids and handed to the race by RaceChoices.

#include <string_view>

#include "menu/OptionSelector.h"
#include "profile/ProfileKeys.h"

namespace vorn {

class DrivingAidsOption final : public OptionSelector {
 public:
  static void Register(engine::ComponentRegistry& registry);

  static constexpr std::string_view kDrivingAidsKey = ProfileKeys::kDrivingAids;
  static constexpr int kMostAids = 2;

  void OnCreate() override;

 protected:
  bool RunValueOperation(std::string_view operation) override;
  int ForwardWrapIndex() const override { return 0; }
  void StoreIndex() override;
};

}  // namespace vorn
