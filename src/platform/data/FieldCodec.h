#pragma once
// How one field value is read from and written to a scene file. Each
// supported field type has a FieldCodec<T> with
//   static bool Read(const DataValue& value, T& field, LoadContext& context);
//   static DataValue Write(const T& field, SaveContext& context);
// A failed read logs one error through the context and leaves the field at
// its default.
//
// File forms: numbers and texts as themselves; vectors, quaternions and
// colours as arrays ([x, y, z], [x, y, z, w] or Euler degrees [x, y, z] for a
// rotation, [r, g, b, a]); a reference as {"ref": "Root/Child"}; a template
// as its path under data/resources ("Cars/Camaro"); a record as an object of
// its fields; a list as an array.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/NumberRange.h"
#include "platform/data/DataValue.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace engine {

/// Path of a template under data/resources, without extension ("Cars/Camaro"). Empty means none.
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

/// What a codec may ask of the loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Logs one error about the field being read, naming the file, the object and the field.
  virtual void FieldError(std::string_view what) = 0;
  /// Resolves a reference once every object of the file exists. `apply` gets the object
  /// named and returns false when that object lacks what the field needs (then an error is logged).
  virtual void DeferReference(const DataValue& reference, std::function<bool(GameObject&)> apply) = 0;

  void TypeError(std::string_view expected, const DataValue& found) {
    FieldError("expects " + std::string(expected) + ", found " + std::string(found.KindName()));
  }
};

/// What a codec may ask of the saver.
class SaveContext {
 public:
  virtual ~SaveContext() = default;
  /// A file value naming the target object ({"ref": path} inside the saved tree).
  virtual DataValue ReferenceTo(const GameObject& target) = 0;
};

// Records registered with ComponentRegistry::RegisterStruct (defined in ComponentRegistry.cpp).
bool ReadRecord(std::type_index type, void* record, const DataValue& value, LoadContext& context);
DataValue WriteRecord(std::type_index type, const void* record, SaveContext& context);

namespace codec_detail {
bool ReadFloats(const DataValue& value, float* out, size_t count, LoadContext& context);
DataValue WriteFloats(const float* values, size_t count);
}  // namespace codec_detail

/// Registered records (any class type without its own codec).
template <typename T, typename Enable = void>
struct FieldCodec {
  static_assert(std::is_class_v<T>, "this field type cannot be stored in a scene file");
  static bool Read(const DataValue& value, T& field, LoadContext& context) {
    return ReadRecord(typeid(T), &field, value, context);
  }
  static DataValue Write(const T& field, SaveContext& context) { return WriteRecord(typeid(T), &field, context); }
};

template <>
struct FieldCodec<bool> {
  static bool Read(const DataValue& value, bool& field, LoadContext& context) {
    if (!value.IsBool()) {
      context.TypeError("true or false", value);
      return false;
    }
    field = value.AsBool();
    return true;
  }
  static DataValue Write(bool field, SaveContext&) { return DataValue(field); }
};

namespace codec_detail {
/// A whole number of the file converted to T; out of the type's range is an error naming the range.
template <typename T>
bool ReadWholeNumber(const DataValue& value, T& field, LoadContext& context) {
  if (!value.IsNumber() || std::floor(value.AsNumber()) != value.AsNumber()) {
    context.TypeError("a whole number", value);
    return false;
  }
  const std::optional<T> converted = WholeNumberIn<T>(value.AsNumber());
  if (!converted) {
    context.FieldError("expects a whole number " + IntegerRangeOf<T>().Text() + ", found " +
                       NumberText(value.AsNumber()) + "; the field keeps its default");
    return false;
  }
  field = *converted;
  return true;
}
}  // namespace codec_detail

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const DataValue& value, T& field, LoadContext& context) {
    return codec_detail::ReadWholeNumber(value, field, context);
  }
  static DataValue Write(T field, SaveContext&) { return DataValue(static_cast<double>(field)); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const DataValue& value, T& field, LoadContext& context) {
    std::underlying_type_t<T> number{};
    if (!codec_detail::ReadWholeNumber(value, number, context)) {
      return false;
    }
    field = static_cast<T>(number);
    return true;
  }
  static DataValue Write(T field, SaveContext&) {
    return DataValue(static_cast<double>(static_cast<std::underlying_type_t<T>>(field)));
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const DataValue& value, T& field, LoadContext& context) {
    if (!value.IsNumber()) {
      context.TypeError("a number", value);
      return false;
    }
    if constexpr (std::is_same_v<T, float>) {
      const std::optional<float> converted = FloatIn(value.AsNumber());
      if (!converted) {
        context.FieldError("expects a number a float can hold (within +/-3.4e38), found " +
                           NumberText(value.AsNumber()) + "; the field keeps its default");
        return false;
      }
      field = *converted;
    } else {
      field = static_cast<T>(value.AsNumber());
    }
    return true;
  }
  static DataValue Write(T field, SaveContext&) { return DataValue(static_cast<double>(field)); }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const DataValue& value, std::string& field, LoadContext& context) {
    if (!value.IsString()) {
      context.TypeError("a text", value);
      return false;
    }
    field = value.AsString();
    return true;
  }
  static DataValue Write(const std::string& field, SaveContext&) { return DataValue(field); }
};

template <>
struct FieldCodec<TemplateRef> {
  static bool Read(const DataValue& value, TemplateRef& field, LoadContext& context) {
    if (value.IsNull()) {
      field.path.clear();
      return true;
    }
    if (!value.IsString()) {
      context.TypeError("a template path", value);
      return false;
    }
    field.path = value.AsString();
    return true;
  }
  static DataValue Write(const TemplateRef& field, SaveContext&) {
    return field.empty() ? DataValue() : DataValue(field.path);
  }
};

namespace codec_detail {
inline void FromFloats(const float* v, Vector2& out) { out = Vector2{v[0], v[1]}; }
inline void FromFloats(const float* v, Vector3& out) { out = Vector3{v[0], v[1], v[2]}; }
inline void FromFloats(const float* v, Vector4& out) { out = Vector4{v[0], v[1], v[2], v[3]}; }
inline void FromFloats(const float* v, Color& out) { out = Color{v[0], v[1], v[2], v[3]}; }
inline void FromFloats(const float* v, Rect& out) { out = Rect{v[0], v[1], v[2], v[3]}; }
inline void ToFloats(const Vector2& in, float* v) { v[0] = in.x; v[1] = in.y; }
inline void ToFloats(const Vector3& in, float* v) { v[0] = in.x; v[1] = in.y; v[2] = in.z; }
inline void ToFloats(const Vector4& in, float* v) { v[0] = in.x; v[1] = in.y; v[2] = in.z; v[3] = in.w; }
inline void ToFloats(const Color& in, float* v) { v[0] = in.r; v[1] = in.g; v[2] = in.b; v[3] = in.a; }
inline void ToFloats(const Rect& in, float* v) { v[0] = in.x; v[1] = in.y; v[2] = in.width; v[3] = in.height; }
}  // namespace codec_detail

/// Math types stored as arrays of N floats.
template <typename T, size_t N>
struct FloatArrayCodec {
  static bool Read(const DataValue& value, T& field, LoadContext& context) {
    float values[N];
    if (!codec_detail::ReadFloats(value, values, N, context)) {
      return false;
    }
    codec_detail::FromFloats(values, field);
    return true;
  }
  static DataValue Write(const T& field, SaveContext&) {
    float values[N];
    codec_detail::ToFloats(field, values);
    return codec_detail::WriteFloats(values, N);
  }
};

template <>
struct FieldCodec<Vector2> : FloatArrayCodec<Vector2, 2> {};
template <>
struct FieldCodec<Vector3> : FloatArrayCodec<Vector3, 3> {};
template <>
struct FieldCodec<Vector4> : FloatArrayCodec<Vector4, 4> {};
template <>
struct FieldCodec<Color> : FloatArrayCodec<Color, 4> {};
template <>
struct FieldCodec<Rect> : FloatArrayCodec<Rect, 4> {};

/// A rotation is [x, y, z, w], or Euler degrees [x, y, z] in hand-written files.
template <>
struct FieldCodec<Quaternion> {
  static bool Read(const DataValue& value, Quaternion& field, LoadContext& context);
  static DataValue Write(const Quaternion& field, SaveContext& context);
};

/// A box is {"center": [x, y, z], "size": [x, y, z]}.
template <>
struct FieldCodec<Bounds> {
  static bool Read(const DataValue& value, Bounds& field, LoadContext& context);
  static DataValue Write(const Bounds& field, SaveContext& context);
};

template <>
struct FieldCodec<Color32> {
  static bool Read(const DataValue& value, Color32& field, LoadContext& context);
  static DataValue Write(const Color32& field, SaveContext& context);
};

/// A reference to another object of the same file, or to one of its components.
template <typename T>
struct FieldCodec<Handle<T>> {
  static bool Read(const DataValue& value, Handle<T>& field, LoadContext& context) {
    if (value.IsNull()) {
      field.Reset();
      return true;
    }
    Handle<T>* target = &field;  // the field stays where it is until references resolve
    context.DeferReference(value, [target](GameObject& object) {
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = Handle<T>(&object);
        return true;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *target = Handle<T>(&object.transform());
        return true;
      } else {
        T* component = object.GetComponent<T>();
        *target = Handle<T>(component);
        return component != nullptr;
      }
    });
    return true;
  }
  static DataValue Write(const Handle<T>& field, SaveContext& context) {
    T* target = field.Get();
    if (!target) {
      return DataValue();
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      return context.ReferenceTo(*target);
    } else {
      return context.ReferenceTo(target->gameObject());
    }
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const DataValue& value, std::vector<T>& field, LoadContext& context) {
    if (!value.IsArray()) {
      context.TypeError("a list", value);
      return false;
    }
    // Sized first and never reallocated afterwards: references resolve into the elements later.
    field.clear();
    field.resize(value.Size());
    bool ok = true;
    for (size_t i = 0; i < value.Size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool element = false;
        ok = FieldCodec<bool>::Read(value.AsArray()[i], element, context) && ok;
        field[i] = element;
      } else {
        ok = FieldCodec<T>::Read(value.AsArray()[i], field[i], context) && ok;
      }
    }
    return ok;
  }
  static DataValue Write(const std::vector<T>& field, SaveContext& context) {
    DataValue array = DataValue::MakeArray();
    for (size_t i = 0; i < field.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        array.Push(DataValue(static_cast<bool>(field[i])));
      } else {
        array.Push(FieldCodec<T>::Write(field[i], context));
      }
    }
    return array;
  }
};

}  // namespace engine
