// Materials as data (no graphics card): named properties set and read back, shader
// defaults and other names, shared materials against per-renderer copies and
// property blocks, material files.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/World.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// Checks that values put into a material come back under each name its shader gives them, and that
// an edit reaches just the renderers meant to see it. Shader lookup comes first, since a material
// is built from a shader name. The RendererMaterialTest cases all start from two cubes holding one
// red material and differ in how they change it: through the shared pointer, through a private
// copy or through a property block. The last case loads a material from disk and moves the static
// resource root to a temporary folder while it does so.
TEST(ShaderTest, BuiltInShadersAreFoundByNameWithTheirProperties) {
  struct Case {
    const char* shader;
    std::vector<const char*> properties;
  };
  const Case cases[] = {
      {"Standard", {"_Color", "_BaseColor", "_MainTex", "_BaseMap", "_EmissionColor"}},
      {"Vorn/Car Paint",
       {"_FresnelColor", "_FresnelColor2", "_BaseColor", "_PearlescentColor", "_Decal", "_DecalColor",
        "_DecalUVScale"}},
      {"Vorn/Mirror Surface", {"_ReflectionTex"}},
      {"Unlit/Color", {"_Color"}},
      {"Hidden/Brightness", {"_Brightness"}},
  };
  for (const Case& c : cases) {
    const Shader* shader = Shader::Find(c.shader);
    // A null shader ends the test here, because the next lines dereference it.
    ASSERT_NE(shader, nullptr) << c.shader;
    for (const char* property : c.properties) {
      EXPECT_TRUE(shader->HasProperty(property)) << c.shader << " " << property;
    }
    // Without this, a HasProperty that said yes to every name would pass the loop above.
    EXPECT_FALSE(shader->HasProperty("_NoSuchThing")) << c.shader;
  }
  // The capture has to exist before the lookup, so that the warning logged during it can be found.
  LogCapture log;
  EXPECT_EQ(Shader::Find("Legacy/Bumped"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "There is no shader named \"Legacy/Bumped\"."));
}

TEST(MaterialTest, PropertiesReadBackWhatWasSetAndShaderDefaultsOtherwise) {
  Material material("Standard");
  // Nothing has been set yet, so these three values come from the shader: white, 0.5 and no
  // picture.
  EXPECT_EQ(material.GetColor("_Color"), Color::White());
  EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);

  material.SetColor("_Color", Color::Red());
  material.SetFloat("_Glossiness", 0.9f);
  material.SetVector("_Wind", {1, 2, 3, 4});
  auto picture = std::make_shared<Texture2D>(2, 2);
  material.SetTexture("_MainTex", picture);
  material.SetTextureScale("_MainTex", {4, 2});
  material.SetTextureOffset("_MainTex", {0.25f, 0.5f});

  EXPECT_EQ(material.GetColor("_Color"), Color::Red());
  EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness"), 0.9f);
  EXPECT_EQ(material.GetVector("_Wind"), (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(material.GetTexture("_MainTex"), picture);
  // Tiling belongs to a picture's name: what was set for "_MainTex" is what the main texture
  // getters return.
  EXPECT_EQ(material.mainTextureScale(), (Vector2{4, 2}));
  EXPECT_EQ(material.mainTextureOffset(), (Vector2{0.25f, 0.5f}));
  // The other names of Standard's colour and picture are the same properties.
  EXPECT_EQ(material.GetColor("_BaseColor"), Color::Red());
  EXPECT_EQ(material.GetTexture("_BaseMap"), picture);
  // Writing through the other name must replace the red set as "_Color", not sit beside it, so
  // color() now gives green.
  material.SetColor("_BaseColor", Color::Green());
  EXPECT_EQ(material.color(), Color::Green());
  EXPECT_EQ(material.GetTextureOffset("_BaseMap"), (Vector2{0.25f, 0.5f}));
}

// The colours all differ, so a read that landed on another property's value would fail. Only
// "_BaseColor" is set, yet "_Color" must read blue too, as the two names mean one property in this
// shader as well.
TEST(MaterialTest, CarPaintKeepsEveryPaintProperty) {
  Material paint("Vorn/Car Paint");
  paint.SetColor("_BaseColor", Color::Blue());
  paint.SetColor("_FresnelColor", Color::White());
  paint.SetColor("_FresnelColor2", Color::Cyan());
  paint.SetColor("_PearlescentColor", Color::Magenta());
  paint.SetColor("_DecalColor", Color::Yellow());
  paint.SetFloat("_DecalUVScale", 3.0f);
  EXPECT_EQ(paint.GetColor("_BaseColor"), Color::Blue());
  EXPECT_EQ(paint.GetColor("_Color"), Color::Blue());
  EXPECT_EQ(paint.GetColor("_FresnelColor2"), Color::Cyan());
  EXPECT_EQ(paint.GetColor("_PearlescentColor"), Color::Magenta());
  EXPECT_EQ(paint.GetColor("_DecalColor"), Color::Yellow());
  EXPECT_FLOAT_EQ(paint.GetFloat("_DecalUVScale"), 3.0f);
}

// Both renderers point at the same Material object, and the fixture keeps a third reference to
// compare against. The raw renderer pointers belong to objects in the world, so they are good only
// while the world lives.
class RendererMaterialTest : public ::testing::Test {
 protected:
  World world;
  std::shared_ptr<Material> shared = std::make_shared<Material>("Standard");
  MeshRenderer* first = nullptr;
  MeshRenderer* second = nullptr;

  void SetUp() override {
    shared->SetName("Paint");
    shared->SetColor("_Color", Color::Red());
    first = Primitives::CreatePrimitive(world, PrimitiveType::Cube).GetComponent<MeshRenderer>();
    second = Primitives::CreatePrimitive(world, PrimitiveType::Cube).GetComponent<MeshRenderer>();
    first->sharedMaterial = shared;
    second->sharedMaterial = shared;
  }
};

TEST_F(RendererMaterialTest, SharedMaterialEditsShowOnEveryHolder) {
  first->sharedMaterial->SetColor("_Color", Color::Blue());
  EXPECT_EQ(second->sharedMaterial->GetColor("_Color"), Color::Blue());
}

TEST_F(RendererMaterialTest, MaterialMakesOneCopyOnFirstAccessThatOnlyItsRendererSees) {
  Material& own = first->material();
  EXPECT_EQ(own.name(), "Paint (Instance)");
  EXPECT_TRUE(first->hasMaterialInstance());
  EXPECT_FALSE(second->hasMaterialInstance());
  // Addresses are compared, not values: a fresh copy on each call would look equal here but lose
  // edits made through the earlier one.
  EXPECT_EQ(&first->material(), &own);  // no second copy
  own.SetColor("_Color", Color::Green());
  EXPECT_EQ(shared->GetColor("_Color"), Color::Red());
  EXPECT_EQ(second->sharedMaterial->GetColor("_Color"), Color::Red());
  // Setting a shared material again gives up the copy; the next call makes a new one.
  first->sharedMaterial = shared;
  EXPECT_FALSE(first->hasMaterialInstance());
  EXPECT_NE(&first->material(), &own);
}

TEST_F(RendererMaterialTest, PropertyBlocksStayOnTheirRendererAndAreCopied) {
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color::Yellow());
  first->SetPropertyBlock(block);
  block.SetColor("_Color", Color::Cyan());  // the renderer holds its own copy
  MaterialPropertyBlock read;
  first->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color::Yellow());
  EXPECT_FALSE(second->HasPropertyBlock());
  // The block lies over the material when drawing and is not written into it, so the shared red
  // stays.
  EXPECT_EQ(shared->GetColor("_Color"), Color::Red());
  // Setting an empty block takes the override away; it does not count as a block without values.
  first->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(first->HasPropertyBlock());
}

TEST(MaterialFileTest, LoadsShaderValuesAndTilingAndLogsBadValues) {
  test::TempDirectory dir;
  std::filesystem::create_directories(dir.Path() / "Materials");
  // The unnamed stream closes at the end of this statement, so the file is complete before Load
  // reads it. "_MainTex_ST" holds the scale in its first two numbers and the offset in its last
  // two: [2, 3, 0.5, 0] gives scale (2, 3) and offset (0.5, 0). The true under "_Odd" is a kind of
  // value that no property takes.
  std::ofstream(dir.Path() / "Materials" / "Kerb.json")
      << R"({"shader": "Unlit/Texture", "properties": {"_Color": [1, 0.5, 0, 1], "_MainTex_ST": [2, 3, 0.5, 0],
             "_Odd": true}})";
  const std::filesystem::path oldRoot = Resources::Root();
  Resources::SetRoot(dir.Path());
  LogCapture log;
  std::shared_ptr<Material> kerb = Material::Load("Materials/Kerb");
  // One bad property does not fail the load: the material still arrives with its good values, and
  // the bad one is only logged.
  ASSERT_NE(kerb, nullptr);
  EXPECT_EQ(kerb->shader().name(), "Unlit/Texture");
  EXPECT_EQ(kerb->name(), "Kerb");
  EXPECT_EQ(kerb->GetColor("_Color"), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(kerb->mainTextureScale(), (Vector2{2, 3}));
  EXPECT_EQ(kerb->mainTextureOffset(), (Vector2{0.5f, 0}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The material \"Materials/Kerb\" has a property \"_Odd\" that is not a "
                                            "number, a colour, a vector or a picture path."));
  EXPECT_EQ(Material::Load("Materials/Kerb"), kerb);  // shared while held
  EXPECT_EQ(Material::Load("Materials/Missing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no material \"Materials/Missing\" in the resources."));
  Resources::SetRoot(oldRoot);
}

}  // namespace
}  // namespace engine
