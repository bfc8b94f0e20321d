// The player's death in the scene on the character test island: the logic's death report (a
// killing blow through the damage command) registers the death where the corpse is to lie,
// switches the character into its dead state and opens the death pop-up once the death state
// played; a second report only logs; the pop-up's longest wait, with and without the rig's
// "Death" layer.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/cairn_character.h"
#include "client/character/character_die_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/dead_player.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/death_module.h"
#include "logic/survival/player_health_module.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/player_seam_fakes.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

// A death of the character on its island, with the seams' recording fakes.
struct DyingPlayer {
  explicit DyingPlayer(engine::test::EngineHarness& h, engine::ControllerPtr rig = nullptr)
      : harness(h), isle(h.world), fakes(h.world) {
    MemberOf<StoragesModuleCmd>(isle.Game.Facade()).Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
    player = &isle.MakePlayer(CharacterIsland::kStart, rig);
    die = &player->AddComponent<CharacterDieController>();
    die->OnDie.Add([this] { ++dies; });
    h.driver.Step();
  }
  // A blow no health survives, through the logic.
  void Kill() {
    Damage blow;
    blow.PhysicalDamage = 1e6f;
    blow.Source = "crab";
    MemberOf<PlayerDamageReceiveModuleCmd>(isle.Game.Facade()).ProceedDamage(blow, false);
  }
  const DeathModuleState& Death() const { return MemberOf<DeathModuleCmd>(isle.Game.Facade())->GetState(); }
  engine::Animator& Anim() {
    return *player->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Animator>();
  }
  // Seconds from now until the pop-up shows (again), frame by frame; none within limit.
  std::optional<float> SecondsToPopUp(float limit) {
    const std::size_t shown = fakes.DeathPopUp->Shown.size();
    float t = 0.0f;
    while (fakes.DeathPopUp->Shown.size() == shown && t < limit) {
      harness.driver.Step();
      t += engine::test::kFrameSeconds;
    }
    return fakes.DeathPopUp->Shown.size() == shown ? std::nullopt : std::optional<float>(t);
  }

  engine::test::EngineHarness& harness;
  CharacterIsland isle;
  testsupport::PlayerSeamFakes fakes;
  engine::GameObject* player = nullptr;
  CharacterDieController* die = nullptr;
  int dies = 0;
};

TEST(CharacterDeath, TheDeathIsRegisteredTheCharacterDiesAndThePopUpOpensOnceTheDeathStatePlayed) {
  engine::test::EngineHarness h;
  DyingPlayer p(h);
  const SharedLogicTimeStamp lifeStart = p.Death().LastDeathTimeStamp;
  p.Kill();
  EXPECT_TRUE(p.die->IsDead());
  EXPECT_EQ(p.dies, 1);
  EXPECT_TRUE(p.Anim().GetBool(AnimatorHashes::IsDead));
  // The corpse lies where the character fell, with what it carried.
  ASSERT_TRUE(p.Death().Position.has_value());
  EXPECT_NEAR3(CharacterIsland::kStart, Vector3(p.Death().Position->X, p.Death().Position->Y, p.Death().Position->Z), 1e-4f);
  EXPECT_NE(p.Death().LastDeathTimeStamp, lifeStart);
  EXPECT_NE(p.Death().Storage, 0);
  EXPECT_TRUE(p.isle.Game.CoresAgree());
  EXPECT_TRUE(p.isle.Game.Failures().empty());

  // The bundled rig's death state (1 s) starts at once: the pop-up after one play of it, well
  // before the longest wait.
  const std::optional<float> after = p.SecondsToPopUp(5.0f);
  ASSERT_TRUE(after.has_value());
  EXPECT_GE(*after, 1.0f);
  EXPECT_LT(*after, CharacterDieController::kAnimationDelayTimer);
  EXPECT_TRUE(p.Anim().GetCurrentAnimatorStateInfo(p.Anim().GetLayerIndex("Death")).IsName("Death"));
  ASSERT_EQ(p.fakes.DeathPopUp->Shown.size(), 1u);

  // A second report while dead: logged, nothing registered, no second pop-up.
  const SharedLogicTimeStamp deathAt = p.Death().LastDeathTimeStamp;
  p.isle.Game.Root().GameEvents().PushEvent(PlayerStatsDieEvent{"drowned"});
  const std::vector<std::string> errors = h.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("already dead"), std::string::npos) << errors[0];
  EXPECT_EQ(p.Death().LastDeathTimeStamp, deathAt);
  EXPECT_FALSE(p.SecondsToPopUp(4.0f).has_value());
  EXPECT_EQ(p.fakes.DeathPopUp->Shown.size(), 1u);
  EXPECT_EQ(p.dies, 1);
  EXPECT_TRUE(p.isle.Game.CoresAgree());
}

TEST(CharacterDeath, TheCorpseGoesToTheLeaveZonesEdgeTheNearestBodySpawnPointOrTheArena) {
  struct Case {
    const char* Name;
    bool OverLeaveZone;
    bool SpawnPoints;
    std::optional<Vector3> Arena;
    Vector3 Corpse;
  };
  const Vector3 outside{-9, 0, -9};
  const Vector3 nearPoint{-2, 0, 1};  // 3.6 from the start; the other lies 5 away
  const Vector3 arena{6, 0, 6};
  const Case cases[] = {
      {"where it fell", false, false, std::nullopt, CharacterIsland::kStart},
      {"over a leave zone", true, false, std::nullopt, outside},
      {"spawn points win over the zone", true, true, std::nullopt, nearPoint},
      {"the arena wins over them", true, true, arena, arena},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    engine::test::EngineHarness h;
    DyingPlayer p(h);
    testsupport::FakeLocationLeave& leave = p.player->AddComponent<testsupport::FakeLocationLeave>();
    leave.OverZone = c.OverLeaveZone;
    leave.LastOutside = outside;
    if (c.SpawnPoints) {
      for (const Vector3 at : {Vector3{3, 0, -6}, nearPoint}) {
        engine::GameObject& point = h.world.CreateObject("Body spawn point");
        point.SetTag("BodySpawnPoint");
        point.GetTransform().SetPosition(at);
      }
    }
    // An arena whose boss is not fighting gives no point; the active one does.
    h.world.CreateObject("Quiet arena").AddComponent<testsupport::FakeArenaCorpsePoint>();
    h.world.CreateObject("Arena").AddComponent<testsupport::FakeArenaCorpsePoint>().Corpse = c.Arena;
    p.Kill();
    ASSERT_TRUE(p.Death().Position.has_value()) << c.Name;
    EXPECT_NEAR3(c.Corpse, Vector3(p.Death().Position->X, p.Death().Position->Y, p.Death().Position->Z), 1e-4f);
    EXPECT_EQ(leave.Asked, 1) << c.Name;
    EXPECT_TRUE(p.isle.Game.CoresAgree()) << c.Name;
  }
}

// A death layer whose death state never starts, and a rig with no death layer at all: the
// pop-up comes after the longest wait plus one play (0.5 s) of the state that plays.
TEST(CharacterDeath, WithoutTheDeathStateThePopUpStillComesAfterTheLongestWaitPlusOneStateLength) {
  const std::string base = R"({"name": "TestRig", "parameters": [{"name": "IsDead", "type": "bool"}],
      "clips": [{"name": "Idle", "length": 0.5}], "layers": [
      {"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle", "loop": true}]}})";
  struct Case {
    const char* Name;
    std::string Rig;
    bool ContentError;
  };
  const Case cases[] = {
      {"a death layer that stays alive",
       base + R"(, {"name": "Death", "machine": {"defaultState": "Alive", "states": [{"name": "Alive", "clip": "Idle", "loop": true}]}}]})",
       false},
      {"no death layer", base + "]}", true},
  };
  for (const Case& c : cases) {
    engine::test::EngineHarness h;
    DyingPlayer p(h, engine::ReadAnimatorController(c.Rig, {}));
    p.Kill();
    const std::optional<float> after = p.SecondsToPopUp(5.0f);
    ASSERT_TRUE(after.has_value()) << c.Name;
    EXPECT_NEAR(*after, CharacterDieController::kAnimationDelayTimer + 0.5f, 0.05f) << c.Name;
    EXPECT_EQ(p.fakes.DeathPopUp->Shown.size(), 1u) << c.Name;
    const std::vector<std::string> errors = h.TakeErrors();
    EXPECT_EQ(errors.size(), c.ContentError ? 1u : 0u) << c.Name;
    if (c.ContentError && !errors.empty()) {
      EXPECT_NE(errors[0].find("no layer \"Death\""), std::string::npos) << errors[0];
    }
  }
}

// The corpse the island loader lays for the death module's corpse: it stays while its storage
// window is open, even emptied, goes (unregistered) once the window closes, and goes without
// unregistering anything when a newer death replaced it.
TEST(CharacterDeath, TheCorpseGoesWhenEmptiedAndClosedOrWhenANewerDeathReplacedIt) {
  for (const bool newerDeath : {false, true}) {
    engine::test::EngineHarness h;
    DyingPlayer p(h);
    p.Kill();
    const int32_t storage = p.Death().Storage;
    ASSERT_NE(storage, 0);
    engine::GameObject& body = engine::test::TestIsland::AddBox(h.world, "MainCharacterDead", {2, 0.5f, 2}, {1, 1, 2},
                                                              engine::test::TestIsland::kGroundLayer);
    AimingTarget::Setup usable;
    usable.Type = AimingTarget::TargetType::Usable;
    AimingTarget& aim = body.AddComponent<AimingTarget>(usable);
    DeadPlayer& corpse = body.AddComponent<DeadPlayer>();
    corpse.Setup(storage);
    engine::Ref<DeadPlayer> alive(corpse);
    h.driver.StepFrames(3);
    ASSERT_NE(alive.Get(), nullptr);

    if (newerDeath) {
      // Later the player dies once more (the scene's controller, dead already, registers
      // nothing): this corpse is not that death's.
      h.driver.RunFor(2.0f);
      p.Kill();
      EXPECT_EQ(h.TakeErrors().size(), 1u);  // "already dead"
      h.driver.StepFrames(2);
      EXPECT_EQ(alive.Get(), nullptr);
      EXPECT_EQ(p.Death().Storage, storage);  // removed without unregistering anything
    } else {
      // Looted with the window open: kept; the window closed: gone at the next frame.
      p.fakes.OtherStorage->Open = true;
      MemberOf<StoragesModuleCmd>(p.isle.Game.Facade()).TakeAllFromToPlayerInventory(storage);
      ASSERT_TRUE(MemberOf<StoragesModuleCmd>(p.isle.Game.Facade())->IsEmpty(storage));
      h.driver.StepFrames(3);
      ASSERT_NE(alive.Get(), nullptr);
      p.fakes.OtherStorage->Open = false;
      h.driver.StepFrames(2);
      EXPECT_EQ(alive.Get(), nullptr);
      EXPECT_EQ(p.Death().Storage, 0);
    }
    // What is left is scenery: nothing to use or aim at.
    EXPECT_FALSE(aim.Enabled());
    EXPECT_FALSE(body.GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(p.isle.Game.CoresAgree());
    EXPECT_TRUE(p.isle.Game.Failures().empty());
  }
}

}  // namespace
}  // namespace cairn
