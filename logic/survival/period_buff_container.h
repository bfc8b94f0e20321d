#pragma once
// Period buffs: effects that tick at a fixed interval (poison, bleeding, burning,
// regeneration). The container counts each stack's ticks and pushes one PeriodBuffTick per due
// tick with the number of stacks that ticked; the client turns it into harm or healing. A buff
// ticks at most once per call: after a pause its rhythm restarts from now.
//
// A stack holds its ticks left; -1 marks an endless stack, which never runs out and which
// duration modifiers leave alone. Any other count of 0 or less (a computed count, or one read
// from a save) runs out at the buff's first tick.

#include <cstdint>
#include <memory>

#include "core/containers/dictionary.h"
#include "core/di/inject.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "logic/survival/buff_containers.h"

namespace cairn {

struct PeriodBuffData {
  List<int64_t> Ticks;  // per stack, oldest first: ticks left; -1 endless
  SharedLogicTimeStamp LastTickedTime;  // 0: never ticked

  CAIRN_RECORD(PeriodBuffData, "CommonModules.PeriodBuffData", Class, (0, Ticks), (1, LastTickedTime));
};

struct PeriodBuffContainerModuleState final : ModuleState<PeriodBuffContainerModuleState>, IBuffNamesProvider {
  Dictionary<WithIdItemHashName, PeriodBuffData> Buffs;  // an id is here only while it has a stack

  std::vector<BuffNameAndCount> BuffNamesAndCount() const override;
  void RemoveUnExist(const IDefinitions& definitions) override;

  CAIRN_RECORD(PeriodBuffContainerModuleState, "CommonModules.PeriodBuffContainerModuleState", Class, (0, Buffs));
};

// One due tick of a period buff: the stacks that ticked (a stack ticks once more on the tick
// that ends it).
struct PeriodBuffTick {
  int32_t ContainerId = 0;
  int32_t Count = 0;
  const PeriodBuff* Buff = nullptr;
  CAIRN_EVENT(PeriodBuffTick, "CommonModules");
};

class PeriodBuffContainer final : public BuffsContainerWithBotSupportAbstract<PeriodBuffContainerModuleState> {
 public:
  static constexpr int64_t EndlessStack = -1;

  CAIRN_MODULE(PeriodBuffContainer, "CommonModules.PeriodBuffContainer");
  using CairnInterfaces = di::Interfaces<IBuffContainerModule, IBuffContainerBotSupportModule>;
  using CairnInject = di::Inject<std::shared_ptr<PeriodBuffContainerModuleState>, const IDefinitions&, EventManager&,
                                 SharedLogicTime&, Logger<PeriodBuffContainer>>;

  PeriodBuffContainer(std::shared_ptr<PeriodBuffContainerModuleState> state, const IDefinitions& definitions,
                      EventManager& events, SharedLogicTime& time, Logger<PeriodBuffContainer> logger);

  // The ticks of a new stack: an endless buff stays endless; otherwise
  // floor((Abs + (1 + Pct) * (SecondsPerTick * Duration)) / SecondsPerTick) in single precision.
  static int64_t GetModifiedTicksCount(const PeriodBuff& buff, AbsPctModificator durationModifier);
  // SecondsPerTick in whole milliseconds, halves away from zero.
  static int64_t TickInterval(const PeriodBuff& buff);

 protected:
  bool CanHandleProtected(const Buff& buff) const override;
  void HandleProtected(const Buff& buff, const std::shared_ptr<PeriodBuffContainerModuleState>& state,
                       int32_t containerId, AbsPctModificator durationModifier) override;
  bool RemoveProtected(const Buff& buff, const std::shared_ptr<PeriodBuffContainerModuleState>& state,
                       int32_t containerId) override;
  bool NeedTickProtected(const PeriodBuffContainerModuleState& state, int32_t containerId) const override;
  void TickProtected(const std::shared_ptr<PeriodBuffContainerModuleState>& state, int32_t containerId) override;
  std::shared_ptr<PeriodBuffContainerModuleState> CreateForBot(int32_t containerId) override;

 private:
  const PeriodBuff& PeriodBuffOf(WithIdItemHashName id) const;

  SharedLogicTime* time_;
  Logger<PeriodBuffContainer> logger_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PeriodBuffContainerModuleState);

}  // namespace cairn
