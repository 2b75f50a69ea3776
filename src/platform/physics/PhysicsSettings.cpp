/*
 * Starts from the built-in names and a full collision matrix and lays JSON text over them.
 * LoadFile reads the text; LoadText applies layers, then ignoredCollisions, then gravity, in that
 * order because the pairs are resolved through the names set first. A bad entry is logged and
 * skipped while the rest still applies. The matrix is one 32-bit mask per layer, and
 * SetLayersCollide writes both halves so that it stays symmetric.
 */
#include "platform/physics/PhysicsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Number 3 is not listed, so a project may name it, as it may 6 to 31.
constexpr std::array<std::pair<int, std::string_view>, 5> kBuiltInLayers{{
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}}};

bool IsBuiltIn(int layer) {
  for (const auto& [index, name] : kBuiltInLayers) {
    if (index == layer) {
      return true;
    }
  }
  return false;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsSettings::kLayerCount; }

}  // namespace

PhysicsSettings::PhysicsSettings() {
  for (const auto& [index, name] : kBuiltInLayers) {
    names_[index] = std::string(name);
  }
  // All bits set also makes each layer collide with itself.
  collisionMasks_.fill(0xFFFFFFFFu);
}

PhysicsSettings& PhysicsSettings::Global() {
  static PhysicsSettings settings;
  return settings;
}

bool PhysicsSettings::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("Physics settings \"" + path.string() + "\" could not be opened; the built-in layers are used.");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path.string());
}

// Works on top of the current state: after a second load, names and ignored pairs from the first
// remain unless they are overwritten.
bool PhysicsSettings::LoadText(std::string_view json, std::string_view sourceName) {
  const std::string source(sourceName);
  // With exceptions turned off, a syntax error comes back as a discarded value instead of a throw.
  nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error("Physics settings \"" + source + "\" is not a JSON object; the built-in layers are used.");
    return false;
  }
  bool ok = true;

  if (auto layers = root.find("layers"); layers != root.end()) {
    if (!layers->is_object()) {
      Log::Error("Physics settings \"" + source + "\": \"layers\" must map layer numbers to names.");
      ok = false;
    } else {
      for (const auto& [key, value] : layers->items()) {
        int layer = -1;
        try {
          size_t used = 0;
          layer = std::stoi(key, &used);
          // stoi stops at the first character that is not a digit, so "6x" would pass as 6;
          // comparing the characters used (1) with the key's length (2) rejects it.
          if (used != key.size()) {
            layer = -1;
          }
        } catch (const std::exception&) {
          // stoi throws when there is no number and when it overflows an int; both become an
          // invalid layer.
          layer = -1;
        }
        if (!ValidLayer(layer) || !value.is_string()) {
          Log::Error("Physics settings \"" + source + "\": layer \"" + key +
                     "\" needs a number 0..31 and a text name; it is skipped.");
          ok = false;
          continue;
        }
        const std::string name = value.get<std::string>();
        if (IsBuiltIn(layer)) {
          // A different name for a built-in layer only warns, and ok stays true; the same name
          // passes silently.
          if (name != names_[layer]) {
            Log::Warning("Physics settings \"" + source + "\": built-in layer " + key + " keeps its name \"" +
                         names_[layer] + "\".");
          }
          continue;
        }
        names_[layer] = name;
      }
    }
  }

  if (auto ignored = root.find("ignoredCollisions"); ignored != root.end()) {
    if (!ignored->is_array()) {
      Log::Error("Physics settings \"" + source + "\": \"ignoredCollisions\" must be a list of layer-name pairs.");
      ok = false;
    } else {
      for (const auto& pair : *ignored) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          Log::Error("Physics settings \"" + source + "\": an ignored collision must be two layer names.");
          ok = false;
          continue;
        }
        const int a = NameToLayer(pair[0].get<std::string>());
        const int b = NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
          Log::Error("Physics settings \"" + source + "\": ignored collision names an unknown layer (\"" +
                     pair[0].get<std::string>() + "\", \"" + pair[1].get<std::string>() + "\").");
          ok = false;
          continue;
        }
        SetLayersCollide(a, b, false);
      }
    }
  }

  if (auto g = root.find("gravity"); g != root.end()) {
    if (!g->is_array() || g->size() != 3 || !(*g)[0].is_number() || !(*g)[1].is_number() || !(*g)[2].is_number()) {
      Log::Error("Physics settings \"" + source + "\": \"gravity\" must be [x, y, z]; it stays (0, -9.81, 0).");
      ok = false;
    } else {
      gravity = {(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()};
    }
  }
  return ok;
}

const std::string& PhysicsSettings::LayerName(int layer) const {
  static const std::string kNone;
  return ValidLayer(layer) ? names_[layer] : kNone;
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // unnamed layer.
  if (name.empty()) {
    return -1;
  }
  // The lowest number wins when two layers share a name.
  for (int i = 0; i < kLayerCount; ++i) {
    if (names_[i] == name) {
      return i;
    }
  }
  return -1;
}

bool PhysicsSettings::LayersCollide(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    return false;
  }
  // For layers 2 and 5, the mask of layer 2 is shifted right by 5, which leaves the bit for layer
  // 5 lowest.
  return (collisionMasks_[layerA] >> layerB) & 1u;
}

void PhysicsSettings::SetLayersCollide(int layerA, int layerB, bool collide) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    Log::Error("Layer collision setting ignored: layers must be 0..31 (got " + std::to_string(layerA) + " and " +
               std::to_string(layerB) + ").");
    return;
  }
  if (collide) {
    collisionMasks_[layerA] |= 1u << layerB;
    collisionMasks_[layerB] |= 1u << layerA;
  } else {
    // For layers 2 and 5 this clears bit 5 in mask 2 and bit 2 in mask 5, so either order of
    // arguments later gives the same answer.
    collisionMasks_[layerA] &= ~(1u << layerB);
    collisionMasks_[layerB] &= ~(1u << layerA);
  }
}

// An out-of-range layer gets an empty mask, which means it collides with nothing.
uint32_t PhysicsSettings::CollisionMask(int layer) const { return ValidLayer(layer) ? collisionMasks_[layer] : 0u; }

}  // namespace engine
