/*
 * Turns a car's float price into the whole amount to charge, and decides ownership from that
 * amount first, then from a profile key built from the object's name.
 */
#include "menu/CarProperty.h"

#include <cmath>
#include <limits>

#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"

namespace vorn {

void CarProperty::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CarProperty>("CarProperty")
      .Field("nameObj", &CarProperty::nameObj)
      .Field("price", &CarProperty::price);
}

int CarProperty::ChargedPrice() const {
  if (!(price > 0.0f)) {
    return 0;  // free, and a negative or NaN price never pays the player
  }
  // As a float the int limit rounds up to 2147483648; casting that or more to int would be
  // undefined.
  if (price >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(std::trunc(price));
}

bool CarProperty::IsOwned() const {
  // A price of 0.99 truncates to 0, so it counts as free here.
  if (ChargedPrice() == 0) {
    return true;
  }
  return engine::ProfileStore::Default().GetInt(ProfileKeys::CarOwnershipKey(gameObject().name()),
                                                ProfileKeys::kCarOwnershipAbsent) == ProfileKeys::kOwnedCarMarker;
}

void CarProperty::MarkOwned() const {
  engine::ProfileStore::Default().SetInt(ProfileKeys::CarOwnershipKey(gameObject().name()),
                                         ProfileKeys::kOwnedCarMarker);
}

}  // namespace vorn
