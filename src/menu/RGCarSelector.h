#pragma once
// The car shop: the ten cars of the game in showroom order (the shop object's children), each
// with its price; buy with game money, unlock by watching a rewarded advert, select the car the
// race loads, open the paint shop. Ownership, selection and paint slot live in the profile.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiActionTarget.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Text;
}  // namespace engine

namespace vorn {

class CarProperty;
class GarageCarSelectionManager;

class RGCarSelector final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// One showroom entry: the object shown, its paint slot and the car template's name.
  struct ShowroomEntry {
    int index;
    int colorIndex;
    const char* carName;
  };
  /// LoadCar1 ... LoadCar10, in order.
  static const std::vector<ShowroomEntry>& Showroom();

  std::vector<engine::Handle<engine::GameObject>> carList;
  int index = 0;
  int colorIndex = 0;
  engine::Handle<engine::GameObject> CarPrice;
  engine::Handle<engine::Text> carPriceText;
  engine::Handle<engine::GameObject> selectButton;
  engine::Handle<engine::GameObject> buyButton;
  engine::Handle<engine::GameObject> paintButton;
  engine::Handle<engine::GameObject> BuyCarAd;
  int money = 0;
  engine::Handle<engine::Text> moneyText;
  int currentSelectedPly = -1;
  std::string carName;
  /// The advert object (its component that offers rewarded adverts); the current offer when not set.
  engine::Handle<engine::GameObject> adMobScript;
  engine::Handle<engine::GameObject> car1, car3, car4, car5, car6, car7, car9, car10, car11, car12;

  // Presentation beside the shop's own labels (all optional).
  /// Shows the car on show on the showroom turntable.
  engine::Handle<GarageCarSelectionManager> garage;
  engine::Handle<engine::Text> carNameText;
  /// "SELECTED" on the chosen car, "OWNED" on another owned car, empty on a locked one.
  engine::Handle<engine::Text> ownershipText;

  /// Shows showroom car k (1..10).
  void LoadCar(int k);
  /// Steps the showroom with wrap-around (the arrows beside the car).
  void ShowPreviousCar();
  void ShowNextCar();
  void buyCar();
  void UnlockCarWithAd();
  void UnlockCar();
  void SelectCar();
  void SelectColorIndex();
  void paymentConfirmed(CarProperty& carProperty);
  void lookAtPrice(int i);

  /// The CarProperty of car i (nullptr outside the list).
  CarProperty* PropertyOf(int i) const;

  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::GameObject* ShowroomObject(int k) const;
  void SetActive(const engine::Handle<engine::GameObject>& object, bool active) const;
  void ShowOnTurntable();
  int ShowroomPosition() const;
};

}  // namespace vorn
