/*
 * Leads the player with a line to the nearest thing a tutorial step wants: a resource, a build
 * unit, a chest, an enemy or a location exit. UpdateState gathers the targets when the step's
 * scene is entered and then has RecalculateAndDrawPath pick one, which ends up in
 * tempPositionEnd_; LateUpdate draws the way from the player to that point. When the search finds
 * no open target, the resource, chest and enemy steps either gather again or complete themselves.
 * Entering the global map runs the shown step's exit action, which decides whether it completes,
 * waits or restarts.
 */
#include "client/tutorial/path_tutorials.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/way_notifier.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_controller.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/tutorial_chest_checks.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/world/building/build_unit.h"
#include "client/world/objects/island_resources.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_module.h"

namespace cairn::client {
namespace {

using C = CompleteConditions;
constexpr int32_t kPlayerStorage = 0;
constexpr float kLineTimer = 3.0f;
constexpr float kLineSampleDistance = 10.0f;

// The controller's facade must not be null here; it is dereferenced without a test.
const QuestModule& Quests(const TutorialController& controller) {
  return *MemberOf<QuestModuleCmd>(*controller.Facade()).operator->();
}

// The last building object of the scene of that definition, or none.
BuildUnit* LastBuildUnitOf(engine::World& world, const std::string& definitionId) {
  BuildUnit* found = nullptr;
  for (BuildUnit* unit : BuildUnit::BuildUnits(world)) {
    if (unit->GetConfigId() == definitionId) found = unit;
  }
  return found;
}

}  // namespace

// ---- the search ----

engine::Vector3 PathTutorial::SampledOrInfinite(engine::World& world, engine::Vector3 point, float distance) {
  const auto hit = engine::Navigation::Of(world).SamplePosition(point, distance, engine::kAllAreas);
  // Infinity marks a point with no walkable ground within the distance. All three coordinates are
  // set together, so FindNearest needs to test only x.
  return hit.has_value() ? hit->Position : engine::Vector3{kInfinity, kInfinity, kInfinity};
}

// The result tells whether a candidate is still open, not whether a way to it exists, and end is
// written only when a way is found. With a single chest that can't be reached the answer is true
// and end keeps its old value, so the step goes on instead of counting as done.
bool PathTutorial::FindNearest(engine::World& world, engine::Vector3 from, std::span<const Candidate> candidates,
                               engine::Vector3& end) {
  float best = kInfinity;
  bool found = false;
  engine::NavMeshPath path;
  for (const Candidate& candidate : candidates) {
    if (candidate.Skipped) continue;
    found = true;
    if (!std::isfinite(candidate.PathPoint.x)) continue;
    if (!engine::Navigation::Of(world).CalculatePath(from, candidate.PathPoint, engine::kAllAreas, path)) continue;
    // Compares the length of the way, not the straight distance: a target 5 away behind a wall
    // with a way of 40 loses to one with a way of 20. On a tie the earlier candidate stays.
    const float length = NavMeshUtils::GetDistance(world, path);
    if (length < best) {
      best = length;
      // The end point may differ from the point that was measured: resources are measured to the
      // ground beside them, while the line ends at the object itself.
      end = candidate.EndPoint;
    }
  }
  return found;
}

bool PathTutorial::SearchNearest(std::span<const Candidate> candidates) {
  const engine::Transform* player = PlayerTransform.Get();
  // Without a player no way can be measured. A list with entries then counts as still open, so
  // that the step isn't completed just because the player is missing.
  if (player == nullptr) return !candidates.empty();
  return FindNearest(GetWorld(), player->Position(), candidates, tempPositionEnd_);
}

// ---- the base ----

PathTutorial::PathTutorial(const PathTutorial& original) : Tutorial(original) {}

// The line is optional: without this component the step still searches and completes, but draws
// nothing.
void PathTutorial::Awake() { _wayNotifier = GetComponent<WayNotifier>(); }

bool PathTutorial::IsScene(std::string_view name) const { return SceneNames::Of(GetWorld()).CurrentSceneName() == name; }

bool PathTutorial::IsTravelLocationScene() const {
  TutorialController* controller = Controller();
  if (controller == nullptr || controller->Facade() == nullptr || controller->TravelLocationId().empty()) return false;
  std::optional<std::string> scene;
  MemberOf<LocationsGeneratorModuleCmd>(*controller->Facade())->TryGetSceneName(controller->TravelLocationId(), scene);
  // A location id without a scene name leaves scene empty, which counts as not being there.
  return scene.has_value() && IsScene(*scene);
}

void PathTutorial::BecomeActive() {
  Tutorial::BecomeActive();
  InGameEventManager* events = Events();
  // hearsMap_ keeps a second activation from subscribing twice. Without an event manager it stays
  // false, so a later activation can still subscribe.
  if (events == nullptr || hearsMap_) return;
  hearsMap_ = true;
  events->SubscribeTo(BindEventHandler<&PathTutorial::GlobalMapEntered>(this));
}

void PathTutorial::BecomeInactive() {
  Tutorial::BecomeInactive();
  InGameEventManager* events = Events();
  // Unsubscribes only what BecomeActive subscribed, so extra calls do nothing.
  if (events == nullptr || !hearsMap_) return;
  hearsMap_ = false;
  events->UnSubscribeTo(BindEventHandler<&PathTutorial::GlobalMapEntered>(this));
}

// A launch event that arrives in another scene is dropped here.
void PathTutorial::TryLaunch(const TutorialsLaunchEvent& e) {
  if (IsTutorialWorkScene()) Tutorial::TryLaunch(e);
}

void PathTutorial::InitPlayerTransform() {
  if (PlayerController* player = PlayerController::Instance(GetWorld())) PlayerTransform = &player->GetTransform();
}

// Marks the targets as gathered, so that the next UpdateState goes straight to the path instead of
// gathering them again.
void PathTutorial::InitOnStartVisualize() {
  InitPlayerTransform();
  InitTargets();
  _isTargetsInit = true;
}

void PathTutorial::InitOnStopVisualize() {
  if (WayNotifier* line = _wayNotifier.Get()) line->Clear();
}

void PathTutorial::UpdateState() {
  if (!IsTutorialWorkScene() && !IsLoadingScene()) {
    // Outside the step's scene the gathered targets are of no use, so they are gathered again on
    // return. A loading scene doesn't clear the flag.
    _isTargetsInit = false;
    return;
  }
  if (!_isTargetsInit) {
    _isTargetsInit = true;
    InitTargets();
  }
  if (PlayerTransform.Get() != nullptr) {
    RecalculateAndDrawPath();
  } else {
    // The player may appear later than the step. This update only looks for it, and the path is
    // worked out from the next one on.
    InitPlayerTransform();
  }
}

void PathTutorial::LateUpdate() {
  if (!IsVisualizing()) return;
  WayNotifier* line = _wayNotifier.Get();
  if (line == nullptr) return;
  const engine::Transform* player = PlayerTransform.Get();
  const PlayerController* controller = PlayerController::Instance(GetWorld());
  // A missing or dead player clears the line; simply returning would leave the last one on the
  // ground.
  if (player == nullptr || (controller != nullptr && controller->IsDead())) {
    line->Clear();
    return;
  }
  // The start follows the player at each call, while the end is the point chosen by the latest
  // recalculation.
  line->ShowWay(player->Position(), tempPositionEnd_, kLineTimer, kLineSampleDistance, true);
}

void PathTutorial::GlobalMapEntered(const OnGlobalMapEnterEvent&) {
  // The step's own exit action runs first, so the controller is told after the step has changed
  // its state. The controller hears of the map even when this step is not being shown.
  if (IsVisualizing()) OnTutorialLocationExitAction();
  if (TutorialController* controller = Controller()) controller->GlobalMapEntered();
}

bool PathTutorial::IsQuestCompleted() const {
  TutorialController* controller = Controller();
  // A quest that has not been looked up, or was not found, counts as not completed.
  return QuestConfigDef != nullptr && controller != nullptr && Quests(*controller).CheckQuestCompleted(*QuestConfigDef);
}

// ---- resources ----

std::string ResourcesPathTutorial::QuestId() const {
  switch (_resourceType) {
    case ResourceType::ToolCraft:
      return ToolCraftQuestId;
    case ResourceType::CutDownTrees:
      return TreesQuestId;
  }
  return {};
}

// The base gathers targets before Setup has filled the keys, so a first start finds none.
// RecalculateAndDrawPath then sees open keys without a candidate and gathers again.
void ResourcesPathTutorial::InitOnStartVisualize() {
  PathTutorial::InitOnStartVisualize();
  Setup();
}

void ResourcesPathTutorial::Setup() {
  TutorialController* controller = Controller();
  if (controller == nullptr || controller->Facade() == nullptr) return;
  const QuestModule& quests = Quests(*controller);
  QuestConfigDef = quests.GetQuestByID(QuestId());
  _configs = quests.GetConditions(QuestId());
  // Only conditions of one kind count towards the path: getting items for the tool quest,
  // destroying objects on the location for the trees.
  const ActionType wanted = _resourceType == ResourceType::ToolCraft ? ActionType::Get : ActionType::DestroyLocationObject;
  _resourcesKeys.clear();
  for (const QuestConditionsConfig* condition : _configs) {
    if (condition->ActionType != wanted) continue;
    for (const std::string& id : condition->ItemIds) {
      if (std::find(_resourcesKeys.begin(), _resourcesKeys.end(), id) == _resourcesKeys.end()) _resourcesKeys.push_back(id);
    }
  }
}

// Translates the object lying in the world into the id the quest counts: ground wood counts as
// res_wood and copper ore as res_ore_copper, while a tree counts under its own key. Other objects
// leave the key empty and are refused. Once UpdateResourcesKeys has dropped a key, its objects are
// refused too.
bool ResourcesPathTutorial::IsNeedToCollectItem(const std::string& configId) const {
  std::string key;
  if (_resourceType == ResourceType::ToolCraft) {
    if (configId == GroundWoodKey) key = "res_wood";
    if (configId == CopperOreKey) key = "res_ore_copper";
  } else if (configId == TreeKey) {
    key = TreeKey;
  }
  return !key.empty() && std::find(_resourcesKeys.begin(), _resourcesKeys.end(), key) != _resourcesKeys.end();
}

void ResourcesPathTutorial::InitTargets() {
  _targets.clear();
  for (AimingTarget* target : AimingTargets::Of(GetWorld()).Resources.Items()) {
    // A target that is no resource gives null in the cast and is dropped by the test below.
    const auto* resource = dynamic_cast<const IslandResource*>(target->AsIslandRes());
    if (target->IsAlive() && resource != nullptr && IsNeedToCollectItem(resource->GetConfigId())) {
      _targets.emplace_back(target);
    }
  }
}

void ResourcesPathTutorial::UpdateResourcesKeys() {
  TutorialController* controller = Controller();
  if (controller == nullptr || QuestConfigDef == nullptr) return;
  const QuestModule& quests = Quests(*controller);
  // The index is passed on as the condition's number within the quest, so the loop has to run over
  // the whole list, including conditions of other kinds.
  for (std::size_t i = 0; i < _configs.size(); ++i) {
    const QuestConditionsConfig& condition = *_configs[i];
    // With a Counter of 5, a progress of 4 keeps the keys and 5 removes them. Keys are only
    // removed here; Setup is what fills them.
    if (quests.GetConditionProgressCount(*QuestConfigDef, static_cast<int32_t>(i), condition) < condition.Counter) continue;
    for (const std::string& id : condition.ItemIds) std::erase(_resourcesKeys, id);
  }
}

void ResourcesPathTutorial::RecalculateAndDrawPath() {
  // Comes first, so that the test of each target below already uses the keys still open.
  UpdateResourcesKeys();
  std::vector<Candidate> candidates;
  candidates.reserve(_targets.size());
  for (const engine::Ref<AimingTarget>& ref : _targets) {
    AimingTarget* target = ref.Get();
    const auto* resource = target == nullptr ? nullptr : dynamic_cast<const IslandResource*>(target->AsIslandRes());
    const bool needed = resource != nullptr && target->IsAlive() && IsNeedToCollectItem(resource->GetConfigId());
    if (!needed) {
      // A target that is gone, used up or no longer needed goes in as skipped, which the search
      // passes over without counting it as open.
      candidates.push_back({{}, {}, true});
      continue;
    }
    // Remembers that there was something to collect while the step ran. If the quest's items were
    // already complete at the start, this stays unset and the step ends as Skip rather than
    // Passed.
    _isPassed = true;
    const engine::Vector3 at = target->GetTransform().Position();
    // The object's own position may lie off the walkable ground, so the way is measured to the
    // nearest ground within 1.
    candidates.push_back({SampledOrInfinite(GetWorld(), at, 1.0f), at, false});
  }
  if (SearchNearest(candidates)) return;
  // Keys are left but no usable target is: the quest still wants something, so the scene is
  // searched again instead of ending the step.
  if (!_resourcesKeys.empty()) {
    InitTargets();
    return;
  }
  CompleteTutorial(_isPassed ? CompletedType::Passed : CompletedType::Skip);
}

void ResourcesPathTutorial::OnTutorialLocationExitAction() {
  TutorialController* controller = Controller();
  // Leaving completes the step only if its quest is no longer active; otherwise the step stays as
  // it is.
  if (controller != nullptr && !Quests(*controller).IsQuestActive(QuestId())) CompleteTutorial(CompletedType::Passed);
}

// ---- the motorbike and the home chest ----

void AimingTargetPathTutorial::InitTargets() {
  if (!IsTutorialWorkScene()) return;
  TutorialController* controller = Controller();
  if (controller == nullptr || controller->Settings() == nullptr) return;
  // Each condition other than MotoPrebuildPath leads to the home chest.
  _targetType = IsCompleteCondition(C::MotoPrebuildPath) ? TargetType::Factory : TargetType::HomeChest;
  const std::string& id =
      _targetType == TargetType::Factory ? controller->Settings()->MotorbikeTargetId : controller->Settings()->HomeChestId;
  BuildUnit* unit = LastBuildUnitOf(GetWorld(), id);
  _target = unit == nullptr ? nullptr : &unit->GetTransform();
  // Without a home chest there is nothing to lead to, so the step is skipped. A missing factory is
  // not skipped here; RecalculateAndDrawPath looks for it again on its next run.
  if (unit == nullptr && _targetType == TargetType::HomeChest) controller->SkipTutorial(Id(), true, true);
}

void AimingTargetPathTutorial::RecalculateAndDrawPath() {
  if (const engine::Transform* target = _target.Get()) {
    // With a single target there is nothing to compare, so the end point is written directly,
    // without the search.
    tempPositionEnd_ = SampledOrInfinite(GetWorld(), target->Position(), 5.0f);
  } else {
    InitTargets();
  }
  if (_targetType == TargetType::Factory) CheckAvailableMotoResources();
}

void AimingTargetPathTutorial::CheckAvailableMotoResources() {
  TutorialController* controller = Controller();
  if (controller == nullptr || !IsVisualizing()) return;
  Commands& facade = *controller->Facade();
  const TutorialSettings& settings = *controller->Settings();
  // The flag, not the id, records that the lookup was made, so it runs once for this step whatever
  // the answer was.
  if (!fabriqueLookedUp_) {
    fabriqueLookedUp_ = true;
    _cachedFabriqueId = MemberOf<WorkBenchesModuleCmd>(facade).GetFabriqueId(settings.MotorbikeTargetId);
  }
  const bool holds =
      MemberOf<StoragesModuleCmd>(facade)->IsStorageContainsAnyItem(kPlayerStorage, {settings.MotoResourceId});
  // The path makes sense only while the player holds the resource and the factory is still broken.
  // Once either no longer holds, for example after the repair, the step is skipped and the path to
  // the home chest starts.
  if (holds && MemberOf<BrokenFactoriesModuleCmd>(facade)->IsFabriqueBroken(_cachedFabriqueId)) return;
  controller->SkipTutorial(Id(), true, true);
  if (TutorialStepData* next = controller->GetTutorialWithType(C::HomeChestPath)) next->StartTutorial();
}

void AimingTargetPathTutorial::OnTutorialLocationExitAction() {
  TutorialController* controller = Controller();
  TutorialStepData* data = Data();
  if (controller == nullptr || data == nullptr) return;
  // Back to waiting rather than completed, as the player left before the step was done.
  data->SetPhase(TutorialStepData::TutorialPhase::Awaiting);
  const auto last = MemberOf<LocationsGeneratorModuleCmd>(*controller->Facade())->GetLastExitedLocationId();
  // The step for entering the home island starts only if home was the location just left; after
  // any other location nothing more happens.
  if (last.has_value() && *last == controller->HomeLocationId()) {
    if (TutorialStepData* enter = controller->GetTutorialWithType(C::HomeIslandEnter)) enter->StartTutorial();
  }
}

// Answers true when the question can't be settled: no settings, no facade or no home chest in the
// scene. With a chest found, the answer is false unless its container exists, is a box and can
// take something from the player's inventory.
bool AimingTargetPathTutorial::CanPlaceSomethingFromPlayerInventory(const TutorialController& controller) {
  if (controller.Settings() == nullptr || controller.Facade() == nullptr) return true;
  const BuildUnit* chest = nullptr;
  for (const BuildUnit* unit : BuildUnit::BuildUnits(controller.GetWorld())) {
    if (unit->GetConfigId() == controller.Settings()->HomeChestId) {
      chest = unit;
      break;
    }
  }
  if (chest == nullptr) return true;
  const int32_t containerId = chest->BuildContainerId();
  if (containerId == -1) return false;
  Commands& facade = *controller.Facade();
  const BuildingModule& building = *MemberOf<BuildingModuleCmd>(facade).operator->();
  if (!building.IsBuildContainerExists(containerId)) return false;
  const auto* box = dynamic_cast<const BoxContainer*>(&building.GetBuildContainer(containerId));
  return box != nullptr && MemberOf<StoragesModuleCmd>(facade)->CanTakeSomethingToFromPlayerInventory(box->StorageId);
}

// ---- chests ----

void ChestsPathTutorial::InitQuest() {
  TutorialController* controller = Controller();
  // Looks the quest up only until it is found; after that the stored definition and conditions are
  // kept.
  if (QuestConfigDef != nullptr || controller == nullptr || controller->Facade() == nullptr) return;
  const QuestModule& quests = Quests(*controller);
  QuestConfigDef = quests.GetQuestByID(controller->Settings()->TravelLocationQuestId);
  _conditionsConfig = quests.GetConditions(controller->Settings()->TravelLocationQuestId);
}

bool ChestsPathTutorial::IsTutorialWorkScene() const { return IsTravelLocationScene(); }

void ChestsPathTutorial::InitChestType() {
  switch (Condition()) {
    case C::FirstChestPath:
      _chestType = ChestType::First;
      break;
    case C::SimpleChestsPath:
      _chestType = ChestType::Simple;
      break;
    case C::ExcellentChestPath:
      _chestType = ChestType::ExcellentChest;
      break;
    // Other conditions leave the chest type as it was.
    default:
      break;
  }
}

std::vector<std::string> ChestsPathTutorial::InitChestsIds() {
  InitQuest();
  InitChestType();
  TutorialController* controller = Controller();
  if (controller == nullptr || controller->Settings() == nullptr) return {};
  const TutorialSettings& settings = *controller->Settings();
  std::vector<std::string> ids;
  if (_chestType == ChestType::First) {
    // The first chest is searched for among the chests standing in the scene, not in the quest's
    // conditions, so the list ends up empty if it isn't there.
    for (AimingTarget* target : AimingTargets::Of(GetWorld()).Chests.Items()) {
      if (const auto* chest = dynamic_cast<const IslandChest*>(target->AsIslandChest())) ids.push_back(chest->Id);
    }
  } else {
    for (const QuestConditionsConfig* condition : _conditionsConfig) {
      if (condition->ActionType != ActionType::Interact) continue;
      ids.insert(ids.end(), condition->ItemIds.begin(), condition->ItemIds.end());
    }
  }
  const auto keepOnly = [&ids](const std::string& id) { std::erase_if(ids, [&id](const std::string& x) { return x != id; }); };
  const auto removeFirst = [&ids](const std::string& id) {
    if (auto at = std::find(ids.begin(), ids.end(), id); at != ids.end()) ids.erase(at);
  };
  // If the quest names A, the first chest, B and the last chest, Simple keeps A and B, and
  // ExcellentChest keeps the last one alone.
  switch (_chestType) {
    case ChestType::First:
      keepOnly(settings.FirstChestOnCaravanId);
      break;
    case ChestType::ExcellentChest:
      keepOnly(settings.LastChestOnCaravanId);
      break;
    case ChestType::Simple:
      removeFirst(settings.FirstChestOnCaravanId);
      removeFirst(settings.LastChestOnCaravanId);
      break;
  }
  return ids;
}

void ChestsPathTutorial::InitTargets() {
  _targets.clear();
  _chestsIds = InitChestsIds();
  for (AimingTarget* target : AimingTargets::Of(GetWorld()).Chests.Items()) {
    const auto* chest = dynamic_cast<const IslandChest*>(target->AsIslandChest());
    if (chest != nullptr && std::find(_chestsIds.begin(), _chestsIds.end(), chest->Id) != _chestsIds.end()) {
      _targets.emplace_back(target);
    }
  }
}

// For all types but the first, a chest counts as empty once it has been interacted with, whatever
// is left inside. The first chest is judged by its contents: it is done when nothing can be taken
// from its storage, or when the motorbike resource is no longer in it.
bool ChestsPathTutorial::IsChestEmpty(const IslandChest& chest) const {
  if (_chestType != ChestType::First) return chest.IsInteracted();
  TutorialController* controller = Controller();
  if (controller == nullptr || controller->Facade() == nullptr) return false;
  const auto& storages = MemberOf<StoragesModuleCmd>(*controller->Facade());
  const int32_t storage = chest.GetInventoryId();
  // A storage that isn't known yet says nothing about the contents, so the decision falls to the
  // check below.
  if (storages->Contains(storage) && !storages->CanTakeSomethingFromToPlayerInventory(storage)) return true;
  return !TutorialChestChecks::IsChestContainsMotoResource(*controller, chest);
}

void ChestsPathTutorial::RecalculateAndDrawPath() {
  std::vector<Candidate> candidates;
  candidates.reserve(_targets.size());
  for (const engine::Ref<AimingTarget>& ref : _targets) {
    const AimingTarget* target = ref.Get();
    const auto* chest = target == nullptr ? nullptr : dynamic_cast<const IslandChest*>(target->AsIslandChest());
    if (chest == nullptr || IsChestEmpty(*chest)) {
      candidates.push_back({{}, {}, true});
      continue;
    }
    const engine::Vector3 point = SampledOrInfinite(GetWorld(), target->GetTransform().Position(), 2.0f);
    // A chest with no ground within 2 gets an infinite point. It is never chosen as the nearest,
    // but it isn't skipped either, so it keeps the step open.
    candidates.push_back({point, point, false});
  }
  if (SearchNearest(candidates)) return;
  // Reached when each known chest is empty or gone. If they don't yet count as completed, the
  // scene is searched again, which also picks up chests that appeared later.
  if (!IsQuestCompleted()) {
    InitTargets();
    return;
  }
  CompleteTutorial(CompletedType::Passed);
  // Only the first chest has a follow-up: the step for opening it has become pointless and is
  // skipped, then the path to the simple chests starts.
  if (!IsCompleteCondition(C::FirstChestPath)) return;
  TutorialController& controller = *Controller();
  if (TutorialStepData* opened = controller.GetTutorialWithType(C::FirstChestOpened)) {
    controller.SkipTutorial(opened->Id(), true, true);
  }
  if (TutorialStepData* simple = controller.GetTutorialWithType(C::SimpleChestsPath)) simple->StartTutorial();
}

bool ChestsPathTutorial::IsQuestCompleted() const {
  // Hides the base's answer from the quest and goes by the chests themselves. An empty list is not
  // completion: the chests may simply not have been found yet.
  if (_targets.empty()) return false;
  for (const engine::Ref<AimingTarget>& ref : _targets) {
    const AimingTarget* target = ref.Get();
    const auto* chest = target == nullptr ? nullptr : dynamic_cast<const IslandChest*>(target->AsIslandChest());
    // A chest that is gone gives no answer about itself, so the result is false and the caller
    // gathers again. This pass also lets the loop below use each reference without a test.
    if (chest == nullptr) return false;
  }
  for (const engine::Ref<AimingTarget>& ref : _targets) {
    if (!dynamic_cast<const IslandChest*>(ref.Get()->AsIslandChest())->IsInteracted()) return false;
  }
  return true;
}

void ChestsPathTutorial::OnTutorialLocationExitAction() {
  if (TutorialStepData* data = Data()) data->RestartExceptionCase();
}

// ---- enemies ----

bool EnemiesPathTutorial::IsTutorialWorkScene() const {
  // Follows _enemyType, which the two gathering functions set; a change there also changes the
  // scene in which the step works.
  return _enemyType == EnemyType::HomeLocation ? IsScene(kHomeScene) : IsTravelLocationScene();
}

void EnemiesPathTutorial::InitTargets() {
  _targets.clear();
  if (IsCompleteCondition(C::EnemyQuestLocationPath)) {
    InitAllEnemiesOnLocation();
  } else if (IsCompleteCondition(C::EnemyHomePath)) {
    InitHomeLocationTargets();
  }
}

void EnemiesPathTutorial::InitHomeLocationTargets() {
  _enemyType = EnemyType::HomeLocation;
  TutorialController* controller = Controller();
  if (controller == nullptr || controller->Facade() == nullptr) return;
  const QuestModule& quests = Quests(*controller);
  const std::string& questId = controller->Settings()->CannibalsQuestId;
  QuestConfigDef = quests.GetQuestByID(questId);
  std::vector<std::string> wanted;
  for (const QuestConditionsConfig* condition : quests.GetConditions(questId)) {
    // Only the ids from the quest's Kill conditions are wanted.
    if (condition->ActionType != ActionType::Kill) continue;
    for (const std::string& id : condition->ItemIds) {
      if (std::find(wanted.begin(), wanted.end(), id) == wanted.end()) wanted.push_back(id);
    }
  }
  for (AimingTarget* target : AimingTargets::Of(GetWorld()).Enemy.Items()) {
    const IMob* mob = target->AsIMob();
    // Dead mobs are not sorted out here; RecalculateAndDrawPath marks them as skipped.
    if (target->GetComponent<IBot>() == nullptr || target->IsNeutralMob() || mob == nullptr) continue;
    if (std::find(wanted.begin(), wanted.end(), mob->ConfigId()) != wanted.end()) _targets.emplace_back(target);
  }
}

void EnemiesPathTutorial::InitAllEnemiesOnLocation() {
  _enemyType = EnemyType::QuestLocation;
  for (AimingTarget* target : AimingTargets::Of(GetWorld()).Enemy.Items()) {
    const IMob* mob = target->AsIMob();
    // Here the quest's ids play no part: the bots on the location are wanted unless they are
    // neutral or already dead.
    if (target->GetComponent<IBot>() == nullptr || target->IsNeutralMob() || (mob != nullptr && mob->IsDead())) continue;
    _targets.emplace_back(target);
  }
}

void EnemiesPathTutorial::RecalculateAndDrawPath() {
  for (const engine::Ref<AimingTarget>& ref : _targets) {
    // One vanished enemy renews the whole list and ends this update, leaving the end point as it
    // was. The loop below dereferences each reference, so it may run only when none is null.
    if (ref.Get() == nullptr) {
      InitTargets();
      return;
    }
  }
  std::vector<Candidate> candidates;
  candidates.reserve(_targets.size());
  for (const engine::Ref<AimingTarget>& ref : _targets) {
    const IMob* mob = ref.Get()->AsIMob();
    const engine::Vector3 at = ref.Get()->GetTransform().Position();
    // The enemy's own position is used without sampling the ground around it, for both the
    // measured way and the end of the line.
    candidates.push_back({at, at, mob != nullptr && mob->IsDead()});
  }
  if (SearchNearest(candidates)) return;
  if (IsQuestCompleted()) {
    CompleteTutorial(CompletedType::Passed);
  } else {
    InitTargets();
  }
}

bool EnemiesPathTutorial::IsQuestCompleted() const {
  // At home the quest's record decides. On a quest location the mobs themselves do, and with none
  // registered the answer is true, so a cleared location completes the step.
  if (_enemyType == EnemyType::HomeLocation) return PathTutorial::IsQuestCompleted();
  for (AimingTarget* target : AimingTargets::Of(GetWorld()).Enemy.Items()) {
    const IMob* mob = target->AsIMob();
    if (mob != nullptr && !mob->IsDead()) return false;
  }
  return true;
}

void EnemiesPathTutorial::OnTutorialLocationExitAction() {
  TutorialStepData* data = Data();
  if (data == nullptr) return;
  // A quest location restarts the step through its exception case, while at home it just goes back
  // to waiting.
  if (_enemyType == EnemyType::QuestLocation) {
    data->RestartExceptionCase();
  } else {
    data->SetPhase(TutorialStepData::TutorialPhase::Awaiting);
  }
}

// ---- location exits ----

bool LocationExitsPathTutorial::IsTutorialWorkScene() const {
  return IsCompleteCondition(C::HomeExitPath) ? IsScene(kHomeScene) : IsTravelLocationScene();
}

void LocationExitsPathTutorial::InitOnStartVisualize() {
  PathTutorial::InitOnStartVisualize();
  // Starting on the global map means the player has already left, which is all this step asks for.
  if (IsGlobalMapScene()) CompleteTutorial(CompletedType::Passed);
}

void LocationExitsPathTutorial::RecalculateAndDrawPath() {
  std::vector<Candidate> candidates;
  candidates.reserve(_targets.size());
  for (const engine::Ref<engine::Transform>& exit : _targets) {
    if (const engine::Transform* at = exit.Get()) {
      const engine::Vector3 point = SampledOrInfinite(GetWorld(), at->Position(), 1.0f);
      // Exits that no longer exist are left out instead of being added as skipped.
      candidates.push_back({point, point, false});
    }
  }
  // The result is not used: finding no exit doesn't complete the step, it only leaves the end
  // point unchanged.
  SearchNearest(candidates);
}

}  // namespace cairn::client
