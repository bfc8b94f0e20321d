#pragma once
// Controlled drops: a root row marked controlled does not roll freely. Each block row of its
// tree may come up at most ControlledDropsCount times per cycle; when every count of the row is
// used up, the next roll starts a new cycle with full counts. So a controlled drop hands out its
// whole content over a cycle and no streak of luck runs longer.
//
// The counts are saved per root row (by the row's internal hash) with the content hash of its
// tree at the start of the cycle; a session start drops the counts of a row that is gone or
// whose tree changed in the definitions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/di/inject.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/drop_module_helper.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

// The running cycle of one controlled root row.
struct ControlledDropProviderData {
  int32_t RootDiceDefInternalHash = 0;
  int32_t LastContentHash = 0;  // of the row's tree when the cycle began
  // Block row internal hash to how many more times it may come up, in first-reached order.
  Nullable<List<KeyValuePair<int32_t, uint32_t>>> Limits;

  // The index of the first pair of the block row, -1 when none.
  int32_t GetLimitIndexByBlockIdInternalHash(int32_t hash) const;
  // The remaining counts summed in 64 bits.
  int64_t RemainingSum() const;

  CAIRN_RECORD(ControlledDropProviderData, "CommonModules.ControlledDropProviderData", Class,
               (0, RootDiceDefInternalHash), (1, LastContentHash), (2, Limits));
};

struct ControlledDropProviderState final : ModuleState<ControlledDropProviderState> {
  // One entry per controlled root row with a running cycle, oldest first; absent reads as none.
  Nullable<List<ControlledDropProviderData>> DropData;
  CAIRN_RECORD(ControlledDropProviderState, "CommonModules.ControlledDropProviderState", Class, (0, DropData));
};

// A new game: no cycle running.
class ControlledDropProviderStateStateBuilder final : public StateBuilder<ControlledDropProviderState> {
 protected:
  std::shared_ptr<ControlledDropProviderState> GetDefaultState() override {
    auto state = std::make_shared<ControlledDropProviderState>();
    state->DropData.emplace();
    return state;
  }
};

class ControlledDropProvider final : public SerializableModuleBase<ControlledDropProviderState>,
                                     public IDropTablesProvider,
                                     public ISessionStartHandler {
 public:
  CAIRN_MODULE(ControlledDropProvider, "CommonModules.ControlledDropProvider");
  using CairnStateBuilder = ControlledDropProviderStateStateBuilder;
  using CairnInterfaces = di::Interfaces<IDropTablesProvider, ISessionStartHandler>;
  using CairnInject = di::Inject<std::shared_ptr<ControlledDropProviderState>, DropModuleHelper&, SharedLogicRandom&,
                                 Logger<ControlledDropProvider>>;

  ControlledDropProvider(std::shared_ptr<ControlledDropProviderState> state, DropModuleHelper& helper,
                         SharedLogicRandom& random, Logger<ControlledDropProvider> logger);

  // The items of one controlled roll; uses one count per accepted row.
  std::vector<DropResultItem> CalculateDrop(const RootDiceDef& def) override;
  // The live entry of the row: its running cycle, or a new one (replacing a used-up entry).
  ControlledDropProviderData& GetDropData(const RootDiceDef& def);
  // The row's entry when it has one with some count left; null otherwise.
  const ControlledDropProviderData* HasActualDropData(const RootDiceDef& def) const;
  // Forgets the row's entry: its next roll starts a fresh cycle.
  void RemoveInfo(const RootDiceDef& def);
  // Drops the entries of rows that are gone or whose tree changed.
  void HandleSessionStart() override;

  // The steps of a roll.
  // A copy of the tier table with only the rows whose block has a row with a count left.
  TierDiceTable RegenTierData(const TierDiceTable& tierData, const ControlledDropProviderData& dropData) const;
  // A copy of the block table with only the rows with a count left.
  BlockDiceTable GetBlockDiceTable(const std::string& blockId, const ControlledDropProviderData& dropData) const;
  bool CanAddAny(const TierDiceDef& unit, const ControlledDropProviderData& data) const;
  bool CanProcessBlock(const BlockDiceDef& blockDiceDef, const ControlledDropProviderData& dropData) const;

 private:
  List<ControlledDropProviderData>& Entries() const;
  // The index of the row's entry, searched from the last; -1 when none.
  int32_t FindEntry(int32_t rootHash) const;

  DropModuleHelper* helper_;
  SharedLogicRandom* random_;
  Logger<ControlledDropProvider> logger_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(ControlledDropProviderState);

}  // namespace cairn
