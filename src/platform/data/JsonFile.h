#pragma once
// Reads a JSON object from a file for game code (the stats overlay's settings file).

#include <filesystem>

#include "platform/data/DataValue.h"

namespace engine {

class JsonFile {
 public:
  /// The object in a file: a resource path under data/resources ("Stats/Overlay.json") or a
  /// file path. A missing file, bad JSON or a top-level value that is not an object logs an
  /// error naming the file and gives an empty object.
  static DataValue ReadObject(const std::filesystem::path& path);
};

}  // namespace engine
