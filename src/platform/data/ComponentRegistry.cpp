/*
 * Keeps descriptions of types, findable by name or by C++ type, and uses them to load and save
 * records field by field. Add creates or resets an entry and returns it to be filled in.
 * ReadRecord and WriteRecord then look the type up in the global registry and call the read and
 * write functions of its fields, so a type must be registered there before its records are
 * handled.
 */
#include "platform/data/ComponentRegistry.h"

#include <algorithm>

#include "platform/audio/AudioTypes.h"  // sound sources, listener, engine sound
#include "platform/core/Log.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/vehicle/VehicleTypes.h"  // platform car controller and car cameras
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiTypes.h"  // UI components and skins

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  // A linear search; if two fields share a name, the first one is found.
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) {
      return &field;
    }
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type, bool isComponent) {
  // Registering twice (a library's registration called again) replaces the entry.
  if (auto it = byType_.find(type); it != byType_.end()) {
    // The entry is reset in place, so pointers handed out by Find still point to it. Its old
    // fields are dropped, and the caller has to add them again.
    TypeInfo& existing = *it->second;
    // Must come before the reset, which clears the name used as the key here.
    byName_.erase(existing.name);
    existing = TypeInfo{};
    existing.name = name;
    existing.type = type;
    existing.isComponent = isComponent;
    byName_[existing.name] = &existing;
    return existing;
  }
  if (byName_.count(name) != 0) {
    // Only the name lookup moves to the later type; the earlier one can still be found by its C++
    // type.
    Log::Error("Two types were registered under the name \"" + name + "\"; the later one wins.");
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  info->isComponent = isComponent;
  // The maps point to the heap object, which stays where it is when its owning pointer is moved
  // into the list.
  TypeInfo& ref = *info;
  types_.push_back(std::move(info));
  byName_[ref.name] = &ref;
  byType_[type] = &ref;
  return ref;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::FindFor(const Component& component) const { return Find(typeid(component)); }

bool ReadRecord(std::type_index type, void* record, const DataValue& value, LoadContext& context) {
  const TypeInfo* info = ComponentRegistry::Global().Find(type);
  if (!info) {
    context.FieldError("has a record type that is not registered");
    return false;
  }
  if (!value.IsObject()) {
    context.TypeError("a \"" + info->name + "\" record", value);
    return false;
  }
  bool ok = true;
  // Only members present in the data are visited, so an absent one leaves the record's current
  // value alone. After a fault the loop goes on, so one load reports all the faulty members; those
  // read successfully stay set even when the result is false.
  for (const auto& [name, fieldValue] : value.AsObject()) {
    const FieldInfo* field = info->FindField(name);
    if (!field) {
      context.FieldError("has no member \"" + name + "\" in a \"" + info->name + "\" record");
      ok = false;
      continue;
    }
    // The read stands first because && would otherwise skip it once an earlier member had failed.
    ok = field->read(record, fieldValue, context) && ok;
  }
  return ok;
}

DataValue WriteRecord(std::type_index type, const void* record, SaveContext& context) {
  const TypeInfo* info = ComponentRegistry::Global().Find(type);
  if (!info) {
    // An unregistered type gives a default value and no error, unlike ReadRecord, which reports
    // it.
    return DataValue();
  }
  DataValue object = DataValue::MakeObject();
  for (const FieldInfo& field : info->fields) {
    object.Set(field.name, field.write(record, context));
  }
  return object;
}

// Fills the registry it is given, whereas ReadRecord and WriteRecord consult only the global one.
void RegisterPlatformTypes(ComponentRegistry& registry) {
  // The engine's own components (physics, rendering, UI) register here as they arrive.
  RegisterPhysicsTypes(registry);
  RegisterRenderTypes(registry);
  RegisterNavigationTypes(registry);
  RegisterUiTypes(registry);  // retained UI, animator, UI skins
  RegisterAudioTypes(registry);
  RegisterVehicleTypes(registry);
}

}  // namespace engine
