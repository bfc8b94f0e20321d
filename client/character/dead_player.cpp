#include "client/character/dead_player.h"

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_seams.h"
#include "client/core/game_core.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands.h"
#include "logic/survival/death_module.h"

namespace cairn {

namespace {

Commands* Facade(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr && core->IsInitialized() ? &core->SharedLogicCommands() : nullptr;
}

}  // namespace

void DeadPlayer::Setup(int inventoryId) {
  Commands* commands = Facade(GetWorld());
  if (commands == nullptr) {
    GetWorld().Log().LogError("DeadPlayer: no game core to set the corpse up with");
    return;
  }
  _inventoryId = inventoryId;
  _dieTimeStamp = commands->DeathModuleCommands->GetState().LastDeathTimeStamp;
}

void DeadPlayer::Update() {
  if (_inventoryId == -1) return;
  Commands* commands = Facade(GetWorld());
  if (commands == nullptr) return;
  const DeathModuleState& state = commands->DeathModuleCommands->GetState();
  if (state.Storage == 0) return;
  if (state.LastDeathTimeStamp != *_dieTimeStamp) {
    DestroyCorpse();  // a newer death lies elsewhere
    return;
  }
  const std::shared_ptr<IOtherStorageWindow>& window = PlayerSeams::Of(GetWorld()).OtherStorageWindow;
  if (commands->StoragesModuleCommands->IsEmpty(state.Storage) && (window == nullptr || !window->IsOpen())) {
    commands->DeathModuleCommands.UnregisterDeadPlayer();
    DestroyCorpse();
  }
}

void DeadPlayer::DestroyCorpse() {
  for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>()) {
    if (collider->Enabled()) collider->SetEnabled(false);
  }
  if (AimingTarget* target = GetComponent<AimingTarget>()) target->SetEnabled(false);
  _inventoryId = -1;
  GetWorld().Destroy(*this);
}

}  // namespace cairn
