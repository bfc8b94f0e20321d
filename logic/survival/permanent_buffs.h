#pragma once
// Permanent buffs: a stat change (or a stun) for as long as the buff lasts, without ticking.
// Each stack keeps its start time, moved later by the stack's duration bonus, and ends once its
// duration has passed since then; expiry is seen when the buffs module ticks. After every change
// the container pushes a changed event with a live view of the holder's buffs: the player's is
// turned into stat bonuses by the tracker below within the same command, a bot's is applied by
// the client.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "logic/survival/buff_containers.h"
#include "logic/survival/module_drivers.h"
#include "logic/survival/player_stats.h"

namespace cairn {

class BuffsModule;

struct PermanentBuffsContainerState final : ModuleState<PermanentBuffsContainerState>, IBuffNamesProvider {
  // Per buff, one start time per stack, oldest first.
  Dictionary<WithIdItemHashName, List<int64_t>> Buffs;

  std::vector<BuffNameAndCount> BuffNamesAndCount() const override;
  void RemoveUnExist(const IDefinitions& definitions) override;

  CAIRN_RECORD(PermanentBuffsContainerState, "CommonModules.PermanentBuffsContainerState", Class, (0, Buffs));
};

struct PermanentBuffCount {
  const PermanentBuff* Buff = nullptr;
  int32_t Count = 0;
};

// The live view of one holder's permanent buffs: read when it is read, one pair per entry in
// map order. It shares the holder's state, so it stays readable however late it is read.
class PermanentBuffsCurrent {
 public:
  PermanentBuffsCurrent() = default;
  PermanentBuffsCurrent(std::shared_ptr<const PermanentBuffsContainerState> state, const IDefinitions* definitions)
      : state_(std::move(state)), definitions_(definitions) {}
  std::vector<PermanentBuffCount> Read() const;

 private:
  std::shared_ptr<const PermanentBuffsContainerState> state_;
  const IDefinitions* definitions_ = nullptr;
};

struct PermanentBuffsPlayerChangedEvent {
  PermanentBuffsCurrent Current;
  CAIRN_EVENT(PermanentBuffsPlayerChangedEvent, "CommonModules");
};

struct PermanentBuffsBotChangedEvent {
  int32_t ContainerId = 0;
  PermanentBuffsCurrent Current;
  CAIRN_EVENT(PermanentBuffsBotChangedEvent, "CommonModules");
};

class PermanentBuffsContainer final : public BuffsContainerWithBotSupportAbstract<PermanentBuffsContainerState> {
 public:
  CAIRN_MODULE(PermanentBuffsContainer, "CommonModules.PermanentBuffsContainer");
  using CairnInterfaces = di::Interfaces<IBuffContainerModule, IBuffContainerBotSupportModule>;
  using CairnInject =
      di::Inject<std::shared_ptr<PermanentBuffsContainerState>, const IDefinitions&, EventManager&, SharedLogicTime&>;

  PermanentBuffsContainer(std::shared_ptr<PermanentBuffsContainerState> state, const IDefinitions& definitions,
                          EventManager& events, SharedLogicTime& time);

  // floor(Abs + (1 + Pct) * duration) in single precision, minus duration: the stored start of a
  // stack is moved by it so that the stack lasts the modified time.
  static int64_t GetStartOffsetTime(int64_t duration, AbsPctModificator durationModifier);
  PermanentBuffsCurrent GetData(const std::shared_ptr<PermanentBuffsContainerState>& state) const {
    return PermanentBuffsCurrent(state, &Definitions());
  }
  void PushChangedEvent(int32_t containerId, const std::shared_ptr<PermanentBuffsContainerState>& state);

 protected:
  bool CanHandleProtected(const Buff& buff) const override;
  void HandleProtected(const Buff& buff, const std::shared_ptr<PermanentBuffsContainerState>& state,
                       int32_t containerId, AbsPctModificator durationModifier) override;
  bool RemoveProtected(const Buff& buff, const std::shared_ptr<PermanentBuffsContainerState>& state,
                       int32_t containerId) override;
  bool NeedTickProtected(const PermanentBuffsContainerState& state, int32_t containerId) const override;
  void TickProtected(const std::shared_ptr<PermanentBuffsContainerState>& state, int32_t containerId) override;
  std::shared_ptr<PermanentBuffsContainerState> CreateForBot(int32_t containerId) override;

 private:
  const PermanentBuff& PermanentBuffOf(WithIdItemHashName id) const;

  SharedLogicTime* time_;
};

// Marks the buff tracker among the stat bonus sources.
class IBuffsStatsModifier : public IStatsModifierModule {};

// The player's active permanent buffs as stat bonuses. Rebuilt from the last changed event, and
// at session start from the active buffs (the bonuses are not saved).
class PlayerPermanentBuffsStatsTrackerModule final : public ISharedModule,
                                                      public IBuffsStatsModifier,
                                                      public ISessionStartHandler {
 public:
  CAIRN_MODULE(PlayerPermanentBuffsStatsTrackerModule, "CommonModules.PlayerPermanentBuffsStatsTrackerModule");
  using CairnInterfaces = di::Interfaces<IStatsModifierModule, IBuffsStatsModifier, ISessionStartHandler>;
  using CairnInject = di::Inject<di::LazyDependency<BuffsModule>, EventManager&>;

  PlayerPermanentBuffsStatsTrackerModule(di::LazyDependency<BuffsModule> buffs, EventManager& events);

  const StatBonusMap& Bonuses() const override { return _bonuses; }
  void HandleSessionStart() override;
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnChanged(const PermanentBuffsPlayerChangedEvent& e);
  void Clear();
  // An impact type other than Abs and Pct is an argument error.
  void Apply(const PermanentBuff& buff, int32_t count);

  di::LazyDependency<BuffsModule> buffs_;
  StatBonusMap _bonuses;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PermanentBuffsContainerState);

}  // namespace cairn
