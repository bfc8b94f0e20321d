/*
 * Dresses a corpse from the death module's state, then polls that state each frame to decide when
 * the corpse ends. Setup stores the storage id and the death's time stamp in the same call, and
 * Update stays idle until that has happened. Both ways out of Update end in DestroyCorpse, which
 * puts the id back to -1.
 */
#include "client/character/dead_player.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/core/core_reach.h"
#include "client/character/animation/character_customization.h"
#include "client/character/armor_changer.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_seams.h"
#include "client/core/game_core.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"

namespace cairn {

void DeadPlayer::Setup(int inventoryId) {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) {
    GetWorld().Log().LogError("DeadPlayer: no game core to set the corpse up with");
    return;
  }
  // Set only once the core is found: a fresh corpse whose Setup returned early keeps -1, so Update
  // never gets as far as dereferencing the unset time stamp.
  _inventoryId = inventoryId;
  const DeathModuleState& death = MemberOf<DeathModuleCmd>(*commands)->GetState();
  _dieTimeStamp = death.LastDeathTimeStamp;

  // The corpse wears the armour and the looks of the death.
  std::optional<std::vector<std::int32_t>> equips;
  // When the state holds no list, equips stays without a value, which the receivers can tell apart
  // from a list with no items.
  if (death.EquippedItems) equips.emplace(death.EquippedItems->begin(), death.EquippedItems->end());
  std::optional<std::map<CustomizationType, std::string>> looks;
  if (death.Customization) {
    looks.emplace();
    for (const auto& entry : *death.Customization) looks->emplace(entry.Key, entry.Value);
  }
  if (auto* armour = GetComponentInChildren<DeadPlayerArmorChanger>(true)) armour->Setup(equips, death.Storage);
  if (auto* customization = GetComponentInChildren<DeadPlayerCustomizationController>(true)) {
    customization->Setup(equips, death.Storage, looks);
  }
}

void DeadPlayer::Update() {
  if (_inventoryId == -1) return;
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  const DeathModuleState& state = MemberOf<DeathModuleCmd>(*commands)->GetState();
  if (state.Storage == 0) return;
  // Must come before the storage check: state.Storage is that of the newest death, so an old
  // corpse testing it first could unregister the new one.
  if (state.LastDeathTimeStamp != *_dieTimeStamp) {
    DestroyCorpse();  // a newer death lies elsewhere
    return;
  }
  const std::shared_ptr<IOtherStorageWindow>& window = PlayerSeams::Of(GetWorld()).OtherStorageWindow;
  // With no window registered, emptiness alone decides.
  if (MemberOf<StoragesModuleCmd>(*commands)->IsEmpty(state.Storage) && (window == nullptr || !window->IsOpen())) {
    MemberOf<DeathModuleCmd>(*commands).UnregisterDeadPlayer();
    DestroyCorpse();
  }
}

void DeadPlayer::DestroyCorpse() {
  for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>()) {
    if (collider->Enabled()) collider->SetEnabled(false);
  }
  if (AimingTarget* target = GetComponent<AimingTarget>()) target->SetEnabled(false);
  _inventoryId = -1;
  // Passes the component, not its game object, so the model stays in the scene.
  GetWorld().Destroy(*this);
}

}  // namespace cairn
