/*
 * Gathers the component registrations of the menu into one call. RegisterMenuTypes passes the
 * registry it is given to the static Register function of one class after another, and each class
 * describes itself there, as MenuPanels does with its name and its fields. The order of the calls
 * carries no data from one to the next, as the registry is the only thing they share.
 */
#include "menu/MenuTypes.h"

#include "menu/AnimationDelay.h"
#include "menu/Brightness.h"
#include "menu/CUIColorPicker.h"
#include "menu/ChampionshipSlotManager.h"
#include "menu/ChangePage.h"
#include "menu/uitween.h"
#include "menu/CarProperty.h"
#include "menu/CarSelectorReceiver.h"
#include "menu/CarStatsDisplay.h"
#include "menu/ProfileValueLabel.h"
#include "menu/ChangeColor.h"
#include "menu/ChooseCar.h"
#include "menu/DataBase.h"
#include "menu/DrivingAidsOption.h"
#include "menu/EventSystemSaver.h"
#include "menu/FloatingText.h"
#include "menu/GameManager.h"
#include "menu/GameType.h"
#include "menu/GarageCarSelectionManager.h"
#include "menu/HorizontalSelector.h"
#include "menu/IgnoreMouseInputs.h"
#include "menu/InitialSceneLoader.h"
#include "menu/LevelLoader.h"
#include "menu/LoadingScreenManager.h"
#include "menu/MainMenuUIMAnager.h"
#include "menu/MenuManager.h"
#include "menu/MenuPanels.h"
#include "menu/RGCarSelector.h"
#include "menu/RG_CarSelector.h"
#include "menu/RaceType.h"
#include "menu/SplashScreenManager.h"
#include "menu/SplashScreenScript.h"
#include "menu/TeamSlotManager.h"
#include "menu/TrackSlotManager.h"
#include "menu/VornSlotManager.h"
#include "menu/WorldSpaceCanvas.h"
#include "menu/backgoundMusic.h"
#include "menu/ShowroomFraming.h"
#include "menu/swipe.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/ButtonAction.h"

namespace vorn {

// A new menu component needs its header included above and its own line here, or this function
// will not make it known to the registry.
void RegisterMenuTypes(engine::ComponentRegistry& registry) {
  // ButtonAction belongs to the platform rather than to the menu, so it may already be in the
  // registry; it is added only when the lookup finds nothing.
  if (!registry.Find("ButtonAction")) engine::ButtonAction::Register(registry);
  // From here on there is no lookup first, so a second call with the same registry would repeat
  // these registrations.
  InitialSceneLoader::Register(registry);
  MenuManager::Register(registry);
  MainMenuUIMAnager::Register(registry);
  MenuPanels::Register(registry);
  ProfileValueLabel::Register(registry);
  CarStatsDisplay::Register(registry);
  DataBase::Register(registry);
  SplashScreenScript::Register(registry);
  SplashScreenManager::Register(registry);
  GameType::Register(registry);
  LevelLoader::Register(registry);
  GameManager::Register(registry);
  EventSystemSaver::Register(registry);
  LoadingScreenManager::Register(registry);
  GarageCarSelectionManager::Register(registry);
  CarProperty::Register(registry);
  // RGCarSelector and RG_CarSelector are two separate classes whose names differ by the underscore
  // alone, so take care which one is meant.
  RGCarSelector::Register(registry);
  RG_CarSelector::Register(registry);
  CarSelectorReceiver::Register(registry);
  ChangeColor::Register(registry);
  CUIColorPicker::Register(registry);
  RaceType::Register(registry);
  HorizontalSelector::Register(registry);
  ChooseCar::Register(registry);
  backgoundMusic::Register(registry);
  swipe::Register(registry);
  FloatingText::Register(registry);
  WorldSpaceCanvas::Register(registry);
  Brightness::Register(registry);
  ChangePage::Register(registry);
  AnimationDelay::Register(registry);
  uitween::Register(registry);
  DrivingAidsOption::Register(registry);
  VornSlotManager::Register(registry);
  TeamSlotManager::Register(registry);
  TrackSlotManager::Register(registry);
  ChampionshipSlotManager::Register(registry);
  IgnoreMouseInputs::Register(registry);
  ShowroomFraming::Register(registry);
}

}  // namespace vorn
