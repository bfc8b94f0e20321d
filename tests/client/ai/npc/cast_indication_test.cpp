// An NPC's ground markings and the telegraphed areas on them: the pools per template name, how
// an area takes, places, fills and gives back its marking, which points lie inside a sector or a
// rectangle, and a filled area hurting only who stands in it at the attack event.

#include "client/ai/npc/area_indicators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/cast_indication_handler.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/data_processors.h"
#include "client/ai/npc/state_data.h"
#include "client/character/components/cast_indicators.h"
#include "core/commands/command_errors.h"
#include "engine/app/application.h"
#include "engine/math/quaternion.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

// Off the origin, so a local position mistaken for a world one gives a different answer in the
// tests below.
constexpr Vector3 kNpcAt{1.0f, 0.0f, 2.0f};

// The angle is the sector's full width: 90 reaches 45 degrees to either side of its facing.
// Unparent, AtTarget and Offset keep the record's defaults, and a test that needs them sets them
// before SetUp.
std::shared_ptr<CastCircleAreaConfig> Circle(float radius, float angle, float delayBefore = 1.0f) {
  auto data = std::make_shared<CastCircleAreaConfig>();
  data->EffectName = kRedCastMarking;
  data->Radius = radius;
  data->Angle = angle;
  data->DelayBefore = delayBefore;
  return data;
}

// Size is the full width across and then the length ahead: {2, 6} reaches 1 to either side and 6
// along the facing.
std::shared_ptr<CastPlaneAreaConfig> Plane(engine::Vector2 size, float delayBefore = 1.0f) {
  auto data = std::make_shared<CastPlaneAreaConfig>();
  data->EffectName = kRedPlaneCastMarking;
  data->Size = size;
  data->DelayBefore = delayBefore;
  return data;
}

// The point `distance` away from `from` at `degrees` clockwise (seen from above) from +z.
Vector3 At(Vector3 from, float degrees, float distance) {
  // Sine goes to x and cosine to z, so 0 degrees points along +z and 90 along +x: 2 away at 90
  // degrees adds about (2, 0, 0).
  const float radians = degrees * 3.14159265f / 180.0f;
  return from + Vector3{std::sin(radians), 0.0f, std::cos(radians)} * distance;
}

// A world with the marking templates, an NPC under an island and the NPC's marking pools. The
// templates are installed before a test asks for a marking. The island gives the NPC a parent of
// its own, which is where an unparented marking is expected to hang.
class CastIndicationTest : public engine::test::EngineTest {
 protected:
  CastIndicationTest() {
    InstallCastMarkingTemplates(world);
    island = &world.CreateObject("Island");
    npc = &world.CreateObject("Npc", &island->GetTransform());
    npc->GetTransform().SetPosition(kNpcAt);
    cast = std::make_unique<CastIndicationHandler>(npc->GetTransform());
  }

  // The default target is three ahead of the unturned NPC, at (1, 0, 5). The context carries a
  // plain pointer to the handler, so it must be used while cast still lives.
  AreaProcessingContext Context(Vector3 target = kNpcAt + Vector3{0.0f, 0.0f, 3.0f}) {
    return {cast.get(), &npc->GetTransform(), target};
  }

  // Setup comes first because the record names the template and the shape that SetupIndicator
  // needs to take a marking and place it. The area comes back placed but not started: a test sets
  // its callback and calls StartIndication itself.
  template <class Area, class Data>
  std::unique_ptr<Area> SetUp(std::shared_ptr<Data> data, AreaProcessingContext context) {
    auto area = std::make_unique<Area>();
    area->Setup(data);
    area->SetupIndicator(context);
    return area;
  }

  engine::GameObject* island = nullptr;
  engine::GameObject* npc = nullptr;
  // Held by pointer so that a test can destroy the pools while an area still has one of their
  // markings.
  std::unique_ptr<CastIndicationHandler> cast;
};

// ---- pools ----

TEST_F(CastIndicationTest, MarkingsAreMadeUnderTheNpcSwitchedOffAndPooledPerName) {
  ICastIndicator* red = cast->GetOrCreateIndicator(kRedCastMarking);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->Transform().Parent(), &npc->GetTransform());
  EXPECT_EQ(red->Transform().LocalPosition(), (Vector3{0.0f, 0.1f, 0.0f}));
  EXPECT_FALSE(red->Transform().GetGameObject().ActiveSelf());
  ICastIndicator* blue = cast->GetOrCreateIndicator(kBlueCastMarking);
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(blue, red);

  cast->ReturnIndicator(*red);
  // Were the second return accepted, the pool would hold one marking twice and could hand it to
  // two areas at once.
  cast->ReturnIndicator(*red);  // twice: ignored
  EXPECT_EQ(cast->IdleCount(kRedCastMarking), 1u);
  EXPECT_EQ(cast->IdleCount(kBlueCastMarking), 0u) << "each name has its own pool";
  EXPECT_EQ(cast->GetOrCreateIndicator(kRedCastMarking), red) << "an idle one is reused";
  // The line before emptied the pool again, so this request has nothing idle to reuse.
  EXPECT_NE(cast->GetOrCreateIndicator(kRedCastMarking), red) << "taken twice: a second one is made";
}

TEST_F(CastIndicationTest, AReturnedMarkingComesBackUnderTheNpcWhereItIsWithItsOwnRotation) {
  ICastIndicator* red = cast->GetOrCreateIndicator(kRedCastMarking);
  // Read before the marking is turned, to have the value that the return must restore.
  const engine::Quaternion own = red->DefaultRotation();
  // The marking is given another parent, place, rotation and active state. The return undoes all
  // of these except the world position, which stays at (7, 0, 7) although the parent changes back
  // to the NPC.
  red->Transform().SetParent(&island->GetTransform(), true);
  red->Transform().SetPosition({7.0f, 0.0f, 7.0f});
  red->Transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 40.0f, 0.0f));
  red->SetActiveState(true);
  cast->ReturnIndicator(*red);
  EXPECT_EQ(red->Transform().Parent(), &npc->GetTransform());
  EXPECT_NEAR(Vector3::Distance(red->Transform().Position(), {7.0f, 0.0f, 7.0f}), 0.0f, 1e-5f);
  EXPECT_NEAR(engine::Quaternion::Angle(red->Transform().LocalRotation(), own), 0.0f, 1e-3f);
  EXPECT_FALSE(red->Transform().GetGameObject().ActiveSelf());
}

TEST_F(CastIndicationTest, APoolKeepsTenIdleMarkingsAndDestroysTheOnesBeyond) {
  // Engine references instead of plain pointers: they test false once their object is destroyed,
  // which is how the survivors are counted below.
  std::vector<engine::Ref<BaseCastIndicator>> taken;
  for (int i = 0; i < 12; ++i) {
    // Nothing is returned during this loop, so each request finds the pool empty and twelve
    // separate markings are made.
    taken.emplace_back(dynamic_cast<BaseCastIndicator*>(cast->GetOrCreateIndicator(kRedCastMarking)));
  }
  for (auto& marking : taken) cast->ReturnIndicator(*marking);
  // A frame passes before the references are looked at, so that a destruction put off until the
  // frame's end has also happened.
  Step();
  EXPECT_EQ(cast->IdleCount(kRedCastMarking), 10u);
  int alive = 0;
  for (auto& marking : taken) alive += marking ? 1 : 0;
  EXPECT_EQ(alive, 10);
  // Markings go back in the order they were taken: indices 0 to 9 fill the pool, and 10 and 11
  // find it full.
  EXPECT_FALSE(taken[10]) << "the eleventh returned is destroyed";
  EXPECT_FALSE(taken[11]);
}

TEST_F(CastIndicationTest, AMissingTemplateIsOneContentErrorAndItsAreaHurtsNoOne) {
  // This template exists but adds nothing to its object, so there is no marking component to find.
  // That must end like an unknown name: a null result and one error for the name.
  app.Resources().AddTemplate("[vfx]_bare", [](engine::GameObject&) {});
  EXPECT_EQ(cast->GetOrCreateIndicator("[vfx]_none"), nullptr);
  EXPECT_EQ(cast->GetOrCreateIndicator("[vfx]_none"), nullptr);
  EXPECT_EQ(cast->GetOrCreateIndicator("[vfx]_bare"), nullptr);
  // Taking the errors also empties the list, so the check at the end of the test sees only what
  // was reported after this point.
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u) << "once per name";
  EXPECT_NE(errors[0].find("[vfx]_none"), std::string::npos);
  EXPECT_NE(errors[1].find("[vfx]_bare"), std::string::npos);

  // With a delay of 0 an area that has its marking fills inside StartIndication. A count that
  // stays at 0 therefore shows that an area without one never reports itself full, and so never
  // reaches an attack.
  auto data = Circle(5.0f, 360.0f, 0.0f);
  data->EffectName = "[vfx]_none";
  auto area = SetUp<CircleAreaIndicator>(data, Context());
  int full = 0;
  area->SetOnFullProgress([&](IAreaIndicator&) { ++full; });
  area->StartIndication();
  StepFrames(3);
  EXPECT_EQ(area->Indicator(), nullptr);
  EXPECT_EQ(full, 0);
  EXPECT_FALSE(area->IsPositionInArea(kNpcAt));
  EXPECT_TRUE(TakeErrors().empty()) << "reported once only";
}

// ---- building and taking markings ----

TEST_F(CastIndicationTest, TheBuilderTakesTheKindOfRecordAndMarkingThatMatch) {
  // One marking of each shape serves all the pairings below. A pair is accepted only when record
  // and marking have the same shape; a mismatch, a missing half or a record that is no area gives
  // null rather than an error.
  ICastIndicator* sector = cast->GetOrCreateIndicator(kRedCastMarking);
  ICastIndicator* rectangle = cast->GetOrCreateIndicator(kRedPlaneCastMarking);
  EXPECT_NE(dynamic_cast<CircleAreaIndicator*>(AreaIndicatorBuilder::BuildAreaIndicator(Circle(1, 90), sector).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<PlaneAreaIndicator*>(AreaIndicatorBuilder::BuildAreaIndicator(Plane({1, 1}), rectangle).get()),
            nullptr);
  EXPECT_EQ(AreaIndicatorBuilder::BuildAreaIndicator(Circle(1, 90), rectangle), nullptr);
  EXPECT_EQ(AreaIndicatorBuilder::BuildAreaIndicator(Plane({1, 1}), sector), nullptr);
  EXPECT_EQ(AreaIndicatorBuilder::BuildAreaIndicator(nullptr, sector), nullptr);
  EXPECT_EQ(AreaIndicatorBuilder::BuildAreaIndicator(Circle(1, 90), nullptr), nullptr);
  EXPECT_EQ(AreaIndicatorBuilder::BuildAreaIndicator(std::make_shared<CastData>(), sector), nullptr);
}

TEST_F(CastIndicationTest, TheBuildersMarkingGoesBackAndTheAreaTakesItsOwnWhichFinishReturns) {
  ICastIndicator* given = cast->GetOrCreateIndicator(kRedCastMarking);
  std::unique_ptr<IAreaProcessor> area = AreaIndicatorBuilder::BuildAreaIndicator(Circle(3, 90), given);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetAreaIndicator()->Indicator(), given);
  // The area arrives holding a marking that the test took from the pool. SetupIndicator returns it
  // first and then asks by the record's name, so the pool hands out the same one and ends with
  // none idle. Without the return a second marking would be made and the first would stay out of
  // the pool.
  area->SetupIndicator(Context());
  IAreaIndicator& indicator = *area->GetAreaIndicator();
  EXPECT_EQ(indicator.Indicator(), given) << "handed back, then taken again";
  EXPECT_EQ(cast->IdleCount(kRedCastMarking), 0u);
  indicator.Finish();
  EXPECT_EQ(cast->IdleCount(kRedCastMarking), 1u);
  EXPECT_EQ(indicator.Indicator(), given) << "still referenced after the finish";
  // The area still points at the marking after the first finish, so the pointer alone can't tell
  // whether it was handed back. A second return could take away a marking that the pool has since
  // given to another area.
  indicator.Finish();
  EXPECT_EQ(cast->IdleCount(kRedCastMarking), 1u) << "finished once";
}

TEST_F(CastIndicationTest, AnAreaFinishedAfterItsNpcsPoolsAreGoneHandsNothingBack) {
  auto area = SetUp<CircleAreaIndicator>(Circle(3, 90), Context());
  ASSERT_NE(area->Indicator(), nullptr);
  // The pools go while the area still holds a marking from them, so both Finish and Reset run with
  // no handler to return it to.
  cast.reset();
  area->Finish();
  area->Reset();
  EXPECT_FALSE(area->OnFinish());
}

TEST_F(CastIndicationTest, AMarkingOfTheWrongKindGoesBackAndLeavesTheAreaWithoutOne) {
  auto data = Circle(5, 360, 0.0f);
  // A sector record that names a rectangle's template. The mismatch shows only after the marking
  // has been taken, so it has to be returned, or each such setup would cost the pool one marking.
  data->EffectName = kRedPlaneCastMarking;
  auto area = SetUp<CircleAreaIndicator>(data, Context());
  EXPECT_EQ(area->Indicator(), nullptr);
  EXPECT_EQ(cast->IdleCount(kRedPlaneCastMarking), 1u);
  // One ahead is well within a full circle of radius 5, so only the missing marking can make this
  // false.
  EXPECT_FALSE(area->IsPositionInArea(kNpcAt + Vector3{0, 0, 1}));
}

TEST_F(CastIndicationTest, AnAreaRecordOfAnotherKindIsAnErrorAndNoneClearsIt) {
  PlaneAreaIndicator area;
  area.Setup(Plane({1, 1}));
  EXPECT_TRUE(area.IsValid());
  // A record of the wrong shape throws, whereas a null record is accepted and leaves the area
  // invalid.
  EXPECT_THROW(area.Setup(Circle(1, 1)), InvalidCastError);
  area.Setup(nullptr);
  EXPECT_FALSE(area.IsValid());
  // The processor table makes the two areas for their records.
  auto made = DataProcessorFactory::GetProcessor(Circle(2, 45));
  ASSERT_NE(dynamic_cast<CircleAreaIndicator*>(made.get()), nullptr);
  // No Setup call is made here: the factory has already given the area its record.
  EXPECT_TRUE(made->IsValid());
}

// ---- filling ----

TEST_F(CastIndicationTest, NoDelayFillsAtOnceInsideStartIndication) {
  // A negative delay counts as no delay.
  for (const float delay : {0.0f, -1.0f}) {
    auto area = SetUp<CircleAreaIndicator>(Circle(5, 90, delay), Context());
    std::vector<float> fullAt;
    area->SetOnFullProgress([&](IAreaIndicator& full) {
      EXPECT_EQ(&full, area.get());
      // Read inside the callback, so the marking must already show 1 when the area reports itself
      // full, not a frame later.
      fullAt.push_back(dynamic_cast<BaseCastIndicator*>(full.Indicator())->Material()->GetFloat(BaseCastIndicator::Progress));
    });
    area->StartIndication();
    // Checked before any frame has passed: the report came from within StartIndication. The three
    // frames below show that it isn't repeated.
    EXPECT_EQ(fullAt, std::vector<float>{1.0f}) << "delay " << delay;
    EXPECT_TRUE(area->Indicator()->Transform().GetGameObject().ActiveSelf());
    StepFrames(3);
    EXPECT_EQ(fullAt.size(), 1u);
    area->Finish();
  }
}

// Frames after the start until the area is full, and the progress after each.
struct Fill {
  // Also the length of Progress: entry i is the value after frame i + 1. Both stay empty if the
  // area fills inside StartIndication.
  int Frames = 0;
  std::vector<float> Progress;
};

class FillTest : public CastIndicationTest {
 protected:
  // Starts the area and steps frames until it reports full or the limit is reached, going round
  // frameTimes, which must not be empty. The area must already have its marking, and the caller's
  // last Step decides the frame time that the start sees. The area's callback is replaced by one
  // that refers to a local counter, so give the area a new callback before starting it again after
  // this returns.
  Fill FillUntilFull(CircleAreaIndicator& area, const std::vector<float>& frameTimes, int limit = 200) {
    Fill fill;
    int fulls = 0;
    area.SetOnFullProgress([&](IAreaIndicator&) { ++fulls; });
    area.StartIndication();
    auto* marking = dynamic_cast<BaseCastIndicator*>(area.Indicator());
    for (int frame = 0; fulls == 0 && frame < limit; ++frame) {
      Step(frameTimes[static_cast<std::size_t>(frame) % frameTimes.size()]);
      fill.Progress.push_back(marking->Material()->GetFloat(BaseCastIndicator::Progress));
      ++fill.Frames;
    }
    // Extra frames after the first report, so that a second one would be counted too.
    StepFrames(3);
    EXPECT_EQ(fulls, 1) << "full once";
    return fill;
  }
};

TEST_F(FillTest, TheStartFramesTimeIsTheStepOfEveryLaterFrame) {
  auto area = SetUp<CircleAreaIndicator>(Circle(5, 90, 1.0f), Context());
  // Sets the frame time at the start: 0.02 of a 1 s delay is a fiftieth per frame, hence 50 frames
  // and 0.5 after the 25th. Adding up the real frame times, 0.16 for every three frames, would
  // fill the area in the 19th.
  Step(0.02f);
  const Fill fill = FillUntilFull(*area, {0.05f, 0.01f, 0.1f});
  EXPECT_EQ(fill.Frames, 50);
  EXPECT_NEAR(fill.Progress[24], 0.5f, 1e-4f);
  // Compared exactly: the last value must be 1 itself, whatever fifty rounded steps add up to.
  EXPECT_EQ(fill.Progress.back(), 1.0f);
}

TEST_F(FillTest, ACastStartedInAFrameOfTimeZeroFillsByTheFixedStep) {
  auto area = SetUp<CircleAreaIndicator>(Circle(5, 90, 0.5f), Context());
  // At time scale 0 the start frame lasts no time, and a step of 0 would never fill the area. The
  // fixed step is taken instead, and the filling goes on although the scale stays 0.
  world.Time().SetTimeScale(0.0f);
  Step();
  ASSERT_EQ(world.Time().DeltaTime(), 0.0f);
  const Fill fill = FillUntilFull(*area, {engine::test::kFrameSeconds});
  // Rounded rather than cut off, since a float quotient can fall just short of a whole number. A
  // fixed step of 0.02, for instance, would give 25 frames.
  EXPECT_EQ(fill.Frames, static_cast<int>(std::lround(0.5f / world.Time().FixedDeltaTime())));
}

TEST_F(FillTest, AFinishedAreaStopsFillingAndItsMarkingIsBackInThePool) {
  auto area = SetUp<CircleAreaIndicator>(Circle(5, 90, 1.0f), Context());
  int fulls = 0;
  area->SetOnFullProgress([&](IAreaIndicator&) { ++fulls; });
  Step(0.1f);
  area->StartIndication();
  // Three steps of 0.1 bring a 1 s fill to about 0.3. The 20 frames after the finish would be more
  // than enough to complete it if it were still running.
  StepFrames(3, 0.1f);
  EXPECT_TRUE(area->InProgress());
  area->Finish();
  EXPECT_FALSE(area->InProgress());
  StepFrames(20, 0.1f);
  EXPECT_EQ(fulls, 0);
  EXPECT_EQ(cast->IdleCount(kRedCastMarking), 1u);
  EXPECT_FALSE(area->Indicator()->Transform().GetGameObject().ActiveSelf());
}

TEST_F(FillTest, AMarkingDestroyedWhileFillingEndsTheFill) {
  auto area = SetUp<CircleAreaIndicator>(Circle(5, 90, 1.0f), Context());
  int fulls = 0;
  area->SetOnFullProgress([&](IAreaIndicator&) { ++fulls; });
  Step(0.1f);
  area->StartIndication();
  Step(0.1f);
  // The marking is destroyed from outside, without the area being told. The area has to notice it
  // by itself, stop filling and report nothing full.
  world.Destroy(area->Indicator()->Transform().GetGameObject());
  StepFrames(20, 0.1f);
  EXPECT_EQ(fulls, 0);
  EXPECT_FALSE(area->HasIndicator());
  EXPECT_FALSE(area->InProgress());
  area->Finish();  // nothing left to hand back
  EXPECT_EQ(cast->GetOrCreateIndicator(kRedCastMarking) != nullptr, true) << "the pool makes a new one";
}

// ---- inside ----

struct InsideCase {
  const char* Name;
  float NpcYaw;
  // Added to the NPC's yaw to get the world direction: yaw 90 with 30 looks along 120 from +z,
  // which is 30 off the facing and inside. Yaw 90 with -90 is +z again, 90 off the facing and
  // outside.
  float Degrees;  // from the NPC's facing, clockwise seen from above
  float Distance;
  bool Inside;
};

TEST_F(CastIndicationTest, ASectorHoldsPointsUpToItsAngleAndStrictlyWithinItsRadius) {
  // 44 and 46 lie on either side of the limit of 45. The point at the radius is exactly 5 away,
  // with no rounding at 0 degrees, so it tells a strict comparison from one that includes the
  // edge.
  const std::vector<InsideCase> sector90 = {
      {"ahead", 0, 0, 4.9f, true},
      {"40 degrees right", 0, 40, 4.9f, true},
      {"44 degrees left", 0, -44, 4.9f, true},
      {"46 degrees right", 0, 46, 4.9f, false},
      {"46 degrees left", 0, -46, 4.9f, false},
      {"at the radius", 0, 0, 5.0f, false},
      {"behind", 0, 180, 2.0f, false},
      {"turned npc, ahead of it", 90, 30, 4.9f, true},
      {"turned npc, old ahead", 90, -90, 4.9f, false},
  };
  for (const InsideCase& c : sector90) {
    npc->GetTransform().SetRotation(engine::Quaternion::Euler(0, c.NpcYaw, 0));
    auto area = SetUp<CircleAreaIndicator>(Circle(5, 90), Context());
    EXPECT_EQ(area->IsPositionInArea(At(kNpcAt, c.NpcYaw + c.Degrees, c.Distance)), c.Inside) << c.Name;
    area->Reset();
  }
  npc->GetTransform().SetRotation(engine::Quaternion::Identity());
  auto round = SetUp<CircleAreaIndicator>(Circle(5, 360), Context());
  // Starts at -180, right behind the NPC. Half of 360 is 180, so this point lies on the angle's
  // limit and must count as inside.
  for (float degrees = -180.0f; degrees < 180.0f; degrees += 15.0f) {
    EXPECT_TRUE(round->IsPositionInArea(At(kNpcAt, degrees, 4.9f))) << degrees;
    EXPECT_FALSE(round->IsPositionInArea(At(kNpcAt, degrees, 5.1f))) << degrees;
  }
}

TEST_F(CastIndicationTest, ARectangleHoldsPointsWithinItsWidthAndAlongItsLength) {
  struct Case {
    const char* Name;
    float NpcYaw;
    // Along the NPC's right, negative to its left. The limit is half the width: 1 for a width of
    // 2.
    float Across;
    // Along the NPC's facing. The near end is left out and the far end included, so 0 is outside
    // and 6 inside.
    float Along;
    bool Inside;
  };
  const std::vector<Case> cases = {
      {"within", 0, 0.9f, 5.0f, true},   {"left within", 0, -0.9f, 5.0f, true},
      {"too wide", 0, 1.1f, 5.0f, false}, {"along 0", 0, 0.0f, 0.0f, false},
      {"at the far end", 0, 0.0f, 6.0f, true}, {"beyond the end", 0, 0.0f, 6.1f, false},
      {"behind", 0, 0.0f, -1.0f, false}, {"turned npc", 90, 0.9f, 5.0f, true},
      {"turned npc, too wide", 90, -1.1f, 3.0f, false},
  };
  for (const Case& c : cases) {
    npc->GetTransform().SetRotation(engine::Quaternion::Euler(0, c.NpcYaw, 0));
    auto area = SetUp<PlaneAreaIndicator>(Plane({2, 6}), Context());
    const engine::Transform& self = npc->GetTransform();
    // Built from the NPC's own axes, so a turn moves the point along with the rectangle. At yaw 90
    // right is -z and ahead is +x: 0.9 across and 5 along give (6, 0, 1.1).
    const Vector3 point = kNpcAt + self.Right() * c.Across + self.Forward() * c.Along;
    EXPECT_EQ(area->IsPositionInArea(point), c.Inside) << c.Name;
    area->Reset();
  }
}

// ---- placing ----

TEST_F(CastIndicationTest, AnUnparentedAreaAtTheTargetStaysThereWhileTheNpcWalksOn) {
  const Vector3 target = kNpcAt + Vector3{2.0f, 0.0f, 4.0f};
  auto data = Circle(1.5f, 360);
  data->Unparent = true;
  data->AtTarget = true;
  auto atTarget = SetUp<CircleAreaIndicator>(data, Context(target));
  auto onNpc = SetUp<CircleAreaIndicator>(Circle(1.5f, 360), Context(target));
  // Moved only after both areas are placed, to (-2, 0, 2). The first must keep the target's place,
  // (3, 0, 6), while the second hangs on the NPC and goes along.
  npc->GetTransform().SetPosition(kNpcAt + Vector3{-3.0f, 0.0f, 0.0f});
  EXPECT_NEAR(Vector3::Distance(atTarget->Position(), target), 0.0f, 1e-4f);
  EXPECT_TRUE(atTarget->IsPositionInArea(target));
  EXPECT_EQ(atTarget->Indicator()->Transform().Parent(), &island->GetTransform());
  EXPECT_NEAR(Vector3::Distance(onNpc->Position(), npc->GetTransform().Position()), 0.0f, 1e-4f) << "follows the NPC";
  EXPECT_FALSE(onNpc->IsPositionInArea(target));
}

TEST_F(CastIndicationTest, AnUnparentedSectorTurnsTowardsTheTargetAndTakesTheOffsetInTheNpcsFrame) {
  npc->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x
  const Vector3 target = kNpcAt + Vector3{0.0f, 0.0f, -4.0f};             // to its right
  auto data = Circle(5, 60);
  data->Unparent = true;
  // In the NPC's frame: it faces +x, so one ahead is one along world x, and the area lies at (2,
  // 0, 2).
  data->Offset = {0.0f, 0.0f, 1.0f};  // one ahead of the NPC
  auto area = SetUp<CircleAreaIndicator>(data, Context(target));
  EXPECT_NEAR(Vector3::Distance(area->Position(), kNpcAt + Vector3{1.0f, 0.0f, 0.0f}), 0.0f, 1e-4f);
  // The target lies along -z from the NPC and about 14 degrees off -z from the area. Both are
  // within the half angle of 30, so this point is inside whichever of the two the direction is
  // measured from.
  EXPECT_TRUE(area->IsPositionInArea(area->Position() + Vector3{0.0f, 0.0f, -3.0f}));
  // This point lies along the NPC's facing, about a quarter turn from the target, and would be
  // inside if the sector had kept the NPC's rotation.
  EXPECT_FALSE(area->IsPositionInArea(area->Position() + Vector3{3.0f, 0.0f, 0.0f}));
}

// ---- the attack ----

class AreaAttackTest : public CastIndicationTest {
 protected:
  // Adds to the marking fixture a local game, a player that records its hits, and an active attack
  // handler with the player as its target and damage enabled.
  AreaAttackTest() : game(world) {
    body = &npc->AddComponent<testsupport::TestNpcBody>();
    body->Attack.ItemType = ItemType::All;
    body->Attack.PhysD = 10.0f;
    body->Attack.Accuracy = 1000.0f;
    engine::GameObject& model = world.CreateObject("Model", &npc->GetTransform());
    events = &model.AddComponent<AnimEventHandler>();
    player = &world.CreateObject("Player");
    receiver = &player->AddComponent<testsupport::RecordingDamageable>();
    attack = std::make_unique<AttackHandler>(nullptr, timer, *events, *body);
    attack->Activate();
    attack->SetTarget(player);
    attack->EnableDamage();
  }

  testsupport::LocalGame game;
  testsupport::TestNpcBody* body = nullptr;
  AnimEventHandler* events = nullptr;
  engine::GameObject* player = nullptr;
  testsupport::RecordingDamageable* receiver = nullptr;
  testsupport::TestAITimer timer;
  // Declared after the timer that it was built with, so it is destroyed first.
  std::unique_ptr<AttackHandler> attack;
};

TEST_F(AreaAttackTest, AFilledAreaHurtsWhoStandsInItAtTheAttackEventAndGoesBack) {
  for (const bool inside : {true, false}) {
    player->GetTransform().SetPosition(kNpcAt + Vector3{0.0f, 0.0f, inside ? 2.0f : 4.0f});
    auto area = SetUp<CircleAreaIndicator>(Circle(3, 90, 0.2f), Context());
    // Joins the two halves: a full area is only queued with the attack handler, and the hit waits
    // for the attack event.
    area->SetOnFullProgress([&](IAreaIndicator& full) { attack->ProcessAreaAttack(full); });
    attack->StartAreaAttack(npc);
    // Gives the start a frame time of 0.05, a quarter of the 0.2 s delay: three frames leave the
    // area at about 0.75 and the fourth fills it.
    Step(0.05f);
    area->StartIndication();
    StepFrames(3, 0.05f);
    EXPECT_EQ(attack->QueuedIndicators(), 0u) << "not full yet";
    Step(0.05f);
    EXPECT_EQ(attack->QueuedIndicators(), 1u);
    // The receiver is shared by both passes, so only the hits added by this event are compared.
    const std::size_t hitsBefore = receiver->Hits.size();
    events->AttackAnimEvent();
    EXPECT_EQ(receiver->Hits.size() - hitsBefore, inside ? 1u : 0u) << (inside ? "inside" : "outside");
    // Holds in both passes: the event gives the marking back even when nobody stood in the area.
    EXPECT_EQ(cast->IdleCount(kRedCastMarking), 1u) << "finished by the attack event";
    attack->FinishAreaAttack();
  }
}

}  // namespace
}  // namespace cairn
