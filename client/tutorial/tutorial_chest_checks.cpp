/*
 * Answers whether a chest still holds the moto resource by asking the storages command member,
 * with the resource id taken from the tutorial settings. The caravan check only finds the right
 * chest and leaves the answer to the per-chest check.
 */
#include "client/tutorial/tutorial_chest_checks.h"

#include "client/character/components/aiming_target.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/world/objects/island_resources.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn::client {

bool TutorialChestChecks::IsChestContainsMotoResource(const TutorialController& controller, const IslandChest& chest) {
  const int32_t storage = chest.GetInventoryId();
  // Tested ahead of the facade and the settings, so a chest with inventory id -1 answers true even
  // while those are missing.
  if (storage == -1) return true;
  Commands* facade = controller.Facade();
  if (facade == nullptr || controller.Settings() == nullptr) return false;
  return MemberOf<StoragesModuleCmd>(*facade)->IsStorageContainsAnyItem(storage, {controller.Settings()->MotoResourceId});
}

bool TutorialChestChecks::IsFirstChestContainsMotoResource(const TutorialController& controller) {
  if (controller.Settings() == nullptr) return false;
  const std::string& first = controller.Settings()->FirstChestOnCaravanId;
  for (AimingTarget* target : AimingTargets::Of(controller.GetWorld()).Chests.Items()) {
    // A null chest stays null through the cast, so such targets are passed over.
    const auto* chest = dynamic_cast<const IslandChest*>(target->AsIslandChest());
    if (chest != nullptr && chest->Id == first) return IsChestContainsMotoResource(controller, *chest);
  }
  return false;
}

}  // namespace cairn::client
