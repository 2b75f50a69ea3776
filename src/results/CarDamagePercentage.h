#pragma once
// The followed car's damage in percent of maxDamage (capped at 100), and a random split of each
// new share of damage over named car parts, so the parts always add up to the damage since the
// meter began. The split and the survival figure run only when the meter has its label.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

struct DamageDetail {
  std::string name;
  /// Percent of the total damage that fell on this part.
  float damage = 0.0f;
  /// 100 - damage, not below 0.
  float health = 100.0f;
  engine::Handle<engine::Text> textComponent;
  static void Register(engine::ComponentRegistry& registry);
};

class CarDamagePercentage : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnFrame() override;
  /// Splits the damage added since the last shown value over the parts.
  void CalculatePartsDamage();
  float TotalDamage() const { return totalDamage; }

  std::vector<DamageDetail> damageDetail;
  /// Runtime damage that counts as 100 %.
  float maxDamage = 1000.0f;
  float vehicleSurvivalProbability = 100.0f;
  engine::Handle<engine::Text> vehicleSurvivalProbabilityText;
  float totalDamage = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
  float lastTotalDamage = 0.0f;
  /// How the label shows the percentage: decimal places (negative: the shortest form), unit after it.
  int shownDecimals = -1;
  std::string shownUnit;
};

}  // namespace vorn
