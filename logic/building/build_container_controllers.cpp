/*
 * Answers whether a box, a factory or a piece of single furniture may go, and does the upgrade and
 * release work of the kinds that own something elsewhere: a box its storage, a factory its work
 * bench. The Remove methods check nothing themselves, so CanRemove has to be asked first. Single
 * furniture takes its answers from modifiers grouped by GroupId, with the grouping built on first
 * use.
 */
#include "logic/building/build_container_controllers.h"

#include "core/di/service_collection_extensions.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/storages_module.h"

namespace cairn {

const BuildableObject& BuildContainerControllerCommon::Def(const MultitypeBuildContainer& c) const {
  const BuildableObject* def = definitions_->Get<BuildableObject>(c.ItemConfigID);
  if (def == nullptr) throw KeyNotFoundError("no buildable definition " + c.ItemConfigID);
  return *def;
}

bool BuildContainerControllerCommon::RoomInInventory(const MultitypeBuildContainer& c) const {
  return storages_->GetItemCountCanBeStoraged(0, c.ItemConfigID) > 0;
}

bool BoxContainerController::CanRemove(BoxContainer& c) {
  return c.SubContainers.Empty() && RoomInInventory(c) &&
         storages_->IsEmpty(c.StorageId);
}

void BoxContainerController::Remove(BoxContainer& c) {
  storages_->UnRegisterStorage(c.StorageId);
}

void BoxContainerController::Upgrade(BoxContainer& c) {
  const BoxDef* upgraded = definitions_->Get<BoxDef>(Def(c).UpgradeItem);
  if (upgraded == nullptr) throw KeyNotFoundError("no box definition " + Def(c).UpgradeItem);
  // The storage grows before anyone hears of the new grade.
  storages_->ResizeAndFill(c.StorageId, upgraded->Slots, false);
  SwitchToUpgrade(c, [] {});
}

bool FabriqueContainerController::CanRemove(FabriqueContainer& c) {
  const int32_t bench = c.FabriqueID;
  if (!c.SubContainers.Empty() || broken_->IsFabriqueBroken(bench)) return false;
  // A factory that was broken and is now repaired may go only if its record allows it; without a
  // record this rule does not apply.
  if (broken_->WasFabriqueBroken(bench)) {
    const PreBuilds* record = broken_->GetBuildDef(c.ItemConfigID);
    if (record != nullptr && !record->CanRemoveAfterRepair) return false;
  }
  if (!RoomInInventory(c)) return false;
  const WorkBenchStateWrapper* info = benches_->GetInfo(bench);
  if (info == nullptr) return false;
  // The bench must be idle and empty: no stack in it, no completed resources, no recipe in process
  // and no result to collect, since Remove takes away the bench itself.
  for (const auto& stack : info->Items().GetAllElements())
    if (!stack.IsEmpty()) return false;
  if (info->ResourcesCompleted() != 0) return false;
  if (info->RecipeInProcess().Value != 0) return false;
  return info->CanGetCraftResult() == CanGetCraftResult::NoOneToGet;
}

void FabriqueContainerController::Remove(FabriqueContainer& c) {
  benches_->RemoveWorkBench(c.FabriqueID);
}

void FabriqueContainerController::Upgrade(FabriqueContainer& c) {
  const int32_t bench = c.FabriqueID;
  // The callback runs after the switch, so c.ItemConfigID is already the upgraded id when the
  // bench is renamed.
  SwitchToUpgrade(c, [&] { benches_->ChangeFactoryName(bench, c.ItemConfigID); });
  events_->PushEvent(UpgradeFactoryEvent{bench});
}

const std::vector<ISingleFurnitureContainerModifier*>* SingleFurnitureContainerController::GetModifiers(
    const SingleFurnitureContainer& c) {
  if (!byGroup_) {
    byGroup_.emplace();
    for (ISingleFurnitureContainerModifier* source : sources_.Get()) (*byGroup_)[source->GroupId()].push_back(source);
  }
  // lastDef_ remembers the last definition that had modifiers, so repeated questions about one id
  // skip the definition lookup. A group without modifiers is not remembered.
  if (lastDef_ != nullptr && lastDef_->Id == c.ItemConfigID) {
    if (const auto* list = byGroup_->Find(lastDef_->GroupId)) return list;
  }
  const SingleFurnitureDef* def = nullptr;
  if (!definitions_->TryGetValue<SingleFurnitureDef>(c.ItemConfigID, def)) return nullptr;
  const auto* list = byGroup_->Find(def->GroupId);
  if (list == nullptr) return nullptr;
  lastDef_ = def;
  return list;
}

template <class Ask>
bool SingleFurnitureContainerController::AllAllow(const SingleFurnitureContainer& c, Ask&& ask) {
  bool result = true;
  // ask stands to the left of &&, so an earlier refusal cannot short-circuit it. Without a list
  // the answer stays true.
  if (const auto* list = GetModifiers(c))
    for (const ISingleFurnitureContainerModifier* source : *list) result = ask(*source) && result;
  return result;
}

bool SingleFurnitureContainerController::CanRemove(SingleFurnitureContainer& c) {
  // Asked before the SubContainers test, so the modifiers hear the question even when the
  // container still carries something.
  const bool rules = AllAllow(c, [](const ISingleFurnitureContainerModifier& s) { return s.CanRemove(); });
  return c.SubContainers.Empty() && rules;
}

bool SingleFurnitureContainerController::CanMove(SingleFurnitureContainer& c) {
  const bool rules = AllAllow(c, [](const ISingleFurnitureContainerModifier& s) { return s.CanMove(); });
  return c.SubContainers.Empty() && rules;
}

bool SingleFurnitureContainerController::CanUpgrade(SingleFurnitureContainer& c) {
  const bool rules = AllAllow(c, [](const ISingleFurnitureContainerModifier& s) { return s.CanUpgrade(); });
  return HasUpgradeItem(c) && rules;
}

void BuildModuleServiceInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<BoxContainerController>(services);
  di::AddSingletonWithInterfaces<DecorContainerController>(services);
  di::AddSingletonWithInterfaces<FabriqueContainerController>(services);
  di::AddSingletonWithInterfaces<SingleFurnitureContainerController>(services);
  di::AddSingletonWithInterfaces<SimpleBuildContainerController>(services);
}

}  // namespace cairn
