// Blits recorded into a command buffer: what each records, the quad they draw, and (where a
// graphics context can be made) the picture a blit leaves in its target.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/World.h"
#include "support/TestWindow.h"
#include "visual/GraphicsUtility.h"

namespace vorn {
namespace {

using Kind = engine::CommandBuffer::Kind;

// The corners run bottom left, top left, top right, bottom right, and v falls as y rises: u = (x +
// 1) / 2 and v = (1 - y) / 2, so corner (-1, -1) carries uv (0, 1) and corner (1, 1) carries (1,
// 0).
TEST(GraphicsUtilityTest, TheQuadCoversClipSpaceAndIsTurnedUpsideDown) {
  const engine::Mesh& quad = *GraphicsUtility::Quad();
  // The loop reads four vertices and four uvs, so a wrong count has to end the test here instead
  // of indexing past the arrays.
  ASSERT_EQ(quad.vertexCount(), 4);
  const engine::Vector3 corners[] = {{-1, -1, 0.5f}, {-1, 1, 0.5f}, {1, 1, 0.5f}, {1, -1, 0.5f}};
  const engine::Vector2 uv[] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.vertices()[static_cast<size_t>(i)], corners[i]) << i;
    EXPECT_EQ(quad.uv()[static_cast<size_t>(i)], uv[i]) << i;
  }
  EXPECT_EQ(quad.triangleCount(), 2);
  // Two calls must give the same pointer. The recording test below relies on this when it compares
  // a recorded mesh with a new call to Quad().
  EXPECT_EQ(GraphicsUtility::Quad(), GraphicsUtility::Quad()) << "built once";
}

// Puts six blit forms through one set of checks. A form without a source records two commands,
// SetRenderTarget and DrawMesh; a form with a source puts SetGlobalTexture in front of them, which
// makes three.
TEST(GraphicsUtilityTest, EachBlitRecordsItsTargetsThenTheQuad) {
  auto source = std::make_shared<engine::Texture2D>(2, 2);
  auto a = std::make_shared<engine::RenderTexture>(8, 8);
  auto b = std::make_shared<engine::RenderTexture>(8, 8);
  auto depth = std::make_shared<engine::RenderTexture>(8, 8);
  auto material = std::make_shared<engine::Material>("Unlit/Texture");
  struct Case {
    const char* what;
    std::function<void(engine::CommandBuffer&)> record;
    bool bindsSource;
    size_t colours;
    std::shared_ptr<engine::RenderTexture> depth;
  };
  // The lambdas capture the textures and the material by reference and run in the loop below,
  // while those locals are still alive.
  const Case cases[] = {
      {"single target", [&](auto& buf) { GraphicsUtility::BlitSRT(buf, a, material, 1); }, false, 1, nullptr},
      {"single target from a source", [&](auto& buf) { GraphicsUtility::BlitSRT(buf, source, a, material, 1); }, true, 1, nullptr},
      {"several targets", [&](auto& buf) { GraphicsUtility::BlitMRT(buf, {a, b}, depth, material, 1); }, false, 2, depth},
      {"several targets from a source", [&](auto& buf) { GraphicsUtility::BlitMRT(buf, source, {a, b}, depth, material, 1); }, true, 2, depth},
      {"stencil", [&](auto& buf) { GraphicsUtility::BlitStencil(buf, a, depth, material, 1); }, false, 1, depth},
      {"stencil from a source", [&](auto& buf) { GraphicsUtility::BlitStencil(buf, source, a, depth, material, 1); }, true, 1, depth},
  };
  for (const Case& c : cases) {
    // A fresh buffer for each case keeps the command indices counted from zero.
    engine::CommandBuffer buffer("test");
    c.record(buffer);
    const auto& commands = buffer.commands();
    // Index of the SetRenderTarget command: 0 without a source, 1 after the texture binding.
    size_t at = 0;
    if (c.bindsSource) {
      ASSERT_GE(commands.size(), 1u) << c.what;
      EXPECT_EQ(commands[0].kind, Kind::SetGlobalTexture) << c.what;
      EXPECT_EQ(commands[0].name, "_MainTex") << c.what;
      EXPECT_EQ(commands[0].texture, source) << c.what;
      at = 1;
    }
    // The count is exact, so an extra command fails the case too. It also guards the reads at
    // index at and at + 1.
    ASSERT_EQ(commands.size(), at + 2) << c.what;
    EXPECT_EQ(commands[at].kind, Kind::SetRenderTarget) << c.what;
    EXPECT_EQ(commands[at].colours.size(), c.colours) << c.what;
    EXPECT_EQ(commands[at].colours.front(), a) << c.what;
    EXPECT_EQ(commands[at].depth, c.depth) << c.what;
    EXPECT_EQ(commands[at + 1].kind, Kind::DrawMesh) << c.what;
    EXPECT_EQ(commands[at + 1].mesh, GraphicsUtility::Quad()) << c.what;
    EXPECT_EQ(commands[at + 1].matrix, engine::Matrix4x4::Identity()) << c.what;
    EXPECT_EQ(commands[at + 1].material, material) << c.what;
    EXPECT_EQ(commands[at + 1].pass, 1) << c.what;
  }
}

// Takes the whole path: record, execute, read the target back. The tint multiplies the source
// colour, so green 200 * 0.5 gives 100, while red 20 and blue 40 are multiplied by 1 and stay.
TEST(GraphicsUtilityTest, ABlitFillsItsTargetWithTheSourceThroughTheMaterial) {
  auto window = test::OpenHiddenWindow(64, 64);
  if (!window) GTEST_SKIP() << "No OpenGL 3.3 context could be made here.";
  engine::World world;
  auto& service = world.AddService<engine::RenderService>(*window);
  auto source = std::make_shared<engine::Texture2D>(2, 2, engine::Color32(20, 200, 40, 255));
  auto target = std::make_shared<engine::RenderTexture>(16, 16);
  auto tinted = std::make_shared<engine::Material>("Unlit/Texture");  // leaves "_MainTex" to the source
  tinted->SetColorMain({1.0f, 0.5f, 1.0f, 1.0f});
  engine::CommandBuffer buffer("blit");
  GraphicsUtility::BlitSRT(buffer, source, target, tinted, 0);
  // BlitSRT only records; the target is drawn when the service executes the buffer, so the read
  // has to come after this call.
  service.ExecuteCommandBuffer(buffer);
  engine::PixelImage picture;
  ASSERT_TRUE(service.ReadTexture(target, picture));
  // Two opposite corners of the 16 by 16 target and two points inside it. A quad that fell short
  // of the edges would miss (0, 0) or (15, 15).
  for (const auto& [x, y] : {std::pair{0, 0}, {15, 15}, {8, 3}, {2, 13}}) {
    const engine::Color32 c = picture.At(x, y);
    EXPECT_NEAR(c.r, 20, 3) << x << "," << y << " " << test::Describe(c);
    EXPECT_NEAR(c.g, 100, 3) << x << "," << y << " " << test::Describe(c);
    EXPECT_NEAR(c.b, 40, 3) << x << "," << y << " " << test::Describe(c);
  }
}

}  // namespace
}  // namespace vorn
