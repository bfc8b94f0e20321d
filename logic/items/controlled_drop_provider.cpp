/*
 * Rolls drops from a budget that is used up instead of from fixed odds alone. For each root the
 * state keeps how many times each block row may still drop; CalculateDrop filters out the rows
 * with nothing left, lets the helper roll on the rest with the shared random, and takes one off
 * for each accepted row. Once every count of a root is spent, its next roll starts a fresh budget.
 * HandleSessionStart discards budgets whose root is gone or whose drop content has changed.
 */
#include "logic/items/controlled_drop_provider.h"

#include <utility>

#include "core/logging/logger.h"

namespace cairn {

// Gives -1 for an absent list as well as for an unknown hash, so a result of 0 or more also proves
// that Limits is set. With duplicate hashes the first one wins.
int32_t ControlledDropProviderData::GetLimitIndexByBlockIdInternalHash(int32_t hash) const {
  if (!Limits) return -1;
  for (size_t i = 0; i < Limits->size(); ++i)
    if ((*Limits)[i].Key == hash) return static_cast<int32_t>(i);
  return -1;
}

// Counts of 2, 0 and 1 give 3. Zero means that the budget is spent or has no list, and GetDropData
// then replaces it.
int64_t ControlledDropProviderData::RemainingSum() const {
  int64_t sum = 0;
  if (Limits)
    for (const auto& limit : *Limits) sum += limit.Value;
  return sum;
}

ControlledDropProvider::ControlledDropProvider(std::shared_ptr<ControlledDropProviderState> state,
                                               DropModuleHelper& helper, SharedLogicRandom& random,
                                               Logger<ControlledDropProvider> logger)
    : SerializableModuleBase(std::move(state)), helper_(&helper), random_(&random), logger_(std::move(logger)) {}

// Although const, this gives write access to the saved list and may create it, so reads go through
// FindEntry instead.
List<ControlledDropProviderData>& ControlledDropProvider::Entries() const {
  // A save may hold no list; from then on it holds an empty one.
  if (!State().DropData) State().DropData.emplace();
  return *State().DropData;
}

int32_t ControlledDropProvider::FindEntry(int32_t rootHash) const {
  if (!State().DropData) return -1;  // a read never fills in the absent list
  const auto& entries = *State().DropData;
  // Scans from the back, so the newest entry wins if a root occurs twice. The index holds only
  // until the list is next changed.
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].RootDiceDefInternalHash == rootHash) return static_cast<int32_t>(i);
  return -1;
}

// The reference points into the saved list and dangles once an entry is added or erased. With
// starting counts of 2 and 1, three accepted rows bring the sum to 0, and the next call builds 2
// and 1 anew.
ControlledDropProviderData& ControlledDropProvider::GetDropData(const RootDiceDef& def) {
  auto& entries = Entries();
  const int32_t found = FindEntry(def.InternalHashCode);
  if (found >= 0) {
    if (entries[static_cast<size_t>(found)].RemainingSum() > 0) return entries[static_cast<size_t>(found)];
    entries.erase(entries.begin() + found);
  }
  LogDebug(logger_.Get(), "Generating new controlled DropData for " + def.DropId + " with hash " +
                              std::to_string(def.InternalHashCode));
  ControlledDropProviderData data;
  data.RootDiceDefInternalHash = def.InternalHashCode;
  // Stored together with the counts, so that HandleSessionStart can tell whether they still belong
  // to the current drop content.
  data.LastContentHash = helper_->GetDropContentHash(def);
  data.Limits.emplace();
  // The blocks must be distinct: lookups reach only the first limit of a hash, so a duplicate's
  // count would never go down and the budget would never be spent.
  for (const BlockDiceDef* block : helper_->GetDistinctPossibleBlocks(def))
    data.Limits->push_back({block->InternalHashCode, block->ControlledDropsCount});
  entries.push_back(std::move(data));
  return entries.back();
}

// Unlike GetDropData, this builds nothing: a missing and a spent budget both give null.
const ControlledDropProviderData* ControlledDropProvider::HasActualDropData(const RootDiceDef& def) const {
  const int32_t found = FindEntry(def.InternalHashCode);
  if (found < 0) return nullptr;
  const ControlledDropProviderData& data = (*State().DropData)[static_cast<size_t>(found)];
  return data.RemainingSum() > 0 ? &data : nullptr;
}

// Forgets even a partly used budget, so the root's next roll starts with full counts.
void ControlledDropProvider::RemoveInfo(const RootDiceDef& def) {
  const int32_t found = FindEntry(def.InternalHashCode);
  if (found >= 0) State().DropData->erase(State().DropData->begin() + found);
}

void ControlledDropProvider::HandleSessionStart() {
  if (!State().DropData) return;
  auto& entries = *State().DropData;
  // Going backwards, an erase shifts only entries that were already visited.
  for (size_t i = entries.size(); i-- > 0;) {
    const ControlledDropProviderData& entry = entries[i];
    if (const RootDiceDef* root = helper_->FindRootByInternalHash(entry.RootDiceDefInternalHash)) {
      // Unchanged content keeps its partly used counts across sessions.
      if (entry.LastContentHash == helper_->GetDropContentHash(*root)) continue;
      LogDebug(logger_.Get(), "Removing DropData of drop " + root->DropId + " with hash " +
                                  std::to_string(entry.RootDiceDefInternalHash) + " because content changed");
    } else {
      LogDebug(logger_.Get(), "Removing DropData of hash " + std::to_string(entry.RootDiceDefInternalHash) +
                                  " because not exist anymore");
    }
    // Reached for a changed root and for a missing one. The entry reference is dead from here on,
    // which is why the logging comes first.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// A row without a limit in this budget counts as used up and cannot drop.
bool ControlledDropProvider::CanProcessBlock(const BlockDiceDef& blockDiceDef,
                                             const ControlledDropProviderData& dropData) const {
  const int32_t index = dropData.GetLimitIndexByBlockIdInternalHash(blockDiceDef.InternalHashCode);
  return index >= 0 && (*dropData.Limits)[static_cast<size_t>(index)].Value >= 1;
}

// A tier row stays in play while at least one row of its block has a count left; a block id
// without a table rules it out.
bool ControlledDropProvider::CanAddAny(const TierDiceDef& unit, const ControlledDropProviderData& data) const {
  const BlockDiceTable* block = helper_->FindBlockTable(unit.BlockId);
  if (block == nullptr) return false;
  for (const BlockDiceDef* row : block->Units())
    if (CanProcessBlock(*row, data)) return true;
  return false;
}

TierDiceTable ControlledDropProvider::RegenTierData(const TierDiceTable& tierData,
                                                    const ControlledDropProviderData& dropData) const {
  TierDiceTable filtered(tierData.TierId);
  for (const TierDiceDef* row : tierData.Units())
    if (CanAddAny(*row, dropData)) filtered.AddUnit(row);
  return filtered;
}

// An unknown block id gives an empty table, not an error.
BlockDiceTable ControlledDropProvider::GetBlockDiceTable(const std::string& blockId,
                                                         const ControlledDropProviderData& dropData) const {
  BlockDiceTable filtered(blockId);
  if (const BlockDiceTable* block = helper_->FindBlockTable(blockId)) {
    for (const BlockDiceDef* row : block->Units())
      if (CanProcessBlock(*row, dropData)) filtered.AddUnit(row);
  }
  return filtered;
}

std::vector<DropResultItem> ControlledDropProvider::CalculateDrop(const RootDiceDef& def) {
  ControlledDropProviderData& data = GetDropData(def);
  std::vector<TierDiceTable> tiers;
  for (const TierDiceTable* tier : helper_->TierTablesOf(def)) {
    TierDiceTable filtered = RegenTierData(*tier, data);
    // A tier left without rows is dropped whole, so the helper never gets an empty tier table.
    if (!filtered.Units().empty()) tiers.push_back(std::move(filtered));
  }
  // The addresses are taken only after tiers is complete, because a growing vector moves its
  // elements.
  std::vector<const TierDiceTable*> tierViews;
  for (const TierDiceTable& tier : tiers) tierViews.push_back(&tier);
  // Every filtered block table is made before any count is used; they live until the roll ends.
  std::vector<std::unique_ptr<BlockDiceTable>> blocks;
  const auto picked = helper_->GetBlockDiceTables(tierViews, [&](const std::string& blockId) {
    // Each table is held by its own pointer, so the address returned to the helper stays valid
    // while blocks grows.
    blocks.push_back(std::make_unique<BlockDiceTable>(GetBlockDiceTable(blockId, data)));
    return blocks.back().get();
  });
  return helper_->CalculateDropFromBlockDiceTables(picked, *random_, [&](const BlockDiceDef& row) {
    // Checked again because the tables were filtered before the roll: a row with count 1 may come
    // up twice. The first time takes it to 0 and is accepted, the second is refused and the count
    // stays at 0.
    if (!CanProcessBlock(row, data)) return false;
    --(*data.Limits)[static_cast<size_t>(data.GetLimitIndexByBlockIdInternalHash(row.InternalHashCode))].Value;
    return true;
  });
}

CAIRN_STATE_TYPE_ENTRY(ControlledDropProviderState);

}  // namespace cairn
