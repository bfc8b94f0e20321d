// Rectangles, boxes, rays, planes and matrices: edge inclusion, degenerate rays, and the matrix
// identities that transforms rely on.

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/math_text.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"

namespace cairn::engine {
namespace {

// Checks the shape and matrix types against values small enough to work out by hand. Rectangles
// treat their maximum edges as outside, while boxes count their faces as inside, and the tests pin
// both conventions. Ray checks read two results, the returned hit flag and the distance written
// through the last argument. The matrix test compares a composed transform with the same steps
// done by quaternion and vector arithmetic.
TEST(Shapes, RectEdgesAndOverlap) {
  const Rect r(0, 0, 256, 128);
  EXPECT_EQ(r.Center().x, 128);
  EXPECT_EQ(r.Center().y, 64);
  EXPECT_TRUE(r.Contains({0, 0})) << "minimum edges are inside";
  EXPECT_FALSE(r.Contains({256, 10})) << "maximum edges are outside";
  EXPECT_TRUE(r.Contains({255.9f, 127.9f}));
  // The rectangle runs from 10 back to 0 on both axes, so a test that only compared against
  // position and position plus size in that order would miss (5, 5).
  EXPECT_TRUE(Rect(10, 10, -10, -10).Contains({5, 5})) << "a negative size still covers its area";
  EXPECT_TRUE(r.Overlaps(Rect(255, 127, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(256, 0, 10, 10))) << "sharing an edge is no overlap";
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

TEST(Shapes, BoundsGrowAndMeetRays) {
  // The second argument is the full size, not the half extent: 2 about the origin spans -1 to 1.
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1})) << "faces are inside";
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  // Only the maximum x has to move, from 1 to 3; the other faces stay, so the box is no longer
  // centred on the origin.
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_TRUE(b.Min() == Vector3(-1, -1, -1));
  EXPECT_TRUE(b.Max() == Vector3(3, 1, 1));
  EXPECT_TRUE(b.ClosestPoint({10, 0.5f, -5}) == Vector3(3, 0.5f, -1));
  // The nearest face is at x = 3, so the gap is 2 and its square 4.
  EXPECT_FLOAT_EQ(b.SqrDistance({5, 0, 0}), 4);
  // This box starts at x = 3, exactly on b's face, and touching counts here, unlike
  // Rect::Overlaps. The next one starts at 4.5 and misses.
  EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {1, 1, 1})));

  struct Case {
    Ray R;
    bool Hits;
    float Distance;
  };
  const Bounds unit({0, 0, 0}, {2, 2, 2});
  // Distances are in world units along the normalised direction: the diagonal ray covers 4 on each
  // axis to reach the corner at (-1, -1), which is 4 * sqrt(2) = 5.656854.
  const std::vector<Case> rays = {
      {Ray({-5, 0, 0}, {1, 0, 0}), true, 4},
      {Ray({-5, 0, 0}, {-1, 0, 0}), false, 0},  // pointing away
      {Ray({0, 0, 0}, {0, 1, 0}), true, 0},     // from inside
      {Ray({-5, 2, 0}, {1, 0, 0}), false, 0},   // parallel, beside the box
      {Ray({-5, -5, 0}, {1, 1, 0}), true, 5.656854f},
  };
  for (const auto& c : rays) {
    // Starts at -1 so that the expected 0 of a ray from inside the box must have been written by
    // the call.
    float d = -1;
    EXPECT_EQ(unit.IntersectRay(c.R, d), c.Hits) << c.R.origin << " along " << c.R.direction;
    if (c.Hits) {
      EXPECT_NEAR(d, c.Distance, 1e-4f);
    }
  }
}

TEST(Shapes, PlanesAndRays) {
  const Ray ray({0, 5, 0}, {0, -10, 0});
  EXPECT_TRUE(ray.direction == Vector3::Down()) << "a ray's direction is normalised";
  EXPECT_TRUE(ray.GetPoint(2) == Vector3(0, 3, 0));

  const Plane ground(Vector3::Up(), Vector3::Zero());
  float enter = -1;
  EXPECT_TRUE(ground.Raycast(ray, enter));
  EXPECT_FLOAT_EQ(enter, 5);
  // enter still holds 5 from the hit above, so the 0 read next shows that a parallel ray
  // overwrites it.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
  EXPECT_EQ(enter, 0) << "parallel";
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
  EXPECT_LT(enter, 0) << "behind";

  // A normal and a point on the plane: the normal's length of 2 must be normalised away, or the
  // distance from y = 10 to the plane y = 3 would come out as 14 instead of 7.
  const Plane raised(Vector3{0, 2, 0}, Vector3{0, 3, 0});
  EXPECT_FLOAT_EQ(raised.GetDistanceToPoint({7, 10, 7}), 7);
  EXPECT_TRUE(raised.GetSide({0, 4, 0}));
  EXPECT_FALSE(raised.SameSide({0, 4, 0}, {0, 2, 0}));
  EXPECT_TRUE(raised.ClosestPointOnPlane({1, 9, 1}) == Vector3(1, 3, 1));
  // Here b - a is +z and c - a is +x, whose cross product is +y; swapping the last two points
  // would turn the normal over.
  const Plane through({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_TRUE(through.normal == Vector3::Up()) << "Cross(b - a, c - a)";
  EXPECT_TRUE(through.Flipped().normal == Vector3::Down());
}

TEST(Shapes, MatrixIdentities) {
  const Vector3 t{1, 2, 3};
  const Quaternion r = Quaternion::Euler(10, 50, -30);
  const Vector3 s{2, 0.5f, 3};
  const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
  const Vector3 p{0.3f, -4, 2};
  // Fixes the order inside TRS: scale first, then rotate, then translate. MultiplyVector below
  // leaves out the translation, as directions need.
  EXPECT_TRUE(m.MultiplyPoint3x4(p) == r * Vector3::Scale(s, p) + t);
  EXPECT_TRUE(m.MultiplyPoint(p) == m.MultiplyPoint3x4(p));
  EXPECT_TRUE(m.MultiplyVector(p) == r * Vector3::Scale(s, p));
  EXPECT_TRUE(m.GetPosition() == t);
  // The scale factors give 2 * 0.5 * 3 = 3.
  EXPECT_NEAR(m.Determinant(), 3.0f, 1e-4f) << "rotation keeps volume; scale multiplies it";
  EXPECT_TRUE(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)) == p);
  const Matrix4x4 product = m * m.Inverse();
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1 : 0, 1e-5f) << i << "," << j;
  }
  // A scale of 0 on y makes the determinant 0; the result is the zero matrix rather than an
  // exception or infinities.
  EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).Inverse().Exactly(Matrix4x4::Zero())) << "singular";
  EXPECT_TRUE((Matrix4x4::Translate(t) * Matrix4x4::Rotate(r)).MultiplyPoint3x4(p) == r * p + t) << "b applies first";
  EXPECT_TRUE(m.Transposed().Transposed().Exactly(m));
  EXPECT_TRUE(m.GetColumn(3).XYZ() == t);
  EXPECT_THROW(m.GetRow(4), std::out_of_range);
  Matrix4x4 projective;
  projective.m[3][2] = 1;  // w = z
  // With 0 here, w is just z: for (2, 4, 2) it is 2, giving (1, 2, 1). A 1 would make w 3.
  projective.m[3][3] = 0;
  EXPECT_TRUE(projective.MultiplyPoint({2, 4, 2}) == Vector3(1, 2, 1)) << "divides by w";
}

}  // namespace
}  // namespace cairn::engine
