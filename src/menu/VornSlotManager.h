#pragma once
// A list of menu slots (teams, tracks) made from one slot template under a container.

#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Text;
class GameObject;
class Transform;
}  // namespace engine

namespace vorn {

class VornSlotDetail;

class VornSlotManager : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::Transform> slotsParent;
  /// The object copied for each slot (usually inactive in the scene).
  engine::Handle<engine::GameObject> slotPrefab;
  std::vector<engine::Handle<VornSlotDetail>> slots;
  /// The grid the slots are laid out in (canvas pixels, the first slot at the container's top
  /// left, rows downwards): a cell width of 0 leaves the slots where they are.
  engine::Vector2 cellSize{0.0f, 0.0f};
  engine::Vector2 spacing{0.0f, 0.0f};
  /// Slots per row; 0 puts them all in one row.
  int columns = 0;
  /// Background of the chosen slot and of the others (the slot's own picture); an alpha of 0 in
  /// `chosenColor` leaves the backgrounds alone.
  engine::Color chosenColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color normalColor{0.063f, 0.075f, 0.094f, 0.78f};

  /// Makes `amount` slots show: existing ones are reused, missing ones copied from the template.
  void InitSlots(int amount);
  /// Places the shown slots on the grid (nothing when cellSize is 0).
  void LayoutSlots();
  /// Gives slot `index` the chosen background and every other slot the normal one (-1: none chosen).
  void MarkChosen(int index);
  /// Shrinks every slot label that is wider than its box (down to 60 % of its scene size), so a
  /// long name stays inside its card; called after the slots are filled.
  void FitSlotTexts();
  /// Fills the slots (nothing in the base list).
  virtual void PopulateSlots() {}
  void OnStart() override;

 private:
  /// Each label's font size as the scene made it.
  std::unordered_map<const engine::Text*, int> sceneFontSizes_;

 protected:
  template <typename Derived, typename Builder>
  static void RegisterSlotFields(Builder& type) {
    type.Field("slotsParent", static_cast<engine::Handle<engine::Transform> Derived::*>(&VornSlotManager::slotsParent))
        .Field("slotPrefab", static_cast<engine::Handle<engine::GameObject> Derived::*>(&VornSlotManager::slotPrefab))
        .Field("cellSize", static_cast<engine::Vector2 Derived::*>(&VornSlotManager::cellSize))
        .Field("spacing", static_cast<engine::Vector2 Derived::*>(&VornSlotManager::spacing))
        .Field("columns", static_cast<int Derived::*>(&VornSlotManager::columns))
        .Field("chosenColor", static_cast<engine::Color Derived::*>(&VornSlotManager::chosenColor))
        .Field("normalColor", static_cast<engine::Color Derived::*>(&VornSlotManager::normalColor));
  }
};

}  // namespace vorn
