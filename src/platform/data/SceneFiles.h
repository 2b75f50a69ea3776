#pragma once
// Scene and template files. A file is a JSON object:
//
//   { "objects": [
//       { "name": "Manager", "tag": "Untagged", "layer": 0, "active": true,
//         "transform": { "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//         "components": [
//           { "type": "VornManager", "enabled": true,
//             "fields": { "raceModes": 0, "waypointsManager": { "ref": "Track/Waypoints" } } } ],
//         "children": [ ... ] } ] }
//
// Every key but "name" is optional (defaults as shown; rotation is Euler degrees
// [x, y, z] or a quaternion [x, y, z, w]). A template file holds one object
// the same way ("objects" with one entry). A reference is {"ref": path} where
// the path names objects from a root of the same file ("Track/Waypoints");
// {"ref": path, "component": "Type"} picks a component by type name when the
// field's type allows several.
//
// Errors (unknown component or field, a value of the wrong type, a reference
// to nothing) are logged once each, naming the file and the object; loading
// goes on with the field at its default.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataValue.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneManager.h"

namespace engine {

class GameObject;
class Transform;
class World;

/// Creates the objects a file describes (the file's "objects" list, or a single object when
/// `data` is one object), parents before children, without running their life cycle.
/// `fileLabel` names the file in error messages. Returns every object created, in creation order.
std::vector<GameObject*> BuildObjects(World& world, const DataValue& data, std::string_view fileLabel,
                                      int sceneHandle, Transform* parent = nullptr);

/// Loads a scene file into the world under a scene handle and runs the life cycle of its objects.
/// False when the file cannot be read or parsed (logged); content errors are logged and skipped.
bool LoadSceneFile(World& world, const std::filesystem::path& file, int sceneHandle);

/// Writes object trees in the file format. References to objects outside the trees are written as null.
DataValue SaveObjects(const std::vector<const GameObject*>& roots);

/// The scene files of a folder: the scene "Green Lands Track" is "<folder>/Green Lands Track.json".
class FileSceneSource final : public SceneSource {
 public:
  explicit FileSceneSource(std::filesystem::path folder);
  bool Exists(const std::string& name) const override;
  bool Populate(World& world, const std::string& name, int sceneHandle) override;
  std::vector<std::string> Names() const override;
  std::filesystem::path PathOf(const std::string& name) const;

 private:
  std::filesystem::path folder_;
};

// ---- instantiation (deep copies) ----

/// A copy of a template at a pose (world space, or under `parent`), named "<name>(Clone)".
/// Its life cycle runs at once.
/// nullptr, with a logged error, when the template is missing.
GameObject* Instantiate(World& world, const TemplateRef& templateRef, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
/// A copy of a template at the template's own pose.
GameObject* Instantiate(World& world, const TemplateRef& templateRef, Transform* parent = nullptr);
/// A deep copy of a live object and its children (the copy is named "<name>(Clone)").
/// References inside the copied tree point into the copy; references outside keep their targets.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
