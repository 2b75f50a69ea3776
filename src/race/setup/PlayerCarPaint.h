#pragma once
// The paint a player saved in the paint shop, and putting paint on a car. The race set-up and the
// city both paint the player's car with these, so a car looks the same wherever it is driven.
//
// Paint always goes onto the car's own copy of a material (the renderer's instance), so the car
// template and the other cars keep their colours. Only materials drawn with one of the paint
// shaders are touched: glass, tyres and lights keep theirs.

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/TextureRef.h"

namespace engine {
class GameObject;
class ProfileStore;
}  // namespace engine

namespace vorn {

class PlayerCarPaint {
 public:
  /// Property painted when a caller names none.
  static constexpr const char* kDefaultColorProperty = "_Color";

  /// The saved body colour ("CarColor"), made opaque; nothing while the player never saved one
  /// (absent, or alpha 0): the car then keeps its own paint.
  static std::optional<engine::Color> SavedBodyColor(const engine::ProfileStore& store);

  /// Sets every one of `properties` (kDefaultColorProperty when empty) to `color` on the car's
  /// paint materials.
  static void Paint(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                    const std::vector<std::string>& properties, engine::Color color);

  /// Puts the saved decal ("DecalID", a picture of `decals`) in its saved colour ("DecalColor",
  /// white while never saved) on the car's paint materials. False, with nothing changed, when the
  /// saved index names no picture (the car shows no decal).
  static bool ApplySavedDecal(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                              const std::vector<engine::TextureRef>& decals, const engine::ProfileStore& store);
};

}  // namespace vorn
