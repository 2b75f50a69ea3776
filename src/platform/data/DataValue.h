#pragma once
// A tree of plain values (null, bool, number, text, array, object) read from
// and written to JSON. Scene, template and track files, and any JSON the game
// reads, arrive as DataValues, so game code never sees the JSON library.
// Object members keep their file order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class DataValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<DataValue>;
  using Member = std::pair<std::string, DataValue>;
  using Members = std::vector<Member>;

  DataValue() = default;
  DataValue(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  DataValue(bool b) : kind_(Kind::Bool), number_(b ? 1.0 : 0.0) {}  // NOLINT
  DataValue(int n) : kind_(Kind::Number), number_(n) {}  // NOLINT
  DataValue(int64_t n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}  // NOLINT
  DataValue(float n) : kind_(Kind::Number), number_(n) {}  // NOLINT
  DataValue(double n) : kind_(Kind::Number), number_(n) {}  // NOLINT
  DataValue(const char* s) : kind_(Kind::String), string_(s) {}  // NOLINT
  DataValue(std::string s) : kind_(Kind::String), string_(std::move(s)) {}  // NOLINT
  DataValue(std::string_view s) : kind_(Kind::String), string_(s) {}  // NOLINT

  static DataValue MakeArray() { DataValue v; v.kind_ = Kind::Array; return v; }
  static DataValue MakeObject() { DataValue v; v.kind_ = Kind::Object; return v; }

  Kind kind() const { return kind_; }
  /// "null", "bool", "number", "text", "array" or "object", for error messages.
  std::string_view KindName() const;
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsObject() const { return kind_ == Kind::Object; }

  bool AsBool() const { return number_ != 0.0; }
  double AsNumber() const { return number_; }
  /// The number as a float, held to the float range (callers that must refuse such a value check
  /// it with FloatIn first).
  float AsFloat() const;
  /// The nearest int, held to the int range; 0 for a value that is not finite.
  int AsInt() const;
  const std::string& AsString() const { return string_; }
  const Array& AsArray() const { return array_; }
  Array& AsArray() { return array_; }
  const Members& AsObject() const { return members_; }
  size_t Size() const { return kind_ == Kind::Array ? array_.size() : members_.size(); }

  /// Member of an object, or nullptr.
  const DataValue* Find(std::string_view key) const;
  DataValue* Find(std::string_view key);
  /// Sets (or adds) an object member; turns a null value into an object.
  DataValue& Set(std::string key, DataValue value);
  /// Appends to an array; turns a null value into an array.
  DataValue& Push(DataValue value);

  /// Number of the member, or `fallback` when absent or not a number.
  double NumberOr(std::string_view key, double fallback) const;
  std::string StringOr(std::string_view key, std::string_view fallback) const;
  bool BoolOr(std::string_view key, bool fallback) const;

  /// Parses JSON text; on failure returns nullopt and fills `error` with a readable reason.
  static std::optional<DataValue> Parse(std::string_view json, std::string* error = nullptr);
  /// JSON text; indent < 0 writes one line.
  std::string Dump(int indent = -1) const;

  friend bool operator==(const DataValue& a, const DataValue& b);

 private:
  Kind kind_ = Kind::Null;
  double number_ = 0.0;
  std::string string_;
  Array array_;
  Members members_;
};

/// Reads a JSON file. On failure logs an error naming the file and returns nullopt.
std::optional<DataValue> ReadJsonFile(const std::filesystem::path& file);
/// Writes a JSON file (through a temporary file, so a crash never leaves half a file) into a folder
/// that exists; a missing folder is an error, never created.
bool WriteJsonFile(const std::filesystem::path& file, const DataValue& value, int indent = 1);

}  // namespace engine
