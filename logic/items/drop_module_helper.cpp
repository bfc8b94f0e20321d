/*
 * Indexes the root, tier and block dice definitions by id and by internal hash, then rolls drops
 * from them in two steps. The constructor fills the maps, and the const methods after it only read
 * them, so the table pointers they hand out last as long as the helper. A root row leads to its
 * tier tables, a tier row names a block id, and a block table yields item rows. GetBlockDiceTables
 * picks the blocks with the stored generator; CalculateDropFromBlockDiceTables then turns them
 * into items with the generator passed to it.
 */
#include "logic/items/drop_module_helper.h"

#include <algorithm>
#include <span>
#include <unordered_set>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/defs/item_defs.h"
#include "logic/items/item_interfaces.h"

namespace cairn {
namespace {

// The table of key, made on first use.
template <class Table>
Table& TableOf(std::unordered_map<std::string, Table>& tables, const std::string& key) {
  auto it = tables.find(key);
  // The table is constructed from its key only on a miss. References to unordered_map elements
  // survive a rehash, so the returned one stays good while further tables are added.
  if (it == tables.end()) it = tables.emplace(key, Table(key)).first;
  return it->second;
}

}  // namespace

DropModuleHelper::DropModuleHelper(const IDefinitions& definitions, SharedLogicRandom& random,
                                   Logger<DropModuleHelper> logger)
    : definitions_(&definitions), random_(&random) {
  const auto roots = AllOrNone<RootDiceDef>(definitions);
  for (const RootDiceDef* root : roots) {
    // The first row of a drop id creates the table; try_emplace then returns the existing entry,
    // so later rows with the same DropId join it.
    rootTables_.try_emplace(root->DropId).first->second.AddUnit(root);
  }
  for (const TierDiceDef* tier : AllOrNone<TierDiceDef>(definitions))
    TableOf(tierTables_, tier->TierId).AddUnit(tier);
  const auto blocks = AllOrNone<BlockDiceDef>(definitions);
  for (const BlockDiceDef* block : blocks) TableOf(blockTables_, block->BlockId).AddUnit(block);
  // Has to run after the tier rows are in, because it stores the addresses of finished tier
  // tables. A row naming one tier in two slots gets the same pointer twice, and so two rolls of
  // that tier.
  for (const RootDiceDef* root : roots) {
    std::vector<const TierDiceTable*> tiers;
    for (const std::string& tierId : root->Slots) {
      const TierDiceTable* tier = FindTierTable(tierId);
      if (tier == nullptr) throw KeyNotFoundError("tierDiceTable " + tierId + " not exists");
      tiers.push_back(tier);
    }
    rootToTiers_.emplace(root, std::move(tiers));
  }
  for (const RootDiceDef* root : roots) {
    // emplace leaves the map as it was and reports false when the hash is taken, so two rows can't
    // share one hash unnoticed.
    if (!rootsByHash_.emplace(root->InternalHashCode, root).second) {
      logger.Error("duplicated RootDiceDef " + root->DropId);
      throw DuplicateKeyError();
    }
  }
  for (const BlockDiceDef* block : blocks) {
    if (!blocksByHash_.emplace(block->InternalHashCode, block).second) {
      logger.Error("duplicated BlockDiceDef " + block->BlockId);
      throw DuplicateKeyError();
    }
  }
}

const RootDiceTable* DropModuleHelper::FindRootTable(const std::string& dropId) const {
  const auto it = rootTables_.find(dropId);
  return it == rootTables_.end() ? nullptr : &it->second;
}

const TierDiceTable* DropModuleHelper::FindTierTable(const std::string& tierId) const {
  const auto it = tierTables_.find(tierId);
  return it == tierTables_.end() ? nullptr : &it->second;
}

const BlockDiceTable* DropModuleHelper::FindBlockTable(const std::string& blockId) const {
  const auto it = blockTables_.find(blockId);
  return it == blockTables_.end() ? nullptr : &it->second;
}

// The key is the row's address, not its content: a copy of a root row with equal fields is not
// found and throws.
const std::vector<const TierDiceTable*>& DropModuleHelper::TierTablesOf(const RootDiceDef& root) const {
  const auto it = rootToTiers_.find(&root);
  if (it == rootToTiers_.end()) throw KeyNotFoundError("the root row of drop " + root.DropId + " is not in the tables");
  return it->second;
}

const RootDiceDef* DropModuleHelper::FindRootByInternalHash(int32_t hash) const {
  const auto it = rootsByHash_.find(hash);
  return it == rootsByHash_.end() ? nullptr : it->second;
}

const BlockDiceDef* DropModuleHelper::FindBlockByInternalHash(int32_t hash) const {
  const auto it = blocksByHash_.find(hash);
  return it == blocksByHash_.end() ? nullptr : it->second;
}

// Weights play no part here, so a row that no roll can reach is listed as well.
std::vector<const BlockDiceDef*> DropModuleHelper::GetAllPossibleBlocks(const RootDiceDef& root) const {
  std::vector<const BlockDiceDef*> result;
  for (const TierDiceTable* tier : TierTablesOf(root)) {
    for (const TierDiceDef* row : tier->Units()) {
      const BlockDiceTable* block = FindBlockTable(row->BlockId);
      if (block == nullptr) throw KeyNotFoundError("block " + row->BlockId + " not exists");
      result.insert(result.end(), block->Units().begin(), block->Units().end());
    }
  }
  return result;
}

std::vector<const BlockDiceDef*> DropModuleHelper::GetDistinctPossibleBlocks(const RootDiceDef& root) const {
  std::vector<const BlockDiceDef*> distinct;
  std::unordered_set<const BlockDiceDef*> seen;
  for (const BlockDiceDef* block : GetAllPossibleBlocks(root))
    if (seen.insert(block).second) distinct.push_back(block);
  return distinct;
}

// The fold depends on order: the same rows in another slot or table order give another hash. With
// a root hash of 1 and one block row of hash 5, the result is 167806691 ^ 5 = 167806694.
int32_t DropModuleHelper::GetDropContentHash(const RootDiceDef& root) const {
  // Unsigned arithmetic wraps on overflow, where the same multiplication in int32_t would be
  // undefined.
  uint32_t h = static_cast<uint32_t>(root.InternalHashCode);
  for (const TierDiceTable* tier : TierTablesOf(root)) {
    for (const TierDiceDef* row : tier->Units()) {
      const BlockDiceTable* block = FindBlockTable(row->BlockId);
      if (block == nullptr) throw KeyNotFoundError("block " + row->BlockId + " not exists");
      for (const BlockDiceDef* item : block->Units())
        h = (h * 167806691u) ^ static_cast<uint32_t>(item->InternalHashCode);
    }
  }
  return static_cast<int32_t>(h);
}

std::vector<DropModuleHelper::BlockDiceTablesResult> DropModuleHelper::GetBlockDiceTables(
    const std::vector<const TierDiceTable*>& tierDiceTables, const BlockTableProvider& blockDiceTableProvider) const {
  std::vector<BlockDiceTablesResult> result;
  // A block counts as taken only together with its tier id, so two different tiers may both give
  // the same block. Entries with a null table are passed over.
  auto taken = [&](const std::string& tierId, const std::string& blockId) {
    return std::any_of(result.begin(), result.end(), [&](const BlockDiceTablesResult& entry) {
      return entry.TierFromId == tierId && entry.Table != nullptr && entry.Table->BlockId == blockId;
    });
  };
  for (const TierDiceTable* tier : tierDiceTables) {
    const TierDiceDef* rolled = tier->Dice(*random_);
    if (rolled == nullptr) continue;  // an empty tier table has no block to give
    std::string blockId = rolled->BlockId;
    // Example: two slots share a tier with rows X (weight 1) and Y (weight 0), and X was given
    // first. The second slot rolls X again, finds Y untaken but unreachable, and gives Y without
    // another roll.
    if (taken(tier->TierId, blockId)) {
      const TierDiceDef* firstUntaken = nullptr;
      bool reachable = false;
      for (const TierDiceDef* row : tier->Units()) {
        if (taken(tier->TierId, row->BlockId)) continue;
        if (firstUntaken == nullptr) firstUntaken = row;
        if (row->Weight > 0) reachable = true;
      }
      if (firstUntaken == nullptr) continue;  // every block of the tier is taken: the slot gives nothing
      if (!reachable) {
        // No roll can ever come up with an untaken row: rolling again would never end.
        blockId = firstUntaken->BlockId;
      } else {
        // The test comes before each roll, so rolling stops at the first untaken block. The result
        // of Dice is used without a null test because the same table has already given a row
        // above.
        for (int32_t roll = 0; roll < MaxBlockRerolls && taken(tier->TierId, blockId); ++roll)
          blockId = tier->Dice(*random_)->BlockId;
        // The rolls may run out with the block still taken; the slot then gives nothing.
        if (taken(tier->TierId, blockId)) continue;
      }
    }
    // A null table from the provider is kept as an entry; CalculateDropFromBlockDiceTables throws
    // when it meets one.
    result.push_back({tier->TierId, blockDiceTableProvider(blockId)});
  }
  return result;
}

std::vector<DropResultItem> DropModuleHelper::CalculateDropFromBlockDiceTables(
    const std::vector<BlockDiceTablesResult>& tables, SharedLogicRandom& random,
    const std::function<bool(const BlockDiceDef&)>& onBlockDiceDefDiced) const {
  std::vector<DropResultItem> items;
  for (const BlockDiceTablesResult& entry : tables) {
    if (entry.Table == nullptr) throw KeyNotFoundError("a slot of the drop has no block table");
    const BlockDiceDef* row = entry.Table->Dice(random);
    if (row == nullptr) continue;  // an empty block table gives nothing
    // The filter runs after the block roll but before the item lookup and the durability draws, so
    // a refused row costs no durability draw.
    if (onBlockDiceDefDiced && !onBlockDiceDefDiced(*row)) continue;
    const GameItemDef* item = definitions_->Get<GameItemDef>(row->Id);
    if (item == nullptr) throw KeyNotFoundError("item " + row->Id + " of block " + row->BlockId + " is no item");
    if (dynamic_cast<const IDurabityble*>(item) != nullptr) {
      // Count 3 gives three entries of Count 1, each with a draw of its own. A Count of 0 or less
      // gives no entry.
      for (int32_t i = 0; i < row->Count; ++i) {
        const float mult = RoundDiceDraw(random.NextFloat(row->DurabilityMinMult, row->DurabilityMaxMult));
        items.push_back({row->Id, 1, mult});
      }
    } else {
      items.push_back({row->Id, row->Count, 1.0f});
    }
  }
  return items;
}

}  // namespace cairn
