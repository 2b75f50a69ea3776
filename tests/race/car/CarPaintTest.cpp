// Painting cars from the shipped templates: a player's chosen colour and the AI colours by driver
// index go onto each car's own copy of its paint material, never onto the template's shared
// material, the other cars or parts drawn with another shader; police cars keep their colours.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/RaceCarTypes.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/VornWPManager.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

using engine::Color;
using engine::Color32;

// Checks which renderers get a paint colour of their own when the placement component's colour
// methods are called directly. Each test starts with a fresh world holding the level settings and
// an inactive placement object; it adjusts the settings, spawns cars, calls a colour method and
// reads the result back from the named parts. The settings have to be in place before the colour
// call. A part counts as painted when its renderer holds a material instance, and the colour is
// then compared as well.
class CarPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    settings_ = world_.CreateGameObject("LevelLoad").AddComponent<VornLevelLoadVariables>();
    settings_->carShader = {"Vorn/Car Paint"};
    settings_->shaderColorPropertyName = {"_BaseColor"};
    // Two entries on purpose: driver index 0 gives red, 1 gives blue, and 2 is the first index
    // past the end. The expected colours in the tests below depend on this order.
    settings_->carAiColors = {Color32{255, 0, 0, 255}, Color32{0, 0, 255, 255}};
    // Inactive: the set-up's operations are used one by one, no placement runs.
    engine::GameObject& setup = world_.CreateGameObject("RaceSetup");
    // Switched off before the component is added, so the component is never on an active object.
    setup.SetActive(false);
    place_ = setup.AddComponent<VornPlaceCars>();
  }
  void TearDown() override { world_.Shutdown(); }

  // Cars spawned from the same path share the template's material until one of them is painted,
  // which lets a second car serve as the reference. The world owns the returned car.
  engine::GameObject& Spawn(const std::string& path) {
    engine::GameObject* car =
        engine::Instantiate(world_, engine::TemplateRef{path}, engine::Vector3::Zero(), engine::Quaternion::Identity());
    EXPECT_NE(car, nullptr) << path;
    return *car;
  }
  static engine::MeshRenderer& Part(engine::GameObject& car, const std::string& path) {
    engine::Transform* part = car.transform().Find(path);
    EXPECT_NE(part, nullptr) << path;
    return *part->gameObject().GetComponent<engine::MeshRenderer>();
  }
  // Works before and after painting: once a renderer has its own copy, sharedMaterial yields that
  // copy. Only the shell is read through _BaseColor; the cabin keeps its colour under _Color and
  // is read through Part.
  static Color Paint(engine::GameObject& car) {
    return Part(car, "Body/Shell").sharedMaterial->GetColor("_BaseColor");
  }

  engine::World world_;
  // Both pointers refer to components owned by world_, so they must not be used after TearDown.
  VornLevelLoadVariables* settings_ = nullptr;
  VornPlaceCars* place_ = nullptr;
};

TEST_F(CarPaintTest, PlayerColourGoesOnThisCarsOwnPaintOnly) {
  engine::GameObject& painted = Spawn("Cars/Camaro");
  engine::GameObject& other = Spawn("Cars/Camaro");
  // Taken from the unpainted car before any colour call, so the test needs no fixed template
  // colour.
  const Color templateColour = Paint(other);
  const Color cabin = Part(painted, "Body/Cabin").sharedMaterial->GetColor("_Color");

  VornPlayerSettings player;
  player.selectedCarColor = {Color32{0, 128, 255, 255}};
  place_->SetPlayerCarShaderColors(painted, player);

  engine::MeshRenderer& shell = Part(painted, "Body/Shell");
  EXPECT_TRUE(shell.hasMaterialInstance());
  EXPECT_EQ(Paint(painted), Color(Color32{0, 128, 255, 255}));
  EXPECT_EQ(Paint(other), templateColour) << "the other car keeps the template colour";
  EXPECT_EQ(Part(painted, "Body/Cabin").sharedMaterial->GetColor("_Color"), cabin) << "glass is not paint";
  // An equal colour alone would not rule out a needless copy holding the same value; this does.
  EXPECT_FALSE(Part(painted, "Body/Cabin").hasMaterialInstance());
  EXPECT_FALSE(Part(painted, "Wheels/WheelFL/Model").hasMaterialInstance());

  // No chosen colour: the car keeps its look.
  engine::GameObject& plain = Spawn("Cars/Camaro");
  place_->SetPlayerCarShaderColors(plain, VornPlayerSettings{});
  EXPECT_EQ(Paint(plain), templateColour);
  EXPECT_FALSE(Part(plain, "Body/Shell").hasMaterialInstance());
}

TEST_F(CarPaintTest, ShaderListAndPropertyNamesDecideWhatIsPainted) {
  struct Case {
    const char* name;
    std::vector<std::string> shaders;
    std::vector<std::string> properties;
    bool shellPainted;
    bool cabinPainted;
  };
  // A part is painted when its material's shader is listed. The third row has no property names
  // and still expects a red cabin, so an empty list has to fall back to _Color. The last row needs
  // both names, as the shell uses _BaseColor and the cabin _Color.
  const std::vector<Case> cases = {
      {"no paint shader", {}, {"_BaseColor"}, false, false},
      {"a shader no part uses", {"Unlit/Color"}, {"_Color"}, false, false},
      {"standard parts by _Color", {"Standard"}, {}, false, true},
      {"both shaders", {"Standard", "Vorn/Car Paint"}, {"_BaseColor", "_Color"}, true, true},
  };
  const Color red(Color32{255, 0, 0, 255});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_->carShader = c.shaders;
    settings_->shaderColorPropertyName = c.properties;
    // A new car for each row, because a material instance made in one row would still be there in
    // the next.
    engine::GameObject& car = Spawn("Cars/Ferrari");
    place_->SetAICarColor(car, 0, 0);
    EXPECT_EQ(Part(car, "Body/Shell").hasMaterialInstance(), c.shellPainted);
    EXPECT_EQ(Part(car, "Body/Cabin").hasMaterialInstance(), c.cabinPainted);
    if (c.shellPainted) {
      EXPECT_EQ(Paint(car), red);
    }
    if (c.cabinPainted) {
      EXPECT_EQ(Part(car, "Body/Cabin").sharedMaterial->GetColor("_Color"), red);
    }
  }
}

TEST_F(CarPaintTest, AiColourByDriverIndexAndPoliceKeepTheirs) {
  engine::GameObject& first = Spawn("Cars/Lambo");
  engine::GameObject& second = Spawn("Cars/Lambo");
  engine::GameObject& third = Spawn("Cars/Lambo");
  const Color templateColour = Paint(third);
  place_->SetAICarColor(first, 0, 0);
  place_->SetAICarColor(second, 1, 0);
  place_->SetAICarColor(third, 2, 0);  // past the end of the colour list
  EXPECT_EQ(Paint(first), Color(Color32{255, 0, 0, 255}));
  EXPECT_EQ(Paint(second), Color(Color32{0, 0, 255, 255}));
  // Index 2 must neither wrap round to red nor stop at the last entry, blue.
  EXPECT_EQ(Paint(third), templateColour);
  EXPECT_FALSE(Part(third, "Body/Shell").hasMaterialInstance());

  // Police mode with three police cars: while fewer than three are placed a police car keeps its
  // colours; with random police colours it is painted like any AI car.
  world_.CreateGameObject("Track").AddComponent<VornWPManager>()->copModeActive = true;
  settings_->numberOfCops = 3;
  settings_->useRandomCopCarsColors = false;
  engine::GameObject& cop = Spawn("PoliceCars/PoliceCruiser");
  const Color copColour = Paint(cop);
  // One police car against a limit of three keeps the police rule in force; without it, index 0
  // would turn the car red.
  place_->SetAICarColor(cop, 0, 1);
  EXPECT_EQ(Paint(cop), copColour);
  settings_->useRandomCopCarsColors = true;
  // Same car and same police count, so only the flag can explain the change; index 1 picks blue.
  place_->SetAICarColor(cop, 1, 1);
  EXPECT_EQ(Paint(cop), Color(Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace vorn
