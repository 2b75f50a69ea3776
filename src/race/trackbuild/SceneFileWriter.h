#pragma once
// Writes generated scene files compactly and reproducibly: every object on its own line
// (children indented under their parent), keys that hold their default value left out, and
// numbers in the shortest form that reads back to the same float. Building the same track
// twice gives the same bytes, so a regenerated scene shows no change in version control.

#include <filesystem>
#include <string>

#include "platform/data/DataValue.h"

namespace vorn {

/// An object tree without the keys the loader fills in by default (tag, layer, active, identity
/// transform parts, enabled components, empty lists).
engine::DataValue WithoutDefaults(const engine::DataValue& object);

/// The scene's text ({"objects": [...]}).
std::string SceneText(const engine::DataValue& scene);

/// Writes the scene unless the file already holds exactly this text. False (logged) on failure.
bool WriteSceneFile(const std::filesystem::path& file, const engine::DataValue& scene, bool* changed = nullptr);

}  // namespace vorn
