#pragma once
// Content loaded by path under data/resources/: templates (object trees in the
// scene file format, "Cars/Camaro" is data/resources/Cars/Camaro.json) and
// plain files. Loaded templates are cached until UnloadUnused releases the ones
// nothing holds any more.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataValue.h"
#include "platform/data/FieldCodec.h"

namespace engine {

/// A parsed template: one root object with its children and components.
class Template {
 public:
  Template(std::string path, DataValue root) : path_(std::move(path)), root_(std::move(root)) {}
  /// Resource path without extension ("Cars/Camaro").
  const std::string& path() const { return path_; }
  /// The root object's name ("Camaro").
  std::string name() const { return root_.StringOr("name", ""); }
  /// The root object's data in the scene file format.
  const DataValue& root() const { return root_; }
  TemplateRef ref() const { return TemplateRef{path_}; }

 private:
  std::string path_;
  DataValue root_;
};

class Resources {
 public:
  /// Folder the resource paths are relative to (data/resources).
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  /// The template at a path, or nullptr with a logged error when missing or invalid.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  static std::shared_ptr<const Template> LoadTemplate(const TemplateRef& ref) { return LoadTemplate(ref.path); }
  /// Every template directly in a folder, in a stable order (by file name). Empty, with a warning, for a missing folder.
  static std::vector<std::shared_ptr<const Template>> LoadAllTemplates(std::string_view folder);
  /// A plain file's bytes by resource path with extension ("Textures/AccelPedal.png"); false when missing.
  static bool ReadFile(std::string_view path, std::string& bytes);
  /// Full file path of a resource path (it may not exist).
  static std::filesystem::path PathOf(std::string_view path);

  /// Releases cached templates that nothing else holds.
  static void UnloadUnused();
  /// Number of templates in the cache (for tests and tools).
  static int CachedCount();
};

}  // namespace engine
