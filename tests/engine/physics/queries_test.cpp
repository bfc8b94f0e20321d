// Ray casts, box overlaps and closest points against the test island, and how the queries see
// changes of transforms, layers, triggers and enabled switches without waiting for a step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test {
namespace {

// Used for distances, points and normals alike. The test of posed and round shapes allows more, as
// its casts are iterative.
constexpr float kTolerance = 1e-3f;

class PhysicsQueries : public EngineTest {
 protected:
  TestIsland island{world};
  PhysicsWorld& physics = PhysicsWorld::Of(world);

  LayerMask Mask(std::initializer_list<std::string_view> names) const { return world.Layers().GetMask(names); }
};

// Turns a miss into an empty name, so a miss and a hit on the wrong collider both fail as a plain
// comparison of strings.
std::string NameOf(const std::optional<RaycastHit>& hit) { return hit ? hit->Collider->Name() : ""; }

TEST_F(PhysicsQueries, RaycastsMeetTheFirstColliderOnTheirLayersAndReportWhereAndHowFar) {
  // Point, Normal and Distance are read only when a hit is expected, so rows that expect a miss
  // leave them blank.
  struct Case {
    const char* Name;
    Vector3 Origin;
    Vector3 Direction;
    float MaxDistance;
    LayerMask Layers;
    QueryTriggerInteraction Triggers;
    std::string Expected;  // the collider hit, empty for none
    Vector3 Point;
    Vector3 Normal;
    float Distance;
  };
  const LayerMask all = LayerMask::Everything();
  const auto collide = QueryTriggerInteraction::Collide;
  const auto ignore = QueryTriggerInteraction::Ignore;
  // The slanted ray drops 1 for each 1 it moves along z. At the wall's face, z 4.5, it is still at
  // y 3.5, above the top at 3. It comes down to y 3 at z 5, having travelled 3 times the square
  // root of 2, or 4.2426. Distances are in world units whatever the direction's length: the one of
  // length 7 still reports 4.5.
  const std::vector<Case> cases = {
      {"straight down onto the ground", {3, 10, -2}, Vector3::Down(), kInfinity, all, collide, "Ground", {3, 0, -2}, Vector3::Up(), 10},
      {"into the wall's face; the direction need not be a unit", {2, 1, 0}, {0, 0, 7}, kInfinity, all, collide, "Wall", {2, 1, 4.5f}, Vector3::Back(), 4.5f},
      {"a slanted ray comes down on the wall's top", {0, 6, 2}, {0, -1, 1}, kInfinity, all, collide, "Wall", {0, 3, 5}, Vector3::Up(), 4.2426f},
      {"short of the wall", {2, 1, 0}, Vector3::Forward(), 4.4f, all, collide, "", {}, {}, 0},
      {"the wall's layer left out: the ray passes it", {2, 1, 0}, Vector3::Forward(), 30, Mask({"Ground"}), collide, "", {}, {}, 0},
      {"a trigger is hit by default", {-15, 5, -15}, Vector3::Down(), kInfinity, all, collide, "ZoneLeave", {-15, 2, -15}, Vector3::Up(), 3},
      {"a trigger on the mask only", {-15, 5, -15}, Vector3::Down(), kInfinity, Mask({"ZoneLeave", "SubLocationEnter"}), collide, "ZoneLeave", {-15, 2, -15}, Vector3::Up(), 3},
      {"triggers ignored: the ground below", {-15, 5, -15}, Vector3::Down(), kInfinity, all, ignore, "Ground", {-15, 0, -15}, Vector3::Up(), 5},
      {"from inside the wall nothing of it is hit", {0, 1.5f, 5}, Vector3::Forward(), kInfinity, all, collide, "", {}, {}, 0},
      {"a direction without length hits nothing", {3, 10, -2}, Vector3::Zero(), kInfinity, all, collide, "", {}, {}, 0},
      {"off the island's edge into the void", {25, 10, 0}, Vector3::Down(), kInfinity, all, collide, "", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto hit = physics.Raycast(c.Origin, c.Direction, c.MaxDistance, c.Layers, c.Triggers);
    // Has to stop the test on a mismatch, because the lines below read through the optional.
    ASSERT_EQ(c.Expected, NameOf(hit));
    if (!hit) continue;
    EXPECT_NEAR3(c.Point, hit->Point, kTolerance);
    EXPECT_NEAR3(c.Normal, hit->Normal, kTolerance);
    EXPECT_NEAR(c.Distance, hit->Distance, kTolerance);
    // Compares addresses: the hit must hand out the collider's own transform, not one that merely
    // has the same pose.
    EXPECT_EQ(&hit->Collider->GetTransform(), &hit->GetTransform());
    EXPECT_EQ(nullptr, hit->Rigidbody);
  }
}

// The ray starts at x 0, so each distance is also the x of the face it enters: 9 for the west wall
// and 14 for the east. Names are compared unsorted, which checks the order too.
TEST_F(PhysicsQueries, RaycastAllReturnsEveryColliderAlongTheRayNearestFirst) {
  // Along x at the pen's middle: in through its west wall, out through its east wall.
  const auto hits = physics.RaycastAll({0, 1, -12}, Vector3::Right(), 30.0f);
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const RaycastHit& h : hits) {
    names.push_back(h.Collider->Name());
    distances.push_back(h.Distance);
  }
  EXPECT_EQ((std::vector<std::string>{"PenWest", "PenEast"}), names);
  ASSERT_EQ(2u, distances.size());
  EXPECT_NEAR(9.0f, distances[0], kTolerance);
  EXPECT_NEAR(14.0f, distances[1], kTolerance);
  // The ray runs level at y 1 and never meets the ground, so with the walls masked out nothing is
  // left.
  EXPECT_TRUE(physics.RaycastAll({0, 1, -12}, Vector3::Right(), 30.0f, Mask({"Ground"})).empty());
}

TEST_F(PhysicsQueries, ShapesOtherThanBoxesAndPosedObjectsAreHitWhereTheyStand) {
  GameObject& post = world.CreateObject("Post");
  post.GetTransform().SetPosition({0, 1, -5});
  post.AddComponent<CapsuleCollider>();  // radius 0.5, 2 high, upright
  GameObject& log = world.CreateObject("Log");
  log.GetTransform().SetPosition({-5, 0.5f, -5});
  log.GetTransform().SetEulerAngles({0, 0, 90});  // the capsule lies along x
  // Half of the height of 4 is 2, so the capsule reaches from x -7 to -3 with its round ends
  // included.
  log.AddComponent<CapsuleCollider>().SetHeight(4.0f);
  GameObject& crate = world.CreateObject("Crate");
  crate.GetTransform().SetPosition({5, 1, -5});
  crate.GetTransform().SetEulerAngles({0, 45, 0});
  crate.GetTransform().SetLocalScale({2, 2, 2});
  crate.AddComponent<BoxCollider>();  // 2 x 2 x 2 once scaled, turned 45 degrees
  GameObject& rock = world.CreateObject("Rock");
  rock.GetTransform().SetPosition({0, 0, -8});
  // The hull's height falls from 2 at the middle to 0 at 1 unit out, so half a unit along x the
  // face is at y 1, where the downward ray must meet it.
  rock.AddComponent<MeshCollider>().SetPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}});  // a pyramid

  struct Case {
    const char* Name;
    Vector3 Origin;
    Vector3 Direction;
    std::string Expected;
    Vector3 Point;
  };
  // The turned box has half sides of 1 once scaled, so its corner stands 1.41421 from the centre
  // toward the ray.
  const std::vector<Case> cases = {
      {"the upright capsule's side", {-3, 1, -5}, Vector3::Right(), "Post", {-0.5f, 1, -5}},
      {"the upright capsule's round top", {0, 5, -5}, Vector3::Down(), "Post", {0, 2, -5}},
      {"the lying capsule's end", {-10, 0.5f, -5}, Vector3::Right(), "Log", {-7, 0.5f, -5}},
      {"the turned box's corner", {5, 1, -10}, Vector3::Forward(), "Crate", {5, 1, -5 - 1.41421f}},
      {"the hull's sloping face", {0.5f, 5, -8}, Vector3::Down(), "Rock", {0.5f, 1, -8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto hit = physics.Raycast(c.Origin, c.Direction);
    ASSERT_EQ(c.Expected, NameOf(hit));
    // Round shapes are met by an iterative cast, a few thousandths off.
    EXPECT_LT(Vector3::Distance(c.Point, hit->Point), 5e-3f);
  }
}

// No frame is stepped anywhere in this test, so every change has to reach the queries by itself.
// The changes build on one another: the position and scale set early still count in the later
// distances.
TEST_F(PhysicsQueries, QueriesSeeMovedScaledDisabledAndRelayeredCollidersAtOnce) {
  const Vector3 origin{2, 1, 0};
  ASSERT_EQ("Wall", NameOf(physics.Raycast(origin, Vector3::Forward())));

  // The wall is 1 thick, so with its centre at z 8 the near face is at 7.5.
  island.Wall->GetTransform().SetPosition({0, 1.5f, 8});
  auto hit = physics.Raycast(origin, Vector3::Forward());
  ASSERT_EQ("Wall", NameOf(hit));
  EXPECT_NEAR(7.5f, hit->Distance, kTolerance);

  island.Wall->GetTransform().SetLocalScale({1, 1, 3});  // 3 thick now: its near face at z 6.5
  hit = physics.Raycast(origin, Vector3::Forward());
  ASSERT_EQ("Wall", NameOf(hit));
  EXPECT_NEAR(6.5f, hit->Distance, kTolerance);

  // Two ways out of the queries are tried in turn, the component switched off and then the whole
  // object. Each is undone before the next, or the following miss would prove nothing.
  island.Wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ("", NameOf(physics.Raycast(origin, Vector3::Forward())));
  island.Wall->GetComponent<BoxCollider>()->SetEnabled(true);
  island.Wall->SetActive(false);
  EXPECT_EQ("", NameOf(physics.Raycast(origin, Vector3::Forward())));
  island.Wall->SetActive(true);

  // Checked from both sides: the old layer's mask must lose the wall and the new one's must find
  // it.
  island.Wall->SetLayer(TestIsland::kPlayerLayer);
  EXPECT_EQ("", NameOf(physics.Raycast(origin, Vector3::Forward(), kInfinity, Mask({"Walls"}))));
  EXPECT_EQ("Wall", NameOf(physics.Raycast(origin, Vector3::Forward(), kInfinity, Mask({"Player"}))));

  // The scale of 3 along z still holds, so the depth is 5 x 3 = 15 and the near face is at 8 - 7.5
  // = 0.5. The ray's origin at z 0 stays just outside, as a ray from inside would hit nothing.
  island.Wall->GetComponent<BoxCollider>()->SetSize({20, 3, 5});  // 15 thick once scaled
  hit = physics.Raycast(origin, Vector3::Forward());
  ASSERT_EQ("Wall", NameOf(hit));
  EXPECT_NEAR(0.5f, hit->Distance, kTolerance);

  world.DestroyImmediate(*island.Wall);
  EXPECT_EQ("", NameOf(physics.Raycast(origin, Vector3::Forward())));
}

// Each check is a sum of x offsets down the chain: raft, cart, crate. Rays at the old place must
// miss and at the new place must hit, so a stale pose fails either way.
TEST_F(PhysicsQueries, TheNextQuerySeesCollidersMovedThroughTheirParentsOrParentedElsewhere) {
  // A crate on a cart on a raft, each a step along x from the one above; rays along z at the
  // crate's height say where the crate is.
  GameObject& raft = world.CreateObject("Raft");
  GameObject& cart = world.CreateObject("Cart", &raft.GetTransform());
  cart.GetTransform().SetLocalPosition({1, 0, 0});
  GameObject& crate = TestIsland::AddBox(world, "Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0);
  // False keeps the local pose instead of the world pose, so the crate's place follows from the
  // offsets alone.
  crate.GetTransform().SetParent(&cart.GetTransform(), false);
  crate.GetTransform().SetLocalPosition({1, 10, 0});
  // The crate is 0.5 wide, so it is found only within 0.25 of x. At height 10 the ray passes above
  // the island's walls and the ground, and z runs from -5 to 5.
  const auto crateAt = [&](float x) { return NameOf(physics.Raycast({x, 10, -5}, Vector3::Forward(), 10.0f)); };
  ASSERT_EQ("Crate", crateAt(2));

  // The crate is two levels below the object that moved: 3 + 1 + 1 = 5.
  raft.GetTransform().SetPosition({3, 0, 0});  // the grandparent moves
  EXPECT_EQ("", crateAt(2));
  EXPECT_EQ("Crate", crateAt(5));

  // The raft and the cart both move before the next query: one walk takes both along.
  raft.GetTransform().SetPosition({6, 0, 0});
  // 6 - 1 + 1 = 6. Had only one of the two moves been taken along, the crate would be at 8 or 3.
  cart.GetTransform().SetLocalPosition({-1, 0, 0});
  EXPECT_EQ("Crate", crateAt(6));
  // Then the crate alone, below the parent that changed last before that query.
  crate.GetTransform().SetLocalPosition({2, 10, 0});
  // 6 - 1 + 2 = 7: a child's own change must be seen although its parents were already brought up
  // to date by the query before.
  EXPECT_EQ("Crate", crateAt(7));
  crate.GetTransform().SetLocalPosition({1, 10, 0});

  // Moved under another parent keeping its local pose, and that parent turned a quarter about y
  // in the same breath: the crate's local x now runs along the world's -z.
  GameObject& boat = world.CreateObject("Boat");
  boat.GetTransform().SetPosition({-4, 0, 0});
  crate.GetTransform().SetParent(&boat.GetTransform(), false);
  boat.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_EQ("", crateAt(6));
  EXPECT_EQ("Crate", crateAt(-4));
  // The ray along z only shows that x is -4, which a turn the other way would give as well. This
  // one crosses at z -1 and so settles the direction of the turn.
  EXPECT_EQ("Crate", NameOf(physics.Raycast({-10, 10, -1}, Vector3::Right(), 10.0f)));

  // A body on the raft goes with it, the raft moved by hand.
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  // The collider existed before the body, so this also covers a collider that gains a body later.
  // Its pose must still follow the parent without a step.
  body.SetIsKinematic(true);
  crate.GetTransform().SetParent(&raft.GetTransform(), false);
  crate.GetTransform().SetLocalPosition({0, 10, 0});
  EXPECT_EQ("Crate", crateAt(6));
  raft.GetTransform().SetPosition({-2, 0, 0});
  const auto hit = physics.Raycast({-2, 10, -5}, Vector3::Forward(), 10.0f);
  ASSERT_EQ("Crate", NameOf(hit));
  // The same collider now reports a body, which the hit must carry along with the new place.
  EXPECT_EQ(&body, hit->Rigidbody);

  // What changed and went before the next query leaves nothing behind.
  cart.GetTransform().SetLocalPosition({2, 0, 0});
  // The cart is destroyed with a change still waiting to be seen. The crate hangs directly from
  // the raft by now, so it has to stay and follow the raft to 9.
  world.DestroyImmediate(cart);
  raft.GetTransform().SetPosition({9, 0, 0});
  EXPECT_EQ("Crate", crateAt(9));
}

// Sorted, because the tests don't depend on the order in which overlaps are returned. The expected
// lists must therefore be in alphabetical order.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (const Collider* c : colliders) names.push_back(c->Name());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PhysicsQueries, BoxOverlapsFindWhatTheyCutIntoOnTheirLayers) {
  // HalfExtents are measured from the centre along the box's own axes, before Orientation turns
  // it.
  struct Case {
    const char* Name;
    Vector3 Center;
    Vector3 HalfExtents;
    Quaternion Orientation;
    LayerMask Layers;
    QueryTriggerInteraction Triggers;
    std::vector<std::string> Expected;
  };
  const LayerMask all = LayerMask::Everything();
  const auto collide = QueryTriggerInteraction::Collide;
  const auto ignore = QueryTriggerInteraction::Ignore;
  const Quaternion none = Quaternion::Identity();
  // The long box at z 3 reaches z 3.2 as it lies, short of the wall's face at 4.5. Turned a
  // quarter, its half length of 3 runs along z and it reaches 6. At y 0.8 to 1.2 it never touches
  // the ground, so the wall is the one collider it can find. The box sunk into the ground has its
  // bottom at 0.4 - 0.5 = -0.1.
  const std::vector<Case> cases = {
      {"in the open air", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, none, all, collide, {}},
      {"sunk a little into the ground", {0, 0.4f, 0}, {0.5f, 0.5f, 0.5f}, none, all, collide, {"Ground"}},
      {"across the wall and the ground", {0, 1, 5}, {1, 1.5f, 1}, none, all, collide, {"Ground", "Wall"}},
      {"the same, walls only", {0, 1, 5}, {1, 1.5f, 1}, none, Mask({"Walls"}), collide, {"Wall"}},
      {"a long box along x stops short of the wall", {0, 1, 3}, {3, 0.2f, 0.2f}, none, all, collide, {}},
      {"the same turned along z reaches it", {0, 1, 3}, {3, 0.2f, 0.2f}, Quaternion::Euler(0, 90, 0), all, collide, {"Wall"}},
      {"inside the zone trigger", {-15, 1, -15}, {0.5f, 0.5f, 0.5f}, none, all, collide, {"ZoneLeave"}},
      {"inside the zone trigger, triggers ignored", {-15, 1, -15}, {0.5f, 0.5f, 0.5f}, none, all, ignore, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Expected, Names(physics.OverlapBox(c.Center, c.HalfExtents, c.Orientation, c.Layers, c.Triggers)));
  }
}

TEST_F(PhysicsQueries, TheClosestPointOfAColliderIsOnItsSurfaceOrThePointItselfInside) {
  GameObject& post = world.CreateObject("Post");
  post.GetTransform().SetPosition({0, 1, -5});
  post.AddComponent<CapsuleCollider>();
  GameObject& turned = TestIsland::AddBox(world, "Turned", {5, 1, -5}, {2, 2, 2}, 0);
  // Turned after its collider was added and with no step before the checks, so the closest point
  // must come from the current pose.
  turned.GetTransform().SetEulerAngles({0, 45, 0});

  struct Case {
    const char* Name;
    const GameObject* Object;
    Vector3 Position;
    Vector3 Expected;
  };
  // The wall spans x -10 to 10, y 0 to 3 and z 4.5 to 5.5. A point outside an unturned box is
  // clamped axis by axis, so (12, 5, 8) gives the corner (10, 3, 5.5), while a point within all
  // three ranges comes back as it is.
  const std::vector<Case> cases = {
      {"in front of the wall's face", island.Wall, {2, 1, 0}, {2, 1, 4.5f}},
      {"beyond the wall's corner", island.Wall, {12, 5, 8}, {10, 3, 5.5f}},
      {"inside the wall", island.Wall, {2, 1, 5}, {2, 1, 5}},
      {"on the wall's face", island.Wall, {2, 1, 4.5f}, {2, 1, 4.5f}},
      {"beside the capsule", &post, {3, 1, -5}, {0.5f, 1, -5}},
      {"above the capsule", &post, {0, 5, -5}, {0, 2, -5}},
      {"in front of the turned box's edge", &turned, {5, 1, -10}, {5, 1, -5 - 1.41421f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_NEAR3(c.Expected, c.Object->GetComponent<Collider>()->ClosestPoint(c.Position), kTolerance);
  }
  // The fog's test: a point is inside or on a box when its closest point is the point itself.
  auto* wall = island.Wall->GetComponent<Collider>();
  EXPECT_LT((wall->ClosestPoint({2, 1, 5}) - Vector3(2, 1, 5)).SqrMagnitude(), 9.9999994e-11f);
  // Half a unit in front of the face the squared distance is 0.25, far over the limit, while the
  // point inside gives next to nothing.
  EXPECT_GT((wall->ClosestPoint({2, 1, 4}) - Vector3(2, 1, 4)).SqrMagnitude(), 9.9999994e-11f);
  // Out of the physics world, a collider has no surface to offer.
  wall->SetEnabled(false);
  // While enabled, the wall would answer with z 4.5 here. Disabled, it returns the point asked
  // about, so the test above would count every point as inside: a caller has to check that the
  // collider is enabled first.
  EXPECT_TRUE(wall->ClosestPoint({2, 1, 0}).Exactly({2, 1, 0}));
}

}  // namespace
}  // namespace cairn::engine::test
