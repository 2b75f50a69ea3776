#pragma once
// The tracks as slots: logo, name and a line of facts; a click picks the track scene to race
// (a single race: a championship being set up is dropped) and keeps it under "RaceTrackName" for
// the loading screen.

#include <string>
#include <vector>

#include "menu/VornSlotManager.h"
#include "platform/ui/TextureRef.h"

namespace vorn {

struct TrackDetail {
  engine::TextureRef logo;
  std::string name;
  std::string sceneName;
  /// Shown in the slot's "facts" part (style, length); may be empty.
  std::string info;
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

 private:
  void MarkStoredTrack();
};

}  // namespace vorn
