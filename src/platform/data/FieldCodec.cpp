/*
 * Converts math values between their file form and their fields, for the types whose codecs need
 * more than a plain copy of floats. Reading goes through one shared routine that checks the list
 * length and each number and fills a local array; the field is assigned only once all checks have
 * passed, so a failed read leaves it as it was. Errors go to the LoadContext, and the bool result
 * tells the caller whether the field was set.
 */
#include "platform/data/FieldCodec.h"

#include <cstdint>

namespace engine {
namespace codec_detail {

// The caller's buffer must have room for count floats. A failure part way leaves the earlier
// elements already written, so callers pass a local array and drop it when this returns false.
bool ReadFloats(const DataValue& value, float* out, size_t count, LoadContext& context) {
  if (!value.IsArray() || value.Size() != count) {
    context.FieldError("expects a list of " + std::to_string(count) + " numbers, found " +
                       (value.IsArray() ? "a list of " + std::to_string(value.Size()) : std::string(value.KindName())));
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const DataValue& item = value.AsArray()[i];
    if (!item.IsNumber()) {
      context.FieldError("expects numbers, found " + std::string(item.KindName()) + " at position " +
                         std::to_string(i));
      return false;
    }
    const std::optional<float> converted = FloatIn(item.AsNumber());
    if (!converted) {
      context.FieldError("expects numbers a float can hold (within +/-3.4e38), found " + NumberText(item.AsNumber()) +
                         " at position " + std::to_string(i));
      return false;
    }
    out[i] = *converted;
  }
  return true;
}

// Each float widens to a double without loss, so 0.1f appears in the file as about 0.10000000149,
// and reading it back gives the same float.
DataValue WriteFloats(const float* values, size_t count) {
  DataValue array = DataValue::MakeArray();
  for (size_t i = 0; i < count; ++i) {
    array.Push(DataValue(values[i]));
  }
  return array;
}

}  // namespace codec_detail

bool FieldCodec<Quaternion>::Read(const DataValue& value, Quaternion& field, LoadContext& context) {
  // The length alone selects the form: three numbers are Euler degrees. Anything else falls
  // through to the four-number read, whose error therefore asks for 4 numbers.
  if (value.IsArray() && value.Size() == 3) {
    float euler[3];
    if (!codec_detail::ReadFloats(value, euler, 3, context)) {
      return false;
    }
    field = Quaternion::Euler(euler[0], euler[1], euler[2]);
    return true;
  }
  float q[4];
  if (!codec_detail::ReadFloats(value, q, 4, context)) {
    return false;
  }
  // Typed or rounded components need not have unit length, which a rotation requires.
  field = Quaternion{q[0], q[1], q[2], q[3]}.Normalized();
  return true;
}

// Writes the four components even if the field was read from Euler degrees, so saving does not
// bring back the three-number form.
DataValue FieldCodec<Quaternion>::Write(const Quaternion& field, SaveContext&) {
  const float q[4] = {field.x, field.y, field.z, field.w};
  return codec_detail::WriteFloats(q, 4);
}

bool FieldCodec<Bounds>::Read(const DataValue& value, Bounds& field, LoadContext& context) {
  const DataValue* center = value.IsObject() ? value.Find("center") : nullptr;
  const DataValue* size = value.IsObject() ? value.Find("size") : nullptr;
  if (!center || !size) {
    context.FieldError("expects {\"center\": [x, y, z], \"size\": [x, y, z]}");
    return false;
  }
  float c[3], s[3];
  // The || stops at the first failing list, so one bad box logs one error, not two.
  if (!codec_detail::ReadFloats(*center, c, 3, context) || !codec_detail::ReadFloats(*size, s, 3, context)) {
    return false;
  }
  field = Bounds(Vector3{c[0], c[1], c[2]}, Vector3{s[0], s[1], s[2]});
  return true;
}

DataValue FieldCodec<Bounds>::Write(const Bounds& field, SaveContext&) {
  DataValue object = DataValue::MakeObject();
  // The file stores the size, matching what Read hands to the Bounds constructor.
  const Vector3 size = field.Size();
  const float c[3] = {field.center.x, field.center.y, field.center.z};
  const float s[3] = {size.x, size.y, size.z};
  object.Set("center", codec_detail::WriteFloats(c, 3));
  object.Set("size", codec_detail::WriteFloats(s, 3));
  return object;
}

bool FieldCodec<Color32>::Read(const DataValue& value, Color32& field, LoadContext& context) {
  float c[4];
  if (!codec_detail::ReadFloats(value, c, 4, context)) {
    return false;
  }
  for (float channel : c) {
    // The range tests come first because casting a float outside the int range is undefined. The
    // last test refuses fractions: 127.5 casts to 127, which differs.
    if (channel < 0.0f || channel > 255.0f || channel != static_cast<float>(static_cast<int>(channel))) {
      context.FieldError("expects whole channel values 0 to 255");
      return false;
    }
  }
  field = Color32{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
                  static_cast<uint8_t>(c[3])};
  return true;
}

DataValue FieldCodec<Color32>::Write(const Color32& field, SaveContext&) {
  // The order r, g, b, a must match the indices used in Read.
  DataValue array = DataValue::MakeArray();
  array.Push(DataValue(static_cast<int>(field.r)));
  array.Push(DataValue(static_cast<int>(field.g)));
  array.Push(DataValue(static_cast<int>(field.b)));
  array.Push(DataValue(static_cast<int>(field.a)));
  return array;
}

}  // namespace engine
