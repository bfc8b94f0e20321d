// The one pool of enemy projectiles: the first free projectile of a type is taken in creation
// order, a busy pool grows by a copy of the type's template, a scene load frees them all, and
// requests it cannot serve are logged while the bridge's other handlers still hear them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/ai/projectiles/run_projectiles.h"
#include "client/character/components/cast_indicators.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/client/ai/projectiles/projectile_test_support.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::RecordingProcessor;

// Hears the requests after the controller did.
struct LaterListener {
  // Both handlers append to the same list, so the order between spawn and run requests is kept as
  // well.
  void OnSpawn(const SpawnProjectileEvent& e) { Heard.push_back(e.Type); }
  void OnRun(const RunProjectileEvent& e) { Heard.push_back(e.Type); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<ProjectileType> Heard;
  Lifetime lifetime;
};

// Tests drive the controller through the game's event bus and then read its pool. Pushing an event
// serves it at once, so the pool can be checked without stepping a frame. The target stands at z =
// 40, far enough that a bomb thrown from near the origin stays in flight while a test makes its
// requests.
class ProjectileControllerTest : public engine::test::EngineTest {
 protected:
  ProjectileControllerTest() : game(world) {
    InstallProjectileContent(world);
    InstallCastIndicatorTemplates(world);
    controller = &ProjectileController::Instance(world);
    target = &world.CreateObject("Target").GetTransform();
    target->SetPosition({0, 0, 40});
  }

  InGameEventManager& Events() { return game.Root().GameEvents(); }
  // Aims at whatever the target member points to at the time of the call, so a test that loses its
  // target must replace it before spawning again.
  void Spawn(ProjectileType type, Vector3 at) {
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = type;
    e->SpawnPosition = at;
    e->Target = target;
    e->Attack.Range = 1.0f;
    e->OwnerNameKey = "bomber_name";
    Events().PushEvent(*e);
  }
  // A run request flies to a fixed point, not to a transform, and its speed here is 10 u/s. A test
  // that needs another speed pushes the event itself.
  void Run(ProjectileType type, Vector3 from, Vector3 to, std::shared_ptr<IProjectileProcessor> processor = nullptr) {
    Events().PushEvent(RunProjectileEvent{type, 10.0f, from, to, std::move(processor), std::nullopt});
  }
  // A snapshot in pool order. Comparing two of them shows both that no projectile was added and
  // that the same objects are still there in the same order.
  std::vector<IProjectile*> Pool() const {
    std::vector<IProjectile*> out;
    for (const auto& p : controller->Pool()) out.push_back(p.Get());
    return out;
  }
  // A projectile is busy exactly while its game object is active; there is no other mark for it.
  static bool Active(const IProjectile* p) { return p->ProjectileTransform().GetGameObject().ActiveSelf(); }

  testsupport::LocalGame game;
  ProjectileController* controller = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(ProjectileControllerTest, BusyProjectilesGrowThePoolAndFreeOnesAreReusedInCreationOrder) {
  Spawn(ProjectileType::BomberBomb, {0, 0, 0});
  ASSERT_EQ(Pool().size(), 1u);
  IProjectile* first = Pool()[0];
  EXPECT_TRUE(Active(first));
  EXPECT_EQ(&first->ProjectileTransform().Parent()->GetGameObject(), &controller->GetGameObject()) << "made under the controller";
  EXPECT_EQ(first->ProjectileType(), ProjectileType::BomberBomb);

  // Two more in the same frame while the first flies: one copy each.
  Spawn(ProjectileType::BomberBomb, {1, 0, 0});
  Spawn(ProjectileType::BomberBomb, {2, 0, 0});
  const std::vector<IProjectile*> three = Pool();
  ASSERT_EQ(three.size(), 3u);
  // Growing appends: the projectile made first keeps its place at the front.
  EXPECT_EQ(three[0], first);
  EXPECT_EQ(three[2]->ProjectileTransform().Position(), Vector3(2, 0, 0)) << "placed at its spawn position";

  // Another type has a pool of its own in the same list.
  Run(ProjectileType::Arrow, {0, 0, 0}, {0, 0, 100});
  ASSERT_EQ(Pool().size(), 4u);
  // The types share one list, so an index says nothing about the type and a search for a free
  // projectile has to compare types too.
  EXPECT_EQ(Pool()[3]->ProjectileType(), ProjectileType::Arrow);

  // Free the second and the third: the next bomb takes the second, the first free in order.
  three[1]->ProjectileTransform().GetGameObject().SetActive(false);
  three[2]->ProjectileTransform().GetGameObject().SetActive(false);
  Spawn(ProjectileType::BomberBomb, {3, 0, 0});
  EXPECT_EQ(Pool().size(), 4u) << "nothing new was made";
  EXPECT_TRUE(Active(three[1]));
  // With two bombs free, this one would be active had the search run from the back.
  EXPECT_FALSE(Active(three[2]));
  // A reused projectile is moved to the new spawn position and does not go on from where it was
  // switched off.
  EXPECT_EQ(three[1]->ProjectileTransform().Position(), Vector3(3, 0, 0));
}

TEST_F(ProjectileControllerTest, EveryTypeHasATemplateThatServesIt) {
  // The loop counts on the enumerators being consecutive from 0 with NewArrow as the last. A type
  // added after NewArrow would go unchecked unless this bound moves with it.
  for (int i = 0; i <= static_cast<int>(ProjectileType::NewArrow); ++i) {
    const auto type = static_cast<ProjectileType>(i);
    SCOPED_TRACE(ProjectileTypeName(type));
    int entries = 0;
    for (const auto& entry : controller->_projectiles) {
      if (entry.Type != type) continue;
      ++entries;
      // These two are asserts because the lines after them dereference the pointers.
      ASSERT_NE(entry.ProjectileObject.Get(), nullptr);
      const IProjectile* projectile = entry.ProjectileObject->GetComponent<IProjectile>();
      ASSERT_NE(projectile, nullptr);
      EXPECT_EQ(projectile->ProjectileType(), type);
      EXPECT_FALSE(entry.ProjectileObject->ActiveSelf()) << "a copy is free until started";
    }
    // Exactly one entry: none would leave the type's requests unserved, and a second would make
    // the choice depend on the list's order.
    EXPECT_EQ(entries, 1);
  }
}

TEST_F(ProjectileControllerTest, ASceneLoadSwitchesEveryProjectileOffAndTheFirstIsTakenAgain) {
  // The scene's builder is empty, so whatever is found after the load was carried over and not
  // built anew.
  world.RegisterScene("Location_Lagoon", [](engine::World&) {});
  Spawn(ProjectileType::BomberBomb, {0, 0, 0});
  Spawn(ProjectileType::BomberBomb, {1, 0, 0});
  Run(ProjectileType::Remains, {0, 0, 0}, {0, 0, 30}, std::make_shared<RecordingProcessor>());
  const std::vector<IProjectile*> made = Pool();
  ASSERT_EQ(made.size(), 3u);

  world.LoadScene("Location_Lagoon");
  Step();
  // Asserted before the loop below, which dereferences the old pointers and may do so only if they
  // are still the pool's own.
  ASSERT_EQ(Pool(), made) << "the pool and its objects outlive the scene";
  for (IProjectile* p : made) EXPECT_FALSE(Active(p));

  // The old scene's target went with it.
  target = &world.CreateObject("Target").GetTransform();
  target->SetPosition({0, 0, 40});
  Spawn(ProjectileType::BomberBomb, {5, 0, 0});
  // The pool is still three long: all of them were free after the load, so the bomb reused one.
  EXPECT_EQ(Pool(), made);
  EXPECT_TRUE(Active(made[0]));
  EXPECT_FALSE(Active(made[1]));
}

TEST_F(ProjectileControllerTest, RequestsItCannotServeAreLoggedAndDroppedWhileOtherHandlersHearThem) {
  LaterListener later;
  Events().SubscribeTo(BindEventHandler<&LaterListener::OnSpawn>(&later));
  Events().SubscribeTo(BindEventHandler<&LaterListener::OnRun>(&later));
  // Every type has a template by default, so one is taken out to get a valid type that cannot be
  // served.
  std::erase_if(controller->_projectiles, [](const auto& e) { return e.Type == ProjectileType::NewArrow; });
  auto processor = std::make_shared<RecordingProcessor>();

  Spawn(ProjectileType::NewArrow, {0, 0, 0});                          // no template
  Run(static_cast<ProjectileType>(40), {0, 0, 0}, {0, 0, 5});          // outside the enumeration
  Run(ProjectileType::BomberBomb, {0, 0, 0}, {0, 0, 5}, processor);    // a spawn-path class
  Spawn(ProjectileType::Arrow, {0, 0, 0});                             // a run-path class
  // Pushed directly because the Run helper has a fixed speed of 10, and this request needs a speed
  // of 0.
  Events().PushEvent(RunProjectileEvent{ProjectileType::Remains, 0.0f, {0, 0, 0}, {0, 0, 5}, processor, std::nullopt});
  // The errors are compared as a whole list: one per request, in the order of the pushes. A
  // changed message text has to be changed here too.
  EXPECT_EQ(TakeErrors(),
            (std::vector<std::string>{
                "ProjectileController: no projectile template for type NewArrow",
                "ProjectileController: no projectile template for type 40",
                "ProjectileController: the run request of type BomberBomb is dropped: BomberProjectile has no "
                "RunProjectile: its type is requested on the wrong path",
                "ProjectileController: the spawn request of type Arrow is dropped: FixedHeightProjectile has no "
                "StartProjectile: its type is requested on the wrong path",
                "ProjectileController: the run request of type Remains is dropped: TargetAreaProjectile: a flight "
                "needs a speed above 0, not 0.000000"}));
  // All five requests arrive, including those whose start was refused, so a failed start does not
  // stop the event on its way to later handlers.
  EXPECT_EQ(later.Heard, (std::vector<ProjectileType>{ProjectileType::NewArrow, static_cast<ProjectileType>(40),
                                                      ProjectileType::BomberBomb, ProjectileType::Arrow,
                                                      ProjectileType::Remains}));
  // The copies of the refused starts stay free: a right request takes them, making nothing.
  const std::vector<IProjectile*> made = Pool();
  // Three copies from five requests: the two without a template made nothing, while the bomb, the
  // arrow and the remains were each copied before their start was refused.
  ASSERT_EQ(made.size(), 3u);
  for (IProjectile* p : made) EXPECT_FALSE(Active(p));
  Spawn(ProjectileType::BomberBomb, {0, 0, 0});
  Run(ProjectileType::Arrow, {0, 0, 0}, {0, 0, 5}, processor);
  Run(ProjectileType::Remains, {0, 0, 0}, {0, 0, 5}, processor);
  EXPECT_EQ(Pool(), made);
  for (IProjectile* p : made) EXPECT_TRUE(Active(p));
}

// Every flight ends and frees its projectile: waves of as many as were ever in flight at once
// make nothing once the first wave has grown the pool.
TEST_F(ProjectileControllerTest, OnceThePoolHasGrownToTheMostInFlightNothingIsCreated) {
  auto processor = std::make_shared<RecordingProcessor>(0.5f);
  // Every flight in a wave is short. The farthest bomb of four starts at x = 3, z = 36, 5 units
  // from the target; the arrows fly 6 units and the throws 3.
  const auto wave = [&](int bombs, int arrows, int throws) {
    for (int i = 0; i < bombs; ++i) Spawn(ProjectileType::BomberBomb, {static_cast<float>(i), 0, 36});
    for (int i = 0; i < arrows; ++i) Run(ProjectileType::Arrow, {static_cast<float>(i), 0, 0}, {static_cast<float>(i), 0, 6}, processor);
    for (int i = 0; i < throws; ++i) Run(ProjectileType::Remains, {0, 0, static_cast<float>(i)}, {3, 0, static_cast<float>(i)}, processor);
  };
  wave(4, 5, 3);
  const std::vector<IProjectile*> grown = Pool();
  // 4 bombs + 5 arrows + 3 throws, all in flight together, since no frame has run in between.
  ASSERT_EQ(grown.size(), 12u);
  // At 10 u/s the farthest bomb needs about 0.5 s of flight and 2 s of fuse, so 4 s sees
  // everything end.
  RunFor(4.0f);  // the bombs land, burn and explode; the shots and throws land
  for (IProjectile* p : grown) EXPECT_FALSE(Active(p));
  // 5 arrows + 3 throws; the bombs are spawned without a processor and add no landing.
  EXPECT_EQ(processor->Landings.size(), 8u);

  // Counted after the first wave has ended, over the whole world, so any object left behind by a
  // later wave would show, not just a projectile.
  const std::size_t objects = world.ObjectCount();
  for (int round = 0; round < 3; ++round) {
    // The rounds ask for 2, 3 and 4 bombs and 5, 4 and 3 arrows, with 3 throws each time. No type
    // exceeds its count in the first wave, which matters because a free arrow cannot stand in for
    // a bomb.
    wave(round + 2, 5 - round, 3);
    // Each wave must be over before the next one starts, or the two together could need more than
    // the pool holds.
    RunFor(4.0f);
  }
  EXPECT_EQ(Pool(), grown);
  EXPECT_EQ(world.ObjectCount(), objects) << "no object was made";
}

TEST_F(ProjectileControllerTest, ThePlayersTransformIsCachedWhileItLives) {
  // Asked before there is a player: the null answer must not be remembered, or the next lookup
  // would miss the first player.
  EXPECT_EQ(controller->GetPlayerTransform(), nullptr);
  engine::GameObject& first = world.CreateObject("Player");
  first.SetTag("Player");
  EXPECT_EQ(controller->GetPlayerTransform(), &first.GetTransform());
  // Destroyed at once, with no frame in between, so the next lookup meets a cached transform that
  // has just died.
  world.DestroyImmediate(first);
  engine::GameObject& second = world.CreateObject("Player");
  second.SetTag("Player");
  EXPECT_EQ(controller->GetPlayerTransform(), &second.GetTransform());
}

// A plain test with its own harness, because the fixture builds its controller only after its
// game.
TEST(ProjectileControllerStart, AControllerMadeBeforeTheGameCoreIsReadyHearsRequestsOnceItIs) {
  engine::test::EngineHarness h;
  testsupport::LocalGame game(h.world, testsupport::BundledGameDefinitions(), testsupport::CoreStart::Later);
  InstallProjectileContent(h.world);
  InstallCastIndicatorTemplates(h.world);
  ProjectileController& controller = ProjectileController::Instance(h.world);
  // The order is the point: the controller already exists when the core becomes ready, so it has
  // to start listening at this moment and not only when it is made.
  game.InitializeCore();
  game.Root().GameEvents().PushEvent(RunProjectileEvent{ProjectileType::Arrow, 5.0f, {0, 0, 0}, {0, 0, 5}, nullptr, std::nullopt});
  // The pool starts empty, so one projectile in it shows that the request was heard.
  EXPECT_EQ(controller.Pool().size(), 1u);
}

}  // namespace
}  // namespace cairn
