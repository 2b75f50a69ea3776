/*
 * Keeps the player's name in the default profile store and describes a player record's fields to
 * the component registry. The name has no field in the record, so it is not registered with the
 * others.
 */
#include "race/common/VornPlayerSettings.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"

namespace vorn {

std::string VornPlayerSettings::playerName() const {
  return engine::ProfileStore::Default().GetString(ProfileKeys::kSomeSaveName);
}

// Const because the write goes to the profile store and changes no member.
void VornPlayerSettings::SetPlayerName(std::string_view name) const {
  engine::ProfileStore::Default().SetString(ProfileKeys::kSomeSaveName, name);
}

void VornPlayerSettings::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterStruct<VornPlayerSettings>("VornPlayerSettings");
  type.Field("selectedCarColor", &VornPlayerSettings::selectedCarColor)
      .Field("selectedCar", &VornPlayerSettings::selectedCar)
      .Field("carNumber", &VornPlayerSettings::carNumber);
  // The driving choices go in as two groups with the camera, grid and police fields between them,
  // which is why the chain is split.
  VornDrivingChoices::AddControlFields(type)
      .Field("preferredCameraView", &VornPlayerSettings::preferredCameraView)
      .Field("gridPosNumber", &VornPlayerSettings::gridPosNumber, {0, 100})  // a slot of a grid of at most 100
      .Field("imACop", &VornPlayerSettings::imACop);
  VornDrivingChoices::AddAidFields(type).Field("controlAsigments", &VornPlayerSettings::controlAsigments);
}

}  // namespace vorn
