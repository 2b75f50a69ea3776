/*
 * Turns JSON text into a DataValue tree and back, with nlohmann::ordered_json used only as the
 * step between. Text read from a file goes through a scan for NUL bytes and deep nesting, then the
 * JSON parser, then a recursive copy into DataValues; writing runs the recursive copy the other
 * way, dumps the text to a temporary file and renames it over the target. A failed parse yields
 * nullopt with a reason in printable ASCII, which the file reader puts in the log. The accessors
 * read a node without changing its kind, while Set and Push give a null node its kind on first
 * use.
 */
#include "platform/data/DataValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Recursive, one call per nesting level, so the depth limit checked in Parse also bounds the stack
// used here. The three JSON number types all become a double, so whole numbers beyond 2^53 may
// lose their last digits.
DataValue FromJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return DataValue();
    case Json::value_t::boolean: return DataValue(j.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return DataValue(j.get<double>());
    case Json::value_t::string: return DataValue(j.get<std::string>());
    case Json::value_t::array: {
      DataValue array = DataValue::MakeArray();
      for (const Json& item : j) {
        array.Push(FromJson(item));
      }
      return array;
    }
    case Json::value_t::object: {
      DataValue object = DataValue::MakeObject();
      for (auto it = j.begin(); it != j.end(); ++it) {
        object.Set(it.key(), FromJson(it.value()));
      }
      return object;
    }
    // Binary and discarded values have no counterpart in the tree and become null.
    default: return DataValue();
  }
}

Json ToJson(const DataValue& v) {
  switch (v.kind()) {
    case DataValue::Kind::Null: return nullptr;
    case DataValue::Kind::Bool: return v.AsBool();
    case DataValue::Kind::Number: {
      const double n = v.AsNumber();
      // Whole numbers are written without a fraction so files stay readable.
      if (std::isfinite(n) && std::floor(n) == n && std::fabs(n) < 9.0e15) {
        // The 9.0e15 limit lies just under 2^53 (about 9.007e15), where a double still holds every
        // whole number exactly, so the cast loses nothing: 3.0 is written as 3, while 2.5 and 1e20
        // stay floating-point numbers.
        return static_cast<int64_t>(n);
      }
      return n;
    }
    case DataValue::Kind::String: return v.AsString();
    case DataValue::Kind::Array: {
      Json array = Json::array();
      for (const DataValue& item : v.AsArray()) {
        array.push_back(ToJson(item));
      }
      return array;
    }
    case DataValue::Kind::Object: {
      Json object = Json::object();
      for (const auto& [key, value] : v.AsObject()) {
        // ordered_json appends new keys at the end, which carries the member order of the tree
        // into the file.
        object[key] = ToJson(value);
      }
      return object;
    }
  }
  return nullptr;
}

}  // namespace

std::string_view DataValue::KindName() const {
  switch (kind_) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Number: return "number";
    case Kind::String: return "text";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  return "null";
}

// Clamps while still a double, because converting a double outside the float range is undefined:
// 1e39 gives about 3.4028e38, and an infinity gives the limit of its sign.
float DataValue::AsFloat() const {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(number_, -kFloatMax, kFloatMax));
}

int DataValue::AsInt() const {
  // Must come before the clamp, which would let a NaN through to the cast. Infinities also end
  // here and give 0, not the int limit.
  if (!std::isfinite(number_)) {
    return 0;
  }
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp then turns 3e9 into
  // 2147483647.
  const double rounded = std::round(number_);
  return static_cast<int>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

// A linear search in member order. The pointer refers into the member list, so adding a member may
// invalidate it.
const DataValue* DataValue::Find(std::string_view key) const {
  for (const auto& [name, value] : members_) {
    if (name == key) {
      return &value;
    }
  }
  return nullptr;
}

DataValue* DataValue::Find(std::string_view key) {
  // Reuses the const search; the cast only takes off the const added on this line, as the object
  // itself is not const here.
  return const_cast<DataValue*>(static_cast<const DataValue*>(this)->Find(key));
}

// An existing key keeps its position and only its value is replaced, so setting "a" again in {a,
// b} does not move it behind b. The returned reference lasts until the next member is added, which
// may move the list.
DataValue& DataValue::Set(std::string key, DataValue value) {
  if (kind_ == Kind::Null) {
    kind_ = Kind::Object;
  }
  if (DataValue* existing = Find(key)) {
    *existing = std::move(value);
    return *existing;
  }
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

// The returned reference is valid until the next Push, which may reallocate the array.
DataValue& DataValue::Push(DataValue value) {
  if (kind_ == Kind::Null) {
    kind_ = Kind::Array;
  }
  array_.push_back(std::move(value));
  return array_.back();
}

// No conversion between kinds takes place: a member holding the text "5" gives the fallback, just
// as a missing one does.
double DataValue::NumberOr(std::string_view key, double fallback) const {
  const DataValue* v = Find(key);
  return v && v->IsNumber() ? v->AsNumber() : fallback;
}

std::string DataValue::StringOr(std::string_view key, std::string_view fallback) const {
  const DataValue* v = Find(key);
  return v && v->IsString() ? v->AsString() : std::string(fallback);
}

// Requires a real bool; a member holding the number 1 gives the fallback, although both kinds
// share the same number storage.
bool DataValue::BoolOr(std::string_view key, bool fallback) const {
  const DataValue* v = Find(key);
  return v && v->IsBool() ? v->AsBool() : fallback;
}

namespace {

/// Deepest nesting of arrays and objects a file may have: the tree is built and freed by
/// recursion, so a file of a million "[" must be refused before it is built.
constexpr int kMaxNesting = 200;

std::string Place(std::string_view json, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset && i < json.size(); ++i) {
    if (json[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// What the JSON reader cannot be asked: a NUL byte (its reader takes one for the end of the text,
/// so anything after it went unread) and nesting deeper than kMaxNesting. Empty when neither.
std::string StructureProblem(std::string_view json) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '\0') {
      return "a NUL byte at " + Place(json, i) + " (a JSON file holds text only)";
    }
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      // Brackets inside a string are text and must not change the depth.
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Counts the bracket before comparing, so 200 open levels pass and the 201st is refused.
      if (++depth > kMaxNesting) {
        return "lists and objects nested deeper than " + std::to_string(kMaxNesting) + " at " + Place(json, i);
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

/// The reader's message without its library prefix ("[json.exception.parse_error.101] "), with
/// the bytes it quotes from a broken file written as \xNN when they are not printable ASCII: the
/// message goes into log lines, which stay text.
std::string ReadableParseError(std::string message) {
  if (!message.empty() && message.front() == '[') {
    if (const size_t close = message.find("] "); close != std::string::npos) {
      message.erase(0, close + 2);
    }
  }
  std::string readable;
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      readable += c;
    } else {
      // Each half of the byte picks one digit: 0xE9 has the halves 14 and 9 and becomes \xE9.
      static constexpr char kHex[] = "0123456789ABCDEF";
      readable += "\\x";
      readable += kHex[byte >> 4];
      readable += kHex[byte & 0xF];
    }
  }
  return readable;
}

}  // namespace

std::optional<DataValue> DataValue::Parse(std::string_view json, std::string* error) {
  if (std::string problem = StructureProblem(json); !problem.empty()) {
    if (error) {
      *error = std::move(problem);
    }
    return std::nullopt;
  }
  // Without exceptions a failure comes back as a discarded value, so callers that pass no error
  // pointer skip the second parse below.
  Json parsed = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (parsed.is_discarded()) {
    if (error) {
      // Parse again with exceptions to learn where it broke.
      try {
        const Json unused = Json::parse(json.begin(), json.end(), nullptr, true, true);
        (void)unused;
      } catch (const Json::exception& e) {
        *error = ReadableParseError(e.what());
      }
    }
    return std::nullopt;
  }
  return FromJson(parsed);
}

std::string DataValue::Dump(int indent) const { return ToJson(*this).dump(indent); }

// The kind has to be compared because true and the number 1 both store 1.0. Member order counts
// too: {a, b} differs from {b, a} even with equal values.
bool operator==(const DataValue& a, const DataValue& b) {
  return a.kind_ == b.kind_ && a.number_ == b.number_ && a.string_ == b.string_ && a.array_ == b.array_ &&
         a.members_ == b.members_;
}

std::optional<DataValue> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Cannot open the file " + file.string() + ".");
    return std::nullopt;
  }
  // An empty file arrives as empty text, which Parse refuses, so it is reported as invalid JSON.
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string error;
  std::optional<DataValue> value = DataValue::Parse(buffer.str(), &error);
  if (!value) {
    Log::Error("The file " + file.string() + " is not valid JSON: " + error);
  }
  return value;
}

bool WriteJsonFile(const std::filesystem::path& file, const DataValue& value, int indent) {
  // The folder must exist: a file name with a typing error must not leave folders behind.
  std::error_code ec;
  // Sits beside the target, so the rename stays within one folder: "a.json" is first written as
  // "a.json.tmp".
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      Log::Error("Cannot write the file " + file.string() + ".");
      return false;
    }
    out << value.Dump(indent) << '\n';
    if (!out) {
      Log::Error("Writing the file " + file.string() + " failed.");
      return false;
    }
  }
  // Comes after the block above so that the stream is already closed; Windows may refuse to rename
  // a file that is still open.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    Log::Error("Cannot replace the file " + file.string() + ": " + ec.message() + ".");
    return false;
  }
  return true;
}

}  // namespace engine
