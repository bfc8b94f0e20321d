// The world markers on the engine's test island: way lines snapped to the navigation mesh
// (the player's a straight line of at most 4, another object's the path round the wall), left
// as they were when an end or the path cannot be found, fading and looping; cast indicators
// sized, turned and filled on their own material copies; the interaction icon and use bar over
// an object following its selection and use; a billboard facing the camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/components/selector.h"
#include "client/character/components/way_notifier.h"
#include "client/character/components/world_marker_templates.h"
#include "client/character/components/world_object_indicators.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/navigation.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/world_object_doubles.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;

class WorldMarkersTest : public engine::test::EngineTest {
 protected:
  // The way lines need the mesh to snap to and to find paths on, so it is built before any test
  // creates a notifier.
  WorldMarkersTest() {
    island.BuildNavMesh();
    InstallWorldMarkerTemplates(world);
  }
  // Refers to the line's live points. A test that compares them after a later change takes a copy
  // first.
  const std::vector<Vector3>& Line(WayNotifier& notifier) { return notifier.Line()->Positions(); }
  // Adds up the distances between neighbouring points. Starting at 1 makes an empty list or a
  // single point give 0.
  static float Length(const std::vector<Vector3>& points) {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
    return length;
  }

  engine::test::TestIsland island{world};
};

TEST_F(WorldMarkersTest, ThePlayersWayIsAStraightLineOfAtMostFourFromItsSnappedPlace) {
  engine::GameObject& player = world.CreateObject("Player");
  // Half a unit above the ground, so the start has to be snapped down to the mesh before the
  // line's height is added.
  player.GetTransform().SetPosition({0, 0.5f, -2});
  engine::GameObject& target = world.CreateObject("Target");
  target.GetTransform().SetPosition({10, 0, -2});
  PlayerWayNotifier& way = player.AddComponent<PlayerWayNotifier>();
  way.Setup(target.GetTransform());
  way.Play();
  ASSERT_NE(way.Notifier(), nullptr);
  const std::vector<Vector3> line = Line(*way.Notifier());
  ASSERT_EQ(line.size(), 2u);
  const Vector3 snapped = engine::Navigation::Of(world).SamplePosition({0, 0.5f, -2}, 10, engine::kAllAreas)->Position;
  EXPECT_NEAR3(snapped + Vector3(0, 1, 0), line[0], 1e-4f);  // a height of 1 over the mesh
  // The target is 10 away, so the line is cut to 4 and does not reach it.
  EXPECT_NEAR(Vector3::Distance(line[0], line[1]), 4.0f, 1e-3f);
  // Of a length of 4, more than 3.9 must go along x, so the line hardly strays from the target's
  // direction.
  EXPECT_GT(line[1].x, line[0].x + 3.9f) << "toward the target";

  // It follows the player, and goes with a paused notifier.
  player.GetTransform().SetPosition({0, 0, -6});
  Step();
  EXPECT_NEAR(Line(*way.Notifier())[0].z, -6.0f, 0.3f);
  way.Pause();
  // Pausing does two things: it empties the line, and it switches the notifier's object off.
  EXPECT_EQ(way.Notifier()->Line()->PositionCount(), 0);
  EXPECT_FALSE(way.Notifier()->GetGameObject().ActiveSelf());
}

TEST_F(WorldMarkersTest, AnObjectsWayRunsRoundTheWallAndAWayThatCannotBeFoundLeavesTheLineAsItWas) {
  engine::GameObject& raft = world.CreateObject("Raft");
  raft.GetTransform().SetPosition({0, 0, -2});
  engine::GameObject& goal = world.CreateObject("Goal");
  goal.GetTransform().SetPosition({0, 0, 10});
  ToTargetWayNotifier& way = raft.AddComponent<ToTargetWayNotifier>();
  // Set before the way is set up and played, so the route material checked below already carries
  // the colour.
  way._overrideColor = true;
  way._color = engine::Color{0, 1, 0, 1};
  way.Setup(goal.GetTransform(), WayNotifier::Type::DefaultGm);
  way.Play();
  WayNotifier& notifier = *way.Notifier();
  // A copy, because the cases at the end compare the line with it after further calls.
  const std::vector<Vector3> drawn = Line(notifier);
  // A straight way has two points; a third is the least that a bend round the wall needs.
  ASSERT_GE(drawn.size(), 3u) << "round the wall's end";
  EXPECT_LE(drawn.size(), static_cast<std::size_t>(WayNotifier::kMaxCorners));
  EXPECT_NEAR(drawn.back().x, 0.0f, 0.3f);
  EXPECT_NEAR(drawn.back().z, 10.0f, 0.3f);
  EXPECT_NEAR(drawn.back().y, 0.05f, 0.3f) << "the object's height offset";
  // Straight through the wall the distance is 12, from z = -2 to z = 10. Round an end at about
  // (9.5, 5) it is about 11.8 + 10.7 = 22.5.
  EXPECT_GT(Length(drawn), 20.0f) << "not through the wall";
  // Looks at the line's corners, none of which may lie within the wall's strip. The length check
  // above covers the stretches between them.
  for (const Vector3& p : drawn) EXPECT_FALSE(p.x < 9.5f && p.z > 4.4f && p.z < 5.6f) << "on the wall at " << p.x;
  EXPECT_EQ(notifier.RouteMaterial()->GetColor("_color"), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(notifier.RouteMaterial()->RenderQueue(), 3000);
  EXPECT_NEAR3(Vector3(0.1f, 0.1f, 0.1f), notifier.GetTransform().LocalScale(), 1e-6f);

  // Each row spoils one end and leaves the other on the mesh, so both lookups are tested by
  // themselves.
  const struct {
    const char* name;
    Vector3 start, end;
  } unfound[] = {
      {"a start far off the mesh", {0, 0, 60}, {0, 0, 10}},
      {"an end far off the mesh", {0, 0, -2}, {60, 0, 0}},
  };
  for (const auto& c : unfound) {
    SCOPED_TRACE(c.name);
    notifier.ShowWay(c.start, c.end, 0.5f, 10, true);
    // Exact equality: the line may be neither emptied nor partly redrawn when the way is not
    // found.
    EXPECT_EQ(Line(notifier), drawn);
  }
}

TEST_F(WorldMarkersTest, ALineFadesAfterItsTimerAndALoopingOneComesBackAtFullOpacity) {
  WayNotifier* notifier = WayNotifier::Get(world, WayNotifier::Type::Default, false, 1e9f);
  ASSERT_NE(notifier, nullptr);
  // Full opacity lasts 0.5 seconds here, and the last argument makes the way loop.
  notifier->ShowWay({0, 0, -2}, {6, 0, -2}, 0.5f, 10, true);
  ASSERT_FALSE(Line(*notifier).empty());
  RunFor(0.45f);
  EXPECT_FLOAT_EQ(notifier->AlphaFade(), 1.0f) << "full for the timer";
  EXPECT_LT(notifier->RouteMaterial()->MainTextureOffset().x, -0.4f) << "the texture scrolls";
  // Now 0.75 seconds in, which is 0.25 past the timer: the fade has begun and has not reached its
  // end at 0.05.
  RunFor(0.3f);
  EXPECT_LT(notifier->AlphaFade(), 1.0f);
  EXPECT_GT(notifier->AlphaFade(), 0.05f);
  // 0.95 of fading later it is back.
  float lowest = 1;
  // Keeps the lowest opacity of the run, because a looping line jumps back to full and its value
  // at the end would not show how far it had faded.
  for (int i = 0; i < 90; ++i) {
    Step();
    lowest = std::min(lowest, notifier->AlphaFade());
  }
  // The fade ends at 0.05 and goes no lower; the small allowance is for rounding.
  EXPECT_GT(lowest, 0.05f - 1e-4f);
  EXPECT_LT(lowest, 0.3f);
  EXPECT_FALSE(Line(*notifier).empty()) << "a looping way is drawn again";

  // Not looping: cleared once faded.
  notifier->ShowWay({0, 0, -2}, {6, 0, -2}, 0.1f, 10, false);
  // 0.1 of timer and 0.95 of fading make 1.05 seconds, so the line must be cleared well within
  // 1.5.
  RunFor(1.5f);
  EXPECT_TRUE(Line(*notifier).empty());
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(WorldMarkersTest, CastIndicatorsScaleTurnAndFillOnTheirOwnMaterials) {
  const CastIndicator* sector = app.Resources().Load<CastIndicator>(kSectorCastIndicatorTemplate);
  ASSERT_NE(sector, nullptr);
  engine::GameObject& parent = world.CreateObject("Boss");
  // A scaled parent, so that the radius check below can tell a size in the world from a local one.
  parent.GetTransform().SetLocalScale({2, 2, 2});
  CastIndicator& a = world.Instantiate(*sector, &parent.GetTransform());
  CastIndicator& b = world.Instantiate(*sector, &parent.GetTransform());
  ASSERT_TRUE(a.IsInitialized());

  // The yaw is 180 less half the angle, which centres the sector: 90 gives 135, 360 gives 0 and 0
  // gives 180. The material's range goes from 0.5 at 0 through 0.25 at 90 to 0 at 360, so it is
  // not linear over the whole circle.
  const struct {
    float angle, yaw, range;
  } ranges[] = {{90, 135, 0.25f}, {360, 0, 0.0f}, {0, 180, 0.5f}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.angle);
    a.SetRange(r.angle);
    // Compares whole rotations, because at a pitch of -90 the separate Euler angles are not
    // unique.
    EXPECT_LT(engine::Quaternion::Angle(a.GetTransform().LocalRotation(), engine::Quaternion::Euler(-90, r.yaw, 0)), 0.01f);
    EXPECT_FLOAT_EQ(a.Material()->GetFloat(CastIndicator::Range), r.range);
  }
  a.SetRadius(3);
  // The size in the world is 3 times 1.1, whatever the parent's scale: under a parent of 2 the
  // local scale has to be 1.65.
  EXPECT_NEAR3(Vector3(3.3f, 3.3f, 3.3f), a.GetTransform().LossyScale(), 1e-4f);

  a.SetProgress(0.8f);
  // Set after the first one's progress: with a shared material this would overwrite the 0.8
  // checked next.
  b.SetProgress(0.2f);
  EXPECT_FLOAT_EQ(a.Material()->GetFloat(BaseCastIndicator::Progress), 0.8f);
  EXPECT_FLOAT_EQ(b.Material()->GetFloat(BaseCastIndicator::Progress), 0.2f) << "each fills its own copy";
  EXPECT_NE(a.Material(), b.Material());
  a.ChangePosition({1, 0, 2});
  EXPECT_NEAR3(Vector3(1, 0, 2), a.Transform().Position(), 1e-5f);
  a.SetActiveState(false);
  EXPECT_FALSE(a.GetGameObject().ActiveSelf());

  const PlaneCastIndicator* planeTemplate = app.Resources().Load<PlaneCastIndicator>(kPlaneCastIndicatorTemplate);
  ASSERT_NE(planeTemplate, nullptr);
  PlaneCastIndicator& plane = world.Instantiate(*planeTemplate);
  plane.SetSize({2, 4});
  // The same factor of 1.1 as for the radius: 2 gives 2.2 and 4 gives 4.4, and the third axis
  // stays 1.
  EXPECT_NEAR3(Vector3(2.2f, 4.4f, 1), plane.GetTransform().LocalScale(), 1e-5f);
  EXPECT_FLOAT_EQ(plane.FromCenter(), 2.2f);
  // Set before the move, since the offset is added when the position is changed: the height of 0
  // becomes 0.1.
  plane._offset = {0, 0.1f, 0};
  plane.ChangePosition({5, 0, 5});
  // Unturned: back along z by the centre distance.
  EXPECT_NEAR3(Vector3(5, 0.1f, 5 - 2.2f), plane.Transform().Position(), 1e-4f);
  ASSERT_NE(app.Resources().Load<CastIndicator>(kCircleCastIndicatorTemplate), nullptr);
  b.Destroy();
  // The destroyed indicator is gone from its parent after a frame. The one left is switched off
  // and still counts as a child.
  Step();
  EXPECT_EQ(parent.GetTransform().ChildCount(), 1u);
}

class WorldIconTest : public WorldMarkersTest {
 protected:
  // Adds the selector templates and two named pictures to the base set-up. Another icon name finds
  // no sprite, which the missing sprite case relies on.
  WorldIconTest() {
    InstallSelectorTemplates(world);
    app.Resources().AddPicture("chop_icon");
    app.Resources().AddPicture("pick_icon");
  }
  // Plain pointers to components that belong to the tree's object; they hold for as long as that
  // object exists.
  struct Tree {
    AimingTarget* Aim;
    testsupport::TestResource* Usable;
    WorldObjectInteractionVisualizer* View;
  };
  // The target and the resource go on first, so both are on the object when the visualizer is
  // added and initialized. The flag says whether the icon stays shown without a selection.
  Tree MakeTree(bool always) {
    engine::GameObject& tree = world.CreateObject("Tree");
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    Tree made{&tree.AddComponent<AimingTarget>(setup), &tree.AddComponent<testsupport::TestResource>("palm_tree"), nullptr};
    made.View = &tree.AddComponent<WorldObjectInteractionVisualizer>();
    made.View->Initialize("chop_icon", always);
    return made;
  }
  // Folds the icon's state into one string for the checks. An icon that is missing and one that is
  // not shown both read as hidden, while one shown without a sprite reads differently, so an empty
  // icon on screen cannot pass for a hidden one.
  static std::string Shown(const Tree& tree) {
    const WordObjectInteractionIcon* icon = tree.View->InteractionIcon();
    if (icon == nullptr || !icon->IsShown()) return "(hidden)";
    return icon->Icon()->GetSprite() ? icon->Icon()->GetSprite()->Name() : "(no sprite)";
  }
};

TEST_F(WorldIconTest, TheIconFollowsTheSelectionAUseRunsTheBarAndAMissingSpriteStaysHidden) {
  Tree tree = MakeTree(false);
  ASSERT_NE(tree.View->InteractionIcon(), nullptr);
  ASSERT_NE(tree.View->ProgressBar(), nullptr);
  EXPECT_EQ(tree.View->InteractionIcon()->GetTransform().Parent(), &tree.Aim->GetTransform());
  EXPECT_EQ(Shown(tree), "(hidden)");
  tree.Aim->SetSelected(true);
  EXPECT_EQ(Shown(tree), "chop_icon");

  // A use of 1 s: the icon hides and the bar fills; on completion the icon follows the selection.
  WorldObjProgressBar& bar = *tree.View->ProgressBar();
  // Raises the resource's own start event with the duration of the use, as a real use would, so no
  // player is needed.
  tree.Usable->OnStartUse()(1.0f);
  // The tree is still selected: a running use takes precedence over the selection.
  EXPECT_EQ(Shown(tree), "(hidden)");
  EXPECT_TRUE(bar.IsShown());
  RunFor(0.5f);
  EXPECT_NEAR(bar.Bar()->GetFillAmount(), 0.5f, 0.05f);
  // Together 1.1 seconds, just past the use's duration, so the bar completes by itself.
  RunFor(0.6f);
  EXPECT_FALSE(bar.IsShown());
  EXPECT_EQ(Shown(tree), "chop_icon");

  // An ended use cancels the bar.
  tree.Usable->OnStartUse()(5.0f);
  Step();
  tree.Usable->OnEndUse()();
  EXPECT_FALSE(bar.IsShown());
  EXPECT_FALSE(bar.IsFilling());
  EXPECT_EQ(Shown(tree), "chop_icon");

  // A new icon name takes effect at once while the tree is selected, without selecting it again.
  tree.Aim->OnUpdateIcon.Invoke("pick_icon");
  EXPECT_EQ(Shown(tree), "pick_icon");
  tree.Aim->OnUpdateIcon.Invoke("no_such_icon");
  EXPECT_EQ(Shown(tree), "(hidden)") << "a sprite that does not exist";
  tree.Aim->SetSelected(false);
  EXPECT_EQ(Shown(tree), "(hidden)");
  // A missing sprite is an accepted case: it hides the icon and logs nothing.
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(WorldIconTest, WithTheAlwaysFlagDeselectingKeepsTheIcon) {
  Tree tree = MakeTree(true);
  // Shown before any selection, straight from the initialization.
  EXPECT_EQ(Shown(tree), "chop_icon");
  // Selected first, so that the next line is a real change of state and the icon has a reason to
  // hide.
  tree.Aim->SetSelected(true);
  tree.Aim->SetSelected(false);
  EXPECT_EQ(Shown(tree), "chop_icon");
}

TEST_F(WorldMarkersTest, ABillboardTurnsTowardTheCameraKeepingItsOwnX) {
  engine::GameObject& camera = world.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  camera.GetTransform().SetPosition({5, 10, -10});
  engine::GameObject& label = world.CreateObject("Label");
  label.AddComponent<LookAtCamera>();
  Step();
  // The camera's x of 5 plays no part: the label looks toward (0, 10, -10), about (0, 0.71, -0.71)
  // as a unit vector, so it tilts up toward the camera without turning sideways.
  EXPECT_NEAR3(Vector3(0, 10, -10).Normalized(), label.GetTransform().Forward(), 1e-4f);
}

}  // namespace
}  // namespace cairn
