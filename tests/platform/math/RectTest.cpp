/*
 * Checks Rect accessors, point containment and overlap. A rect is given as x, y, width and height,
 * and its area is half-open: the minimum edges belong to it and the maximum edges do not. Overlap
 * needs a shared area, so rects that merely touch along an edge do not overlap.
 */
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

#include "platform/math/MathPrinters.h"

namespace engine {
namespace {

TEST(RectTest, Accessors) {
  const Rect r{10.0f, 20.0f, 30.0f, 40.0f};
  EXPECT_EQ(r.XMin(), 10.0f);
  EXPECT_EQ(r.YMin(), 20.0f);
  EXPECT_EQ(r.XMax(), 40.0f);
  EXPECT_EQ(r.YMax(), 60.0f);
  EXPECT_EQ(r.Center(), (Vector2{25.0f, 40.0f}));
  EXPECT_EQ(r.Position(), (Vector2{10.0f, 20.0f}));
  EXPECT_EQ(r.Size(), (Vector2{30.0f, 40.0f}));
  // Takes corners rather than a size: width is 40 - 10 = 30.
  EXPECT_EQ(Rect::MinMaxRect(10.0f, 20.0f, 40.0f, 60.0f), r);
}

TEST(RectTest, ContainsIncludesMinimumEdgesOnly) {
  const Rect r{10.0f, 20.0f, 30.0f, 40.0f};
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {
      {{10.0f, 30.0f}, true},   // left edge
      {{40.0f, 30.0f}, false},  // right edge
      {{20.0f, 20.0f}, true},   // top edge (minimum y)
      {{20.0f, 60.0f}, false},  // bottom edge (maximum y)
      {{10.0f, 20.0f}, true},   // minimum corner
      {{40.0f, 60.0f}, false},  // maximum corner
      {{39.999f, 59.999f}, true},
      {{9.999f, 30.0f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.p), c.inside) << testing::PrintToString(c.p);
  }
}

TEST(RectTest, OverlapsNeedsSharedArea) {
  const Rect r{0.0f, 0.0f, 10.0f, 10.0f};
  EXPECT_TRUE(r.Overlaps({5.0f, 5.0f, 10.0f, 10.0f}));
  EXPECT_TRUE(r.Overlaps({2.0f, 2.0f, 1.0f, 1.0f}));
  // Starts at x = 10, exactly where r ends, so the shared width is 0.
  EXPECT_FALSE(r.Overlaps({10.0f, 0.0f, 5.0f, 5.0f}));
  EXPECT_FALSE(r.Overlaps({0.0f, -5.0f, 5.0f, 5.0f}));
}

}  // namespace
}  // namespace engine
