/*
 * Finds the labels and pictures below a slot object and lets callers fill them by part name.
 * InitComponents merges what it finds into the components list, GetSlotComponent looks a part up
 * there, and SetText and SetImage write through the part's handles. Filling a part without the
 * matching label or picture changes nothing and returns false.
 */
#include "race/setup/VornSlotDetail.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vorn {

bool VornSlotComponent::SetText(std::string_view value) {
  engine::Text* label = text.Get();
  if (!label) return false;
  label->text = std::string(value);
  return true;
}

bool VornSlotComponent::SetImage(const engine::TextureRef& sprite) {
  engine::Image* picture = image.Get();
  if (!picture) return false;
  picture->sprite = sprite;
  return true;
}

void VornSlotComponent::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<VornSlotComponent>("VornSlotComponent")
      .Field("name", &VornSlotComponent::name)
      .Field("text", &VornSlotComponent::text)
      .Field("image", &VornSlotComponent::image);
}

void VornSlotDetail::Register(engine::ComponentRegistry& registry) {
  VornSlotComponent::Register(registry);
  registry.RegisterComponent<VornSlotDetail>("VornSlotDetail").Field("components", &VornSlotDetail::components);
}

void VornSlotDetail::InitComponents() {
  // An object is matched by the handles a part already holds, and by name only when the part holds
  // neither. Thus a part renamed in the scene still finds its object, and a second object of the
  // same name gets its own part.
  const auto partOf = [this](const engine::GameObject& object) -> VornSlotComponent& {
    for (VornSlotComponent& part : components) {
      const engine::Text* t = part.text.Get();
      const engine::Image* i = part.image.Get();
      if ((t && &t->gameObject() == &object) || (i && &i->gameObject() == &object) ||
          (!t && !i && part.name == object.name())) {
        return part;
      }
    }
    // May move the list's storage, so references and pointers to parts taken earlier must not be
    // used afterwards.
    components.push_back(VornSlotComponent{object.name(), {}, {}});
    return components.back();
  };
  for (engine::Text* label : gameObject().GetComponentsInChildren<engine::Text>(true)) {
    VornSlotComponent& part = partOf(label->gameObject());
    // A label set in the scene, or the first one found on the object, is kept.
    if (!part.text) part.text = engine::Handle<engine::Text>(label);
  }
  // Runs after the labels, so an object with both a label and a picture ends up as one part.
  for (engine::Image* picture : gameObject().GetComponentsInChildren<engine::Image>(true)) {
    VornSlotComponent& part = partOf(picture->gameObject());
    if (!part.image) part.image = engine::Handle<engine::Image>(picture);
  }
}

VornSlotComponent* VornSlotDetail::GetSlotComponent(std::string_view name) {
  // Lets the lookup work before OnCreate has run.
  if (components.empty()) InitComponents();
  const auto found = std::find_if(components.begin(), components.end(), [name](const VornSlotComponent& part) { return part.name == name; });
  // Points into the list; with duplicate names the first part wins.
  return found == components.end() ? nullptr : &*found;
}

}  // namespace vorn
