/*
 * Connects a character's scene object to its plain components and sends hits on to the logic core.
 * Waking hands the object's animator, collider, agent and bodies to those components, and the
 * per-frame callbacks then drive them. A hit goes from the controller to its stats component,
 * which runs the damage command and copies the resulting health back. The mover is shared: the
 * attacker and the aimer are both initialised with it.
 */
#include "client/character/components/main_character_controller.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "engine/animation/animator_controller.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"

namespace cairn {

// ---- PlayerStats ----

void PlayerStats::OnEnable() {
  _commands = reach::Facade(GetWorld());
}

bool PlayerStats::Damage(const cairn::Damage& damage) {
  // Tests the local Health, which is refreshed below after a command, not the logic's value at
  // this moment.
  if (_isImmortal || Health <= 0.0f) return false;
  if (_commands == nullptr) {
    // Enabled before the game core was ready: look again rather than lose the hit.
    OnEnable();
    if (_commands == nullptr) {
      GetWorld().Log().LogError("PlayerStats: no game core to take the damage");
      return false;
    }
  }
  MemberOf<PlayerDamageReceiveModuleCmd>(*_commands).ProceedDamage(damage, false);
  // Must follow the command, because it reads the health that the command left behind. With
  // MaxHealth 100, a logic value of -15 becomes 0 and 130 becomes 100. std::clamp needs MaxHealth
  // to be at least 0.
  Health = std::clamp(MemberOf<PlayerStatModuleCmd>(*_commands)->GetStatValue(Stats::Health), 0.0f, MaxHealth);
  // True means the command ran, not that health went down.
  return true;
}

// ---- MainCharacterController ----

MainCharacterController* MainCharacterController::PlayerMainCharacterController(engine::World& world) {
  return world.Statics().Get<engine::InstanceSlot<MainCharacterController>>().Instance.Get();
}

void MainCharacterController::Awake() {
  engine::GameObject& object = GetGameObject();
  if (object.CompareTag("Player")) {
    // With several objects tagged this way, the last to wake takes the slot.
    GetWorld().Statics().Get<engine::InstanceSlot<MainCharacterController>>().Instance = this;
  }
  engine::Animator* anim = object.GetComponent<engine::Animator>();
  _mover.Init(GetTransform(), anim, _stats.Get());
  _dier.Init(anim, object.GetComponent<engine::CapsuleCollider>(), object.GetComponent<engine::NavMeshAgent>(),
             object.GetComponentsInChildren<engine::Rigidbody>(true));
  _attacker.Init(anim, _mover);
  _aimer.Init(_mover);
  _user.Init(anim);
}

bool MainCharacterController::Damage(const cairn::Damage& attackStats, engine::Transform* /*attacker*/) {
  return Damage(attackStats);
}

bool MainCharacterController::Damage(const cairn::Damage& weaponStats) {
  PlayerStats* stats = _stats.Get();
  // A character without a stats component takes no damage and reports the hit as refused.
  return stats != nullptr && stats->Damage(weaponStats);
}

ArmorInfo MainCharacterController::GetArmorInfo() {
  throw std::logic_error("MainCharacterController.GetArmorInfo is not implemented");
}

void MainCharacterController::SendEvent() { _attacker.SendEvent(&GetGameObject()); }
void MainCharacterController::SendUseEvent() { _attacker.SendUseEvent(&GetGameObject()); }

void MainCharacterController::OnAnimatorIK(int /*layerIndex*/) {
  _mover.OnUpdate(GetWorld().Time().DeltaTime());
  _attacker.OnUpdate();
}

void MainCharacterController::LateUpdate() { _aimer.OnUpdate(GetWorld().Time().DeltaTime()); }

// ---- content ----

}  // namespace cairn
