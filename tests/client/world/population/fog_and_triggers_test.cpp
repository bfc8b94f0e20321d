// Fog over part of the island: the objects inside a fog that is on at load are not in the
// scene, and come back when the logic lifts it; an object in two fogs is logged and returns
// when the first lifts; a fog off at load hides nothing. A location trigger announces every
// entry of the player, marked for analytics once per cool-down. The developer's ray draws
// into the frame's debug record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/fog/location_fog.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/physics/character_controller.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "tests/support/client/population_fixture.h"

namespace cairn {
namespace {

using testsupport::kDriftwood;
using testsupport::kDriftwoodScene;

// Each fog test works in two halves that meet only through the fog's id: a saved state added to
// the island first, then a scene volume set up with the same id while the island opens. The saved
// half has to exist before OpenAndLoad, since the tests are about what a fog does to the
// population at load.
class FogTest : public testsupport::PopulationTest {
 protected:
  FogTest() {
    // The island's states are made here and not left to the map tool, because the lookup below and
    // every later EditIsland work on states that must already exist.
    MemberOf<LocationObjectsModuleCmd>(Cmd()).CreateIslandInfo(kDriftwood);
    for (const auto& [id, def] : Map().Objects) {
      const LocationObjectState* s = MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(kDriftwoodScene, def.Id);
      // With several points of one config, the last in the map's order wins. A config without a
      // point leaves its field at -1, which PointAt cannot look up.
      if (s != nullptr && s->ConfigID == "palm_tree") palm = def.Id;
      if (s != nullptr && s->ConfigID == "rock") rock = def.Id;
    }
  }

  // A fog state of the island's saved game, on or off.
  void AddFogState(int32_t id, bool on) {
    EditIsland([id, on](auto& objects) {
      LocationFogObjectState fog;
      // The id is both the key in the island's objects and the state's own Id. An entry already
      // under that key is replaced, so pick an id that no map point uses.
      fog.Id = id;
      fog.IsAlive = true;
      fog.ConfigID = "sea_fog";
      fog.IsOn = on;
      objects[id] = Poly<LocationObjectState>(fog);
    });
  }
  void SetFog(int32_t id, bool on) {
    // The cast is unchecked: call this only for an id that AddFogState has filled.
    EditIsland([id, on](auto& objects) { static_cast<LocationFogObjectState&>(*objects[id]).IsOn = on; });
  }
  // A fog volume over the palm's point, in the scene before the map tool.
  static LocationFogBehaviour& MakeFog(engine::World& w, int32_t id, engine::Vector3 at) {
    engine::GameObject& root = w.CreateObject("Fog " + std::to_string(id));
    root.GetTransform().SetPosition(at);
    engine::BoxCollider& box = root.AddComponent<engine::BoxCollider>();
    // Three units wide means 1.5 to each side of the centre, so a fog centred on the palm or
    // shifted by 0.5 still covers the palm's point.
    box.SetSize({3, 3, 3});
    box.SetIsTrigger(true);
    engine::GameObject& cloud = w.CreateObject("Cloud", &root.GetTransform());
    LocationFogBehaviour& fog = root.AddComponent<LocationFogBehaviour>();
    // The collider and the cloud are handed over before Init, so the behaviour is complete when it
    // is set up. The cloud is a child of its own, and its active flag is what the tests read as
    // the fog being shown.
    fog._collider = box;
    fog._fog = cloud;
    fog.Init(id, kDriftwoodScene, kDriftwood, "sea_fog", "");
    return fog;
  }
  engine::Vector3 PointAt(int32_t point) {
    const SharedVector3& at = Map().Objects.At(point).SpawnPosition;
    return {at.X, at.Y, at.Z};
  }
  // The event carries the config id, which fogs 50 and 51 share, so only the saved IsOn tells them
  // apart. It is therefore switched off before the event goes out, and a frame runs before the
  // caller checks the result.
  void Lift(int32_t id) {
    SetFog(id, false);
    game.Root().GameEvents().PushEvent(LocationFogHideEvent{"sea_fog"});
    Step();
  }

  int32_t palm = -1;
  int32_t rock = -1;
};

TEST_F(FogTest, AnObjectInsideAFogIsAbsentUntilTheFogLifts) {
  AddFogState(50, true);
  const engine::Vector3 palmAt = PointAt(palm);
  LocationFogBehaviour* fog = nullptr;
  OpenAndLoad([&](engine::World& w) { fog = &MakeFog(w, 50, palmAt); });
  Step();
  EXPECT_TRUE(Probes(palm).empty());
  // The rock is the control: it shows that the population did come up and that the palm alone was
  // held back.
  EXPECT_EQ(Probes(rock).size(), 1u) << "outside the fog";
  // Asserted, not expected, because the next line indexes the first entry.
  ASSERT_EQ(fog->ObjectsInFog().size(), 1u);
  EXPECT_EQ(fog->ObjectsInFog()[0]->Def.Id, palm);
  EXPECT_TRUE(fog->_fog.Get()->ActiveSelf());

  Lift(50);
  EXPECT_EQ(Probes(palm).size(), 1u);
  EXPECT_FALSE(fog->_fog.Get()->ActiveSelf());
  // The point still lies within the box, so the answer has to come from the fog's state and not
  // from geometry.
  EXPECT_FALSE(fog->IsObjectInBounds(palmAt)) << "an off fog covers nothing";
}

// The first covering fog takes the object away, so the walk over the fogs ends there: the other
// never holds it, and the object returns with the first fog although the other still covers it.
TEST_F(FogTest, AnObjectInTwoFogsBelongsToTheFirstAndReturnsWhenItLifts) {
  AddFogState(50, true);
  AddFogState(51, true);
  const engine::Vector3 palmAt = PointAt(palm);
  LocationFogBehaviour* first = nullptr;
  LocationFogBehaviour* second = nullptr;
  OpenAndLoad([&](engine::World& w) {
    first = &MakeFog(w, 50, palmAt);
    // Shifted by 0.5 on x, the second box runs from 1 below to 2 above the palm's x, so both fogs
    // cover the palm and only their order decides which one takes it.
    second = &MakeFog(w, 51, palmAt + engine::Vector3{0.5f, 0, 0});
  });
  EXPECT_TRUE(Probes(palm).empty());
  EXPECT_EQ(first->ObjectsInFog().size(), 1u);
  EXPECT_TRUE(second->ObjectsInFog().empty());
  Lift(50);
  EXPECT_EQ(Probes(palm).size(), 1u);
  // Proves that the second fog is still on, so the palm's return is due to the first one lifting
  // and not to both having gone.
  EXPECT_TRUE(second->IsObjectInBounds(palmAt));
}

TEST_F(FogTest, AFogOffAtLoadHidesNothing) {
  AddFogState(50, false);
  const engine::Vector3 palmAt = PointAt(palm);
  LocationFogBehaviour* fog = nullptr;
  OpenAndLoad([&](engine::World& w) { fog = &MakeFog(w, 50, palmAt); });
  EXPECT_EQ(Probes(palm).size(), 1u);
  EXPECT_TRUE(fog->ObjectsInFog().empty());
  // MakeFog never switches the cloud off itself, so an inactive cloud shows that the behaviour
  // followed the saved state.
  EXPECT_FALSE(fog->_fog.Get()->ActiveSelf());
}

// ---- the location trigger ----

struct Crossings {
  std::vector<std::string> Lines;
  void On(const CrossLocationTriggerEvent& e) {
    Lines.push_back(e.TriggerId + " " + e.LocationId + (e.SendAnalytics ? " report" : ""));
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

TEST_F(FogTest, ATriggerAnnouncesEveryEntryAndReportsOncePerCoolDown) {
  EditIsland([](auto& objects) {
    LocationSimpleObjectState trigger;
    trigger.Id = 60;
    trigger.IsAlive = true;
    trigger.ConfigID = "cave_mouth";
    objects[60] = Poly<LocationObjectState>(trigger);
  });
  OpenAndLoad();
  engine::GameObject& zone = world.CreateObject("Cave mouth");
  zone.GetTransform().SetPosition({-10, 1, -10});
  engine::BoxCollider& box = zone.AddComponent<engine::BoxCollider>();
  // The zone reaches one unit to each side, from -11 to -9 on x and z. The player's resting place
  // at -15 is four units short of its edge.
  box.SetSize({2, 2, 2});
  box.SetIsTrigger(true);
  zone.AddComponent<LocationTriggerBehaviour>().Init(60, kDriftwoodScene, kDriftwood, "cave_mouth", "");
  engine::GameObject& player = world.CreateObject("Player");
  player.SetTag("Player");
  player.GetTransform().SetPosition({-15, 1, -15});
  player.AddComponent<engine::CharacterController>();
  Crossings heard;
  // Subscribed before the first crossing, so the list holds every entry from the start.
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&Crossings::On>(&heard));

  // Walks in and out again. Without the way out the next call would find the player already inside
  // and there would be no new entry; the frames after each move give physics time to notice it.
  const auto cross = [&] {
    player.GetTransform().SetPosition({-10, 1, -10});
    StepFrames(3);
    player.GetTransform().SetPosition({-15, 1, -15});
    StepFrames(3);
  };
  cross();
  // The second entry comes about one second after the first and must still fall in the cool-down;
  // the third comes about six seconds after the first and must be past it. All three are announced
  // either way.
  RunFor(1.0f);
  cross();
  RunFor(5.0f);
  cross();
  EXPECT_EQ(heard.Lines, (std::vector<std::string>{"cave_mouth driftwood_isle report", "cave_mouth driftwood_isle",
                                                   "cave_mouth driftwood_isle report"}));
}

// ---- the developer's ray ----

TEST(LayersRayTestDraw, DrawsItsRayAndMarksWhatItHits) {
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  engine::GameObject& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 1, 3});
  wall.AddComponent<engine::BoxCollider>().SetSize({4, 2, 1});
  engine::GameObject& eye = world.CreateObject("Eye");
  LayersRayTest& ray = eye.AddComponent<LayersRayTest>();
  // The ray starts at the eye plus this offset and is expected to run five units along z, from (0,
  // 1, 0) to (0, 1, 5). The wall is centred at z 3 and one unit deep, so the ray meets it at 3 -
  // 0.5 = 2.5.
  ray._offset = {0, 1, 0};
  engine.driver.Step(engine::test::kFrameSeconds);

  const std::vector<engine::DebugDrawLine> lines = engine::DebugDraw::Of(world).Record();
  bool sawRay = false, sawEnd = false, sawHit = false;
  for (const engine::DebugDrawLine& line : lines) {
    if (line.Colour == engine::Color::Yellow() && line.From == engine::Vector3{0, 1, 0} && line.To == engine::Vector3{0, 1, 5}) sawRay = true;
    // A marker counts as seen when one of its lines starts within 0.2 of the expected point; the
    // extra 1e-4 absorbs float rounding.
    if (line.Colour == engine::Color::Green() && engine::Vector3::Distance(line.From, {0, 1, 5}) <= 0.2f + 1e-4f) sawEnd = true;
    if (line.Colour == engine::Color::Red() && engine::Vector3::Distance(line.From, {0, 1, 2.5f}) <= 0.2f + 1e-4f) sawHit = true;
  }
  EXPECT_TRUE(sawRay);
  EXPECT_TRUE(sawEnd);
  EXPECT_TRUE(sawHit) << "the wall's near face at z 2.5";

  // The wall stays where it was and only the mask changes. The check also needs the record to
  // start afresh with the new frame, or the red lines of the first one would fail it.
  ray._mask = engine::LayerMask::Of(5);
  engine.driver.Step(engine::test::kFrameSeconds);
  for (const engine::DebugDrawLine& line : engine::DebugDraw::Of(world).Record()) {
    EXPECT_NE(line.Colour, engine::Color::Red()) << "the wall is not on the masked layers";
  }
}

}  // namespace
}  // namespace cairn
