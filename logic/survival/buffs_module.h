#pragma once
// The single entry point for buffs. It owns no state: it drives the buff containers for the
// player (container id 1: added and removed by commands, consumables and events, saved in the
// containers' states) and for bots (ids 2 and up: direct calls from the client, in memory only,
// neither replayed nor saved). It picks the container of a buff, applies crowding-out, turns a
// used consumable into buff removals and additions (with the duration bonuses of equipped
// items), clears the buffs at death and the bots' buffs on entering a location, drops the
// buffs marked DeleteOnExit at session start, and ticks the containers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/items/item_ability_sources.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/heard_events.h"
#include "logic/common/module_lists.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

// Active buffs, read from the containers each time Read() is called (not when the sequence was
// made).
class ActiveBuffsSequence {
 public:
  ActiveBuffsSequence() = default;
  explicit ActiveBuffsSequence(std::function<std::vector<ActiveBuff>()> read) : read_(std::move(read)) {}
  std::vector<ActiveBuff> Read() const { return read_ ? read_() : std::vector<ActiveBuff>{}; }

 private:
  std::function<std::vector<ActiveBuff>()> read_;
};

// The sum of the modifiers of every source's list that apply to the consumable by its tags.
AbsPctModificator SumByTags(const std::vector<IConsumablesModifier*>& sources,
                            const List<ByTagsModifier>& (IConsumablesModifier::*list)() const,
                            const Consumables& consumable);

class BuffsModule final : public ISharedModule, public ISessionStartHandler {
 public:
  static constexpr int32_t PlayerContainerID = 1;

  CAIRN_MODULE(BuffsModule, "CommonModules.BuffsModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject = di::Inject<std::vector<std::shared_ptr<IBuffContainerModule>>, const IDefinitions&, EventManager&,
                                 Logger<BuffsModule>, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(AddBuffForPlayer), CAIRN_COMMAND(RemoveBuffForPlayer), CAIRN_COMMAND(Tick));

  BuffsModule(std::vector<std::shared_ptr<IBuffContainerModule>> containers, const IDefinitions& definitions,
              EventManager& events, Logger<BuffsModule> logger, di::IServiceProvider& services);

  // Commands.
  // False when an active buff crowds the new one out; a buff id that is no buff fails.
  bool AddBuffForPlayer(WithIdItemHashName buffId);
  // True when the buff was active (all its stacks are gone).
  bool RemoveBuffForPlayer(WithIdItemHashName buffId);
  // Ticks every player container that needs it, in container order.
  void Tick();

  // Direct reads.
  bool NeedTick() const;
  ActiveBuffsSequence GetActiveBuffs() const;

  // Direct calls for bots: outside the command pipeline, at the live clock, saved nowhere.
  int32_t CreateContainerForBot();
  // An id without views fails with a lookup error.
  void RemoveContainerForBot(int32_t containerId);
  // The player's id fails; an unknown id is false.
  bool AddBuffForBot(WithIdItemHashName buffId, int32_t containerId);
  // The player's id and an unknown id fail.
  void RemoveBuffForBot(WithIdItemHashName buffId, int32_t containerId);
  bool NeedTickBot() const;
  void TickBot();
  // The player's id and an unknown id fail when the sequence is read.
  ActiveBuffsSequence GetActiveBuffsBot(int32_t containerId) const;

  static bool IsPlayerContainer(int32_t containerId) { return containerId == PlayerContainerID; }

  // Drops buffs whose definitions are gone, then those marked DeleteOnExit.
  void HandleSessionStart() override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  using Views = std::vector<std::shared_ptr<IBuffContainerModule>>;

  const Buff& BuffOf(WithIdItemHashName id) const;
  bool AddBuff(WithIdItemHashName buffId, const Views& containers, AbsPctModificator durationModifier);
  bool RemoveBuff(WithIdItemHashName buffId, const Views& containers);
  IBuffContainerModule& GetBuffHandler(const Buff& buff, const Views& containers) const;
  AbsPctModificator GetBuffsDurationModifier(const Consumables& consumable) const;
  void ClearBotContainers();
  std::vector<IBuffContainerBotSupportModule*> BotSupporting() const;

  void OnConsumableUse(const ConsumableUseEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnDeathRegistration(const OnDeathRegistrationEvent& e);

  Views _buffsContainersPlayer;
  Dictionary<int32_t, Views> _botBuffContainersWrappers;
  LazyServices<IConsumablesModifier> _consumablesModifiers;
  const IDefinitions* definitions_;
  EventManager* events_;
  Logger<BuffsModule> logger_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
