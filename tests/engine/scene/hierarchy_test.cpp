// The transform hierarchy: world poses through parents, keeping the world or the local pose on a
// move, the moves that are refused, sibling order, and lookups by name and path.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/math_text.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::test {
namespace {

// Builds small transform trees from round numbers and compares what they report with poses worked
// out by hand. Vectors are compared by the length of their difference, which must stay below 1e-4,
// so rounding in the rotation and matrix arithmetic does not fail a test; identity, sibling
// indices and refusals are compared exactly. Each test has its own harness, but within a test a
// step starts from the pose or order the step before left, so moving a call changes the values
// expected after it.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_LT((actual - expected).Magnitude(), 1e-4f) << what << ": got " << actual << ", want " << expected;
}

TEST(Hierarchy, WorldPoseThroughParents) {
  EngineHarness h;
  Transform& parent = h.world.CreateObject("parent").GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  Transform& child = h.world.CreateObject("child", &parent).GetTransform();
  child.SetLocalPosition({0, 0, 1});
  child.SetLocalRotation(Quaternion::Euler(0, 90, 0));

  // The parent doubles (0,0,1) to (0,0,2), its quarter turn about y makes that (2,0,0), and its
  // position adds (10,0,0).
  ExpectNear(child.Position(), {12, 0, 0}, "one local unit forward, turned right and doubled");
  EXPECT_TRUE(child.Rotation() == Quaternion::Euler(0, 180, 0));
  ExpectNear(child.Forward(), Vector3::Back(), "two quarter turns");
  ExpectNear(child.LossyScale(), {2, 2, 2}, "lossy scale");
  // The child is turned by 90 + 90 = 180 degrees and scaled by 2 in the world. A point takes
  // scale, turn and position: (0,0,1) becomes (0,0,-2), then (12,0,-2). A vector leaves out the
  // position, and a direction the scale as well.
  ExpectNear(child.TransformPoint({0, 0, 1}), {12, 0, -2}, "point");
  ExpectNear(child.TransformDirection({0, 0, 1}), Vector3::Back(), "direction keeps its length");
  ExpectNear(child.TransformVector({0, 0, 1}), {0, 0, -2}, "vector takes the scale");
  // Three different components, so a swapped axis would show.
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3}, "point round trip");
  ExpectNear(child.InverseTransformVector(child.TransformVector({1, 2, 3})), {1, 2, 3}, "vector round trip");
  ExpectNear(child.LocalToWorldMatrix().MultiplyPoint3x4({1, 2, 3}), child.TransformPoint({1, 2, 3}), "matrix");
  ExpectNear(child.WorldToLocalMatrix().MultiplyPoint3x4(child.Position()), Vector3::Zero(), "inverse matrix");

  child.SetPosition({0, 5, 0});
  ExpectNear(child.Position(), {0, 5, 0}, "set world position under a parent");
  child.SetRotation(Quaternion::Identity());
  EXPECT_TRUE(child.Rotation() == Quaternion::Identity());
  // The parent is still turned by 90 degrees, so the child needs -90 locally to stand unturned in
  // the world.
  EXPECT_TRUE(child.LocalRotation() == Quaternion::Euler(0, -90, 0));
}

TEST(Hierarchy, MovingKeepsTheWorldOrTheLocalPose) {
  EngineHarness h;
  Transform& a = h.world.CreateObject("a").GetTransform();
  a.SetPosition({5, 0, 0});
  a.SetLocalScale({2, 1, 1});
  Transform& o = h.world.CreateObject("o").GetTransform();
  o.SetPosition({1, 1, 1});

  // Without a second argument the world pose is kept. On x the local value becomes (1 - 5) / 2 =
  // -2, since the parent stands at 5 and scales x by 2; y and z stay 1.
  o.SetParent(&a);
  ExpectNear(o.Position(), {1, 1, 1}, "world pose kept");
  ExpectNear(o.LossyScale(), {1, 1, 1}, "world scale kept");
  ExpectNear(o.LocalPosition(), {-2, 1, 1}, "local pose adjusted");
  // False keeps the local numbers, which without a parent are read as world ones.
  o.SetParent(nullptr, false);
  ExpectNear(o.Position(), {-2, 1, 1}, "local pose kept, so the world pose moves");
  EXPECT_EQ(o.Parent(), nullptr);
}

TEST(Hierarchy, RefusedMoves) {
  EngineHarness h;
  EngineHarness other;
  Transform& root = h.world.CreateObject("root").GetTransform();
  Transform& child = h.world.CreateObject("child", &root).GetTransform();
  Transform& grandchild = h.world.CreateObject("grandchild", &child).GetTransform();
  Transform& templ = h.world.CreateTemplate("t").GetTransform();
  Transform& foreign = other.world.CreateObject("foreign").GetTransform();
  // The new parent is two levels down, so looking at direct children would not be enough to refuse
  // this.
  EXPECT_THROW(root.SetParent(&grandchild), std::invalid_argument) << "below itself";
  EXPECT_THROW(root.SetParent(&root), std::invalid_argument) << "itself";
  EXPECT_THROW(root.SetParent(&templ), std::invalid_argument) << "scene object under a template";
  EXPECT_THROW(templ.SetParent(&root), std::invalid_argument) << "template under a scene object";
  EXPECT_THROW(root.SetParent(&foreign), std::invalid_argument) << "another world";
  // Checked after the five refusals: a move that throws must leave the tree as it was.
  EXPECT_EQ(grandchild.Parent(), &child) << "nothing moved";
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_TRUE(h.world.CreateObject("in template", &templ).IsTemplate()) << "children of templates are templates";
}

TEST(Hierarchy, SiblingOrderAndLookups) {
  EngineHarness h;
  Transform& root = h.world.CreateObject("Canvas").GetTransform();
  Transform& a = h.world.CreateObject("A", &root).GetTransform();
  Transform& b = h.world.CreateObject("B", &root).GetTransform();
  Transform& c = h.world.CreateObject("C", &root).GetTransform();
  Transform& deep = h.world.CreateObject("Deep", &b).GetTransform();
  deep.GetGameObject().SetActive(false);

  EXPECT_EQ(b.GetSiblingIndex(), 1);
  // The order is now C, A, B; moving A to the end below makes it C, B, A.
  c.SetAsFirstSibling();
  EXPECT_EQ(&root.GetChild(0), &c);
  a.SetSiblingIndex(99);
  EXPECT_EQ(&root.GetChild(2), &a) << "clamped to the last place";
  EXPECT_EQ(a.GetSiblingIndex(), 2);
  EXPECT_THROW(root.GetChild(3), std::out_of_range);

  Transform& second = h.world.CreateObject("Second root").GetTransform();
  EXPECT_EQ(second.GetSiblingIndex(), 1) << "roots are ordered too";
  // Puts "Second root" at 0, which pushes Canvas from 0 to 1.
  second.SetAsFirstSibling();
  EXPECT_EQ(root.GetSiblingIndex(), 1);

  EXPECT_EQ(root.Find("B"), &b);
  EXPECT_EQ(root.Find("B/Deep"), &deep) << "inactive ones are found";
  EXPECT_EQ(root.Find("Deep"), nullptr) << "a plain name looks at children only";
  EXPECT_EQ(root.Find("B/Nope"), nullptr);
  EXPECT_EQ(root.Find(""), nullptr);
  EXPECT_TRUE(deep.IsChildOf(root));
  // A transform counts as a child of itself.
  EXPECT_TRUE(deep.IsChildOf(deep));
  EXPECT_FALSE(root.IsChildOf(deep));
  EXPECT_EQ(&deep.Root(), &root);
}

TEST(Hierarchy, Movement) {
  EngineHarness h;
  Transform& t = h.world.CreateObject("o").GetTransform();
  t.Translate({0, 0, 2});
  ExpectNear(t.Position(), {0, 0, 2}, "translate");
  t.Rotate({0, 90, 0});
  ExpectNear(t.Forward(), Vector3::Right(), "rotate by Euler degrees");
  // Translate uses the object's own axes by default. Its forward is now +x, so one unit leads from
  // (0,0,2) to (1,0,2).
  t.Translate({0, 0, 1});
  ExpectNear(t.Position(), {1, 0, 2}, "translate along its own forward");
  t.Translate({0, 0, 1}, Space::World);
  ExpectNear(t.Position(), {1, 0, 3}, "translate in world axes");
  t.Rotate(Vector3::Up(), -90, Space::World);
  ExpectNear(t.Forward(), Vector3::Forward(), "rotate about a world axis");
  t.LookAt({1, 0, 10});
  ExpectNear(t.Forward(), Vector3::Forward(), "look at");
  // The target is where the object stands, so there is no direction to face and the rotation
  // stays.
  t.LookAt({1, 0, 3});
  ExpectNear(t.Forward(), Vector3::Forward(), "looking at its own position changes nothing");
  // The offset from the pivot is (1,0,0); a quarter turn about up makes it (0,0,-1), which gives
  // (0,0,2).
  t.RotateAround({0, 0, 3}, Vector3::Up(), 90);
  ExpectNear(t.Position(), {0, 0, 2}, "rotate around a point");
  ExpectNear(t.Forward(), Vector3::Right(), "and turn with it");
  t.SetEulerAngles({0, 270, 0});
  ExpectNear(t.EulerAngles(), {0, 270, 0}, "Euler angles");
  // At a pitch of -90 yaw and roll turn about the same axis, so many triples describe this
  // rotation; the one expected back has the whole turn in yaw and none in roll.
  t.SetLocalEulerAngles({-90, 135, 0});
  ExpectNear(t.LocalEulerAngles(), {270, 135, 0}, "local Euler angles read back in [0, 360)");
}

}  // namespace
}  // namespace cairn::engine::test
