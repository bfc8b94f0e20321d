// An NPC made of the enemy body, the NPC model and the components its state controller builds
// fights the player on the character test island through three small states: it follows the
// player by its navigation agent, swings in a loop whose blows reach the player's health only
// through the logic's damage command, and throws a bomb from the one projectile pool that lands,
// burns and explodes on the player; both cores agree after every hit.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/any_state.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/decision_inputs.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/visual_events.h"
#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/client/ai/npc/npc_blow_watch.h"
#include "tests/client/ai/npc/npc_test_states.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_rig.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

constexpr float kStoppingDistance = 1.5f;
constexpr float kBombDamage = 30.0f;
constexpr float kBombRadius = 2.0f;

float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// The states' view of the NPC.
class FightState : public npctest::JournalState<> {
 protected:
  StateControllerComponents& C() const { return Controller()->Components(); }
  engine::GameObject& Player() const { return C().PlayerTracker->PlayerTransform()->GetGameObject(); }
};

// Walks to the player on the navigation mesh.
class FollowState final : public FightState {
 public:
  void Enter() override {
    C().MovementHandler->SetMovingType(true);
    C().MovementHandler->SetTarget(Player().GetTransform());
    C().MovementHandler->EnableMove();
  }
  void Exit() override { C().MovementHandler->DisableMove(); }
};

// The melee loop, aimed well (the crab's own accuracy lands only some).
class SwingState final : public FightState {
 public:
  void Enter() override {
    AttackHandler& attack = *C().AttackHandler;
    AttackInfo aimed = C().NpcTracker->BotController().GetAttackInfo();
    aimed.Accuracy = 1000.0f;
    attack.SetAttackInfo(aimed);
    attack.EnableDamage();
    attack.SetTarget(&Player());
    attack.EnterBattle();
    attack.StartLoopAttack(&Controller()->GetGameObject());
    C().ActionVisuals->SetTriggers("Attack", "");
  }
  void Exit() override { C().AttackHandler->FinishLoopAttack(); }
};

// One bomb at the player once the last swing has ended, let go at the model's throw event, as
// the bomb thrower's cast asks the pool: its own position, the player as target, a blast that
// always hits within its radius.
class BombState final : public FightState {
 public:
  void Enter() override {
    _events = Controller()->GetGameObject().GetComponentInChildren<IVisualEventsHandler>();
    _throwId = _events->AddThrowEvent([this] { Throw(); });
    C().ActionVisuals->SetTriggers("Throw", "");
  }
  void Execute() override {
    if (_triggered || C().ActionVisuals->AttackInProcess()) return;
    C().ActionVisuals->EnterAction();
    _triggered = true;
  }
  void Exit() override { _events->RemoveThrowEvent(_throwId); }

  int Thrown = 0;

 private:
  void Throw() {
    const IBotController& body = C().NpcTracker->BotController();
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = ProjectileType::BomberBomb;
    e->SpawnPosition = body.Transform().Position();
    e->Target = &Player().GetTransform();
    e->Attack.ItemType = ItemType::All;
    e->Attack.PhysD = kBombDamage;
    e->Attack.Accuracy = 10000.0f;
    e->Attack.Range = kBombRadius;
    e->Attack.AttackSourceNameKey = body.GetAttackInfo().AttackSourceNameKey;
    e->Attack.EquipD = body.GetAttackInfo().EquipD;
    e->OwnerNameKey = body.GetNameKey();
    GameCore::Instance(Controller()->GetWorld())->GameEvents().PushEvent(*e);
    ++Thrown;
  }

  IVisualEventsHandler* _events = nullptr;
  int _throwId = 0;
  bool _triggered = false;
};

class NpcComponentsIslandTest : public engine::test::EngineTest {};

TEST_F(NpcComponentsIslandTest, AnNpcOfTheBuiltComponentsFollowsSwingsAndBombsThePlayer) {
  CharacterIsland isle(world);
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(5);  // settled on the ground
  ASSERT_NE(player.GetComponent<PlayerController>(), nullptr);
  InstallCrabTemplates(world);
  InstallBotHealthBarTemplate(world);
  InstallNpcModelTemplate(world);
  InstallProjectileContent(world);
  ProjectileController& projectiles = ProjectileController::Instance(world);

  // The NPC takes the island target's place.
  const Vector3 at = isle.Target->GetTransform().Position();
  world.DestroyImmediate(isle.Target->GetGameObject());
  npctest::Journal log;
  auto follow = npctest::Make<FollowState>(log);
  auto swing = npctest::Make<SwingState>(log);
  auto bomb = npctest::Make<BombState>(log);
  auto toSwing = npctest::Link(*follow, *swing);
  auto toBomb = npctest::Link(*swing, *bomb);
  engine::NavMeshAgent* agent = nullptr;
  StateController* controller = nullptr;
  const testsupport::PlacedBot npc =
      testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", at, "", [&](engine::GameObject& o) {
        agent = &o.AddComponent<engine::NavMeshAgent>();
        agent->SetStoppingDistance(kStoppingDistance);
        world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kNpcModelTemplatePath), &o.GetTransform());
        // The last authored state is the default.
        o.AddComponent<NpcAiStates>().SetAuthor(
            [=] { return AuthoredStates{std::make_shared<AnyState>(), {swing, bomb, follow}}; });
        controller = &o.AddComponent<StateController>();
      });
  ASSERT_TRUE(agent->IsOnNavMesh());
  Step();
  ASSERT_TRUE(controller->IsInitialized());
  ASSERT_EQ(controller->CurrentState(), follow.get());
  StateControllerComponents& c = controller->Components();
  ASSERT_NE(c.NpcTracker, nullptr);
  ASSERT_NE(c.DecisionInputs, nullptr);
  EXPECT_EQ(c.AllAIComponents, (std::vector<AIComponent*>{c.PlayerTracker, c.MovementHandler, c.AttackHandler,
                                                          c.ActionVisuals, c.StateStatistics}));
  for (AIComponent* component : c.AllAIComponents) EXPECT_TRUE(component->IsActivated());
  ASSERT_EQ(&c.NpcTracker->BotController(), static_cast<IBotController*>(npc.Body));

  // Follows by its agent and stops short of the player.
  bool walkedForward = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        walkedForward = walkedForward || c.ActionVisuals->Anim()->GetFloat("Vert") > 0.5f;
        return c.DecisionInputs->TargetReached() && agent->Velocity().Magnitude() < 1e-3f;
      },
      1800));
  EXPECT_TRUE(c.MovementHandler->IsNavigationMovement());
  EXPECT_TRUE(walkedForward) << "the model walked on the movement's velocity";
  const float arrived = FlatDistance(player.GetTransform().Position(), c.MovementHandler->CurrentPosition());
  EXPECT_LE(arrived, kStoppingDistance + 0.1f);
  EXPECT_GT(FlatDistance(at, c.MovementHandler->CurrentPosition()), 5.0f) << "it walked the way";

  // The melee loop: each blow goes through the logic's damage command.
  npctest::BlowWatch watch(isle.Game);
  ASSERT_GT(watch.Health, 0.0f);
  IVisualEventsHandler& events = *npc.Object->GetComponentInChildren<IVisualEventsHandler>();
  events.AddAttackEvent([&] { watch.OnBlow(); });
  *toSwing = true;
  ASSERT_TRUE(RunUntil([&] { return watch.Blows == 4; }, 600));
  EXPECT_EQ(controller->CurrentState(), swing.get());
  EXPECT_TRUE(c.DecisionInputs->NowInLoopAttack());
  EXPECT_EQ(c.AttackHandler->AttackCount(), 4);
  EXPECT_GT(watch.Hurt, 0);
  EXPECT_GT(c.DecisionInputs->TimeFromAttackStart(), 0.0f);
  EXPECT_GT(c.DecisionInputs->PreviousActionTime(), 0.0f);

  // The bomb: thrown at the model's throw event, it lands on the player, burns, then explodes.
  *toBomb = true;
  ASSERT_TRUE(RunUntil([&] { return bomb->Thrown == 1; }, 300));
  EXPECT_EQ(watch.Blows, 4) << "no blow after the loop ended";
  BomberProjectile* flying = nullptr;
  for (const auto& p : projectiles.Pool()) {
    if (auto* b = dynamic_cast<BomberProjectile*>(p.Get()); b != nullptr && b->GetGameObject().ActiveSelf()) flying = b;
  }
  ASSERT_NE(flying, nullptr);
  int explosions = 0;
  flying->SetOnFinish([&] { ++explosions; });
  const float before = npctest::PlayerHealth(isle.Game);
  ASSERT_TRUE(RunUntil([&] { return flying->IsBurnStarted(); }, 600));
  EXPECT_EQ(npctest::PlayerHealth(isle.Game), before) << "the fuse burns first";
  EXPECT_LT(FlatDistance(flying->FakePosition(), player.GetTransform().Position()), kBombRadius);
  ASSERT_TRUE(RunUntil([&] { return explosions == 1; }, 300));
  EXPECT_LT(npctest::PlayerHealth(isle.Game), before);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
  EXPECT_EQ(bomb->Thrown, 1);
}

}  // namespace
}  // namespace cairn
