/*
 * Runs the chooser as a state machine on menuSelection: race mode, car, then course or
 * championship, with a team step before the car in a championship. OnFrame moves it by keyboard
 * and OnGui by buttons, so a change to one transition usually has to be made in both. tempCars
 * holds the templates on offer, carSelected indexes it, and carSelection replaces the one
 * displayed car behind tempObj. Choices go to the shared level-load settings, which can be absent,
 * so the code checks for null before using them. When the race type or team changes, the car list
 * must be rebuilt before carSelection.
 */
#include "menu/ChooseCar.h"

#include <algorithm>
#include <cmath>

#include "menu/InstantiateObject.h"
#include "menu/ShowroomPaint.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornCarVisuals.h"
#include "race/car/VornDrivetrain.h"
#include "race/common/VornLevelLoadVariables.h"

namespace vorn {

namespace {
constexpr auto kDisplayConstraints = static_cast<engine::RigidbodyConstraints>(10);
constexpr float kDisplayInertia = 10.0f;
constexpr float kLayoutHeight = 600.0f;  ///< the rectangles below are for a screen this high
}  // namespace

// Only the scene's settings are registered. The running state, such as menuSelection, carChoosen
// and tempCars, is not, and starts from the defaults in the class.
void ChooseCar::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ChooseCar>("ChooseCar")
      .Field("myGuiSkin", &ChooseCar::myGuiSkin)
      .Field("buttonRight", &ChooseCar::buttonRight)
      .Field("buttonRightPos", &ChooseCar::buttonRightPos)
      .Field("buttonRightSize", &ChooseCar::buttonRightSize)
      .Field("buttonLeft", &ChooseCar::buttonLeft)
      .Field("buttonLeftPos", &ChooseCar::buttonLeftPos)
      .Field("buttonLeftSize", &ChooseCar::buttonLeftSize)
      .Field("trackNamesForUI", &ChooseCar::trackNamesForUI)
      .Field("trackNames", &ChooseCar::trackNames)
      .Field("trackImages", &ChooseCar::trackImages)
      .Field("instantiateHeight", &ChooseCar::instantiateHeight)
      .Field("trackIndex", &ChooseCar::trackIndex)
      .Field("championshipIndex", &ChooseCar::championshipIndex)
      .Field("offerChampionships", &ChooseCar::offerChampionships)
      .Field("mainMenuScene", &ChooseCar::mainMenuScene);
}

// Entry 7 is column 2, row 1, so its name band starts at x 235, y 185. It ends at y 220, exactly
// where GridPictureRect puts the picture; the two offsets (40 and 75) and the height 35 have to
// change together.
engine::Rect ChooseCar::GridNameRect(int k) {
  const float col = static_cast<float>(k % 5);
  const float row = static_cast<float>(k / 5);
  return {110.0f * col + 15.0f, 145.0f * row + 40.0f, 100.0f, 35.0f};
}

// With 10 px per character and a width of 100, "Silver Lake Circuit" breaks after "Silver",
// because "Silver Lake" needs 110. The rest, "Lake Circuit", needs 120 and is cut to "Lake Ci...",
// which is exactly 100.
std::vector<std::string> ChooseCar::FitGridName(std::string_view name, float width,
                                                const std::function<float(std::string_view)>& measure) {
  // Drops characters from the end until the text plus "..." fits, then drops trailing spaces so
  // the dots follow a letter. If nothing fits, "..." alone is returned, even when it is wider than
  // the cell.
  const auto cut = [&](std::string line) {
    if (measure(line) <= width) return line;
    while (!line.empty() && measure(line + "...") > width) line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "...";
  };
  if (measure(name) <= width) return {std::string(name)};
  // Words onto the first line while they fit; the rest is the second line.
  std::vector<std::string> words;
  for (size_t start = 0; start < name.size();) {
    // find gives npos after the last word; min turns that into the end of the name, and start then
    // moves past it and ends the loop.
    const size_t end = std::min(name.find(' ', start), name.size());
    // Leading or doubled spaces give an empty piece, which is skipped.
    if (end > start) words.emplace_back(name.substr(start, end - start));
    start = end + 1;
  }
  std::string first;
  size_t next = 0;
  for (; next < words.size(); ++next) {
    const std::string longer = first.empty() ? words[next] : first + " " + words[next];
    // The first word is taken even when it is too wide, so the first line gets some text and cut
    // can shorten it.
    if (!first.empty() && measure(longer) > width) break;
    first = longer;
  }
  std::string second;
  for (size_t i = next; i < words.size(); ++i) second += (second.empty() ? "" : " ") + words[i];
  // Reached with a single overlong word, or when dropping extra spaces left the words short enough
  // for one line.
  if (second.empty()) return {cut(first)};
  return {cut(first), cut(second)};
}

void ChooseCar::GridNameLabel(int k, std::string_view name) const {
  const engine::Rect cell = Scaled(GridNameRect(k));
  // A copy, so centring the text does not alter the label style of the current skin. The same copy
  // is used for measuring and drawing, which keeps the fit true to what appears.
  engine::GuiStyle style = engine::Gui::skin().label;
  style.alignment = engine::TextAnchor::UpperCenter;
  const auto measure = [&style](std::string_view text) { return engine::Gui::TextWidth(text, &style); };
  // Two lines fill the band above the picture at the skin's own size (its line is half the band).
  const std::vector<std::string> lines = FitGridName(name, cell.width, measure);
  const float lineHeight = cell.height / 2.0f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const engine::Rect line{cell.x, cell.y + (lines.size() == 1 ? lineHeight / 2.0f : lineHeight * static_cast<float>(i)),
                            cell.width, lineHeight};
    engine::Gui::ShadowLabel(line, lines[i], engine::Color::White(), engine::Color::Black(), {2.0f, 2.0f}, &style);
  }
}

// Shares its columns and row pitch with GridNameRect. A picture is 100 high and starts 75 into its
// 145 row, so it ends 10 above the next row's name band.
engine::Rect ChooseCar::GridPictureRect(int k) {
  const float col = static_cast<float>(k % 5);
  const float row = static_cast<float>(k / 5);
  return {110.0f * col + 15.0f, 145.0f * row + 75.0f, 100.0f, 100.0f};
}

std::string ChooseCar::CarNameOf(const engine::GameObject& car) {
  std::string name = car.name();
  constexpr std::string_view kClone = "(Clone)";
  // Searches again from the start after each removal, so a name with the suffix twice,
  // "X(Clone)(Clone)", also comes out as "X".
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) {
    name.erase(at, kClone.size());
  }
  return name;
}

// Looked up anew on each call instead of being cached; the result can be null.
VornLevelLoadVariables* ChooseCar::Settings() const { return VornLevelLoadVariables::Instance(world()); }

// A 1080 px high screen gives 1.8, while 480 px gives 1 rather than 0.8: the layout grows but
// never shrinks.
float ChooseCar::Scale() const {
  return std::max(1.0f, static_cast<float>(engine::Screen::Of(world()).height()) / kLayoutHeight);
}

engine::Rect ChooseCar::Scaled(const engine::Rect& r) const {
  const float s = Scale();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// Rebuilds the scaled skin only when the scale changes, so it can be called on every GUI pass.
// skinScale_ starts at 0 and Scale is at least 1, so the first call always builds it.
void ChooseCar::ScaleSkin() {
  const float s = Scale();
  if (s == skinScale_) return;
  skinScale_ = s;
  // Starts again from the unscaled skin; scaling scaledSkin_ itself would multiply the factors at
  // each change of screen height.
  scaledSkin_ = myGuiSkin;
  const auto scaleFont = [s](int size) { return static_cast<int>(std::lround(static_cast<float>(size) * s)); };
  scaledSkin_.fontSize = scaleFont(myGuiSkin.fontSize);
  for (engine::GuiStyle* style : {&scaledSkin_.box, &scaledSkin_.button, &scaledSkin_.label, &scaledSkin_.toggle,
                                  &scaledSkin_.textField, &scaledSkin_.window}) {
    // A style size of 0 stays 0. Others are rounded: 16 at scale 1.2 is 19.2 and becomes 19.
    if (style->fontSize > 0) style->fontSize = scaleFont(style->fontSize);
  }
}

// Time runs at normal speed in the chooser, whatever scale was set before.
void ChooseCar::OnCreate() { world().time().SetTimeScale(1.0f); }

void ChooseCar::OnStart() {
  // Never drawn itself; DrawColorWindow takes the size of its swatches from it, so it has to exist
  // before the first colour window.
  texture_ = std::make_shared<engine::Texture2D>(15, 25);
  haveChampionShip = FindChampionshipSystem();
  // With no championships there is no mode to ask for, and OnGui passes over the race mode step.
  if (!haveChampionShip) typeOfRaceSelected = 1;
  if (VornLevelLoadVariables* settings = Settings()) {
    settings->firstPlayerSettings.SetPlayerName("Player");
    // The laps shown start on the laps stored by the menus (the ones the race would run).
    const engine::ProfileStore& store = engine::ProfileStore::Default();
    if (store.GetInt(ProfileKeys::kLapsCount, 0) >= 1) {
      // A stored count below 1 leaves the settings' own laps alone. Otherwise it is brought into
      // range: 1 becomes 2 and 250 becomes 100.
      settings->laps = std::clamp(store.GetInt(ProfileKeys::kLapsCount), kMinLaps, kMaxLaps);
    }
  }
  UpdateCarListSingleRace();
}

// Fills tempCars in a fixed order: the "Cars" folder, the settings' folders, the preloaded paths
// open to players, then CarsForRace. Nothing is filtered for duplicates, so a car found in two
// places is listed twice. The positions are what carSelected refers to, so a caller resets the
// selection after a rebuild.
void ChooseCar::UpdateCarListSingleRace() {
  engine::Resources::UnloadUnused();
  tempCars.clear();
  for (const auto& car : engine::Resources::LoadAllTemplates("Cars")) {
    if (car) tempCars.push_back(car->ref());
  }
  const VornLevelLoadVariables* settings = Settings();
  // Without settings the chooser still offers what the "Cars" folder holds.
  if (!settings) return;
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
  for (const engine::TemplateRef& car : settings->CarsForRace) tempCars.push_back(car);
}

// Replaces the car on display with entry i of tempCars. The old car and both handles go first, so
// every early return leaves an empty display rather than handles to a destroyed car. An index out
// of range falls back to the first car.
void ChooseCar::carSelection(int i) {
  // Destroyed at once, so the old car is gone before the new one is created in the same place.
  if (engine::GameObject* shown = tempObj.Get()) world().DestroyImmediate(*shown);
  tempObj = {};
  currentCarInputs_ = {};
  if (tempCars.empty()) {
    engine::Log::Warning("The chooser has no car to show: no car templates were found.");
    return;
  }
  if (i < 0 || i >= static_cast<int>(tempCars.size())) i = 0;
  carSelected = i;
  const engine::Vector3 lift{0.0f, instantiateHeight, 0.0f};
  engine::GameObject* car =
      InstantiateObject::instantiateCar(transform(), tempCars[static_cast<size_t>(i)], transform().localRotation(),
                                        engine::Vector3::Zero(), lift, kDisplayConstraints, kDisplayInertia);
  if (!car) return;
  if (auto* navigator = car->GetComponent<VornNavigateTWaypoints>()) {
    // The navigator's waypoint marker is an object apart from the car and is removed separately.
    if (engine::Transform* marker = navigator->CurrentWaypointTransform()) world().Destroy(marker->gameObject());
    navigator->SetEnabled(false);
  }
  if (auto* ai = car->GetComponent<VornCarControllerAI>()) ai->SetEnabled(false);
  car->transform().SetParent(&transform());
  // Set after SetParent, so the lift and the identity rotation are relative to the chooser's own
  // transform.
  car->transform().SetLocalPosition(lift);
  car->transform().SetLocalRotation(engine::Quaternion::Identity());
  InstantiateObject::HoldBody(*car, kDisplayConstraints, kDisplayInertia);
  if (auto* body = car->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  // tempObj must be set before PaintDisplayedCar, which reaches the car through it.
  tempObj = engine::Handle<engine::GameObject>(car);
  // Each newly shown car starts in colour 0, and this also resets the player's stored colour to
  // it.
  PaintDisplayedCar(0);
  currentCarInputs_ = engine::Handle<VornCarControllInput>(car->GetComponent<VornCarControllInput>());
}

// Paints the car and stores the same colour for the player in one step, so the display and the
// settings agree. Does nothing without settings, without a car or for a colour outside
// carAiColors.
void ChooseCar::PaintDisplayedCar(int colour) {
  VornLevelLoadVariables* settings = Settings();
  engine::GameObject* car = tempObj.Get();
  if (!settings || !car || colour < 0 || colour >= static_cast<int>(settings->carAiColors.size())) return;
  const engine::Color32 paint = settings->carAiColors[static_cast<size_t>(colour)];
  ShowroomPaint::PaintShaderColor(*car, settings->carShader, "_Color", engine::Color(paint));
  auto& colors = settings->firstPlayerSettings.selectedCarColor;
  // Only the first entry is the one set here; further entries keep their values.
  if (colors.empty()) colors.push_back(paint); else colors.front() = paint;
}

// Steps back with wrap-around: of five cars, 0 goes to 4. The empty check comes first, as size() -
// 1 would otherwise give -1.
void ChooseCar::PreviousCar() {
  if (tempCars.empty()) return;
  carSelected = carSelected <= 0 ? static_cast<int>(tempCars.size()) - 1 : carSelected - 1;
  carSelection(carSelected);
}

void ChooseCar::NextCar() {
  if (tempCars.empty()) return;
  carSelected = carSelected >= static_cast<int>(tempCars.size()) - 1 ? 0 : carSelected + 1;
  carSelection(carSelected);
}

// Shared by the Return key and the "Continue" button. It stores the car's name, not its template,
// and moves on to step 2; with no car on display the step stays as it is.
void ChooseCar::ChooseDisplayedCar() {
  const engine::GameObject* car = tempObj.Get();
  if (!car) {
    engine::Log::Warning("There is no car on display to choose.");
    return;
  }
  if (VornLevelLoadVariables* settings = Settings()) settings->firstPlayerSettings.selectedCar = CarNameOf(*car);
  carChoosen = true;
  menuSelection = 2;
}

// Clamped after the addition, so a click at 10 opponents leaves 10 and one at 1 leaves 1.
void ChooseCar::ChangeOpponents(int delta) {
  if (VornLevelLoadVariables* settings = Settings()) {
    settings->numberOfAiCars = std::clamp(settings->numberOfAiCars + delta, kMinOpponents, kMaxOpponents);
  }
}

void ChooseCar::ChangeLaps(int delta) {
  if (VornLevelLoadVariables* settings = Settings()) {
    // The clamped value is what goes to both the settings and the profile, so the two hold the
    // same count.
    settings->laps = std::clamp(settings->laps + delta, kMinLaps, kMaxLaps);
    // The race reads the laps from the profile, as the main menu's laps selector stores them.
    engine::ProfileStore::Default().SetInt(ProfileKeys::kLapsCount, settings->laps);
  }
}

// Called by both "Race!" buttons before the scene is loaded, so the mode is stored by the time the
// race starts.
void ChooseCar::PrepareRace() {
  // The chooser races: a time trial chosen earlier in the main menu does not carry over.
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeRacing);
  store.Save();
}

// Handles one step per frame: the branches form one chain, so an Escape that leads from step 2 to
// 1 is not taken again by step 1 in the same frame. Step 0 has no keys here; OnGui handles it.
void ChooseCar::OnFrame() {
  const engine::Input& input = engine::Input::Of(world());
  if (menuSelection == 3) {
    if (input.GetKeyDown(engine::KeyCode::Escape)) {
      menuSelection = 0;
      // Must return to 0 along with menuSelection: OnGui leaves the race mode step at once while a
      // type is still set.
      typeOfRaceSelected = 0;
      carChoosen = false;
      SetTeamAssigned(false);
    } else if (input.GetKeyDown(engine::KeyCode::Return)) {
      menuSelection = 1;
      // The list comes before carSelection(0), which reads it. The "Continue" button of the team
      // window does the same.
      UpdateCarListForSelectedTeam();
      carSelected = 0;
      SetTeamAssigned(true);
      carSelection(0);
    }
  } else if (menuSelection == 2) {
    if (input.GetKeyDown(engine::KeyCode::Escape) && !engine::Gui::HasFocusedTextField()) {
      menuSelection = 1;
      // Step 1 is drawn and takes keys only while carChoosen is false.
      carChoosen = false;
    }
  } else if (menuSelection == 1 && !carChoosen && !engine::Gui::HasFocusedTextField()) {
    if (input.GetKeyDown(engine::KeyCode::LeftArrow)) {
      PreviousCar();
    } else if (input.GetKeyDown(engine::KeyCode::RightArrow)) {
      // The final branch puts a car on display when there is none yet, as on the first visit to
      // this step.
      NextCar();
    } else if (!tempObj) {
      carSelection(carSelected);
    }
    // Tested after the arrows, so an arrow and Return in one frame choose the car just stepped to.
    if (input.GetKeyDown(engine::KeyCode::Return)) {
      ChooseDisplayedCar();
    } else if (input.GetKeyDown(engine::KeyCode::Escape)) {
      carChoosen = false;
      // A championship goes back to the team step, with its type kept; a single race goes back to
      // the race mode.
      if (typeOfRaceSelected == 2) {
        menuSelection = 3;
      } else {
        menuSelection = 0;
        typeOfRaceSelected = 0;
      }
    }
  }
  // Outside the chain above, so the displayed car is held on the brake and in neutral in every
  // step of the menu.
  if (VornCarControllInput* inputs = currentCarInputs_.Get()) {
    inputs->brake = 1.0f;
    if (auto* drivetrain = inputs->gameObject().GetComponent<VornDrivetrain>()) {
      drivetrain->changeGearToTarget(VornDrivetrain::kNeutral, 0.0f);
      drivetrain->gear = VornDrivetrain::kNeutral;
      drivetrain->gearWanted = VornDrivetrain::kNeutral;
    }
  }
}

// Keeps the brake lights lit to match the full brake set in OnFrame. A car without
// VornCarControllInput leaves the handle empty and is skipped.
void ChooseCar::OnLateFrame() {
  if (VornCarControllInput* inputs = currentCarInputs_.Get()) {
    if (auto* visuals = inputs->gameObject().GetComponent<VornCarVisuals>()) visuals->brakeLight(true);
  }
}

void ChooseCar::OnGui() {
  ScaleSkin();
  engine::Gui::SetSkin(&scaledSkin_);
  const float w = static_cast<float>(engine::Screen::Of(world()).width());
  const float h = static_cast<float>(engine::Screen::Of(world()).height());
  const float s = Scale();
  // The windows are placed once, from the screen size at the first pass. Afterwards each rectangle
  // is replaced by what its Window call returns, so it must not be laid out again on every pass.
  // The index in windows_ is also the window's id.
  if (!layoutDone_) {
    const int colours = Settings() ? static_cast<int>(Settings()->carAiColors.size()) : 0;
    windows_[0] = {w / 2 - 175 * s, h / 2 - 120 * s, 175 * s, 125 * s};
    // As wide as the colour list needs: six colours give 38 * 6 + 5 = 233 px at scale 1.
    windows_[1] = {15 * s, h / 1.2f - 25 * s, (38.0f * static_cast<float>(colours) + 5) * s, 100 * s};
    windows_[2] = {15 * s, 25 * s, 300 * s, 300 * s};
    windows_[3] = {15 * s, 25 * s, 200 * s, 125 * s};
    for (int k = 4; k <= 6; ++k) windows_[k] = {w / 2 - 300 * s, h / 2 - 300 * s, 600 * s, 500 * s};
    // A 720 px high screen has no room for the 600 px tall placement: keep the windows on screen.
    for (engine::Rect& r : windows_) r.y = std::clamp(r.y, 0.0f, std::max(0.0f, h - r.height));
    layoutDone_ = true;
  }

  if (!mainMenuScene.empty() && engine::Gui::Button({w - 175 * s, 15 * s, 160 * s, 40 * s}, "Main Menu")) {
    if (!world().scenes().LoadScene(mainMenuScene)) {
      engine::Log::Error("There is no scene named \"" + mainMenuScene + "\".");
    }
  }
  if (menuSelection == 0) {
    if (!haveChampionShip || typeOfRaceSelected != 0) {
      // The car step below is a separate if, not an else, so it is drawn in this same pass.
      menuSelection = 1;
    } else {
      windows_[0] = engine::GuiLayout::Window(
          0, windows_[0],
          [&](int) {
            if (engine::GuiLayout::Button("Single Race")) {
              typeOfRaceSelected = 1;
              menuSelection = 1;
              // Rebuilt even though OnStart has filled it, because a team's cars may have replaced
              // the list since.
              UpdateCarListSingleRace();
              carSelected = 0;
              carSelection(0);
            }
            if (engine::GuiLayout::Button("Championships")) {
              typeOfRaceSelected = 2;
              menuSelection = 3;
            }
            engine::Gui::DragWindow();
          },
          "Race Mode");
    }
  }
  if (menuSelection == 1 && !carChoosen) {
    if (engine::Gui::Button({w / 2 - 100 * s, (h / 2) / 1.5f + h / 2, 150 * s, 50 * s}, "Continue")) {
      ChooseDisplayedCar();
    }
    // The position is a fraction of the screen and marks the button's bottom right corner. On 800
    // x 600, {0.9, 0.55} with size 64 gives a top left corner at 656, 266; max keeps it from going
    // off the left or top edge.
    const auto arrow = [&](const engine::TextureRef& picture, engine::Vector2 at, engine::Vector2 size) {
      const engine::Rect r{std::max(0.0f, at.x * w - size.x * s), std::max(0.0f, at.y * h - size.y * s), size.x * s,
                           size.y * s};
      return engine::Gui::Button(r, picture);
    };
    if (!buttonLeft.empty() && arrow(buttonLeft, buttonLeftPos, buttonLeftSize)) PreviousCar();
    if (!buttonRight.empty() && arrow(buttonRight, buttonRightPos, buttonRightSize)) NextCar();
    windows_[1] = engine::Gui::Window(1, windows_[1], [&](int) { DrawColorWindow(); }, "Choose Color");
    windows_[2] = engine::Gui::Window(2, windows_[2], [&](int) { DrawRaceSettingsWindow(); }, "Race Settings");
  } else if (menuSelection == 2) {
    if (typeOfRaceSelected == 2) {
      windows_[6] = engine::Gui::Window(6, windows_[6], [&](int) { DrawChampionshipWindow(); }, "Select Championship");
      windows_[3] = engine::Gui::Window(3, windows_[3], [&](int) { DrawGraphicsWindow(); }, "Graphics Settings");
      // Repeated on each pass of this step, so the system follows the team chosen before it.
      ApplyChampionshipTeam();
    } else {
      windows_[4] = engine::Gui::Window(4, windows_[4], [&](int) { DrawCourseWindow(); }, "Select Course");
      windows_[3] = engine::Gui::Window(3, windows_[3], [&](int) { DrawGraphicsWindow(); }, "Graphics Settings");
    }
  } else if (menuSelection == 3) {
    windows_[5] = engine::Gui::Window(5, windows_[5], [&](int) { DrawTeamWindow(); }, "Select Team");
  }
}

void ChooseCar::DrawColorWindow() {
  VornLevelLoadVariables* settings = Settings();
  if (settings) {
    for (size_t i = 0; i < settings->carAiColors.size(); ++i) {
      // One picture per swatch (the swatch texture's size), made once.
      if (swatches_.size() <= i) {
        auto swatch = std::make_shared<engine::Texture2D>(texture_->width(), texture_->height(), settings->carAiColors[i]);
        swatch->SetName("Swatch " + std::to_string(i));
        swatches_.push_back(std::move(swatch));
      }
      const engine::Rect r = Scaled({35.0f * static_cast<float>(i) + 10.0f, 55.0f, 35.0f, 35.0f});
      if (engine::Gui::Button(r, engine::TextureRef::Of(swatches_[i]))) PaintDisplayedCar(static_cast<int>(i));
    }
  }
  engine::Gui::DragWindow();
}

// The buttons stand before the numbers they change, so a click shows in the same pass. Without
// settings the numbers read 0, and the name field and the toggle are left out.
void ChooseCar::DrawRaceSettingsWindow() {
  VornLevelLoadVariables* settings = Settings();
  const auto label = [&](const engine::Rect& r, std::string_view text) {
    engine::Gui::ShadowLabel(Scaled(r), text);
  };
  label({15, 80, 120, 30}, "No. Opponents");
  if (engine::Gui::Button(Scaled({190, 80, 30, 30}), "-")) ChangeOpponents(-1);
  if (engine::Gui::Button(Scaled({230, 80, 30, 30}), "+")) ChangeOpponents(+1);
  label({140, 80, 40, 30}, std::to_string(settings ? settings->numberOfAiCars : 0));
  label({15, 120, 120, 30}, "No. Laps");
  if (engine::Gui::Button(Scaled({190, 120, 30, 30}), "- ")) ChangeLaps(-1);
  if (engine::Gui::Button(Scaled({230, 120, 30, 30}), "+ ")) ChangeLaps(+1);
  label({140, 120, 40, 30}, std::to_string(settings ? settings->laps : 0));
  label({15, 175, 60, 30}, "Name:");
  if (settings) {
    const std::string name = settings->firstPlayerSettings.playerName();
    // 24 px high rather than 40, so the field stays clear of the "Auto-Shifting" line under it.
    const std::string edited = engine::Gui::TextField(Scaled({80, 172, 150, 24}), name, 24);
    // Written back only when the text differs from the name read for this pass.
    if (edited != name) settings->firstPlayerSettings.SetPlayerName(edited);
  }
  label({15, 200, 90, 30}, "Auto-Shifting");
  if (settings) {
    settings->firstPlayerSettings.automaticGearShifting =
        engine::Gui::Toggle(Scaled({125, 203, 22, 22}), settings->firstPlayerSettings.automaticGearShifting, "");
  }
  label({15, 232, 280, 100}, "Press Enter To Select Current Car \nUse arrows keys to \n  change cars");
  engine::Gui::DragWindow();
}

void ChooseCar::DrawGraphicsWindow() {
  if (engine::Gui::Button(Scaled({15, 50, 30, 30}), "+")) {
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::GetQualityLevel() + 1);
  }
  if (engine::Gui::Button(Scaled({15, 80, 30, 30}), "-")) {
    engine::QualitySettings::SetQualityLevel(std::max(0, engine::QualitySettings::GetQualityLevel() - 1));
  }
  const auto& names = engine::QualitySettings::names();
  // Read after the buttons, so the name shown is that of the new level. A level outside the names
  // shows an empty one.
  const int level = engine::QualitySettings::GetQualityLevel();
  const std::string current = level >= 0 && level < static_cast<int>(names.size()) ? names[static_cast<size_t>(level)] : "";
  engine::Gui::ShadowLabel(Scaled({60, 50, 150, 250}), "Current Setting: \n" + current);
  engine::Gui::DragWindow();
}

void ChooseCar::DrawCourseWindow() {
  // Names and scenes are paired by index, so only the shared length counts: six names and five
  // scenes show five courses.
  const int count = static_cast<int>(std::min(trackNamesForUI.size(), trackNames.size()));
  for (int k = 0; k < count; ++k) {
    GridNameLabel(k, trackNamesForUI[static_cast<size_t>(k)]);
    const engine::Rect picture = Scaled(GridPictureRect(k));
    // A course without a picture, or beyond the end of trackImages, gets a button with its name
    // instead.
    const bool clicked = k < static_cast<int>(trackImages.size()) && !trackImages[static_cast<size_t>(k)].empty()
                             ? engine::Gui::Button(picture, trackImages[static_cast<size_t>(k)])
                             : engine::Gui::Button(picture, trackNamesForUI[static_cast<size_t>(k)]);
    if (clicked) trackIndex = k;
  }
  VornLevelLoadVariables* settings = Settings();
  if (count > 0) {
    // Needs count above 0, as clamp requires its upper bound not to be below the lower. An index
    // of 9 with five courses becomes 4.
    trackIndex = std::clamp(trackIndex, 0, count - 1);
    // Written on each pass, not just on a click, so "Race!" loads the course named on screen.
    if (settings) settings->trackToRace = trackNames[static_cast<size_t>(trackIndex)];
    engine::Gui::ShadowLabel(Scaled({15, 412, 550, 30}),
                             "Current Course: " + trackNamesForUI[static_cast<size_t>(trackIndex)]);
  }
  if (engine::Gui::Button(Scaled({225, 450, 150, 35}), "Race!")) {
    PrepareRace();
    // Evaluated left to right: the load is tried only with settings and a track name, and a
    // failure of any of the three is logged.
    if (!settings || settings->trackToRace.empty() || !world().scenes().LoadScene(settings->trackToRace)) {
      engine::Log::Error("The chosen course cannot be loaded.");
    }
  }
  engine::Gui::DragWindow();
}

}  // namespace vorn
