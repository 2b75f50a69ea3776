#include "race/common/VornPlayerSettings.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"

namespace vorn {

std::string VornPlayerSettings::playerName() const {
  return engine::ProfileStore::Default().GetString(ProfileKeys::kSomeSaveName);
}

void VornPlayerSettings::SetPlayerName(std::string_view name) const {
  engine::ProfileStore::Default().SetString(ProfileKeys::kSomeSaveName, name);
}

void VornPlayerSettings::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<VornPlayerSettings>("VornPlayerSettings")
      .Field("selectedCarColor", &VornPlayerSettings::selectedCarColor)
      .Field("selectedCar", &VornPlayerSettings::selectedCar)
      .Field("carNumber", &VornPlayerSettings::carNumber)
      .Field("controlDigital", &VornPlayerSettings::controlDigital)
      .Field("automaticGearShifting", &VornPlayerSettings::automaticGearShifting)
      .Field("automaticClutch", &VornPlayerSettings::automaticClutch)
      .Field("startEngineOnStart", &VornPlayerSettings::startEngineOnStart)
      .Field("pitsAutoPilot", &VornPlayerSettings::pitsAutoPilot)
      .Field("autoSteering", &VornPlayerSettings::autoSteering)
      .Field("autoBrake", &VornPlayerSettings::autoBrake)
      .Field("autoThrottle", &VornPlayerSettings::autoThrottle)
      .Field("preferredCameraView", &VornPlayerSettings::preferredCameraView)
      .Field("gridPosNumber", &VornPlayerSettings::gridPosNumber, {0, 100})  // a slot of a grid of at most 100
      .Field("imACop", &VornPlayerSettings::imACop)
      .Field("enableTCL", &VornPlayerSettings::enableTCL)
      .Field("tcl", &VornPlayerSettings::tcl)
      .Field("tclMinSpd", &VornPlayerSettings::tclMinSpd)
      .Field("enableABS", &VornPlayerSettings::enableABS)
      .Field("abs", &VornPlayerSettings::abs)
      .Field("enableESC", &VornPlayerSettings::enableESC)
      .Field("esc", &VornPlayerSettings::esc)
      .Field("enableSteerHelp", &VornPlayerSettings::enableSteerHelp)
      .Field("steerHelp", &VornPlayerSettings::steerHelp)
      .Field("controlAsigments", &VornPlayerSettings::controlAsigments);
}

}  // namespace vorn
