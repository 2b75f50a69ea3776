/*
 * Builds a list of car templates and keeps at most one of them instantiated as a display car.
 * OnStart fills tempCars and calls CarSelection, which replaces the car in tempObj, stills it and
 * paints it; OnLateFrame then holds its brake and gear through currentCarInputs. PreviousCar and
 * NextCar also write the chosen car's name to the level-load settings, which CarSelection alone
 * does not do. The list must be filled before a car is selected, since carSelected is an index
 * into it.
 */
#include "menu/GarageCarSelectionManager.h"

#include <algorithm>

#include "menu/InstantiateObject.h"
#include "menu/MenuManager.h"
#include "menu/ShowroomPaint.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornCarVisuals.h"
#include "race/car/VornDrivetrain.h"
#include "race/common/VornLevelLoadVariables.h"

namespace vorn {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr auto kDisplayConstraints = static_cast<engine::RigidbodyConstraints>(10);  // freeze x (2) and z (8)
constexpr float kDisplayInertia = 10.0f;
}  // namespace

void GarageCarSelectionManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<GarageCarSelectionManager>("GarageCarSelectionManager")
      .Field("carInstantiatePosition", &GarageCarSelectionManager::carInstantiatePosition)
      .Field("carsPosition", &GarageCarSelectionManager::carsPosition)
      .Field("carsRotation", &GarageCarSelectionManager::carsRotation)
      .Field("instantiateHeight", &GarageCarSelectionManager::instantiateHeight)
      .Field("tempCars", &GarageCarSelectionManager::tempCars)
      .Field("carSelected", &GarageCarSelectionManager::carSelected);
}

VornLevelLoadVariables* GarageCarSelectionManager::Settings() const { return VornLevelLoadVariables::Instance(world()); }

void GarageCarSelectionManager::OnStart() {
  if (HasChampionshipSystem()) {
    return;  // in a championship the team slots fill the list
  }
  UpdateCarListSingleRace();
  // A car already on display is left alone, so starting does not replace it.
  if (!tempObj) {
    CarSelection(carSelected);
  }
}

// Gathers the list in a fixed order: the "Cars" folder, the settings' folders, the preloaded
// paths, then the single templates in CarsForRace. Nothing removes duplicates, so a car found in
// two sources takes two places. carSelected indexes this order, and a change to it would make the
// same number mean another car.
void GarageCarSelectionManager::UpdateCarListSingleRace() {
  engine::Resources::UnloadUnused();
  VornLevelLoadVariables* settings = Settings();
  // Must run before the loops below: when a championship system exists, this overwrites the very
  // settings fields they read.
  CopyChampionshipDefaults();
  tempCars.clear();
  for (const auto& car : engine::Resources::LoadAllTemplates("Cars")) {
    if (car) tempCars.push_back(car->ref());
  }
  // Without level-load settings the list holds just the templates from "Cars".
  if (!settings) {
    return;
  }
  for (const std::string& folder : settings->carsFolders) {
    for (const auto& car : engine::Resources::LoadAllTemplates(folder)) {
      if (car) tempCars.push_back(car->ref());
    }
  }
  for (const VornCarsPaths& path : settings->preloadedCarsPath) {
    if (!path.enabledForPlayers) continue;
    for (const auto& car : engine::Resources::LoadAllTemplates(path.folderName)) {
      if (car) tempCars.push_back(car->ref());
    }
  }
  for (const engine::TemplateRef& car : settings->CarsForRace) {
    tempCars.push_back(car);
  }
}

void GarageCarSelectionManager::CarSelection(int i) {
  if (engine::GameObject* shown = tempObj.Get()) {
    // The old car is removed at once, not at a later point, so two cars never share the turntable.
    world().DestroyImmediate(*shown);
  }
  // Both handles are cleared before the early returns, so a failed selection leaves no car
  // recorded and OnLateFrame idle.
  tempObj = {};
  currentCarInputs = {};
  if (tempCars.empty()) {
    engine::Log::Warning("The garage has no car to show: no car templates were found.");
    return;
  }
  // With 5 cars the valid indices are 0 to 4; a request for 5 or -1 logs a warning and shows car
  // 0.
  if (i < 0 || i >= static_cast<int>(tempCars.size())) {
    engine::Log::Warning("The garage has no car " + std::to_string(i) + "; it shows the first car.");
    i = 0;
  }
  carSelected = i;

  engine::Quaternion rotation;
  engine::Vector3 position;
  // A pose transform set in the scene takes precedence over the carsPosition and carsRotation
  // fields.
  if (const engine::Transform* pose = carInstantiatePosition.Get()) {
    rotation = pose->rotation();
    position = pose->position();
  } else {
    position = carsPosition;
    rotation = engine::Quaternion::Euler(carsRotation);
  }
  const engine::Vector3 lift{0.0f, instantiateHeight, 0.0f};
  engine::GameObject* car = InstantiateObject::instantiateCar(transform(), tempCars[static_cast<size_t>(i)], rotation,
                                                              position, lift, kDisplayConstraints, kDisplayInertia);
  // carSelected already holds the new index here, although no car is on show.
  if (!car) {
    return;
  }
  if (auto* navigator = car->GetComponent<VornNavigateTWaypoints>()) {
    // The waypoint marker is an object of its own that the display car has no use for, so it is
    // destroyed before the navigator is switched off.
    if (engine::Transform* marker = navigator->CurrentWaypointTransform()) {
      world().Destroy(marker->gameObject());
    }
    navigator->SetEnabled(false);
  }
  if (auto* ai = car->GetComponent<VornCarControllerAI>()) ai->SetEnabled(false);
  car->transform().SetParent(&transform());
  // The world pose is set after parenting, so the car ends at the intended place whatever the
  // parent's own transform is.
  car->transform().SetPositionAndRotation(position + lift, rotation);
  InstantiateObject::HoldBody(*car, kDisplayConstraints, kDisplayInertia);
  // The showroom has no floor: the body rides the turntable instead of falling.
  if (auto* body = car->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  tempObj = engine::Handle<engine::GameObject>(car);

  // Each newly shown car starts in the first AI colour, and that colour also becomes the first
  // player's choice. A colour picked for the previous car is therefore replaced; entries after the
  // first stay as they are.
  if (VornLevelLoadVariables* settings = Settings(); settings && !settings->carAiColors.empty()) {
    const engine::Color32 first = settings->carAiColors.front();
    ChangeCarColor(first);
    auto& colors = settings->firstPlayerSettings.selectedCarColor;
    if (colors.empty()) colors.push_back(first); else colors.front() = first;
  }
  // A car without this component leaves the handle empty, and OnLateFrame then skips it.
  currentCarInputs = engine::Handle<VornCarControllInput>(car->GetComponent<VornCarControllInput>());
}

void GarageCarSelectionManager::ChangeCarColor(engine::Color32 colour) {
  engine::GameObject* car = tempObj.Get();
  const VornLevelLoadVariables* settings = Settings();
  if (!car || !settings) {
    return;
  }
  ShowroomPaint::PaintShaderColor(*car, settings->carShader, "_Color", engine::Color(colour));
}

// Repeats the hold every frame, after the normal frame updates, so values written earlier in the
// frame do not last.
void GarageCarSelectionManager::OnLateFrame() {
  VornCarControllInput* inputs = currentCarInputs.Get();
  if (!inputs) {
    return;
  }
  engine::GameObject& car = inputs->gameObject();
  if (auto* visuals = car.GetComponent<VornCarVisuals>()) visuals->brakeLight(true);
  inputs->brake = 1.0f;
  if (auto* drivetrain = car.GetComponent<VornDrivetrain>()) {
    // The gear and the wanted gear are also written directly, so both read neutral whatever the
    // change request does.
    drivetrain->changeGearToTarget(VornDrivetrain::kNeutral, 0.0f);
    drivetrain->gear = VornDrivetrain::kNeutral;
    drivetrain->gearWanted = VornDrivetrain::kNeutral;
  }
}

void GarageCarSelectionManager::PreviousCar() {
  // CarSelection(0) on an empty list clears the display and logs the reason; returning here also
  // avoids an index of -1.
  if (tempCars.empty()) {
    CarSelection(0);
    return;
  }
  // Steps back with wrap-around: with 5 cars, 3 becomes 2 and 0 becomes 4.
  carSelected = carSelected <= 0 ? static_cast<int>(tempCars.size()) - 1 : carSelected - 1;
  CarSelection(carSelected);
  SetSelectedCar();
}

void GarageCarSelectionManager::NextCar() {
  if (tempCars.empty()) {
    CarSelection(0);
    return;
  }
  // Steps forward with wrap-around: with 5 cars, 3 becomes 4 and 4 becomes 0.
  carSelected = carSelected >= static_cast<int>(tempCars.size()) - 1 ? 0 : carSelected + 1;
  CarSelection(carSelected);
  SetSelectedCar();
}

std::string GarageCarSelectionManager::displayedCarName() const {
  if (!tempObj || carSelected < 0 || carSelected >= static_cast<int>(tempCars.size())) {
    return {};
  }
  const auto car = engine::Resources::LoadTemplate(tempCars[static_cast<size_t>(carSelected)]);
  return car ? car->name() : std::string();
}

// Records the template's name, not its index, so the setting does not depend on the list's order.
void GarageCarSelectionManager::SetSelectedCar() {
  if (carSelected < 0 || carSelected >= static_cast<int>(tempCars.size())) {
    return;
  }
  const auto car = engine::Resources::LoadTemplate(tempCars[static_cast<size_t>(carSelected)]);
  if (VornLevelLoadVariables* settings = Settings(); settings && car) {
    settings->firstPlayerSettings.selectedCar = car->name();
  }
}

// Loads templates in list order until a name matches, so the first of two equal names wins. The
// car is rebuilt only if it is not already on show, which keeps its current paint. The player's
// selected car in the settings is not changed.
bool GarageCarSelectionManager::ShowCarNamed(std::string_view carName) {
  for (size_t i = 0; i < tempCars.size(); ++i) {
    const auto car = engine::Resources::LoadTemplate(tempCars[i]);
    if (car && car->name() == carName) {
      if (static_cast<int>(i) != carSelected || !tempObj) CarSelection(static_cast<int>(i));
      return true;
    }
  }
  engine::Log::Warning("The garage has no car named \"" + std::string(carName) + "\".");
  return false;
}

void GarageCarSelectionManager::SetControlInput(int selected) {
  if (VornLevelLoadVariables* settings = Settings()) {
    settings->firstPlayerSettings.controlAsigments.mobileControlSelected = selected;
  }
}

// Does nothing when the world has no MenuManager.
void GarageCarSelectionManager::LoadSelectedTrack() {
  if (MenuManager* manager = MenuManager::Instance(world())) manager->LoadSelectedTrack();
}

void GarageCarSelectionManager::GoToMainMenuScene() {
  if (MenuManager* manager = MenuManager::Instance(world())) manager->GoToMainMenuScene();
}

bool GarageCarSelectionManager::RunUiAction(std::string_view action, std::string_view argument) {
  if (action == "PreviousCar") {
    PreviousCar();
  } else if (action == "NextCar") {
    NextCar();
  } else if (action == "CarSelection") {
    CarSelection(engine::UiActionTarget::ArgumentAsInt(argument));
  } else if (action == "SetSelectedCar") {
    SetSelectedCar();
  } else if (action == "SetControlInput") {
    SetControlInput(engine::UiActionTarget::ArgumentAsInt(argument));
  } else if (action == "LoadSelectedTrack") {
    LoadSelectedTrack();
  } else if (action == "GoToMainMenuScene") {
    GoToMainMenuScene();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
