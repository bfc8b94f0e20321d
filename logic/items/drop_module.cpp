/*
 * Turns a drop id into rolled items and lists what the id can give. A roll draws one root row from
 * the helper's table, and that row's IsControlled flag decides which provider finishes it. The
 * listings walk the same root rows without a draw of their own; of the two, only the limit-checked
 * one reads running controlled cycles, and the reset forgets those cycles.
 */
#include "logic/items/drop_module.h"

#include <unordered_set>
#include <utility>

#include "core/containers/dictionary.h"

namespace cairn {

std::vector<DropResultItem> NotControlledDropProvider::CalculateDrop(const RootDiceDef& def) {
  // The lambda returns the cached block table unfiltered, so a row that came up before stays in
  // the choice.
  const auto picked = helper_->GetBlockDiceTables(
      helper_->TierTablesOf(def), [this](const std::string& blockId) { return GetBlockDiceTables(blockId); });
  return helper_->CalculateDropFromBlockDiceTables(picked, *random_);
}

DropModule::DropModule(SharedLogicRandom& random, DropModuleHelper& helper, NotControlledDropProvider& notControlled,
                       ControlledDropProvider& controlled, const IDefinitions&, EventManager& events)
    : random_(&random), helper_(&helper), notControlled_(&notControlled), controlled_(&controlled), events_(&events) {}

cairn::DropResult DropModule::GetDrop(const std::string& dropId) {
  const RootDiceTable* table = helper_->FindRootTable(dropId);
  if (table == nullptr) throw KeyNotFoundError("Root table with id:" + dropId + " not found in cache");
  // This draw takes a number from the shared generator even when the drop has a single root row;
  // skipping it would shift later draws on a replaying peer.
  const RootDiceDef* root = table->Dice(*random_);
  IDropTablesProvider& provider = root->IsControlled ? static_cast<IDropTablesProvider&>(*controlled_)
                                                     : static_cast<IDropTablesProvider&>(*notControlled_);
  cairn::DropResult result{provider.CalculateDrop(*root)};
  events_->PushEvent(DropUpdated{dropId});
  return result;
}

const List<DropModule::DropResult>& DropModule::GetAllPossibleDrop(const std::string& dropId) const {
  if (const auto cached = possibleDrops_.find(dropId); cached != possibleDrops_.end()) return cached->second;
  const RootDiceTable* table = helper_->FindRootTable(dropId);
  if (table == nullptr) throw KeyNotFoundError("root dice table " + dropId + " not exists");
  List<DropResult> list;
  // Rows are told apart by address, not content: two rows giving the same item and count are both
  // listed.
  std::unordered_set<const BlockDiceDef*> seen;
  for (const RootDiceDef* root : table->Units()) {
    for (const BlockDiceDef* block : helper_->GetAllPossibleBlocks(*root))
      if (seen.insert(block).second) list.push_back({block->Id, block->Count, block->LootBoxStarRarityCount});
  }
  return possibleDrops_.emplace(dropId, std::move(list)).first->second;
}

List<DropModule::PossibleDropResult> DropModule::GetAllPossibleDropWithLimitChecks(const std::string& dropId) const {
  const RootDiceTable* table = helper_->FindRootTable(dropId);
  if (table == nullptr) throw KeyNotFoundError();
  List<PossibleDropResult> list;
  for (const RootDiceDef* root : table->Units()) {
    // Null also when every count is used up, because the next roll starts a full cycle: counts 2
    // and 0 lock the second row, while 0 and 0 lock nothing.
    const ControlledDropProviderData* live = root->IsControlled ? controlled_->HasActualDropData(*root) : nullptr;
    for (const BlockDiceDef* block : helper_->GetDistinctPossibleBlocks(*root)) {
      bool locked = false;
      if (live != nullptr) {
        // A row without a count of its own counts as used up.
        const int32_t index = live->GetLimitIndexByBlockIdInternalHash(block->InternalHashCode);
        locked = index < 0 || (*live->Limits)[static_cast<size_t>(index)].Value == 0;
      }
      list.push_back({{block->Id, block->Count, block->LootBoxStarRarityCount}, locked});
    }
  }
  return list;
}

void DropModule::ResetDropRootDiceTables(const std::string& dropId) {
  const RootDiceTable* table = helper_->FindRootTable(dropId);
  if (table == nullptr) return;
  for (const RootDiceDef* root : table->Units())
    if (root->IsControlled) controlled_->RemoveInfo(*root);
}

}  // namespace cairn
