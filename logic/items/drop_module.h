#pragma once
// Drops: everything the world hands out as items comes from a drop id. A roll picks one root row
// of the drop, then one block per slot of the row, then one item row per block (see
// drop_module_helper.h); a controlled root row hands its roll to the controlled provider, which
// limits how often each item row comes up.
//
// GetDrop is the one command; the lists of what a drop can give are direct reads for screens.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "logic/items/controlled_drop_provider.h"
#include "logic/items/drop_module_helper.h"

namespace cairn {

// Pushed after every GetDrop, also when the roll gave nothing.
struct DropUpdated {
  std::string DropId;
  CAIRN_EVENT(DropUpdated, "CommonModules");
};

// The plain roll: every slot's block, every block's row, no limits.
class NotControlledDropProvider final : public ISharedModule, public IDropTablesProvider {
 public:
  CAIRN_MODULE(NotControlledDropProvider, "CommonModules.NotControlledDropProvider");
  using CairnInterfaces = di::Interfaces<IDropTablesProvider>;
  using CairnInject = di::Inject<SharedLogicRandom&, DropModuleHelper&>;

  NotControlledDropProvider(SharedLogicRandom& random, DropModuleHelper& helper) : random_(&random), helper_(&helper) {}

  std::vector<DropResultItem> CalculateDrop(const RootDiceDef& def) override;
  // The cached block table of the id; null when none.
  const BlockDiceTable* GetBlockDiceTables(const std::string& block) const { return helper_->FindBlockTable(block); }

 private:
  SharedLogicRandom* random_;
  DropModuleHelper* helper_;
};

class DropModule final : public ISharedModule {
 public:
  CAIRN_MODULE(DropModule, "CommonModules.DropModule");
  using CairnInject = di::Inject<SharedLogicRandom&, DropModuleHelper&, NotControlledDropProvider&,
                                 ControlledDropProvider&, const IDefinitions&, EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(GetDrop));

  // One entry of a list of what a drop can give.
  struct DropResult {
    std::string Id;
    int32_t Count = 0;
    uint32_t Stars = 0;
    friend bool operator==(const DropResult&, const DropResult&) = default;
  };
  struct PossibleDropResult {
    DropResult Drop;
    bool IsLockedToDrop = false;  // a controlled row's item whose count is used up in this cycle
    friend bool operator==(const PossibleDropResult&, const PossibleDropResult&) = default;
  };

  DropModule(SharedLogicRandom& random, DropModuleHelper& helper, NotControlledDropProvider& notControlled,
             ControlledDropProvider& controlled, const IDefinitions& definitions, EventManager& events);

  // Command: one roll of the drop. Throws KeyNotFoundError ("Root table with id:... not found in
  // cache") for an id without root rows.
  cairn::DropResult GetDrop(const std::string& dropId);

  // Direct reads.
  // Every item row the drop can give, each once, in first-reached order; cached per drop id.
  // Throws KeyNotFoundError ("root dice table ... not exists") for an id without root rows.
  const List<DropResult>& GetAllPossibleDrop(const std::string& dropId) const;
  // Per root row, its item rows, with the used-up rows of a running controlled cycle marked.
  // A row reached from two root rows is listed for each. Never cached.
  List<PossibleDropResult> GetAllPossibleDropWithLimitChecks(const std::string& dropId) const;
  // Null for an id without root rows.
  const RootDiceTable* GetRootDiceTable(const std::string& dropId) const { return helper_->FindRootTable(dropId); }

  // For other modules (an offer that starts): every controlled root row of the drop starts a
  // fresh cycle at its next roll.
  void ResetDropRootDiceTables(const std::string& dropId);

 private:
  SharedLogicRandom* random_;
  DropModuleHelper* helper_;
  NotControlledDropProvider* notControlled_;
  ControlledDropProvider* controlled_;
  EventManager* events_;
  // Memory only: what the rows give does not change while the core lives.
  mutable std::unordered_map<std::string, List<DropResult>> possibleDrops_;  // nodes keep their addresses
};

}  // namespace cairn
