/*
 * Maps resource paths to files under one root folder and keeps parsed templates in a cache shared
 * by the static methods. LoadAllTemplates lists a folder and passes each name to LoadTemplate,
 * which answers from the cache or reads, checks and stores the file; ReadFile goes to disk on each
 * call. Callers share ownership of a template with the cache, so dropping a cache entry does not
 * end a template that is still in use.
 */
#include "platform/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"

namespace engine {

namespace {

struct ResourceCache {
  std::filesystem::path root = "data/resources";
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
};

ResourceCache& Cache() {
  static ResourceCache cache;
  return cache;
}

/// A resource path stays inside the resources folder: relative, without "..".
bool IsInsideResources(std::string_view path) {
  const std::filesystem::path relative{std::string(path)};
  if (path.empty() || relative.is_absolute() || relative.has_root_name()) {
    return false;
  }
  return std::none_of(relative.begin(), relative.end(), [](const std::filesystem::path& part) {
    // Whole path parts are compared, so "Cars/../Camaro" is refused while a name such as "a..b"
    // passes.
    return part == "..";
  });
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  ResourceCache& cache = Cache();
  if (cache.root != root) {
    cache.templates.clear();  // paths under another root name other files
  }
  cache.root = std::move(root);
}

const std::filesystem::path& Resources::Root() { return Cache().root; }

std::filesystem::path Resources::PathOf(std::string_view path) { return Cache().root / std::string(path); }

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  ResourceCache& cache = Cache();
  // This lookup can come before the path check because a path is stored only after passing it.
  // Failures are not stored, so a missing file is looked for again on the next call.
  if (auto cached = cache.templates.find(path); cached != cache.templates.end()) {
    return cached->second;
  }
  if (!IsInsideResources(path)) {
    Log::Error("The resource path \"" + std::string(path) + "\" is not inside the resources folder.");
    return nullptr;
  }
  // The extension is added as text, so a dot in the name survives: "Cars/V1.5" gives
  // "Cars/V1.5.json".
  const std::filesystem::path file = PathOf(std::string(path) + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Error("There is no template \"" + std::string(path) + "\" (looked for " + file.string() + ").");
    return nullptr;
  }
  std::optional<DataValue> data = ReadJsonFile(file);
  if (!data) {
    return nullptr;
  }
  DataValue root;
  // Two layouts are accepted: an "objects" list with a single object in it, or the bare object
  // itself.
  if (const DataValue* objects = data->Find("objects")) {
    if (!objects->IsArray() || objects->Size() != 1 || !objects->AsArray().front().IsObject()) {
      Log::Error("The template " + file.string() + " must hold exactly one object.");
      return nullptr;
    }
    root = objects->AsArray().front();
  } else if (data->IsObject()) {
    root = std::move(*data);
  } else {
    Log::Error("The template " + file.string() + " must hold exactly one object.");
    return nullptr;
  }
  auto loaded = std::make_shared<const Template>(std::string(path), std::move(root));
  cache.templates.emplace(std::string(path), loaded);
  return loaded;
}

std::vector<std::shared_ptr<const Template>> Resources::LoadAllTemplates(std::string_view folder) {
  std::vector<std::shared_ptr<const Template>> result;
  if (!folder.empty() && !IsInsideResources(folder)) {
    Log::Error("The resource folder \"" + std::string(folder) + "\" is not inside the resources folder.");
    return result;
  }
  const std::filesystem::path directory = PathOf(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    Log::Warning("There is no resource folder \"" + std::string(folder) + "\" (looked for " + directory.string() +
                 ").");
    return result;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());  // directory order differs between machines
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  for (const std::string& name : names) {
    // A template that fails to load is left out, so the result can be shorter than the list of
    // names.
    if (auto loaded = LoadTemplate(prefix + name)) {
      result.push_back(std::move(loaded));
    }
  }
  return result;
}

bool Resources::ReadFile(std::string_view path, std::string& bytes) {
  if (!IsInsideResources(path)) {
    Log::Error("The resource path \"" + std::string(path) + "\" is not inside the resources folder.");
    return false;
  }
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) {
    return false;
  }
  // The caller's bytes are replaced only here, so both failure returns leave them as they were.
  std::ostringstream buffer;
  buffer << in.rdbuf();
  bytes = buffer.str();
  return true;
}

void Resources::UnloadUnused() {
  auto& templates = Cache().templates;
  for (auto it = templates.begin(); it != templates.end();) {
    // A count of 1 is the map's own pointer. Taking the next iterator from erase keeps the loop
    // valid after a removal.
    it = it->second.use_count() == 1 ? templates.erase(it) : std::next(it);
  }
}

int Resources::CachedCount() { return static_cast<int>(Cache().templates.size()); }

}  // namespace engine
