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
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/NumberRange.h"
#include "platform/data/FieldCodec.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  /// The values the field accepts, when its registration names them (laps 1 to 1000).
  std::optional<NumberRange> range;
  /// Reads the field of the object at `target` from a file value.
  std::function<bool(void* target, const DataValue& value, LoadContext& context)> read;
  /// Writes the field of the object at `source` as a file value.
  std::function<DataValue(const void* source, SaveContext& context)> write;
  /// Template fields (TemplateRef or a list of them): the paths the object at `source` names.
  std::function<std::vector<std::string>(const void* source)> templates;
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
    if constexpr (std::is_same_v<M, TemplateRef>) {
      field.templates = [member](const void* source) {
        const TemplateRef& ref = static_cast<const T*>(source)->*member;
        return ref.empty() ? std::vector<std::string>{} : std::vector<std::string>{ref.path};
      };
    } else if constexpr (std::is_same_v<M, std::vector<TemplateRef>>) {
      field.templates = [member](const void* source) {
        std::vector<std::string> paths;
        for (const TemplateRef& ref : static_cast<const T*>(source)->*member) {
          if (!ref.empty()) paths.push_back(ref.path);
        }
        return paths;
      };
    }
    info_.fields.push_back(std::move(field));
    return *this;
  }

  /// Adds a number field (whole, real or enum) that accepts only values in `range`: a value
  /// outside it is an error naming the range, and the field keeps its default.
  template <typename M>
  TypeBuilder& Field(std::string name, M T::*member, NumberRange range) {
    static_assert(std::is_arithmetic_v<M> || std::is_enum_v<M>, "only number fields have a range");
    FieldInfo field;
    field.name = std::move(name);
    field.range = range;
    field.read = [member, range](void* target, const DataValue& value, LoadContext& context) {
      M read = static_cast<T*>(target)->*member;
      if (!FieldCodec<M>::Read(value, read, context)) {
        return false;
      }
      double number = 0.0;
      if constexpr (std::is_enum_v<M>) {
        number = static_cast<double>(static_cast<std::underlying_type_t<M>>(read));
      } else {
        number = static_cast<double>(read);
      }
      if (!range.Contains(number)) {
        context.FieldError("expects " + range.Text() + ", found " + NumberText(number) +
                           "; the field keeps its default");
        return false;
      }
      static_cast<T*>(target)->*member = read;
      return true;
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
