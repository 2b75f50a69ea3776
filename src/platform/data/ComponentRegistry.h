#pragma once
// The registry of serialisable types. Every component type that may appear in
// a scene or template file registers its name and its serialised fields once:
//
//   void VornManager::Register(engine::ComponentRegistry& registry) {
//     registry.RegisterComponent<VornManager>("VornManager")
//         .Field("raceModes", &VornManager::raceModes)
//         .Field("waypointsManager", &VornManager::waypointsManager);
//   }
//
// Plain records stored inside components (settings lists and the like)
// register the same way with RegisterStruct. Field types supported: bool,
// int, float, double, std::string, enums (stored as integers), the math types,
// Handle<T> (references to objects of the same file), TemplateRef, registered
// records, and std::vector of any of these. Each library registers its types in
// one function (RegisterPlatformTypes, RegisterRaceSetupTypes, ...), called at
// start-up: static libraries would drop self-registering objects.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  /// Reads the field of the object at `target` from a file value.
  std::function<bool(void* target, const DataValue& value, LoadContext& context)> read;
  /// Writes the field of the object at `source` as a file value.
  std::function<DataValue(const void* source, SaveContext& context)> write;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  /// Creates a component with its construction defaults (components only).
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view fieldName) const;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Adds a serialised field under its file name.
  template <typename M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo field;
    field.name = std::move(name);
    field.read = [member](void* target, const DataValue& value, LoadContext& context) {
      return FieldCodec<M>::Read(value, static_cast<T*>(target)->*member, context);
    };
    field.write = [member](const void* source, SaveContext& context) {
      return FieldCodec<M>::Write(static_cast<const T*>(source)->*member, context);
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

 private:
  TypeInfo& info_;
};

class ComponentRegistry {
 public:
  /// The program's registry.
  static ComponentRegistry& Global();

  template <typename T>
  TypeBuilder<T> RegisterComponent(std::string name) {
    TypeInfo& info = Add(std::move(name), typeid(T), true);
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return TypeBuilder<T>(info);
  }

  template <typename T>
  TypeBuilder<T> RegisterStruct(std::string name) {
    return TypeBuilder<T>(Add(std::move(name), typeid(T), false));
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// Registered type of a live component (its most derived type), or nullptr.
  const TypeInfo* FindFor(const Component& component) const;

 private:
  TypeInfo& Add(std::string name, std::type_index type, bool isComponent);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

/// Registers the engine's own component types (Transform has no entry: it is part of every object).
void RegisterPlatformTypes(ComponentRegistry& registry);

}  // namespace engine
