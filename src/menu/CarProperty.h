#pragma once
// One car of the car shop: its price (0 = free). The car's ownership key in the profile is the
// name of the object that carries this component.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class CarProperty final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::GameObject> nameObj;
  /// Money units; the fraction is dropped when shown and when charged.
  float price = 0.0f;

  /// The price as charged: converted to an integer, fraction dropped (never below 0).
  int ChargedPrice() const;
  /// Owned when free or when the profile holds the ownership marker under the car's name.
  bool IsOwned() const;
  void MarkOwned() const;
};

}  // namespace vorn
