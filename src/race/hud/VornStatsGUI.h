#pragma once
// The race's stats overlay on the scene's "Canvas": hidden until the start countdown begins (and
// again after a restart), it carries the driving HUD and an end-of-race panel with the player's
// place ("#3" "rd" "YOU WON!"), best lap, total time and an animated number. Its panel operations
// are bound to the scene's buttons and animation events. In a run without a window the overlay stays
// hidden (its labels still follow the race): nothing would draw it.

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Canvas.h"
#include "race/common/RaceEndPanel.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;

/// What the place labels show for place p (1..8; beyond 8 as 8).
struct PlaceLabels {
  std::string label;   ///< "#1"
  std::string count;   ///< "st"
  std::string status;  ///< "YOU WON!" for places 1-3, else "YOU LOSE!"
};

class VornStatsGUI : public engine::Component, public RaceEndPanel {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Labels for place p; nothing for p < 1.
  static std::optional<PlaceLabels> LabelsForPlace(int place);

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

  void InitializeUI();
  void OnRaceInitialCounting();
  void PressToStartRace();
  void EndRaceData();
  /// Reads "Jackpotnum" (start value) and "animationtime" (s) from a JSON file and animates.
  void AnimateFromJson(const std::string& filename);

  engine::Handle<engine::Canvas> mainUICanvas;
  std::string showUIAnimation = "Shown";
  std::string hideUIAnimation = "Hiden";
  std::string raceNotEndedAnimation = "notEndRace";
  engine::Handle<engine::GameObject> FinishUI;
  engine::Handle<engine::GameObject> PressToStart;
  /// Show the overlay in runs without a window too. Nothing is drawn there, and laying out a whole HUD
  /// every step would slow headless races for nothing; tests that read the drawn widgets set it.
  bool showWithoutWindow = false;

 private:
  void SetPlaceLabels(int place);
  void AnimateNumber();
  bool subscribed_ = false;
};

}  // namespace vorn
