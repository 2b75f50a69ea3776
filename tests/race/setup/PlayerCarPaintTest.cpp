// The paint the player saved in the paint shop on the player's car of a shipped race scene, as the
// game loads it: body colour, pearl layer, decal picture with its colour and size. What was never
// saved keeps the car's own look; a saved decal the list lacks shows none and says so.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"
#include "profile/ArrayPrefsCodec.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"
#include "race/setup/PlayerCarPaint.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/VornPlaceCars.h"
#include "race/setup/ShippedRaceHost.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

using engine::Color;

// The picture the tests expect for a saved decal number: 2 gives
// "Textures/Menu/Decals/Decal2.png". The number stored under kDecalId and the number in the file
// name are taken to be the same, with no offset between them.
std::string DecalPath(int i) { return "Textures/Menu/Decals/Decal" + std::to_string(i) + ".png"; }

// Each case saves one profile, loads the shipped scene from scratch and compares two materials on
// every car-paint renderer of the player: the one the renderer shows and the shared one it came
// from. A value the case expects to be painted is compared with the case, and a value it leaves
// open with the shared material.
TEST(PlayerCarPaintTest, TheSavedPaintIsOnThePlayersRaceCar) {
  struct Case {
    const char* what;
    std::function<void(engine::ProfileStore&)> save;
    std::optional<Color> body;         ///< body and fresnel colours; none: the set-up's own
    std::optional<Color> pearl;        ///< "_PearlescentColor"; none: the template's
    int decal = -1;                    ///< decal picture shown; -1: the template's
    Color decalColor = Color::White();
    float decalSize = 1.0f;
    bool missingDecalWarning = false;
  };
  const Color teal{0.1f, 0.7f, 0.6f, 1.0f};
  const Color yellowish{0.9f, 0.8f, 0.1f, 1.0f};
  const std::vector<Case> cases = {
      {"nothing saved keeps the car as the race set-up paints it", [](engine::ProfileStore&) {}, std::nullopt,
       std::nullopt},
      {"colour only: pearl off paints the pearl layer in the body colour",
       [&](engine::ProfileStore& store) { ArrayPrefsCodec::SetColor(store, ProfileKeys::kCarColor, teal); }, teal,
       teal},
      {"pearl on with pure blue: the complement of its hue",
       [](engine::ProfileStore& store) {
         // The hue of (0, 0, 1) is itself, so its complement is 1 minus each channel: (1, 1, 0),
         // the pearl colour expected below. The pearl switch is stored as an integer, 1 for on.
         ArrayPrefsCodec::SetColor(store, ProfileKeys::kCarColor, Color(0, 0, 1, 1));
         store.SetInt(ProfileKeys::kCarPearl, 1);
       },
       Color(0, 0, 1, 1), Color(1, 1, 0, 1)},
      {"decal with its colour and size",
       [&](engine::ProfileStore& store) {
         // No body colour is saved here, so the case also shows that a decal goes on without
         // touching the fresnel and pearl colours.
         store.SetInt(ProfileKeys::kDecalId, 2);
         ArrayPrefsCodec::SetColor(store, ProfileKeys::kDecalColor, yellowish);
         store.SetFloat(ProfileKeys::kDecalSize, 3.5f);
       },
       std::nullopt, std::nullopt, 2, yellowish, 3.5f},
      {"a profile from before pearl and size were kept: pearl off, size 1",
       [&](engine::ProfileStore& store) {
         // Pearl switch, decal colour and decal size are left unsaved. The expected values are
         // then the body colour on the pearl layer, a white decal and a scale of 1, the last two
         // from the defaults of Case.
         ArrayPrefsCodec::SetColor(store, ProfileKeys::kCarColor, teal);
         store.SetInt(ProfileKeys::kDecalId, 1);
       },
       teal, teal, 1},
      {"a decal the list lacks: a warning, no decal, the colour still on",
       [&](engine::ProfileStore& store) {
         ArrayPrefsCodec::SetColor(store, ProfileKeys::kCarColor, teal);
         // The saved size of 4 must have no effect without a picture. With decal at -1 the white
         // and 1.0 in the expected row are never read; they only fill the places before the
         // warning flag.
         store.SetInt(ProfileKeys::kDecalId, 9);
         store.SetFloat(ProfileKeys::kDecalSize, 4.0f);
       },
       teal, teal, -1, Color::White(), 1.0f, true},
  };
  // The profile folder, store, log and host are all made anew for each case, so nothing saved by
  // one case reaches the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDirectory profile;
    test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
    // The default store is shared across tests, so one left open from before is closed once the
    // new folder is set and before Default() is asked for again. The save has to be finished
    // before the scene loads, since the cars are painted from it.
    engine::ProfileStore::CloseDefault();
    c.save(engine::ProfileStore::Default());
    // The capture starts before the host exists, so messages logged while the scene loads, such as
    // the missing-decal warning, are counted too.
    engine::LogCapture log(true);
    engine::GameHost host(test::ShippedRaceHostSettings());
    ASSERT_TRUE(host.LoadScene("Green Lands Track"));
    host.RunFrames(1, 0.02f);

    const VornStatistics* statistics = VornStatistics::Instance(host.world());
    ASSERT_NE(statistics, nullptr);
    VornCarControllerAI* player = nullptr;
    VornCarControllerAI* opponent = nullptr;
    // The conditional picks which of the two pointers is assigned. With seven opponents the last
    // one in the list remains, which is enough as a sample for the check further down.
    for (const auto& car : statistics->OpponentsVar) {
      (car.Get()->IsPlayer ? player : opponent) = car.Get();
    }
    ASSERT_NE(player, nullptr);
    ASSERT_NE(opponent, nullptr);

    int painted = 0;
    for (engine::MeshRenderer* renderer : player->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
      // Only renderers whose shared material uses the car paint shader take part; those without a
      // material are skipped before the shader is asked for its name.
      if (!renderer->sharedMaterial || renderer->sharedMaterial->shader().name() != "Vorn/Car Paint") continue;
      ++painted;
      const engine::Material& shown = renderer->material();
      const engine::Material& own = *renderer->sharedMaterial;
      if (c.body) {
        for (const char* property : {"_BaseColor", "_FresnelColor", "_FresnelColor2"}) {
          EXPECT_EQ(shown.GetColor(property), *c.body) << property;
        }
      } else {
        // Without a saved colour only the fresnel colour is compared with the shared material. The
        // base colour is left unchecked, because the race set-up may choose one itself.
        EXPECT_EQ(shown.GetColor("_FresnelColor"), own.GetColor("_FresnelColor"));
      }
      // Checked with or without a saved body colour: a case that names no pearl expects the shared
      // material's value.
      EXPECT_EQ(shown.GetColor("_PearlescentColor"), c.pearl.value_or(own.GetColor("_PearlescentColor")));
      if (c.decal >= 0) {
        EXPECT_EQ(shown.GetTexture("_Decal"), engine::Texture2D::Load(DecalPath(c.decal)));
        EXPECT_EQ(shown.GetColor("_DecalColor"), c.decalColor);
        EXPECT_FLOAT_EQ(shown.GetFloat("_DecalUVScale"), c.decalSize);
      } else {
        // Both values must be untouched, not just the picture: a saved size that reached the scale
        // without its decal would fail here.
        EXPECT_EQ(shown.GetTexture("_Decal"), own.GetTexture("_Decal"));
        EXPECT_FLOAT_EQ(shown.GetFloat("_DecalUVScale"), own.GetFloat("_DecalUVScale"));
      }
    }
    // Guards against a loop that skipped every renderer, in which case none of the checks above
    // would have run.
    EXPECT_GT(painted, 0) << "the player's car has a body in car paint";
    // The opponents keep their own paint: no decal, no pearl from the player's profile.
    for (engine::MeshRenderer* renderer : opponent->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (!renderer->sharedMaterial || renderer->sharedMaterial->shader().name() != "Vorn/Car Paint") continue;
      EXPECT_EQ(renderer->material().GetTexture("_Decal"), renderer->sharedMaterial->GetTexture("_Decal"));
      EXPECT_EQ(renderer->material().GetColor("_PearlescentColor"),
                renderer->sharedMaterial->GetColor("_PearlescentColor"));
    }
    // Comparing for equality works both ways: the warning must appear in the last case and must be
    // absent in the other five.
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "There is no decal 9; the car shows none."),
              c.missingDecalWarning);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
    // The world is shut down while the store is still open, and the store is closed before the
    // temporary folder is removed at the end of the iteration.
    host.world().Shutdown();
    engine::ProfileStore::CloseDefault();
  }
}

// A player's car made during the race (added by template, or an existing car handed to the race)
// wears the same paint as the grid's: the saved colour, pearl layer and decal, and the tag the
// shared rules know the player's car by.
TEST(PlayerCarPaintTest, APlayersCarAddedDuringTheRaceWearsTheSavedPaint) {
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
  engine::ProfileStore::CloseDefault();
  const Color teal{0.1f, 0.7f, 0.6f, 1.0f};
  const Color yellowish{0.9f, 0.8f, 0.1f, 1.0f};
  {
    // Everything is saved before the host loads the scene, and the reference ends with the block,
    // so no later step can change the profile by accident.
    engine::ProfileStore& store = engine::ProfileStore::Default();
    ArrayPrefsCodec::SetColor(store, ProfileKeys::kCarColor, teal);
    store.SetInt(ProfileKeys::kCarPearl, 1);
    store.SetInt(ProfileKeys::kDecalId, 2);
    ArrayPrefsCodec::SetColor(store, ProfileKeys::kDecalColor, yellowish);
    store.SetFloat(ProfileKeys::kDecalSize, 3.5f);
  }
  engine::LogCapture log(true);
  engine::GameHost host(test::ShippedRaceHostSettings());
  ASSERT_TRUE(host.LoadScene("Green Lands Track"));
  host.RunFrames(1, 0.02f);
  engine::World& world = host.world();
  VornPlaceCars* place = VornPlaceCars::Instance(world);
  const VornLevelLoadVariables* level = VornLevelLoadVariables::Instance(world);
  VornStatistics* statistics = VornStatistics::Instance(world);
  ASSERT_NE(place, nullptr);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(statistics, nullptr);

  // The paint of the grid's player car, which every later player car must match.
  const VornCarControllerAI* gridPlayer = nullptr;
  for (const auto& car : statistics->OpponentsVar) {
    if (car.Get()->IsPlayer) gridPlayer = car.Get();
  }
  ASSERT_NE(gridPlayer, nullptr);
  // Collects the shown materials of a car's car-paint renderers. The pointers are borrowed from
  // the renderers and hold only as long as the car does.
  const auto paintOf = [](const engine::GameObject& car) {
    std::vector<const engine::Material*> painted;
    for (engine::MeshRenderer* renderer : car.GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (renderer->sharedMaterial && renderer->sharedMaterial->shader().name() == "Vorn/Car Paint") {
        painted.push_back(&renderer->material());
      }
    }
    return painted;
  };
  ASSERT_FALSE(paintOf(gridPlayer->gameObject()).empty());
  // The first painted part stands for the whole grid car. The check on its base colour comes
  // before the comparisons, so that two unpainted cars cannot pass as equal.
  const engine::Material& gridPaint = *paintOf(gridPlayer->gameObject()).front();
  ASSERT_EQ(gridPaint.GetColor("_BaseColor"), teal);

  struct Case {
    const char* what;
    std::function<VornCarControllerAI*()> add;
  };
  const engine::TemplateRef tesla{"Cars/Tesla"};
  // The lambdas run only when the loop below calls them. The second car is therefore made after
  // the first has been checked, and both stay in the same world.
  const Case cases[] = {
      {"a car added from its template", [&] { return place->AddNewPlayerCar(tesla, level->firstPlayerSettings, "Ada"); }},
      {"an existing car handed to the race",
       [&]() -> VornCarControllerAI* {
         // The car is made on its own first and only its controller is handed over. If the
         // template cannot be made, the null result stops the test at the assertion in the loop.
         engine::GameObject* made = engine::Instantiate(world, tesla, {0, 0, 0}, engine::Quaternion::Identity());
         return made ? place->AddNewPlayerCar_2(made->GetComponentInChildren<VornCarControllerAI>(true),
                                                level->firstPlayerSettings, "Ada")
                     : nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VornCarControllerAI* added = c.add();
    ASSERT_NE(added, nullptr);
    // The controller may sit below the top of the car, so the tag and the renderers are looked up
    // from the root.
    engine::GameObject& car = added->transform().root().gameObject();
    EXPECT_EQ(car.tag(), "Player");
    const std::vector<const engine::Material*> painted = paintOf(car);
    ASSERT_FALSE(painted.empty());
    for (const engine::Material* shown : painted) {
      // Colours are compared with the grid car rather than with fixed values, which covers the
      // pearl colour without working out its complement here. The decal picture and scale are
      // checked against the saved 2 and 3.5.
      for (const char* property : {"_BaseColor", "_FresnelColor", "_PearlescentColor", "_DecalColor"}) {
        EXPECT_EQ(shown->GetColor(property), gridPaint.GetColor(property)) << property;
      }
      EXPECT_EQ(shown->GetTexture("_Decal"), engine::Texture2D::Load(DecalPath(2)));
      EXPECT_FLOAT_EQ(shown->GetFloat("_DecalUVScale"), 3.5f);
    }
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
  host.world().Shutdown();
  engine::ProfileStore::CloseDefault();
}

TEST(PlayerCarPaintTest, ThePearlLayerFollowsThePickersHueStrip) {
  // The strip's yellow is not pure yellow: a yellow body's pearl is the complement of the strip's.
  const Color stripYellow = PlayerCarPaint::HueColor(1);
  EXPECT_EQ(PlayerCarPaint::PureHueOf(Color(1, 1, 0, 1)), stripYellow);
  // The complement is taken from the hue passed in, not from the body colour. The expected red is
  // written as 0, which takes the strip's yellow to have full red: 1 - 1 = 0.
  EXPECT_EQ(PlayerCarPaint::PearlescentColor(true, Color(1, 1, 0, 1), stripYellow),
            Color(0, 1.0f - stripYellow.g, 1.0f - stripYellow.b, 1));
  // A dark, pale red keeps red as its hue.
  EXPECT_EQ(PlayerCarPaint::PureHueOf(Color(0.4f, 0.3f, 0.3f, 1)), Color(1, 0, 0, 1));
  // Grey has no hue: the strip's first colour.
  EXPECT_EQ(PlayerCarPaint::PureHueOf(Color(0.5f, 0.5f, 0.5f, 1)), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace vorn
