/*
 * Shows the followed car's damage as a percentage and deals each increase out to the listed parts
 * at random. OnFrame computes totalDamage, and when it differs from lastTotalDamage it lets
 * CalculatePartsDamage split the difference, then stores the new value and rewrites the label.
 * OnStart has to find the label first, because without it no split takes place.
 */
#include "results/CarDamagePercentage.h"

#include <algorithm>
#include <numeric>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarDamage.h"
#include "race/common/MyExtensions.h"
#include "results/DrivingMeters.h"

namespace vorn {

void DamageDetail::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<DamageDetail>("DamageDetail")
      .Field("name", &DamageDetail::name)
      .Field("damage", &DamageDetail::damage)
      .Field("health", &DamageDetail::health)
      .Field("textComponent", &DamageDetail::textComponent);
}

void CarDamagePercentage::Register(engine::ComponentRegistry& registry) {
  DamageDetail::Register(registry);
  registry.RegisterComponent<CarDamagePercentage>("CarDamagePercentage")
      .Field("damageDetail", &CarDamagePercentage::damageDetail)
      .Field("maxDamage", &CarDamagePercentage::maxDamage)
      .Field("vehicleSurvivalProbabilityText", &CarDamagePercentage::vehicleSurvivalProbabilityText)
      .Field("shownDecimals", &CarDamagePercentage::shownDecimals)
      .Field("shownUnit", &CarDamagePercentage::shownUnit);
}

void CarDamagePercentage::OnStart() {
  if (engine::Text* label = gameObject().GetComponent<engine::Text>()) {
    myText = engine::Handle<engine::Text>(label);
    hasText = true;
    label->text = driving_meters::MeterText(0.0f, shownDecimals, shownUnit);
  }
  vehicleSurvivalProbability = 100.0f;
}

void CarDamagePercentage::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  const VornCarDamage* damage = inputs ? inputs->CarDamage() : nullptr;
  if (inputs && !damage) damage = inputs->gameObject().GetComponentInChildren<VornCarDamage>();  // not linked yet
  if (!damage) return;
  // With maxDamage at 1000, a runtime damage of 250 gives 25; 1200 would give 120 and is held at
  // 100, so further damage changes nothing and deals no shares.
  totalDamage = std::min(damage->totalDamage / maxDamage * 100.0f, 100.0f);
  if (hasText && totalDamage != lastTotalDamage) {
    CalculatePartsDamage();
    // Must come after CalculatePartsDamage, which subtracts the old value; stored earlier, the
    // difference would be 0.
    lastTotalDamage = totalDamage;
    if (engine::Text* label = myText.Get()) label->text = driving_meters::MeterText(totalDamage, shownDecimals, shownUnit);
  }
}

void CarDamagePercentage::CalculatePartsDamage() {
  if (damageDetail.empty()) return;
  std::vector<size_t> order(damageDetail.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The first draw may take up to the whole rest, so a random order keeps one part from being
  // favoured.
  MyExtensions::Shuffle(order, world());
  float rest = totalDamage - lastTotalDamage;
  for (size_t k = 0; k < order.size(); ++k) {
    DamageDetail& part = damageDetail[order[k]];
    rest = std::max(rest, 0.0f);
    // The last part takes whatever is left, so the shares add up to the increase: 10 over three
    // parts may be drawn as 6 from 0..10, 1 from 0..4, and then 3.
    const float share = k + 1 == order.size() ? rest : world().random().Range(0.0f, rest);
    part.damage += share;
    part.health = std::max(100.0f - part.damage, 0.0f);
    if (engine::Text* label = part.textComponent.Get()) label->text = driving_meters::NumberText(part.health);
    rest -= share;
  }
  vehicleSurvivalProbability = totalDamage / static_cast<float>(damageDetail.size());
  if (engine::Text* label = vehicleSurvivalProbabilityText.Get()) {
    label->text = driving_meters::NumberText(vehicleSurvivalProbability);
  }
}

}  // namespace vorn
