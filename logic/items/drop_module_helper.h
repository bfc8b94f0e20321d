#pragma once
// The drop tables as the rolls read them, built once per core from the definitions, and the two
// roll steps shared by the plain and the controlled roll: picking one block per slot, then one
// item row per block.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "logic/items/drop_defs.h"

namespace cairn {

// The items of one roll of a root row.
class IDropTablesProvider {
 public:
  virtual ~IDropTablesProvider() = default;
  virtual std::vector<DropResultItem> CalculateDrop(const RootDiceDef& def) = 0;
};

class DropModuleHelper final : public ISharedModule {
 public:
  CAIRN_MODULE(DropModuleHelper, "CommonModules.DropModuleHelper");
  using CairnInject = di::Inject<const IDefinitions&, SharedLogicRandom&, Logger<DropModuleHelper>>;

  // A block table picked for a slot, with the tier it came from.
  struct BlockDiceTablesResult {
    std::string TierFromId;
    const BlockDiceTable* Table = nullptr;
  };
  using BlockTableProvider = std::function<const BlockDiceTable*(const std::string& blockId)>;

  // How often a slot rolls its tier again for a block not yet taken.
  static constexpr int32_t MaxBlockRerolls = 1000;

  // Builds every cache. Throws KeyNotFoundError for a slot that names no tier ("tierDiceTable
  // ... not exists") and DuplicateKeyError, after an error line, for two root or block rows with
  // one internal hash; the definitions load refuses both, so a loaded store always builds.
  DropModuleHelper(const IDefinitions& definitions, SharedLogicRandom& random, Logger<DropModuleHelper> logger);

  // Null when the id has no rows.
  const RootDiceTable* FindRootTable(const std::string& dropId) const;
  const TierDiceTable* FindTierTable(const std::string& tierId) const;
  const BlockDiceTable* FindBlockTable(const std::string& blockId) const;
  // The tier tables of the row's slots, in slot order.
  const std::vector<const TierDiceTable*>& TierTablesOf(const RootDiceDef& root) const;
  const RootDiceDef* FindRootByInternalHash(int32_t hash) const;
  const BlockDiceDef* FindBlockByInternalHash(int32_t hash) const;

  // Every block row reachable from the root row, slot by slot, tier row by tier row, each block
  // table in order; a row reached twice is added twice (callers dedupe). Throws KeyNotFoundError
  // ("block ... not exists") for a tier row naming no block.
  std::vector<const BlockDiceDef*> GetAllPossibleBlocks(const RootDiceDef& root) const;
  // The same, each row once, in first-reached order.
  std::vector<const BlockDiceDef*> GetDistinctPossibleBlocks(const RootDiceDef& root) const;

  // Folds the internal hashes of every block row of the root row's tree into the row's own.
  int32_t GetDropContentHash(const RootDiceDef& root) const;

  // One block per tier table (slot), never the same block twice from one tier id. A tier whose
  // rows are all taken gives nothing for the slot; one whose untaken rows all weigh nothing (no
  // roll could ever reach them) gives its first untaken row without rolling again; one whose
  // untaken rows weigh too little for any two-decimal draw (the load warns of them) gives
  // nothing after MaxBlockRerolls rolls.
  std::vector<BlockDiceTablesResult> GetBlockDiceTables(const std::vector<const TierDiceTable*>& tierDiceTables,
                                                        const BlockTableProvider& blockDiceTableProvider) const;
  // One item row per entry, rolled with random; onBlockDiceDefDiced (when given) may refuse a
  // rolled row, which then gives nothing. A durable item gives Count items of one unit, each
  // with its own durability multiplier.
  std::vector<DropResultItem> CalculateDropFromBlockDiceTables(
      const std::vector<BlockDiceTablesResult>& tables, SharedLogicRandom& random,
      const std::function<bool(const BlockDiceDef&)>& onBlockDiceDefDiced = {}) const;

 private:
  const IDefinitions* definitions_;
  SharedLogicRandom* random_;  // the core's: draws of the block picks
  // The tables by their ids; nodes keep their addresses.
  std::unordered_map<std::string, RootDiceTable> rootTables_;
  std::unordered_map<std::string, TierDiceTable> tierTables_;
  std::unordered_map<std::string, BlockDiceTable> blockTables_;
  std::unordered_map<const RootDiceDef*, std::vector<const TierDiceTable*>> rootToTiers_;
  std::unordered_map<int32_t, const RootDiceDef*> rootsByHash_;
  std::unordered_map<int32_t, const BlockDiceDef*> blocksByHash_;
};

}  // namespace cairn
