#pragma once
// The chooser scene drawn entirely in immediate mode: movable windows for the race mode, the car
// colour, the race settings, the graphics quality, the course, the team and the championship,
// plus keyboard control (arrows step the car, Return chooses, Escape goes back). Its choices go
// into the level-load settings and it loads the chosen track itself. Every rectangle is laid out
// for a 600 px high screen and scaled with the screen's height (text included).

#include <functional>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/TextureRef.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Texture2D;
}  // namespace engine

namespace vorn {

class VornCarControllInput;
class VornLevelLoadVariables;

class ChooseCar final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  static constexpr int kMinOpponents = 1;
  static constexpr int kMaxOpponents = 10;
  static constexpr int kMinLaps = 2;
  static constexpr int kMaxLaps = 100;

  engine::GuiSkin myGuiSkin = engine::GuiSkin::Default();
  engine::TextureRef buttonRight;
  engine::Vector2 buttonRightPos{0.9f, 0.55f};
  engine::Vector2 buttonRightSize{64.0f, 64.0f};
  engine::TextureRef buttonLeft;
  engine::Vector2 buttonLeftPos{0.15f, 0.55f};
  engine::Vector2 buttonLeftSize{64.0f, 64.0f};
  std::vector<std::string> trackNamesForUI;
  std::vector<std::string> trackNames;
  std::vector<engine::TextureRef> trackImages;
  float instantiateHeight = 0.1f;
  int trackIndex = 0;
  int championshipIndex = 0;
  bool carChoosen = false;
  bool haveChampionShip = false;
  std::vector<engine::TemplateRef> tempCars;
  engine::Handle<engine::GameObject> tempObj;
  int carSelected = 0;
  /// 0 none, 1 single race, 2 championship.
  int typeOfRaceSelected = 0;
  /// 0 race mode, 1 car choice, 2 course or championship, 3 team.
  int menuSelection = 0;
  int teamSelectedByPlayer = 0;
  /// Builds the championship system from its data when the scene brings none, so championships
  /// are on offer.
  bool offerChampionships = false;
  /// The scene the "Main Menu" button goes back to.
  std::string mainMenuScene = "CarChooseScene";

  /// Grid cell of entry k of the course, team and championship windows (five columns): the name
  /// sits in the band above the picture, as wide as the picture.
  static engine::Rect GridNameRect(int k);
  /// A grid entry's name as it fits its cell `width` pixels wide: one line when it fits, else
  /// split at spaces over two lines, and a line still too wide (one long word, or more than two
  /// lines' worth) cut short with "...". `measure` gives a text's width in pixels.
  static std::vector<std::string> FitGridName(std::string_view name, float width,
                                              const std::function<float(std::string_view)>& measure);
  static engine::Rect GridPictureRect(int k);
  /// The stored name of a displayed car: "(Clone)" removed.
  static std::string CarNameOf(const engine::GameObject& car);

  void carSelection(int i);
  void PreviousCar();
  void NextCar();
  /// The "Continue" of the car choice.
  void ChooseDisplayedCar();
  void ChangeOpponents(int delta);
  void ChangeLaps(int delta);
  /// Before a race is loaded: the profile's game mode becomes "Racing".
  void PrepareRace();
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnGui() override;

 private:
  VornLevelLoadVariables* Settings() const;
  void UpdateCarListSingleRace();
  void PaintDisplayedCar(int colour);
  void DrawColorWindow();
  void DrawRaceSettingsWindow();
  void DrawGraphicsWindow();
  void DrawCourseWindow();
  float Scale() const;
  engine::Rect Scaled(const engine::Rect& r) const;
  /// Draws grid entry k's name, fitted to its cell (FitGridName).
  void GridNameLabel(int k, std::string_view name) const;
  void ScaleSkin();
  // The championship system's part (ChooseCarChampionship.cpp).
  bool FindChampionshipSystem();
  void UpdateCarListForSelectedTeam();
  void SetTeamAssigned(bool assigned);
  void DrawTeamWindow();
  void DrawChampionshipWindow();
  void ApplyChampionshipTeam();

  std::shared_ptr<engine::Texture2D> texture_;
  std::vector<std::shared_ptr<engine::Texture2D>> swatches_;
  engine::Handle<VornCarControllInput> currentCarInputs_;
  engine::Rect windows_[7];
  engine::GuiSkin scaledSkin_;
  float skinScale_ = 0.0f;
  bool layoutDone_ = false;
};

}  // namespace vorn
