/*
 * Converts between JSON data and live object trees, for scene files, templates and copies of
 * objects. FileLoader builds objects parent first and sets references aside until the whole tree
 * exists; TreeSaver writes the same format from live objects. Copying an object chains the two: it
 * is saved to data, then built again from it. The order is build, resolve references, then
 * activate, so that life cycle hooks meet a finished tree. LoadSceneFile and the Instantiate
 * functions do all three steps, while BuildObjects stops before activation.
 */
#include "platform/data/SceneFiles.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace engine {

namespace {

constexpr int kLayerCount = 32;
// These lists must match the keys that FileLoader reads. A key handled there but absent here would
// still be applied, yet also be reported as unknown and skipped.
const std::vector<std::string_view> kObjectKeys = {"name", "tag", "layer", "active", "transform", "components",
                                                   "children"};
const std::vector<std::string_view> kTransformKeys = {"position", "rotation", "scale"};
const std::vector<std::string_view> kComponentKeys = {"type", "enabled", "fields"};

/// Builds the objects of one file. Errors name the file, the object path and,
/// while a field is read, the component and the field.
class FileLoader final : public LoadContext {
 public:
  /// `externals` lists objects outside the file that a copy refers to by index.
  FileLoader(World& world, std::string_view fileLabel, int sceneHandle,
             const std::vector<GameObject*>* externals = nullptr)
      : world_(world), fileLabel_(fileLabel), sceneHandle_(sceneHandle), externals_(externals) {}

  /// Creates one object and its subtree; nullptr when the entry is not an object.
  GameObject* BuildObject(const DataValue& data, Transform* parent, const std::string& parentPath);

  /// Resolves every reference read so far, once every object exists.
  void ResolveReferences();

  // Objects are listed in creation order, a parent before its children, so the front one is the
  // root when a single tree was built. FinishCopy relies on that.
  const std::vector<GameObject*>& created() const { return created_; }

  void FieldError(std::string_view what) override { Log::Error(Where() + ": " + std::string(what)); }

  void DeferReference(const DataValue& reference, std::function<bool(GameObject&)> apply) override {
    // The error prefix is taken now because the loader will have moved on to other objects and
    // fields by the time the reference is resolved.
    pending_.push_back({reference, std::move(apply), Where()});
  }

 private:
  struct PendingReference {
    DataValue reference;
    std::function<bool(GameObject&)> apply;
    std::string where;  ///< the error prefix at the time the field was read
  };

  // Builds the error prefix from the current position, leaving out the parts that are empty. With
  // all parts set it reads: In "a.json", object "Car/Wheel", component "Spin", field "speed".
  std::string Where() const {
    std::string where = "In \"" + fileLabel_ + "\", object \"" + objectPath_ + "\"";
    if (!componentType_.empty()) {
      where += ", component \"" + componentType_ + "\"";
    }
    if (!fieldName_.empty()) {
      where += ", field \"" + fieldName_ + "\"";
    }
    return where;
  }

  void ReadTransform(const DataValue& data, Transform& transform);
  /// Logs each key of `data` that `known` lacks: a misspelt key would otherwise be dropped silently.
  void ReportUnknownKeys(const DataValue& data, const std::vector<std::string_view>& known, std::string_view what) {
    for (const auto& [key, value] : data.AsObject()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) {
        Log::Error(Where() + ": \"" + key + "\" is not a key of " + std::string(what) + "; it is skipped.");
      }
    }
  }
  void AddComponent(const DataValue& data, GameObject& object);
  GameObject* ReferenceTarget(const PendingReference& pending);

  World& world_;
  std::string fileLabel_;
  int sceneHandle_;
  // Null except when copying an object. The positions in this list are the "external" numbers
  // TreeSaver wrote, so the list must stay unchanged until the references are resolved.
  const std::vector<GameObject*>* externals_;
  std::vector<GameObject*> created_;
  std::unordered_map<std::string, GameObject*> byPath_;  ///< first object of each path wins
  std::vector<PendingReference> pending_;
  // This field and the two after it hold the current reading position for Where(). Code that moves
  // on to another object, component or field must set or clear them, or a later error would blame
  // the previous one.
  std::string objectPath_;
  std::string componentType_;
  std::string fieldName_;
};

GameObject* FileLoader::BuildObject(const DataValue& data, Transform* parent, const std::string& parentPath) {
  if (!data.IsObject()) {
    // The entry has no usable name, so the message points at its parent, or at "(root)" when there
    // is no parent path.
    objectPath_ = parentPath.empty() ? "(root)" : parentPath;
    Log::Error(Where() + ": an object entry must be a JSON object, found " + std::string(data.KindName()) +
               "; it is skipped.");
    return nullptr;
  }
  // A missing or non-text name falls back to this one, which then also becomes part of the path: a
  // child "Wheel" of such a root is referred to as "GameObject/Wheel".
  std::string name = "GameObject";
  const DataValue* nameValue = data.Find("name");
  if (nameValue && nameValue->IsString()) {
    name = nameValue->AsString();
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // The position is set before the first check of this entry, so that even a complaint about the
  // name itself carries the right object path.
  objectPath_ = path;
  componentType_.clear();
  fieldName_.clear();
  if (nameValue && !nameValue->IsString()) {
    fieldName_ = "name";
    FieldError("expects a text, found " + std::string(nameValue->KindName()) + "; the object is named \"" + name +
               "\"");
    fieldName_.clear();
  }
  ReportUnknownKeys(data, kObjectKeys, "an object entry");

  GameObject& object = world_.CreateGameObject(name, sceneHandle_);
  created_.push_back(&object);
  byPath_.emplace(path, &object);
  // Parent first, then the active flag, then components: the object's hooks
  // must not run before the whole file is built.
  if (parent) {
    object.transform().SetParent(parent, false);
  }
  if (const DataValue* active = data.Find("active")) {
    fieldName_ = "active";
    bool activeSelf = true;
    // Here and for the tag and layer below, the object is changed only when the read succeeds;
    // otherwise it keeps the value it was created with.
    if (FieldCodec<bool>::Read(*active, activeSelf, *this)) {
      object.SetActiveSelfForLoading(activeSelf);
    }
  }
  if (const DataValue* tag = data.Find("tag")) {
    fieldName_ = "tag";
    std::string text;
    if (FieldCodec<std::string>::Read(*tag, text, *this)) {
      object.SetTag(std::move(text));
    }
  }
  if (const DataValue* layer = data.Find("layer")) {
    fieldName_ = "layer";
    int value = 0;
    if (FieldCodec<int>::Read(*layer, value, *this)) {
      // Valid layers run from 0 to 31. A value of 32 is reported and the object keeps its initial
      // layer.
      if (value < 0 || value >= kLayerCount) {
        FieldError("a layer is 0 to 31, found " + std::to_string(value));
      } else {
        object.SetLayer(value);
      }
    }
  }
  // Without this, an unknown key inside the transform would be reported under the field read last,
  // such as "layer".
  fieldName_.clear();
  if (const DataValue* transform = data.Find("transform")) {
    ReadTransform(*transform, object.transform());
  }
  if (const DataValue* components = data.Find("components")) {
    if (components->IsArray()) {
      for (const DataValue& component : components->AsArray()) {
        AddComponent(component, object);
      }
    } else {
      fieldName_ = "components";
      TypeError("a list", *components);
    }
  }
  // The last component leaves its type behind. It is cleared so that errors about the children are
  // not blamed on that component.
  componentType_.clear();
  fieldName_.clear();
  if (const DataValue* children = data.Find("children")) {
    if (children->IsArray()) {
      for (const DataValue& child : children->AsArray()) {
        // Children come last because the recursive call moves the reading position to the child,
        // and nothing restores the parent's path afterwards.
        BuildObject(child, &object.transform(), path);
      }
    } else {
      objectPath_ = path;
      fieldName_ = "children";
      TypeError("a list", *children);
      fieldName_.clear();
    }
  }
  return &object;
}

void FileLoader::ReadTransform(const DataValue& data, Transform& transform) {
  if (!data.IsObject()) {
    fieldName_ = "transform";
    TypeError("an object", data);
    fieldName_.clear();
    return;
  }
  // The values are local to the parent. Each part is read on its own, so a missing or unreadable
  // position does not stop the rotation or scale from being applied.
  ReportUnknownKeys(data, kTransformKeys, "a transform");
  if (const DataValue* position = data.Find("position")) {
    fieldName_ = "transform.position";
    Vector3 value;
    if (FieldCodec<Vector3>::Read(*position, value, *this)) {
      transform.SetLocalPosition(value);
    }
  }
  if (const DataValue* rotation = data.Find("rotation")) {
    fieldName_ = "transform.rotation";
    Quaternion value;
    if (FieldCodec<Quaternion>::Read(*rotation, value, *this)) {
      transform.SetLocalRotation(value);
    }
  }
  if (const DataValue* scale = data.Find("scale")) {
    fieldName_ = "transform.scale";
    Vector3 value;
    if (FieldCodec<Vector3>::Read(*scale, value, *this)) {
      transform.SetLocalScale(value);
    }
  }
  fieldName_.clear();
}

void FileLoader::AddComponent(const DataValue& data, GameObject& object) {
  // Both are cleared first, so that an entry skipped for a bad type is not reported under the
  // component before it.
  componentType_.clear();
  fieldName_.clear();
  if (!data.IsObject() || !data.Find("type") || !data.Find("type")->IsString()) {
    Log::Error(Where() + ": a component entry needs a \"type\" text; it is skipped.");
    return;
  }
  const std::string typeName = data.Find("type")->AsString();
  const TypeInfo* info = ComponentRegistry::Global().Find(typeName);
  // The registry can also describe types that are not components; those are refused just like
  // unknown names.
  if (!info || !info->isComponent) {
    Log::Error(Where() + ": there is no component type \"" + typeName + "\"; the component is skipped.");
    return;
  }
  componentType_ = typeName;
  ReportUnknownKeys(data, kComponentKeys, "a component entry");
  // The component is added before its fields are read, with its life cycle held back until the
  // loaded objects are activated. A bad field therefore costs only that field, and the component
  // stays on the object.
  Component* component = object.AddComponentInstance(info->create(), /*runLifeCycle=*/false);
  if (const DataValue* fields = data.Find("fields")) {
    if (!fields->IsObject()) {
      fieldName_ = "fields";
      TypeError("an object", *fields);
    } else {
      // The loop follows the fields in the file, not those of the type, so a field the file leaves
      // out keeps the value that create() gave it.
      for (const auto& [fieldName, value] : fields->AsObject()) {
        const FieldInfo* field = info->FindField(fieldName);
        // The previous field's name is dropped before the lookup, because the message for an
        // unknown field names that field itself.
        fieldName_.clear();
        if (!field) {
          Log::Error(Where() + ": there is no field \"" + fieldName + "\"; it is skipped.");
          continue;
        }
        fieldName_ = fieldName;
        // The loader passes itself as the context, so a field that refers to another object can
        // use DeferReference instead of needing its target now.
        field->read(component, value, *this);
      }
    }
  }
  fieldName_.clear();
  if (const DataValue* enabled = data.Find("enabled")) {
    fieldName_ = "enabled";
    bool isEnabled = true;
    if (FieldCodec<bool>::Read(*enabled, isEnabled, *this)) {
      component->SetEnabled(isEnabled);  // before its life cycle: only the flag changes
    }
    fieldName_.clear();
  }
}

// Finds the object a stored reference means. While copying, an "external" number is tried first as
// an index into the externals list; a missing or out-of-range number falls through to the "ref"
// path, which logs an error if it is absent too.
GameObject* FileLoader::ReferenceTarget(const PendingReference& pending) {
  const DataValue& reference = pending.reference;
  if (externals_ && reference.IsObject()) {
    if (const DataValue* external = reference.Find("external"); external && external->IsNumber()) {
      const int index = external->AsInt();
      if (index >= 0 && index < static_cast<int>(externals_->size())) {
        return (*externals_)[static_cast<size_t>(index)];
      }
    }
  }
  const DataValue* path = reference.IsObject() ? reference.Find("ref") : nullptr;
  if (!path || !path->IsString()) {
    Log::Error(pending.where + ": expects a reference {\"ref\": \"Root/Child\"}, found " +
               std::string(reference.KindName()) + "; the field stays empty.");
    return nullptr;
  }
  // Paths start at a root's name and cover everything this loader has built, so a reference can
  // reach a sibling or another root, not just the object's own subtree.
  auto found = byPath_.find(path->AsString());
  if (found == byPath_.end()) {
    Log::Error(pending.where + ": the reference \"" + path->AsString() +
               "\" names no object in the file; the field stays empty.");
    return nullptr;
  }
  return found->second;
}

// Call this after the last BuildObject: a reference may name an object that comes later in the
// file, and its path is unknown until that object is built.
void FileLoader::ResolveReferences() {
  for (const PendingReference& pending : pending_) {
    GameObject* target = ReferenceTarget(pending);
    if (!target || !target->IsAlive()) {
      continue;
    }
    // The callback sets the field and returns false when the target lacks the needed component. A
    // reference by "external" number has no path to show, so the message then uses the target's
    // name.
    if (!pending.apply(*target)) {
      const DataValue* path = pending.reference.Find("ref");
      const std::string named = path && path->IsString() ? path->AsString() : target->name();
      Log::Error(pending.where + ": the object \"" + named +
                 "\" has no component of the kind the field holds; the field stays empty.");
    }
  }
  // Emptying the list keeps a second call from applying the same references again.
  pending_.clear();
}

/// Writes object trees. Objects inside the trees are referred to by path;
/// objects outside are either written as null or, for copies, kept by index.
class TreeSaver final : public SaveContext {
 public:
  TreeSaver(const std::vector<const GameObject*>& roots, std::vector<GameObject*>* externals)
      : externals_(externals) {
    // Every root is indexed before any is saved, so a reference from the first tree into the
    // second is written as a path.
    for (const GameObject* root : roots) {
      IndexPaths(*root, "");
    }
  }

  // Writes one object and its subtree with the keys BuildObject reads, so the result can be fed
  // straight back to a FileLoader.
  DataValue SaveObject(const GameObject& object) {
    DataValue data = DataValue::MakeObject();
    data.Set("name", object.name());
    data.Set("tag", object.tag());
    data.Set("layer", object.layer());
    data.Set("active", object.activeSelf());
    DataValue transform = DataValue::MakeObject();
    const Transform& t = object.transform();
    transform.Set("position", FieldCodec<Vector3>::Write(t.localPosition(), *this));
    transform.Set("rotation", FieldCodec<Quaternion>::Write(t.localRotation(), *this));
    transform.Set("scale", FieldCodec<Vector3>::Write(t.localScale(), *this));
    data.Set("transform", std::move(transform));

    DataValue components = DataValue::MakeArray();
    for (Component* component : object.AllComponents()) {
      // The transform already has its own entry above, so it must not appear in the component list
      // as well.
      if (dynamic_cast<Transform*>(component)) {
        continue;
      }
      const TypeInfo* info = ComponentRegistry::Global().FindFor(*component);
      if (!info) {
        Log::Warning("Object \"" + object.name() +
                     "\" has a component of a type that is not registered; it is left out of the copy.");
        continue;
      }
      DataValue entry = DataValue::MakeObject();
      entry.Set("type", info->name);
      entry.Set("enabled", component->enabled());
      DataValue fields = DataValue::MakeObject();
      for (const FieldInfo& field : info->fields) {
        // The saver passes itself as the context, which lets a field that points at an object call
        // ReferenceTo for the stored form.
        fields.Set(field.name, field.write(component, *this));
      }
      entry.Set("fields", std::move(fields));
      components.Push(std::move(entry));
    }
    data.Set("components", std::move(components));

    DataValue children = DataValue::MakeArray();
    for (Transform* child : object.transform().children()) {
      children.Push(SaveObject(child->gameObject()));
    }
    data.Set("children", std::move(children));
    return data;
  }

  // Gives one of three forms: {"ref": "Car/Wheel"} for an object inside the saved trees, an empty
  // value for an outside object when there is no externals list, or {"external": 0} when there is
  // one.
  DataValue ReferenceTo(const GameObject& target) override {
    if (auto found = paths_.find(&target); found != paths_.end()) {
      DataValue reference = DataValue::MakeObject();
      reference.Set("ref", found->second);
      return reference;
    }
    if (!externals_) {
      return DataValue();
    }
    auto& list = *externals_;
    auto existing = std::find(list.begin(), list.end(), &target);
    // For a new target the search ends at the list's end, so this equals the current size, which
    // is the slot push_back fills. The first outside object gets 0, the next 1, and a repeat of
    // the first gets 0 again.
    const size_t index = static_cast<size_t>(existing - list.begin());
    if (existing == list.end()) {
      // The list holds non-const pointers because the loader hands its entries to callbacks that
      // take a GameObject&.
      list.push_back(const_cast<GameObject*>(&target));
    }
    DataValue reference = DataValue::MakeObject();
    reference.Set("external", static_cast<int>(index));
    return reference;
  }

 private:
  void IndexPaths(const GameObject& object, const std::string& parentPath) {
    // This must join names exactly as BuildObject does, "Car" and "Wheel" giving "Car/Wheel", or
    // the saved references would find nothing on loading.
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    paths_.emplace(&object, path);
    for (Transform* child : object.transform().children()) {
      IndexPaths(child->gameObject(), path);
    }
  }

  std::unordered_map<const GameObject*, std::string> paths_;
  std::vector<GameObject*>* externals_;
};

/// Names a copy's root, places it and runs the life cycle of the whole copy.
GameObject* FinishCopy(World& world, const std::vector<GameObject*>& created, const Vector3* position,
                       const Quaternion* rotation) {
  // Nothing was created if the root entry was not an object; BuildObject has already logged that.
  if (created.empty()) {
    return nullptr;
  }
  GameObject* root = created.front();
  // The suffix is added to the current name, so a copy of "Car(Clone)" is called
  // "Car(Clone)(Clone)".
  root->SetName(root->name() + "(Clone)");
  // Placement needs both values; with either one missing the root keeps the transform it was built
  // with.
  if (position && rotation) {
    root->transform().SetPositionAndRotation(*position, *rotation);
  }
  // Activation comes last, so the hooks see the final name and position.
  world.ActivateLoaded(created);
  return root;
}

// Accepts a bare object or the first entry of an "objects" list, and gives null for an empty or
// wrong list. The result points into the data passed in, so that data must outlive it.
const DataValue* SingleTemplateObject(const DataValue& data) {
  if (const DataValue* objects = data.Find("objects")) {
    return objects->IsArray() && objects->Size() > 0 ? &objects->AsArray().front() : nullptr;
  }
  return &data;
}

/// A scene name is a file name inside the scene folder, never a path out of it.
bool IsPlainSceneName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

}  // namespace

// Builds the objects and links their references but does not start their life cycle: the caller
// must pass the result to ActivateLoaded, as LoadSceneFile does. One loader serves the whole list,
// so references may cross from one root to another.
std::vector<GameObject*> BuildObjects(World& world, const DataValue& data, std::string_view fileLabel,
                                      int sceneHandle, Transform* parent) {
  FileLoader loader(world, fileLabel, sceneHandle);
  if (const DataValue* objects = data.Find("objects")) {
    if (!objects->IsArray()) {
      Log::Error("In \"" + std::string(fileLabel) + "\": \"objects\" must be a list; nothing is loaded.");
      return {};
    }
    for (const DataValue& object : objects->AsArray()) {
      loader.BuildObject(object, parent, "");
    }
  } else {
    // Without an "objects" key the data itself is taken as a single object.
    loader.BuildObject(data, parent, "");
  }
  loader.ResolveReferences();
  return loader.created();
}

bool LoadSceneFile(World& world, const std::filesystem::path& file, int sceneHandle) {
  const LogRepeatScope sameErrorsOnce;
  std::optional<DataValue> data = ReadJsonFile(file);
  if (!data) {
    return false;
  }
  // BuildObjects would take data without "objects" as one bare object, which a scene file may not
  // be, so the key is required here first.
  if (!data->IsObject() || !data->Find("objects")) {
    Log::Error("The scene file " + file.string() + " has no \"objects\" list; the scene is empty.");
    return false;
  }
  const std::vector<GameObject*> created = BuildObjects(world, *data, file.string(), sceneHandle);
  world.ActivateLoaded(created);
  return true;
}

DataValue SaveObjects(const std::vector<const GameObject*>& roots) {
  // With no externals list, a reference to an object outside these roots is written as an empty
  // value; an index into a list in memory would mean nothing once the data is stored.
  TreeSaver saver(roots, nullptr);
  DataValue objects = DataValue::MakeArray();
  for (const GameObject* root : roots) {
    objects.Push(saver.SaveObject(*root));
  }
  DataValue file = DataValue::MakeObject();
  file.Set("objects", std::move(objects));
  return file;
}

// ---- FileSceneSource ----

FileSceneSource::FileSceneSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FileSceneSource::PathOf(const std::string& name) const { return folder_ / (name + ".json"); }

bool FileSceneSource::Exists(const std::string& name) const {
  std::error_code ec;
  // The name is checked first, so a name with a separator in it is turned down without touching
  // the disk.
  return IsPlainSceneName(name) && std::filesystem::is_regular_file(PathOf(name), ec);
}

bool FileSceneSource::Populate(World& world, const std::string& name, int sceneHandle) {
  if (!IsPlainSceneName(name)) {
    Log::Error("\"" + name + "\" is not a scene name.");
    return false;
  }
  return LoadSceneFile(world, PathOf(name), sceneHandle);
}

std::vector<std::string> FileSceneSource::Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code, a missing folder gives an empty range instead of an exception, and so an
  // empty list of names.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      // The extension is removed so that the name can go straight to Exists or Populate:
      // "Garage.json" is listed as "Garage".
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---- instantiation ----

namespace {
GameObject* InstantiateTemplate(World& world, const TemplateRef& templateRef, const Vector3* position,
                                const Quaternion* rotation, Transform* parent) {
  // The object used below points into this template's data, so the shared pointer has to be held
  // until the build is done.
  std::shared_ptr<const Template> found = Resources::LoadTemplate(templateRef);
  if (!found) {
    Log::Error("The template \"" + templateRef.path + "\" cannot be instantiated.");
    return nullptr;
  }
  const DataValue* object = SingleTemplateObject(found->root());
  if (!object) {
    Log::Error("The template \"" + templateRef.path + "\" holds no object.");
    return nullptr;
  }
  // The copy joins the active scene, and the full file path serves as the label in error messages.
  // No externals are passed, so references must stay within the template.
  FileLoader loader(world, Resources::PathOf(templateRef.path + ".json").string(),
                    world.scenes().activeScene().handle);
  loader.BuildObject(*object, parent, "");
  loader.ResolveReferences();
  return FinishCopy(world, loader.created(), position, rotation);
}
}  // namespace

GameObject* Instantiate(World& world, const TemplateRef& templateRef, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return InstantiateTemplate(world, templateRef, &position, &rotation, parent);
}

GameObject* Instantiate(World& world, const TemplateRef& templateRef, Transform* parent) {
  // With no placement given, the root keeps the transform stored in the template, taken as local
  // to the parent if there is one.
  return InstantiateTemplate(world, templateRef, nullptr, nullptr, parent);
}

namespace {
// Copies by saving the original to data and building new objects from it. References inside the
// tree lead to the copy's own objects, while references to outside objects go through the
// externals list and still reach the same objects as before.
GameObject* CopyObject(const GameObject& original, const Vector3* position, const Quaternion* rotation,
                       Transform* parent) {
  World& world = original.world();
  std::vector<GameObject*> externals;
  TreeSaver saver({&original}, &externals);
  const DataValue data = saver.SaveObject(original);
  FileLoader loader(world, "copy of " + original.name(), world.scenes().activeScene().handle, &externals);
  loader.BuildObject(data, parent, "");
  loader.ResolveReferences();
  // The saved transform is local to the original's parent, which this copy does not have. With the
  // original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0), the copy would
  // land at (1, 0, 0) instead of (11, 0, 0).
  if (!position && !parent && !loader.created().empty()) {
    // A copy without a parent starts where the original is in the world.
    const Vector3 worldPosition = original.transform().position();
    const Quaternion worldRotation = original.transform().rotation();
    return FinishCopy(world, loader.created(), &worldPosition, &worldRotation);
  }
  // Reached with an explicit placement, with a new parent, or with nothing built. Under a new
  // parent and no placement, the saved local values apply relative to that parent.
  return FinishCopy(world, loader.created(), position, rotation);
}
}  // namespace

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return CopyObject(original, &position, &rotation, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return CopyObject(original, nullptr, nullptr, parent);
}

}  // namespace engine
