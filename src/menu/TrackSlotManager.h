#pragma once
// The tracks as slots: logo and name; a click picks the track scene to race.

#include <string>
#include <vector>

#include "menu/VornSlotManager.h"
#include "platform/ui/TextureRef.h"

namespace vorn {

struct TrackDetail {
  engine::TextureRef logo;
  std::string name;
  std::string sceneName;
  static void Register(engine::ComponentRegistry& registry);
};

class TrackSlotManager final : public VornSlotManager {
 public:
  static void Register(engine::ComponentRegistry& registry);

  bool disableMeAtStart = false;
  std::vector<TrackDetail> tracks;

  void PopulateSlots() override;
  void SetTrackToRace(const std::string& sceneName);
  void OnStart() override;
};

}  // namespace vorn
