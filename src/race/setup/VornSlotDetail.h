#pragma once
// One slot of a menu list (a team, a track): named parts under the slot's object, each a text
// label or a picture the list fills ("Name", "Logo", ...).
//
//   slot->InitComponents();
//   if (auto* name = slot->GetSlotComponent("Name")) name->SetText(team.teamName);

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// A named part of a slot: its label, its picture, or both.
struct VornSlotComponent {
  /// The name the list asks for (the part's object name unless set in the scene).
  std::string name;
  engine::Handle<engine::Text> text;
  engine::Handle<engine::Image> image;

  /// Shows `value` on the part's label; false when the part has none.
  bool SetText(std::string_view value);
  /// Shows `sprite` on the part's picture; false when the part has none.
  bool SetImage(const engine::TextureRef& sprite);

  static void Register(engine::ComponentRegistry& registry);
};

class VornSlotDetail : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override { InitComponents(); }

  /// Lists the labels and pictures below the slot (inactive ones too) as parts named after their
  /// objects; parts given in the scene keep their names and are completed, not repeated.
  void InitComponents();
  /// The part with this name; nullptr when there is none.
  VornSlotComponent* GetSlotComponent(std::string_view name);

  std::vector<VornSlotComponent> components;
};

}  // namespace vorn
