/*
 * Turns a path into a parsed JSON object, with an empty object standing in for a failed read, so
 * callers can look up keys without testing for an error first.
 */
#include "platform/data/JsonFile.h"

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {

DataValue JsonFile::ReadObject(const std::filesystem::path& path) {
  std::error_code error;
  // A relative path that exists from the working directory wins over the same path under the
  // resource root.
  const std::filesystem::path file =
      path.is_absolute() || std::filesystem::exists(path, error) ? path : Resources::PathOf(path.generic_string());
  if (!std::filesystem::exists(file, error)) {
    Log::Error("JSON file " + file.string() + " was not found; an empty object is used.");
    return DataValue::MakeObject();
  }
  std::optional<DataValue> value = ReadJsonFile(file);  // logs its own parse errors
  if (!value) {
    return DataValue::MakeObject();
  }
  if (!value->IsObject()) {
    Log::Error("JSON file " + file.string() + " holds " + std::string(value->KindName()) +
               ", not an object; an empty object is used.");
    return DataValue::MakeObject();
  }
  return std::move(*value);
}

}  // namespace engine
