#include "client/boot/tick_controllers.h"

#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "core/events/event_handler.h"
#include "core/executors/command_executor_base.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/stats_tick_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"

namespace cairn {
namespace {

// The facade of a game core that has finished start-up, or null.

float Stat(Commands& commands, Stats stat) { return MemberOf<PlayerStatModuleCmd>(commands)->GetStatValue(stat); }

}  // namespace

PlayerOnScene& PlayerOnScene::Of(engine::World& world) { return world.Statics().Get<PlayerOnScene>(); }

namespace client {

void TickController::Start() { StartRoutine(TickLoop()); }

async::Task<void> TickController::TickLoop() {
  engine::World& world = GetWorld();
  while (true) {
    // Game time: a paused game (time scale 0) does not reach the next check.
    co_await WaitSeconds(1.0f);
    if (world.Time().TimeScale() == 0.0f) continue;
    Commands* commands = reach::Facade(world);
    if (commands == nullptr) continue;
    const List<int32_t>& due = MemberOf<TickModulesAggregatorCmd>(*commands).NeedTick(
        [this](TickMode mode) { return IsModeActive(mode); }, [this] { return IsPlayerAliveOnScene(); });
    if (due.empty()) continue;
    try {
      MemberOf<TickModulesAggregatorCmd>(*commands).Tick(due);
    } catch (const CommandExecutionError&) {
      co_return;  // the game core shows the failure and tears the client down
    }
  }
}

bool TickController::IsModeActive(TickMode mode) const {
  const SceneNames& scenes = SceneNames::Of(GetWorld());
  switch (mode) {
    case TickMode::All:
      return true;
    case TickMode::GlobalMapAndLocations:
      return scenes.IsOnGameScene();
    case TickMode::OnlyLocations:
      return scenes.IsOnLocationScene();
    case TickMode::OnlyGlobalMap:
      return scenes.IsOnGlobalMap();
  }
  throw std::out_of_range("mode");
}

bool TickController::IsPlayerAliveOnScene() const {
  const std::shared_ptr<IScenePlayer> player = PlayerOnScene::Of(GetWorld()).Player.lock();
  return player != nullptr && !player->IsDead();
}

void ConsumablesTickController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&ConsumablesTickController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void ConsumablesTickController::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  if (!_isInitialized) Setup();
}

void ConsumablesTickController::Setup() {
  _timer = _tickTimeStep;
  _isInitialized = true;
}

bool ConsumablesTickController::NeedTick() const {
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  return commands != nullptr && SceneNames::Of(world).IsOnGameScene() &&
         MemberOf<StatsTickModuleCmd>(*commands)->NeedTick();
}

void ConsumablesTickController::Update() {
  if (!_isInitialized) return;
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  if (commands == nullptr || Stat(*commands, Stats::Health) <= 0) return;
  _timer -= world.Time().DeltaTime();
  // While nothing is due the timer keeps running below zero: the first due frame ticks at once.
  if (_timer > 0 || !NeedTick()) return;
  try {
    MemberOf<StatsTickModuleCmd>(*commands).ProcessTicks();
  } catch (const CommandExecutionError&) {
    _isInitialized = false;  // the game core shows the failure and tears the client down
    return;
  }
  _timer = _tickTimeStep;
}

}  // namespace client

void StatsTicker::Update() {
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  if (commands == nullptr || Stat(*commands, Stats::Health) <= 0) return;
  if (SceneNames::Of(world).CurrentSceneName() != SceneNames::HomeScene) return;
  const float maxStamina = Stat(*commands, Stats::MaxStamina);
  if (Stat(*commands, Stats::Stamina) >= maxStamina) return;
  _staminaTimerHome += world.Time().DeltaTime();
  if (_staminaTimerHome <= 1.0f) return;
  try {
    MemberOf<TemporaryStatsResolverCmd>(*commands).ChangeTemporaryStat(Stats::Stamina, maxStamina * 0.25f);
  } catch (const CommandExecutionError&) {
    // The game core shows the failure; the timer starts again like after a refill.
  }
  _staminaTimerHome = 0;
}

}  // namespace cairn
