#pragma once
// Buffs: timed effects on the player (container id 1) or on a bot (ids 2, 3, ...). Period buffs
// (poison, bleeding, burning, regeneration) tick at an interval and the client turns each tick
// into harm or healing; permanent buffs change a stat for as long as they last. Each kind lives
// in its own container module; the buffs module picks the container, applies the crowding-out
// rules and ticks them. This header holds the definitions, the events both containers push and
// the container contract.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/events/event.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/items/items_ability_defs.h"  // ImpactType, shared with item abilities
#include "logic/survival/abs_pct_modificator.h"
#include "logic/survival/consumables.h"
#include "logic/survival/stats.h"

namespace cairn {

enum class PeriodBuffType : int32_t { PoisonType = 0, BleedingType = 1, BurningType = 2, RegenerationType = 3 };
CAIRN_ENUM(PeriodBuffType, "CommonModules.PeriodBuffType", PoisonType, BleedingType, BurningType, RegenerationType)

enum class BuffClassification : int32_t { Positive = 0, Negative = 1 };
CAIRN_ENUM(BuffClassification, "CommonModules.BuffClassification", Positive, Negative)

enum class PermanentBuffType : int32_t {
  PhysDamageType = 0,
  EvasionType = 1,
  PhysDamageResistType = 2,
  AttackSpeedType = 3,
  AccuracyType = 4,
  Stun = 5,
  StunKnockDown = 6,
  MoveSlow = 7,
};
CAIRN_ENUM(PermanentBuffType, "CommonModules.PermanentBuffType", PhysDamageType, EvasionType, PhysDamageResistType,
           AttackSpeedType, AccuracyType, Stun, StunKnockDown, MoveSlow)

// What both kinds of buff share. Not read as a record of its own.
class Buff : public LocalizableBaseItemDef {
 public:
  int64_t Duration = 0;  // a period buff: ticks of one stack; a permanent buff: ms
  cairn::ImpactType ImpactType = cairn::ImpactType::Abs;
  float ImpactValue = 0;  // strength of one stack
  cairn::CombinationType CombinationType = cairn::CombinationType::Addition;
  cairn::BuffClassification BuffClassification = cairn::BuffClassification::Positive;
  std::string OverrideIcon;
  std::string SubstrateIcon;
  bool DisableIcon = false;
  std::string VFXID;
  int32_t MaxStackCount = -1;  // -1: no limit
  // Buffs this one pushes out, and that cannot be added while it is active. Empty when absent.
  List<std::string> CrowdingOut;
  bool DeleteOnExit = false;  // removed at every session start
};

class PeriodBuff final : public Buff {
 public:
  PeriodBuffType EffectType = PeriodBuffType::PoisonType;
  float SecondsPerTick = 0;
  Stats PctOfStat = Stats::None;  // what a Pct impact is taken of

  CAIRN_DEFINITION(PeriodBuff, "CommonModules.PeriodBuff", (id, Id), (effectType, EffectType),
                   (maxStackCount, MaxStackCount), (duration, Duration), (overrideIcon, OverrideIcon),
                   (combinationType, CombinationType), (buffClassification, BuffClassification),
                   (impactType, ImpactType), (impactValue, ImpactValue), (substrateIcon, SubstrateIcon),
                   (disableIcon, DisableIcon), (vfxid, VFXID), (crowdingOut, CrowdingOut),
                   (secondsPerTick, SecondsPerTick), (pctOfStat, PctOfStat), (deleteOnExit, DeleteOnExit))
};

class PermanentBuff final : public Buff {
 public:
  PermanentBuffType EffectType = PermanentBuffType::PhysDamageType;

  // The document gives the duration in seconds; the record holds milliseconds.
  void CairnOnAfterDeserialize() { Duration = durationSeconds_ * 1000; }

  CAIRN_DEFINITION(PermanentBuff, "CommonModules.PermanentBuff", (id, Id), (effectType, EffectType),
                   (maxStackCount, MaxStackCount), (duration, durationSeconds_), (overrideIcon, OverrideIcon),
                   (combinationType, CombinationType), (buffClassification, BuffClassification),
                   (impactType, ImpactType), (impactValue, ImpactValue), (substrateIcon, SubstrateIcon),
                   (disableIcon, DisableIcon), (vfxid, VFXID), (crowdingOut, CrowdingOut),
                   (deleteOnExit, DeleteOnExit))

 private:
  int64_t durationSeconds_ = 0;
};

// The events of both containers: a buff id and the holder's container id.
struct BuffAddEvent {  // a buff that was not active got its first stack
  WithIdItemHashName BuffId;
  int32_t ContainerID = 0;
  CAIRN_EVENT(BuffAddEvent, "CommonModules");
};
struct BuffAddStackEvent {  // an active buff got one more stack
  WithIdItemHashName BuffId;
  int32_t ContainerID = 0;
  CAIRN_EVENT(BuffAddStackEvent, "CommonModules");
};
struct BuffRemoveStackEvent {  // one stack was dropped (pushed out at the limit, or ran out)
  WithIdItemHashName BuffId;
  int32_t ContainerID = 0;
  CAIRN_EVENT(BuffRemoveStackEvent, "CommonModules");
};
struct BuffRemoveEvent {  // the buff went with all its stacks
  WithIdItemHashName BuffId;
  int32_t ContainerID = 0;
  CAIRN_EVENT(BuffRemoveEvent, "CommonModules");
};
struct BuffCanNotAddEvent {  // an active buff crowds the new one out
  WithIdItemHashName BuffId;
  int32_t ContainerID = 0;
  CAIRN_EVENT(BuffCanNotAddEvent, "CommonModules");
};

// One active buff: the definition, its stack count and the container's value (a period buff:
// the most ticks left; a permanent buff: the latest stored stack start).
struct ActiveBuff {
  const cairn::Buff* Buff = nullptr;
  int32_t Count = 0;
  int64_t Value = 0;
};

// A buff id with its stack count and value, as a container state lists it.
struct BuffNameAndCount {
  WithIdItemHashName Id;
  int32_t Count = 0;
  int64_t Value = 0;
};

// Implemented by the container states.
class IBuffNamesProvider {
 public:
  virtual ~IBuffNamesProvider() = default;
  virtual std::vector<BuffNameAndCount> BuffNamesAndCount() const = 0;
  // Drops, without events, the entries whose id is no buff definition any more.
  virtual void RemoveUnExist(const IDefinitions& definitions) = 0;
};

// One holder's view of a container.
class IBuffContainerModule {
 public:
  virtual ~IBuffContainerModule() = default;
  virtual bool CanHandle(const Buff& buff) const = 0;
  // Read from the state at the moment of the call.
  virtual std::vector<ActiveBuff> ActiveBuffs() const = 0;
  virtual void Handle(const Buff& buff, AbsPctModificator durationModifier) = 0;
  virtual bool Remove(const Buff& buff) = 0;
  // Whether an active buff lists buffId among those it crowds out (pushing BuffCanNotAddEvent).
  virtual bool IsCrowdingOut(WithIdItemHashName buffId) = 0;
  virtual bool NeedTick() const = 0;
  virtual void Tick() = 0;
  virtual void RemoveUnExist() = 0;
};

class IBuffContainerBotSupportModule {
 public:
  virtual ~IBuffContainerBotSupportModule() = default;
  // A fresh in-memory state for the bot and a view of it; an id already present is an error.
  virtual std::shared_ptr<IBuffContainerModule> CreateWrapperForContainer(int32_t containerId) = 0;
  virtual void ClearAllBotContainers() = 0;
  virtual void ClearBotContainer(int32_t containerId) = 0;
};

}  // namespace cairn
