/*
 * Runs the car shop: browsing, buying, unlocking by advert and selecting. Button actions arrive in
 * RunUiAction and mostly work on the car at index, while OnFrame notices when index has moved and
 * refreshes the price, the buttons and the turntable. The profile store is the shared state: money
 * and paint slot are read back from it every frame, so a change made only in the members would be
 * lost. OnStart must run first, because it fills carList, which index points into.
 */
#include "menu/RGCarSelector.h"

#include "menu/CarProperty.h"
#include "platform/ads/RewardedAdOffer.h"
#include "menu/GarageCarSelectionManager.h"
#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Text.h"

namespace vorn {

void RGCarSelector::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RGCarSelector>("RGCarSelector")
      .Field("carList", &RGCarSelector::carList)
      .Field("index", &RGCarSelector::index)
      .Field("colorIndex", &RGCarSelector::colorIndex)
      .Field("CarPrice", &RGCarSelector::CarPrice)
      .Field("carPriceText", &RGCarSelector::carPriceText)
      .Field("selectButton", &RGCarSelector::selectButton)
      .Field("buyButton", &RGCarSelector::buyButton)
      .Field("paintButton", &RGCarSelector::paintButton)
      .Field("BuyCarAd", &RGCarSelector::BuyCarAd)
      .Field("money", &RGCarSelector::money)
      .Field("moneyText", &RGCarSelector::moneyText)
      .Field("carName", &RGCarSelector::carName)
      .Field("adMobScript", &RGCarSelector::adMobScript)
      .Field("car1", &RGCarSelector::car1)
      .Field("car3", &RGCarSelector::car3)
      .Field("car4", &RGCarSelector::car4)
      .Field("car5", &RGCarSelector::car5)
      .Field("car6", &RGCarSelector::car6)
      .Field("car7", &RGCarSelector::car7)
      .Field("car9", &RGCarSelector::car9)
      .Field("car10", &RGCarSelector::car10)
      .Field("car11", &RGCarSelector::car11)
      .Field("car12", &RGCarSelector::car12)
      .Field("garage", &RGCarSelector::garage)
      .Field("carNameText", &RGCarSelector::carNameText)
      .Field("ownershipText", &RGCarSelector::ownershipText);
}

// The table is built once, on the first call, and the returned reference stays valid afterwards.
// Index is the position in carList, counted from 0, while LoadCar counts from 1: LoadCar(2) gives
// index 1, paint slot 2 and "Tesla".
const std::vector<RGCarSelector::ShowroomEntry>& RGCarSelector::Showroom() {
  static const std::vector<ShowroomEntry> entries = {
      {0, 0, "Camaro"},   {1, 2, "Tesla"},   {2, 3, "Toyota"},       {3, 4, "Porsche 911"}, {4, 5, "LamboOld"},
      {5, 6, "Ferrari"},  {6, 7, "McLaren"}, {7, 8, "Porsche 918"}, {8, 9, "Ford GT"},     {9, 10, "Lambo"},
  };
  return entries;
}

// Maps a showroom number to its object by position, not by the number in the member's name. There
// is no car2 or car8, so k = 2 gives car3 and k = 7 gives car9.
engine::GameObject* RGCarSelector::ShowroomObject(int k) const {
  const engine::Handle<engine::GameObject>* objects[] = {&car1, &car3, &car4,  &car5,  &car6,
                                                         &car7, &car9, &car10, &car11, &car12};
  if (k < 1 || k > 10) return nullptr;
  return objects[k - 1]->Get();
}

// Empty handles are skipped, so the callers can switch optional buttons without checking them.
void RGCarSelector::SetActive(const engine::Handle<engine::GameObject>& object, bool active) const {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Returns null for an index outside the list, for a car object that is gone and for a car without
// the component, so callers must check the result.
CarProperty* RGCarSelector::PropertyOf(int i) const {
  if (i < 0 || i >= static_cast<int>(carList.size())) return nullptr;
  engine::GameObject* car = carList[static_cast<size_t>(i)].Get();
  return car ? car->GetComponent<CarProperty>() : nullptr;
}

void RGCarSelector::OnStart() {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  colorIndex = store.GetInt(ProfileKeys::kColorSelected);
  money = store.GetInt(ProfileKeys::kMoney);
  index = store.GetInt(ProfileKeys::kCarSelected);
  // The list is rebuilt from the child objects, replacing whatever was loaded into the field. The
  // order of the children therefore decides which car an index means, and it has to agree with the
  // Showroom table.
  carList.clear();
  for (engine::Transform* child : transform().children()) {
    carList.emplace_back(&child->gameObject());
  }
  // Every car is hidden first so that just the saved one is active afterwards.
  for (const auto& car : carList) {
    if (engine::GameObject* o = car.Get()) o->SetActive(false);
  }
  // A stored index from another build of the shop, or a damaged profile, would leave the shop
  // with no car on show and every button pointing at nothing: the first car is shown instead.
  if (index < 0 || index >= static_cast<int>(carList.size())) {
    if (!carList.empty()) {
      engine::Log::Warning("The saved car " + std::to_string(index) + " is not in the car shop; showing the first car.");
    }
    index = 0;
  }
  if (!carList.empty()) {
    if (engine::GameObject* o = carList[static_cast<size_t>(index)].Get()) o->SetActive(true);
    carName = carList[static_cast<size_t>(index)].Get() ? carList[static_cast<size_t>(index)].Get()->name() : "";
  }
  world().time().SetTargetFrameRate(60);
}

void RGCarSelector::OnFrame() {
  colorIndex = engine::ProfileStore::Default().GetInt(ProfileKeys::kColorSelected);
  // The balance follows the profile: the profile panel may write the starting money after this
  // shop's first frame, and a race or heist pays into the profile, never into the shop.
  money = engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney);
  // currentSelectedPly starts at -1 and OnStart leaves index at 0 or more, so the first frame
  // always refreshes. Later frames do so only after index changes; code that changes ownership of
  // the car on show has to switch the buttons itself.
  if (index != currentSelectedPly) {
    lookAtPrice(index);
    currentSelectedPly = index;
    ShowOnTurntable();
  }
  if (engine::Text* label = moneyText.Get()) label->text = std::to_string(money) + "$";
  if (engine::Text* label = ownershipText.Get()) {
    const CarProperty* property = PropertyOf(index);
    // The comparison uses the saved selection, not the car being browsed, so "SELECTED" moves only
    // once SelectCar has stored a new index.
    const bool selected = engine::ProfileStore::Default().GetInt(ProfileKeys::kCarSelected) == index;
    label->text = !property || !property->IsOwned() ? "" : selected ? "SELECTED" : "OWNED";
  }
}

// The turntable is told the object's name rather than its index, so the names must match on both
// sides.
void RGCarSelector::ShowOnTurntable() {
  const engine::GameObject* car = index >= 0 && index < static_cast<int>(carList.size())
                                      ? carList[static_cast<size_t>(index)].Get()
                                      : nullptr;
  if (!car) return;
  if (engine::Text* label = carNameText.Get()) label->text = car->name();
  if (GarageCarSelectionManager* showroom = garage.Get()) showroom->ShowCarNamed(car->name());
}

// Sets the buttons for car i: an owned car offers select and paint, a locked one offers the
// purchase, the advert and its price. A car without a CarProperty leaves them as they were.
void RGCarSelector::lookAtPrice(int i) {
  const CarProperty* property = PropertyOf(i);
  if (!property) {
    return;
  }
  if (property->IsOwned()) {
    SetActive(selectButton, true);
    SetActive(paintButton, true);
    SetActive(buyButton, false);
    SetActive(BuyCarAd, false);
    SetActive(CarPrice, false);
  } else {
    SetActive(paintButton, false);
    SetActive(selectButton, false);
    SetActive(BuyCarAd, true);
    SetActive(CarPrice, true);
    SetActive(buyButton, true);
    if (engine::Text* label = carPriceText.Get()) label->text = std::to_string(property->ChargedPrice()) + "$";
  }
}

// Shows a car without selecting it for the race: index changes here, but the saved selection waits
// for SelectCar. Numbers outside the table are ignored.
void RGCarSelector::LoadCar(int k) {
  if (k < 1 || k > static_cast<int>(Showroom().size())) {
    return;
  }
  const ShowroomEntry& entry = Showroom()[static_cast<size_t>(k - 1)];
  engine::GameObject* shown = ShowroomObject(k);
  for (int other = 1; other <= 10; ++other) {
    // Comparing with the shown object activates one car and hides the others in the same pass.
    if (engine::GameObject* o = ShowroomObject(other)) o->SetActive(o == shown);
  }
  index = entry.index;
  colorIndex = entry.colorIndex;
  // The paint slot has to be stored at once, because OnFrame reloads colorIndex from the profile
  // and would otherwise bring back the previous car's slot.
  engine::ProfileStore::Default().SetInt(ProfileKeys::kColorSelected, colorIndex);
  carName = entry.carName;
}

// Turns index back into a showroom number counted from 1, the reverse of LoadCar. An index that is
// not in the table counts as the first car, so the arrows still work.
int RGCarSelector::ShowroomPosition() const {
  const auto& entries = Showroom();
  for (size_t k = 0; k < entries.size(); ++k) {
    if (entries[k].index == index) return static_cast<int>(k) + 1;
  }
  return 1;
}

void RGCarSelector::ShowPreviousCar() {
  const int k = ShowroomPosition();
  // From the first car the step wraps to the last: position 1 loads car 10.
  LoadCar(k <= 1 ? static_cast<int>(Showroom().size()) : k - 1);
}

void RGCarSelector::ShowNextCar() {
  const int k = ShowroomPosition();
  // From position 10 the step wraps to car 1.
  LoadCar(k >= static_cast<int>(Showroom().size()) ? 1 : k + 1);
}

void RGCarSelector::buyCar() {
  CarProperty* property = PropertyOf(index);
  if (!property) {
    engine::Log::Warning("There is no car on show to buy.");
    return;
  }
  if (property->IsOwned()) {
    return;  // a second click on a car just bought never charges again
  }
  const int price = property->ChargedPrice();
  // The balance is read again right before the check, so money paid into the profile since the
  // last frame counts.
  money = engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney);
  if (money < price) {
    engine::Log::Message("nu ai bani ba saracule");
    return;
  }
  // A balance equal to the price is enough: 500 against a price of 500 leaves 0, while 499 is
  // turned away above.
  money -= price;
  // The buttons are switched by hand because index stays the same, so OnFrame will not call
  // lookAtPrice again.
  SetActive(buyButton, false);
  SetActive(CarPrice, false);
  SetActive(selectButton, true);
  SetActive(paintButton, true);
  property->MarkOwned();
  engine::ProfileStore::Default().SetInt(ProfileKeys::kMoney, money);
}

void RGCarSelector::UnlockCarWithAd() {
  engine::RewardedAdOffer* offer = nullptr;
  // An offer found on the assigned advert object is preferred; the first component that provides
  // one is taken, and the current offer is the fallback.
  if (engine::GameObject* advert = adMobScript.Get()) {
    for (engine::Component* component : advert->AllComponents()) {
      if ((offer = engine::RewardedAdOffer::Of(component))) break;
    }
  }
  if (!offer) offer = engine::RewardedAdOffer::Current();
  if (!offer) {
    engine::Log::Message("Rewarded ad is not ready.");
    return;
  }
  // The callback holds a handle instead of a bare pointer, because the shop may be gone by the
  // time the advert ends; in that case nothing is unlocked.
  offer->ShowRewardedAd([handle = engine::Handle<RGCarSelector>(this)] {
    engine::Log::Message("Rewarded ad watched successfully! Unlocking car.");
    if (RGCarSelector* self = handle.Get()) self->UnlockCar();
  });
}

// Marks the car on show as owned without touching the money, then changes the buttons to their
// owned state.
void RGCarSelector::UnlockCar() {
  CarProperty* property = PropertyOf(index);
  if (!property) {
    return;
  }
  property->MarkOwned();
  SetActive(BuyCarAd, false);
  SetActive(buyButton, false);
  SetActive(CarPrice, false);
  SetActive(selectButton, true);
  SetActive(paintButton, true);
  engine::Log::Message("Car unlocked successfully!");
}

void RGCarSelector::SelectCar() {
  const CarProperty* property = PropertyOf(index);
  if (property && !property->IsOwned()) {
    // The select button shows on owned cars only; a locked car is never handed to the race.
    engine::Log::Warning("The car on show is not owned: it cannot be selected.");
    return;
  }
  engine::ProfileStore& store = engine::ProfileStore::Default();
  // Both the index and the name are stored, and they must describe the same car; LoadCar and
  // OnStart set the two together.
  store.SetInt(ProfileKeys::kCarSelected, index);
  store.SetString(ProfileKeys::kSelectedCars, carName);
  engine::Log::Message("Car Selected");
}

// Stores the paint slot held in colorIndex, which OnFrame refreshes from the same profile key.
void RGCarSelector::SelectColorIndex() {
  engine::ProfileStore::Default().SetInt(ProfileKeys::kColorSelected, colorIndex);
}

// Works on the car passed in, whereas the buttons it switches are those of the car on show.
void RGCarSelector::paymentConfirmed(CarProperty& carProperty) {
  carProperty.MarkOwned();
  SetActive(selectButton, true);
  SetActive(paintButton, true);
  SetActive(buyButton, false);
}

// True means that the action name was known, not that it succeeded: "buyCar" returns true even
// when the money is short. The argument is used by "LoadCar" alone.
bool RGCarSelector::RunUiAction(std::string_view action, std::string_view argument) {
  if (action == "LoadCar") {
    LoadCar(engine::UiActionTarget::ArgumentAsInt(argument));
  } else if (action == "ShowPreviousCar") {
    ShowPreviousCar();
  } else if (action == "ShowNextCar") {
    ShowNextCar();
  } else if (action == "buyCar") {
    buyCar();
  } else if (action == "UnlockCarWithAd") {
    UnlockCarWithAd();
  } else if (action == "UnlockCar") {
    UnlockCar();
  } else if (action == "SelectCar") {
    SelectCar();
  } else if (action == "SelectColorIndex") {
    SelectColorIndex();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
