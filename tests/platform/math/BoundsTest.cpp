/*
 * Checks an axis-aligned box that is built from a centre and a full size but keeps half-sizes in
 * `extents`. Growing it by points or boxes moves only the faces that have to move, which also
 * shifts the centre, while Expand changes the size around a fixed centre. The numbers are small
 * enough for the floats to compare exactly.
 */
#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

#include "platform/math/MathPrinters.h"

namespace engine {
namespace {

TEST(BoundsTest, ConstructedFromCenterAndSize) {
  const Bounds b({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
  EXPECT_EQ(b.extents, (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(b.Min(), (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(b.Max(), (Vector3{2.0f, 4.0f, 6.0f}));
  EXPECT_EQ(b.Size(), (Vector3{2.0f, 4.0f, 6.0f}));
}

TEST(BoundsTest, EncapsulateGrowsOnlyAsFarAsNeeded) {
  Bounds b({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  b.Encapsulate(Vector3{0.5f, 0.5f, 0.5f});
  EXPECT_EQ(b, Bounds({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
  b.Encapsulate(Vector3{3.0f, -2.0f, 0.0f});
  EXPECT_EQ(b.Min(), (Vector3{-1.0f, -2.0f, -1.0f}));
  EXPECT_EQ(b.Max(), (Vector3{3.0f, 1.0f, 1.0f}));

  // This box spans z from 9 to 11 and lies inside the old one in x and y, so only the upper z face
  // moves.
  b.Encapsulate(Bounds({0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 2.0f}));
  EXPECT_EQ(b.Min(), (Vector3{-1.0f, -2.0f, -1.0f}));
  EXPECT_EQ(b.Max(), (Vector3{3.0f, 1.0f, 11.0f}));

  // Starting from a zero-size box at a point, as when collecting vertices.
  Bounds fromPoint({5.0f, 5.0f, 5.0f}, Vector3::Zero());
  fromPoint.Encapsulate(Vector3{7.0f, 5.0f, 4.0f});
  EXPECT_EQ(fromPoint.Min(), (Vector3{5.0f, 5.0f, 4.0f}));
  EXPECT_EQ(fromPoint.Max(), (Vector3{7.0f, 5.0f, 5.0f}));
}

TEST(BoundsTest, ContainsIsInclusiveAndIntersectsCountsTouching) {
  const Bounds b({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  EXPECT_TRUE(b.Contains({1.0f, -1.0f, 1.0f}));
  EXPECT_TRUE(b.Contains({0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(b.Contains({1.001f, 0.0f, 0.0f}));
  // The faces meet at x = 1, which counts as intersecting; a centre at 2.5 leaves a gap from 1 to
  // 1.5.
  EXPECT_TRUE(b.Intersects(Bounds({2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));
  EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));
  EXPECT_FALSE(b.Intersects(Bounds({0.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 2.0f})));
}

TEST(BoundsTest, ExpandAddsToTheSize) {
  Bounds b({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  // The amount is added to the whole size, so each face moves by 0.5.
  b.Expand(1.0f);
  EXPECT_EQ(b.Size(), (Vector3{3.0f, 3.0f, 3.0f}));
  EXPECT_EQ(b.center, Vector3::Zero());
  b.Expand(Vector3{1.0f, 0.0f, -1.0f});
  EXPECT_EQ(b.Size(), (Vector3{4.0f, 3.0f, 2.0f}));
}

}  // namespace
}  // namespace engine
