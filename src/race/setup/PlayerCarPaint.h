#pragma once
// The paint a player saved in the paint shop, and putting paint on a car. The paint shop, the race
// set-up and the city all paint with these, so a car looks the same wherever it is shown or driven:
// body colour (with the fresnel colours), the pearl layer, the decal picture with its colour and
// its size (tiling).
//
// Paint always goes onto the car's own copy of a material (the renderer's instance), so the car
// template and the other cars keep their colours. Only materials drawn with one of the paint
// shaders are touched: glass, tyres and lights keep theirs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/TextureRef.h"

namespace engine {
class GameObject;
class Material;
class ProfileStore;
class Texture2D;
}  // namespace engine

namespace vorn {

class PlayerCarPaint {
 public:
  /// Property painted when a caller names none.
  static constexpr const char* kDefaultColorProperty = "_Color";

  /// The paint as saved: what the player never chose is absent and keeps the car's own look.
  struct Saved {
    /// Body colour, opaque; absent while never chosen. The pearl layer goes with it.
    std::optional<engine::Color> body;
    bool pearl = false;
    /// The decal picture; null while no decal key is saved or the saved one is missing.
    std::shared_ptr<engine::Texture2D> decal;
    engine::Color decalColor = engine::Color::White();
    /// Decal tiling (repeats across the body's texture space).
    float decalSize = 1.0f;
  };

  // ---- the hue strip of the body-colour picker, which the pearl layer is worked out from ----

  /// The six hue colours of the strip, red first (any index wraps).
  static const engine::Color& HueColor(int i);
  /// The strip's colour at hue h (0..6).
  static engine::Color HueAt(float h);
  /// Hue (0..6), saturation and value (0..1) of a colour.
  static void ToHsv(const engine::Color& color, float& h, float& s, float& v);
  /// The strip colour of a colour's hue: what the body picker shows as its hue for that colour.
  static engine::Color PureHueOf(const engine::Color& color);

  /// The pearl layer's colour: with pearl on, the complement of the body picker's hue colour
  /// (opaque); with pearl off, the body colour itself.
  static engine::Color PearlescentColor(bool pearl, const engine::Color& body, const engine::Color& hue);

  // ---- the saved paint ----

  /// The saved body colour ("CarColor"), made opaque; nothing while the player never saved one
  /// (absent, or alpha 0): the car then keeps its own paint.
  static std::optional<engine::Color> SavedBodyColor(const engine::ProfileStore& store);

  /// The paint shop's decal pictures by resource path, "Textures/Menu/Decals/Decal<N>.png" for
  /// N = 0, 1, ... while the picture exists: the list the paint shop offers, for scenes that do
  /// not carry one.
  static std::vector<engine::TextureRef> ShippedDecals();

  /// Reads every paint key. The decal is looked up in `decals` ("DecalID" indexes it) when any
  /// decal key is saved; an index the list lacks logs a warning and gives no decal.
  static Saved Read(const engine::ProfileStore& store, const std::vector<engine::TextureRef>& decals);

  // ---- painting ----

  /// Body colour onto the body and fresnel colours and every one of `extraProperties`, and the
  /// pearl layer by PearlescentColor with `hue`.
  static void PaintBody(engine::Material& material, const engine::Color& body, bool pearl, const engine::Color& hue,
                        const std::vector<std::string>& extraProperties = {});
  /// Decal picture, its colour and its size.
  static void PaintDecal(engine::Material& material, std::shared_ptr<engine::Texture2D> decal,
                         const engine::Color& color, float size);
  /// The saved paint onto one material: the body (pearl hue from the body colour) when saved,
  /// the decal when there is one.
  static void Apply(engine::Material& material, const Saved& paint, const std::vector<std::string>& extraProperties = {});

  /// The player's saved paint onto the car's paint materials (`colorProperties` are painted with
  /// the body colour as well). Nothing changes while nothing is saved.
  static void ApplySaved(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                         const std::vector<std::string>& colorProperties, const std::vector<engine::TextureRef>& decals,
                         const engine::ProfileStore& store);

  /// Sets every one of `properties` (kDefaultColorProperty when empty) to `color` on the car's
  /// paint materials.
  static void Paint(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                    const std::vector<std::string>& properties, engine::Color color);

  /// The car's own copies of its materials drawn with one of the paint shaders.
  static std::vector<engine::Material*> PaintMaterials(engine::GameObject& car,
                                                       const std::vector<std::string>& paintShaders);
};

}  // namespace vorn
