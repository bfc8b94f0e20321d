/*
 * Scans the world's registries of aiming targets for something to fight, use or gather.
 * SearchResources empties and refills two lists kept in the world's statics, and callers read them
 * afterwards through Resources and EnemyList, so their content is as old as the last search. The
 * two finders keep no state: each walks one registry, carries the best candidate so far in local
 * variables and returns it, or null when nothing qualifies. Distances are compared squared
 * throughout, which spares the square roots.
 */
#include "client/character/auto_play.h"

#include <cmath>
#include <limits>
#include <string>

#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/in_sense_block.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/auto_harvest_ui.h"
#include "core/events/logic_events.h"
#include "client/events/heard_client_events.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"

namespace cairn {

namespace {

struct AutoPlayLists {
  std::vector<engine::Ref<AimingTarget>> Resources;
  std::vector<engine::Ref<AimingTarget>> EnemyList;
};

// As the starting distance and priority it lets the first acceptable candidate pass both "worse
// than the best" tests.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

AutoPlayLists& ListsOf(engine::World& world) { return world.Statics().Get<AutoPlayLists>(); }

float SqrDistance(engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude(); }

}  // namespace

std::vector<engine::Ref<AimingTarget>>& AutoPlay::Resources(engine::World& world) { return ListsOf(world).Resources; }
std::vector<engine::Ref<AimingTarget>>& AutoPlay::EnemyList(engine::World& world) { return ListsOf(world).EnemyList; }

// Only the mobs are limited by maxEnemyDist; resources and chests are listed from the whole
// registry, however far away they are.
void AutoPlay::SearchResources(engine::World& world, engine::Vector3 playerPos, float maxEnemyDist) {
  using Check = LocationObjectsModule::CanCollectCheckCase;
  GameCore* core = GameCore::Instance(world);
  // This leaves before the lists are cleared, so without a core they keep what the previous search
  // found.
  if (core == nullptr || !core->IsInitialized()) {
    world.Log().LogError("AutoPlay: no game core to search the island's resources");
    return;
  }
  Commands& commands = core->SharedLogicCommands();
  AutoPlayLists& lists = ListsOf(world);
  lists.Resources.clear();
  lists.EnemyList.clear();
  // These two flags exist only to explain an empty result. anyLeft means something remains here
  // even if it cannot be taken now; noTool means at least one resource was refused for want of a
  // tool.
  bool anyLeft = false;
  bool noTool = false;
  AimingTargets& targets = AimingTargets::Of(world);
  targets.Resources.ForEach([&](AimingTarget& target) {
    const IIslandResource* resource = target.AsIslandRes();
    if (resource == nullptr || resource->IsDead()) return;
    const User::IUsable* usable = target.GetUsable();
    if (usable == nullptr) return;
    // The true asks for a silent check, as this runs over every live resource; the interaction
    // controller passes false when the player should be told. A result without a case here neither
    // lists the resource nor counts it as left.
    switch (MemberOf<LocationObjectsModuleCmd>(commands).CheckCanStartCollectResource(usable->GetUsableID(), true)) {
      case Check::CanCollect:
        lists.Resources.emplace_back(&target);
        anyLeft = true;
        break;
      case Check::NoTool:
        anyLeft = true;
        noTool = true;
        break;
      case Check::InventoryFull:
        anyLeft = true;
        break;
    }
  });
  targets.Chests.ForEach([&](AimingTarget& target) {
    const IIslandChest* chest = target.AsIslandChest();
    if (chest == nullptr) return;
    // A chest with loot that may not be used automatically counts as left but is not listed, so
    // the location is not reported as empty because of it.
    anyLeft |= !chest->IsInteractedAndEmpty();
    if (chest->CanAutoInteract()) lists.Resources.emplace_back(&target);
  });
  // With a radius of 10 the limit is 100: a mob offset by (6, 0, 8) has exactly 100 and is still
  // listed.
  const float maxSq = maxEnemyDist * maxEnemyDist;
  targets.Enemy.ForEach([&](AimingTarget& target) {
    const IMob* mob = target.AsIMob();
    if (mob == nullptr || mob->IsDead()) return;
    if (SqrDistance(target.GetTransform().Position(), playerPos) <= maxSq) lists.EnemyList.emplace_back(&target);
  });
  // One mob in range is enough to keep auto-harvest running, even with nothing to gather.
  if (!lists.Resources.empty() || !lists.EnemyList.empty()) return;

  using Reason = AutoHarvestUI::DisableReason;
  // A missing tool outranks a full inventory: one resource refused for each reason gives NoTool.
  // FullInventory is what remains when something is left and no tool was missing.
  const Reason reason = !anyLeft ? Reason::LocationEmpty : noTool ? Reason::NoTool : Reason::FullInventory;
  AutoHarvestUI::DisableAutoHarvest(world, reason, std::string());
  lists.Resources.clear();
  lists.EnemyList.clear();
  if (reason == Reason::FullInventory && core->HasGameEvents()) {
    core->GameEvents().PushEvent(NotEnoughPlaceInInventoryEvent{});
  }
}

AimingTarget* AutoPlay::FindTargetEnemy(AimingTarget* currentTarget, const engine::Transform& playerTrans,
                                        float maxDistance, bool autoplay, const Condition& condition) {
  engine::World& world = playerTrans.GetWorld();
  const engine::Vector3 p = playerTrans.Position();
  const float maxSq = maxDistance * maxDistance;
  AimingTarget* best = nullptr;
  float bestPriority = kInfinity;
  float bestSq = kInfinity;
  // An enabled current target within range is the starting best, so a rival must be no worse in
  // priority and no farther away to replace it.
  if (currentTarget != nullptr && currentTarget->Enabled()) {
    const float sq = SqrDistance(currentTarget->GetTransform().Position(), p);
    if (sq <= maxSq) {
      best = currentTarget;
      bestPriority = currentTarget->GetPriority();
      bestSq = sq;
    }
  }
  AimingTargets::Of(world).Enemy.ForEach([&](AimingTarget& item) {
    if (condition && !condition(item)) return;
    // Neutral mobs are left out only for autoplay; a player aiming by hand can still get one.
    if (autoplay && item.IsNeutralMob()) return;
    if (&item == best || !item.Enabled()) return;
    const IMob* mob = item.AsIMob();
    if (mob != nullptr && mob->IsDead()) return;
    if (item.GetPriority() > bestPriority) return;
    const engine::Vector3 at = item.GetTransform().Position();
    const float sq = SqrDistance(at, p);
    if (sq > bestSq || sq > maxSq) return;
    // The block test comes after the priority and distance tests, so it is run only for candidates
    // that could still win.
    if (InSenseBlock::IsInAimingBlock(world, p, at)) return;
    // With the best at 5 m (25) and a candidate at 4.95 m (about 24.5), the difference is below 1
    // and the larger angle loses. At 4.8 m (about 23) the difference is near 2, and the candidate
    // wins on distance alone.
    if (best != nullptr && std::fabs(sq - bestSq) < 1.0f &&
        InFOV::AngleBetween(playerTrans, item.GetTransform()) > InFOV::AngleBetween(playerTrans, best->GetTransform())) {
      return;
    }
    best = &item;
    bestPriority = item.GetPriority();
    bestSq = sq;
  });
  return best;
}

// Runs over the registry of all targets, hence the type filter. Unlike the enemy search it has no
// starting target and tests neither facing nor sense blocks.
AimingTarget* AutoPlay::FindNearestUsable(engine::World& world, engine::Vector3 position, float maxDistance,
                                          const Condition& condition) {
  const float maxSq = maxDistance * maxDistance;
  AimingTarget* best = nullptr;
  float bestPriority = kInfinity;
  float bestSq = kInfinity;
  AimingTargets::Of(world).All.ForEach([&](AimingTarget& item) {
    if (condition && !condition(item)) return;
    if (item.GetTargetType() != AimingTarget::TargetType::Usable) return;
    const IIslandResource* resource = item.AsIslandRes();
    // Only resources can be ruled out as dead; a usable of another kind has no such test here.
    if (resource != nullptr && resource->IsDead()) return;
    if (item.GetPriority() > bestPriority) return;
    const float sq = SqrDistance(item.GetTransform().Position(), position);
    if (sq > bestSq || sq > maxSq) return;
    best = &item;
    bestPriority = item.GetPriority();
    bestSq = sq;
  });
  return best;
}

// Targets that are not chests, and null, are ignored, so callers need not check the kind first.
void AutoPlay::SetToUseResource(AimingTarget* target, bool toUse) {
  if (target == nullptr) return;
  if (IIslandChest* chest = target->AsIslandChest()) chest->SetAutoInteraction(toUse);
}

}  // namespace cairn
