#include "client/character/components/home_regen_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/core/core_reach.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/executors/command_executor_base.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/decor_abilities_module.h"

namespace cairn {
// ---- HomeRegenManager ----

void HomeRegenManager::OnAwake() {
  SetUpNowOrOnCoreInitialize<&HomeRegenManager::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void HomeRegenManager::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  if (!initialized_) Setup();
}

void HomeRegenManager::Setup() {
  initialized_ = true;
  GameCore* core = GameCore::Instance(GetWorld());
  core->GameEvents().SubscribeTo(BindEventHandler<&HomeRegenManager::OnDecorAbilitiesChanged>(this));
  ProcessAbilities(MemberOf<DecorAbilitiesModuleCmd>(core->SharedLogicCommands())->GetAllAbilities());
}

void HomeRegenManager::OnDecorAbilitiesChanged(const DecorAbilitiesChangedEvent& e) {
  if (e.CurrentDefs != nullptr) ProcessAbilities(*e.CurrentDefs);
}

void HomeRegenManager::ProcessAbilities(const std::vector<const DecorAbilitiesDef*>& defs) {
  _data.reset();
  // The active abilities are a set: with several regenerations the last one met wins.
  for (const DecorAbilitiesDef* def : defs) {
    if (def == nullptr || def->EffectType != DecorAbilities::RegenerationHomeType) continue;
    const auto* data = dynamic_cast<const RegenerationDecorData*>(def->Data.get());
    if (data == nullptr) {
      // Logged, not thrown: a throw would end the bridge's delivery of this event to the rest.
      GetWorld().Log().LogError("HomeRegenManager: the decoration ability \"" + def->Id +
                                "\" is a regeneration whose data is not regeneration data");
      return;
    }
    _data = Regeneration{data->TickPerSecond, data->HpChange};
  }
}

void HomeRegenManager::Update() {
  if (!_data) return;
  engine::World& world = GetWorld();
  // The timer runs on every scene: the first heal after arriving home comes at once.
  _timer += world.Time().DeltaTime();
  if (SceneNames::Of(world).CurrentSceneName() != SceneNames::HomeScene || !(_timer > _data->TickPerSecond)) return;
  Commands* commands = reach::Facade(world);
  if (commands == nullptr || !(MemberOf<PlayerHealthModuleCmd>(*commands)->GetNormalizedHealth() < 1.0f)) return;
  const float health = MemberOf<PlayerHealthModuleCmd>(*commands)->GetHealth();
  const float maximum = MemberOf<PlayerStatModuleCmd>(*commands)->GetStatValue(Stats::MaxHealth);
  // Negative: a heal of HpChange, or of what is missing when that is less, in whole points.
  const float amount = std::trunc(std::max(health - maximum, -_data->HpChange));
  try {
    MemberOf<PlayerDamageReceiveModuleCmd>(*commands).ProceedCrystalDamage(amount, kDamageSource);
  } catch (const CommandExecutionError&) {
    _data.reset();  // the game core shows the failure and tears the client down
    return;
  }
  _timer = 0;
}

// ---- BuffsTickController ----

void BuffsTickController::Update() {
  if (failed_) return;
  engine::World& world = GetWorld();
  const SceneNames& scenes = SceneNames::Of(world);
  if (!scenes.IsOnGameScene()) return;
  Commands* commands = reach::Facade(world);
  if (commands == nullptr) return;
  try {
    if (MemberOf<BuffsModuleCmd>(*commands)->NeedTick()) MemberOf<BuffsModuleCmd>(*commands).Tick();
  } catch (const CommandExecutionError&) {
    failed_ = true;  // the game core shows the failure and tears the client down
    return;
  }
  // The bots' buffs live outside the command path (nothing of them is saved or replayed).
  if (!scenes.IsOnGlobalMap() && MemberOf<BuffsModuleCmd>(*commands)->NeedTickBot())
    MemberOf<BuffsModuleCmd>(*commands).TickBot();
}

}  // namespace cairn
