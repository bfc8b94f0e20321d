// Spawn points on the engine's test island with a local game: the player template on the point,
// the player's motorcycle on the point's child point (the player on foot) or on the point with
// the player seated, no motorcycle (and the on-motorcycle state cleared) when the location or
// the point has none, the points as map records, and settling onto the navigation mesh from
// however far away.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/components/spawn_points.h"
#include "client/core/game_core.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "client/world/transport/motorcycle.h"
#include "client/character/components/selector.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;

class SpawnPointsTest : public engine::test::EngineTest {
 protected:
  // Puts in place what a spawn needs before a test makes a point: the player template under the
  // name the point uses, the motorcycle's content and the selector templates. The mesh is built
  // here for the points that settle onto it.
  SpawnPointsTest() {
    app.Resources().AddTemplate(PlayerSpawnPoint::_playerPrefabName, [](engine::GameObject& root) { root.SetTag("Player"); });
    InstallMotorcycleContent(world, *game.Root().GetDefinitions());
    InstallSelectorTemplates(world);  // the bike's usable points show them
    island.BuildNavMesh();
  }
  Commands& Cmd() { return game.Facade(); }
  // Places and turns the object before adding the component, so the point is attached where it is
  // meant to stand. The world owns the object; the reference is for use within the test.
  PlayerSpawnPoint& Point(Vector3 at, float yaw, bool canSpawnMotorcycle) {
    engine::GameObject& object = world.CreateObject("Spawn point");
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetEulerAngles({0, yaw, 0});
    PlayerSpawnPoint& point = object.AddComponent<PlayerSpawnPoint>();
    point.CanSpawnMotorcycle = canSpawnMotorcycle;
    return point;
  }
  // Reads the state kept by the game's logic, which is separate from whether a motorcycle object
  // stands in the scene.
  bool OnMotorcycle() { return MemberOf<MotorcycleModuleCmd>(Cmd())->IsPlayerOnMotorcycle(); }

  // Declared before the game, so the island is in the world by the time the game is set up.
  engine::test::TestIsland island{world};
  testsupport::LocalGame game{world};
};

TEST_F(SpawnPointsTest, WithoutAMotorcycleOnTheLocationOrThePointThePlayerWalksAndIsNotOnOne) {
  // The player does own a motorcycle, so its absence below comes from the location or the point
  // and not from having none to spawn.
  MemberOf<MotorcycleModuleCmd>(Cmd()).CreatePlayerMotorcycle();
  // Each row refuses the motorcycle for one reason while the other condition allows it, which
  // shows that both are needed.
  const struct {
    const char* name;
    bool onLocation, pointAllows;
  } cases[] = {{"none on the location", false, true}, {"the point allows none", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again on every pass: the previous spawn cleared it, and the check at the end would
    // otherwise hold without the spawn doing anything.
    MemberOf<MotorcycleModuleCmd>(Cmd()).SetPlayerOnMotorcycleState(true);
    PlayerSpawnPoint& point = Point({3, 0, -3}, 90, c.pointAllows);
    engine::GameObject* player = point.Spawn(c.onLocation);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_NEAR3(Vector3(3, 0, -3), player->GetTransform().Position(), 1e-5f);
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(point.SpawnedMotorcycle(), nullptr);
    EXPECT_FALSE(OnMotorcycle());
  }
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(SpawnPointsTest, TheMotorcycleStandsOnItsChildPointOrCarriesThePlayerFromThePoint) {
  MemberOf<MotorcycleModuleCmd>(Cmd()).CreatePlayerMotorcycle();
  const int32_t id = MemberOf<MotorcycleModuleCmd>(Cmd())->GetPlayerMotorcycleID().Value;

  // With a child point: the motorcycle stands there, the player beside it on foot.
  MemberOf<MotorcycleModuleCmd>(Cmd()).SetPlayerOnMotorcycleState(true);
  PlayerSpawnPoint& withPoint = Point({3, 0, -3}, 0, true);
  // The position is in world space: the motorcycle is expected at (6, 0, -3) itself, not at that
  // offset from the point, which would be (9, 0, -6).
  withPoint.CreateMotorcyclePoint({6, 0, -3}, {0, 45, 0});
  withPoint.CreateMotorcyclePoint({9, 0, 9}, {0, 0, 0});  // one exists: unchanged
  ASSERT_NE(withPoint.MotorcyclePoint(), nullptr);
  EXPECT_EQ(withPoint.MotorcyclePoint()->GetGameObject().Name(), "MotorcycleSpawnPoint");
  withPoint.Spawn(true);
  engine::GameObject* bike = withPoint.SpawnedMotorcycle();
  ASSERT_NE(bike, nullptr);
  // This place also shows that the second call above moved nothing, since it asked for (9, 0, 9).
  EXPECT_NEAR3(Vector3(6, 0, -3), bike->GetTransform().Position(), 1e-4f);
  EXPECT_NEAR(bike->GetTransform().EulerAngles().y, 45.0f, 1e-3f);
  const Motorcycle* recorded = bike->GetComponent<Motorcycle>();
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->MotorcycleId().Value, id);
  // The player is on foot here, so no seating waits, even though the on-motorcycle state set
  // before the spawn stays true.
  EXPECT_FALSE(recorded->IsSeatPending());
  EXPECT_TRUE(OnMotorcycle()) << "the on-motorcycle state is not touched";

  // Without one: on the point, the player seated at once.
  PlayerSpawnPoint& plain = Point({-3, 0, -3}, 30, true);
  engine::GameObject* player = plain.Spawn(true);
  ASSERT_NE(plain.SpawnedMotorcycle(), nullptr);
  EXPECT_NEAR3(Vector3(-3, 0, -3), plain.SpawnedMotorcycle()->GetTransform().Position(), 1e-4f);
  EXPECT_NEAR(plain.SpawnedMotorcycle()->GetTransform().EulerAngles().y, 30.0f, 1e-3f);
  recorded = plain.SpawnedMotorcycle()->GetComponent<Motorcycle>();
  ASSERT_NE(player, nullptr);
  // Checked with no frame run since the spawn, while the request to seat the player is still
  // waiting.
  EXPECT_TRUE(recorded->IsSeatPending()) << "the player is to be seated at once";

  // At home: the motorcycle alone.
  engine::GameObject& homeObject = world.CreateObject("Motorcycle home");
  homeObject.GetTransform().SetPosition({0, 0, -8});
  engine::GameObject& homeBike = homeObject.AddComponent<MotorcycleHomePoint>().Spawn();
  EXPECT_NEAR3(Vector3(0, 0, -8), homeBike.GetTransform().Position(), 1e-4f);
  // The same id as at the first point: the spawned objects all stand for the one motorcycle in the
  // player's state.
  EXPECT_EQ(homeBike.GetComponent<Motorcycle>()->MotorcycleId().Value, id);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(SpawnPointsTest, AMotorcycleSpawnWithoutThePlayersMotorcycleFailsSayingSo) {
  // No motorcycle has been created for the player yet. The home point's spawn returns a reference,
  // so it has no null to give back and reports this by throwing.
  MotorcycleHomePoint& home = world.CreateObject("Motorcycle home").AddComponent<MotorcycleHomePoint>();
  try {
    home.Spawn();
    // Reached only when the spawn does not throw. An exception of another kind passes the handler
    // below and fails the test too.
    ADD_FAILURE() << "the player has no motorcycle yet";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no motorcycle"), std::string::npos) << e.what();
  }
  MemberOf<MotorcycleModuleCmd>(Cmd()).CreatePlayerMotorcycle();
  // The same point is used again, so the failed attempt must not have left it unusable.
  EXPECT_NO_THROW(home.Spawn());
}

TEST_F(SpawnPointsTest, PointsWriteTheirRecordsWithAnglesFrom0To360AndSettleOntoTheMeshFromAfar) {
  PlayerSpawnPoint& point = Point({2, 0, 1}, -90, true);
  point.IsFromSubLoc = true;
  // The record is a copy taken at the time of the call, which is why it is fetched again after the
  // motorcycle point is added.
  PlayerSpawnPointDef def = point.GetData();
  EXPECT_TRUE(def.IsFromSubLocPoint);
  EXPECT_TRUE(def.CanSpawnMotorcyclePoint);
  EXPECT_FLOAT_EQ(def.SpawnPosition.X, 2);
  EXPECT_FLOAT_EQ(def.SpawnPosition.Z, 1);
  // Angles are written from 0 to 360, so the -90 given becomes 270.
  EXPECT_NEAR(def.SpawnRotation.Y, 270.0f, 1e-3f);
  EXPECT_FLOAT_EQ(def.MotorcycleSpawnPosition.X, 0) << "no motorcycle point";
  point.CreateMotorcyclePoint({4, 0, 1}, {0, -45, 0});
  def = point.GetData();
  EXPECT_FLOAT_EQ(def.MotorcycleSpawnPosition.X, 4);
  // -45 is written as 315. The point's own turn of -90 is not added to it.
  EXPECT_NEAR(def.MotorcycleSpawnRotation.Y, 315.0f, 1e-3f);

  // High above the island, and far out at sea: both find the mesh.
  point.GetTransform().SetPosition({2, 400, 1});
  // Only the height has to change: x and z are already over the island, so the point drops from
  // 400 and keeps them, within the mesh's tolerance.
  point.Ground();
  EXPECT_NEAR3(Vector3(2, 0, 1), point.GetTransform().Position(), 0.3f);
  MotorcycleHomePoint& home = world.CreateObject("Motorcycle home").AddComponent<MotorcycleHomePoint>();
  // Nothing of the island lies under this place, so settling has to bring the point sideways to
  // the mesh, back below x = 20.5.
  home.GetTransform().SetPosition({5000, 0, 0});
  home.Ground();
  EXPECT_LT(home.GetTransform().Position().x, 20.5f);
  // The record follows the settled place, not the one set before.
  EXPECT_NEAR(home.GetData().SpawnPosition.X, home.GetTransform().Position().x, 1e-5f);
}

}  // namespace
}  // namespace cairn
