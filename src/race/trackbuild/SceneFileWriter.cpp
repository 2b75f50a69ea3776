/*
 * Turns a scene held as a DataValue tree into JSON text and puts it on disk only when the bytes
 * differ from what is there. WithoutDefaults is a separate step that prunes a tree; SceneText
 * doesn't call it and writes whatever keys it is given. SceneText lays out the object hierarchy
 * line by line through AppendObject, while AppendValue writes everything inside an object
 * compactly. The append helpers all add to one growing string and keep no other state.
 * WriteSceneFile builds the full text first, since both the comparison and the write need it.
 */
#include "race/trackbuild/SceneFileWriter.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace vorn {

namespace {

using engine::DataValue;

// The match is exact, in length as well as in value: a position of 1e-9 isn't zero and is kept, so
// pruning never rounds anything away.
bool IsNumberList(const DataValue& value, std::initializer_list<double> expected) {
  if (!value.IsArray() || value.Size() != expected.size()) {
    return false;
  }
  size_t i = 0;
  for (double e : expected) {
    const DataValue& v = value.AsArray()[i++];
    if (!v.IsNumber() || v.AsNumber() != e) {
      return false;
    }
  }
  return true;
}

void AppendNumber(std::string& out, double value) {
  char buffer[64];
  // JSON has no notation for infinity or NaN, so these become null and the file still parses.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Whole numbers are written without a fraction or exponent, so 3.0 gives 3. The 1e15 bound keeps
  // the cast within long long and in the range where a double holds each integer exactly.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    out.append(buffer, result.ptr);
    return;
  }
  // Fields are floats: their shortest float text reads back to the same float and stays short.
  const float asFloat = static_cast<float>(value);
  // A float 0.1 widened to double is 0.10000000149011612. It survives the round trip through
  // float, so the float overload writes just 0.1. A double that no float equals takes the second
  // branch and keeps its full precision.
  const auto result = static_cast<double>(asFloat) == value
                          ? std::to_chars(buffer, buffer + sizeof buffer, asFloat)
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendValue(std::string& out, const DataValue& value) {
  switch (value.kind()) {
    case DataValue::Kind::Null: out += "null"; break;
    case DataValue::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
    case DataValue::Kind::Number: AppendNumber(out, value.AsNumber()); break;
    case DataValue::Kind::String: AppendString(out, value.AsString()); break;
    case DataValue::Kind::Array: {
      out += '[';
      for (size_t i = 0; i < value.Size(); ++i) {
        if (i) out += ',';
        AppendValue(out, value.AsArray()[i]);
      }
      out += ']';
      break;
    }
    case DataValue::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.AsObject()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        AppendValue(out, member);
      }
      out += '}';
      break;
    }
  }
}

/// One object per line; its children follow on their own lines, one level deeper.
void AppendObject(std::string& out, const DataValue& object, int depth) {
  out.append(static_cast<size_t>(depth), ' ');
  out += '{';
  bool first = true;
  // The children are held back until the other keys are written, so they come last wherever they
  // stand in the object. A list that is empty, or isn't an array, is left out.
  const DataValue* children = nullptr;
  for (const auto& [key, member] : object.AsObject()) {
    if (key == "children") {
      children = &member;
      continue;
    }
    if (!first) out += ',';
    first = false;
    AppendString(out, key);
    out += ':';
    AppendValue(out, member);
  }
  if (children && children->IsArray() && children->Size() > 0) {
    // If nothing was written before the children, first is still true and a leading comma would
    // break the JSON.
    out += first ? "\"children\":[\n" : ",\"children\":[\n";
    for (size_t i = 0; i < children->Size(); ++i) {
      AppendObject(out, children->AsArray()[i], depth + 1);
      out += i + 1 < children->Size() ? ",\n" : "\n";
    }
    out.append(static_cast<size_t>(depth), ' ');
    out += ']';
  }
  out += '}';
}

}  // namespace

// Builds a pruned copy and leaves the input as it is. The recursion goes through children alone,
// so nested objects under other keys are copied whole.
DataValue WithoutDefaults(const DataValue& object) {
  if (!object.IsObject()) {
    return object;
  }
  DataValue result = DataValue::MakeObject();
  for (const auto& [key, value] : object.AsObject()) {
    if ((key == "tag" && value.IsString() && value.AsString() == "Untagged") ||
        (key == "layer" && value.IsNumber() && value.AsNumber() == 0) || (key == "active" && value.IsBool() && value.AsBool()) ||
        ((key == "components" || key == "children") && value.IsArray() && value.Size() == 0)) {
      continue;
    }
    if (key == "transform" && value.IsObject()) {
      DataValue transform = DataValue::MakeObject();
      for (const auto& [part, v] : value.AsObject()) {
        // A rotation counts as identity in either form, as four numbers 0, 0, 0, 1 or as three
        // zeros.
        const bool identity = (part == "position" && IsNumberList(v, {0, 0, 0})) ||
                              (part == "rotation" && (IsNumberList(v, {0, 0, 0, 1}) || IsNumberList(v, {0, 0, 0}))) ||
                              (part == "scale" && IsNumberList(v, {1, 1, 1}));
        if (!identity) transform.Set(part, v);
      }
      // With all its parts at identity the transform would be empty, so the key itself goes too.
      if (transform.Size() > 0) result.Set("transform", std::move(transform));
      continue;
    }
    if (key == "components" && value.IsArray()) {
      DataValue components = DataValue::MakeArray();
      for (const DataValue& component : value.AsArray()) {
        DataValue entry = DataValue::MakeObject();
        for (const auto& [part, v] : component.AsObject()) {
          // Only enabled: true is dropped; a disabled component must keep its flag or it would
          // load as enabled.
          if (!(part == "enabled" && v.IsBool() && v.AsBool())) entry.Set(part, v);
        }
        components.Push(std::move(entry));
      }
      result.Set("components", std::move(components));
      continue;
    }
    if (key == "children" && value.IsArray()) {
      DataValue children = DataValue::MakeArray();
      for (const DataValue& child : value.AsArray()) children.Push(WithoutDefaults(child));
      result.Set("children", std::move(children));
      continue;
    }
    result.Set(key, value);
  }
  return result;
}

std::string SceneText(const DataValue& scene) {
  std::string out = "{\"objects\":[\n";
  const DataValue* objects = scene.Find("objects");
  if (objects && objects->IsArray()) {
    for (size_t i = 0; i < objects->Size(); ++i) {
      AppendObject(out, objects->AsArray()[i], 0);
      out += i + 1 < objects->Size() ? ",\n" : "\n";
    }
  }
  out += "]}\n";
  return out;
}

bool WriteSceneFile(const std::filesystem::path& file, const DataValue& scene, bool* changed) {
  const std::string text = SceneText(scene);
  {
    // The block closes the reader before the rename below, because Windows may refuse to replace a
    // file that is still open. Binary mode keeps line endings untranslated, so the comparison is
    // byte for byte.
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::stringstream existing;
      existing << in.rdbuf();
      if (existing.str() == text) {
        if (changed) *changed = false;
        return true;
      }
    }
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The text goes to a neighbour in the same folder and is then renamed over the target, so a
  // write that fails here leaves the old scene intact. On failure, changed isn't set.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      engine::Log::Error("Cannot write the scene file " + file.string() + ".");
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    engine::Log::Error("Cannot replace the scene file " + file.string() + ": " + ec.message());
    return false;
  }
  if (changed) *changed = true;
  return true;
}

}  // namespace vorn
