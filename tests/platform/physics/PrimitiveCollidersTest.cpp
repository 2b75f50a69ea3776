// Primitives made once the physics hook is installed carry their default collider.

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Primitives.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

// Installs the hook that gives new primitives a collider, then checks that a cube, a sphere and a
// plane get a box, sphere and mesh collider, and that None leaves a cube bare.
TEST(PrimitiveCollidersTest, EachShapeGetsItsColliderUnlessAskedForNone) {
  InstallPrimitiveColliders();
  World world;
  EXPECT_NE(Primitives::CreatePrimitive(world, PrimitiveType::Cube).GetComponent<BoxCollider>(), nullptr);
  EXPECT_NE(Primitives::CreatePrimitive(world, PrimitiveType::Sphere).GetComponent<SphereCollider>(), nullptr);
  EXPECT_NE(Primitives::CreatePrimitive(world, PrimitiveType::Plane).GetComponent<MeshCollider>(), nullptr);
  // Asking for the base type Collider rules out a collider of any kind.
  EXPECT_EQ(Primitives::CreatePrimitive(world, PrimitiveType::Cube, PrimitiveCollider::None).GetComponent<Collider>(),
            nullptr);
  // The factory is static and outlives the world, so it is cleared for later tests.
  Primitives::SetColliderFactory({});
}

}  // namespace
}  // namespace engine
