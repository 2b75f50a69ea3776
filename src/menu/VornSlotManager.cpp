/*
 * Keeps a pool of menu slots copied from one template object and shows as many as a caller asks
 * for. InitSlots creates, shows or hides slots and then has LayoutSlots place the active ones on a
 * grid. Once the slots hold their texts, FitSlotTexts shrinks long labels, and MarkChosen
 * recolours the backgrounds. All of them work on the same list of handles and skip an entry whose
 * handle no longer resolves.
 */
#include "menu/VornSlotManager.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/setup/VornSlotDetail.h"

namespace vorn {

void VornSlotManager::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterComponent<VornSlotManager>("VornSlotManager");
  RegisterSlotFields<VornSlotManager>(type);
}

void VornSlotManager::OnStart() {
  // The plain list lays its slots out itself; the derived lists come with their layout.
}

void VornSlotManager::InitSlots(int amount) {
  engine::Transform* parent = slotsParent.Get();
  const engine::GameObject* prefab = slotPrefab.Get();
  if (!parent || !prefab || amount < 0) {
    return;
  }
  // Surplus slots are hidden, not destroyed, so a later larger amount can reuse them: with 5 slots
  // and an amount of 3, slots 0 to 2 show and 3 and 4 go inactive.
  if (static_cast<int>(slots.size()) >= amount) {
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
      if (VornSlotDetail* slot = slots[static_cast<size_t>(i)].Get()) slot->gameObject().SetActive(i < amount);
    }
    LayoutSlots();
    return;
  }
  while (static_cast<int>(slots.size()) < amount) {
    engine::GameObject* copy = engine::Instantiate(*prefab, parent);
    if (!copy) return;
    copy->SetActive(true);
    // "Card0", "Card1", ...: every slot has a path of its own (input scripts click them by it).
    copy->SetName(prefab->name() + std::to_string(slots.size()));
    copy->transform().SetParent(parent, false);
    copy->transform().SetLocalScale(engine::Vector3::One());
    copy->transform().SetLocalPosition(engine::Vector3::Zero());
    copy->transform().SetLocalRotation(engine::Quaternion::Identity());
    VornSlotDetail* detail = copy->GetComponent<VornSlotDetail>();
    if (!detail) detail = copy->AddComponent<VornSlotDetail>();
    detail->InitComponents();
    slots.emplace_back(detail);
  }
  // Slots that an earlier, smaller amount had hidden must come back too, not just the new copies.
  for (const auto& slot : slots) {
    if (VornSlotDetail* detail = slot.Get()) detail->gameObject().SetActive(true);
  }
  LayoutSlots();
}

void VornSlotManager::LayoutSlots() {
  if (cellSize.x <= 0.0f) {
    return;
  }
  // Counts active slots only, so a hidden one leaves no gap. With 3 columns the fifth active slot
  // has shown = 4, which gives column 1, row 1.
  int shown = 0;
  for (const auto& slot : slots) {
    VornSlotDetail* detail = slot.Get();
    if (!detail || !detail->gameObject().activeSelf()) continue;
    const int column = columns > 0 ? shown % columns : shown;
    const int row = columns > 0 ? shown / columns : 0;
    ++shown;
    engine::Transform& place = detail->gameObject().transform();
    // Canvas pixels, y up: rows go down from the container's top left.
    place.SetLocalPosition({static_cast<float>(column) * (cellSize.x + spacing.x),
                            -static_cast<float>(row) * (cellSize.y + spacing.y), 0.0f});
    if (auto* rect = detail->gameObject().GetComponent<engine::RectTransform>()) {
      rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
      rect->sizeDelta = cellSize;
    }
  }
}

void VornSlotManager::FitSlotTexts() {
  for (const auto& slot : slots) {
    VornSlotDetail* detail = slot.Get();
    if (!detail) continue;
    for (VornSlotComponent& part : detail->components) {
      engine::Text* label = part.text.Get();
      const auto* box = label ? label->gameObject().GetComponent<engine::RectTransform>() : nullptr;
      // A label of several lines is laid out by its scene (its width is not one line's).
      if (!box || label->text.find('\n') != std::string::npos) continue;
      // emplace keeps an entry that already exists, so the size stored is the one seen at the
      // first call. Every later call starts from it again, and a shorter name regains its full
      // size.
      const int sceneSize = sceneFontSizes_.emplace(label, label->fontSize).first->second;
      label->fontSize = sceneSize;
      const float width = box->rect().width;
      // Integer arithmetic: a scene size of 20 may shrink to 12, and the floor of 1 keeps a tiny
      // size from reaching 0. A label still too wide at that limit stays too wide.
      const int smallest = std::max(1, sceneSize * 6 / 10);
      while (width > 0.0f && label->fontSize > smallest && label->preferredWidth() > width) --label->fontSize;
    }
  }
}

void VornSlotManager::MarkChosen(int index) {
  if (chosenColor.a <= 0.0f) {
    return;
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    VornSlotDetail* detail = slots[i].Get();
    if (!detail) continue;
    if (auto* background = detail->gameObject().GetComponent<engine::Image>()) {
      background->color = static_cast<int>(i) == index ? chosenColor : normalColor;
    }
  }
}

}  // namespace vorn
