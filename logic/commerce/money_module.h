#pragma once
// The coin balance, the game's soft currency: the wallet every coin price is paid from and every
// coin reward is paid into. Other modules charge and pay through SpendMoney and AddMoney inside
// their own commands; the facade issues both as commands too (remotely configured offers priced
// in coins, the developer panel). An item whose definition is a CoinsDef is credited here
// instead of being stored; the paying module makes that test.

#include <cstdint>
#include <memory>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "logic/commerce/commerce_item_defs.h"

namespace cairn {

struct MoneyModuleState final : ModuleState<MoneyModuleState> {
  int64_t AmountOfMoney = 0;  // whole coins; never taken below 0 by this module
  CAIRN_RECORD(MoneyModuleState, "CommonModules.MoneyModuleState", Class, (0, AmountOfMoney));
};

// A new game starts with the constants' StartMoneyCount.
class MoneyModuleStateBuilder final : public DefinitionsStateBuilder<MoneyModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<MoneyModuleState> GetDefaultState() override;
};

// After every accepted add or spend, with the balance after it.
struct MoneyChangeEvent {
  int64_t NewAmount = 0;
  CAIRN_EVENT(MoneyChangeEvent, "CommonModules");
};

// A spend was refused; the coins that were missing.
struct SpendMoneyFalseEvent {
  uint32_t NeededMoney = 0;
  CAIRN_EVENT(SpendMoneyFalseEvent, "CommonModules");
};

class MoneyModule final : public SerializableModuleBase<MoneyModuleState> {
 public:
  CAIRN_MODULE(MoneyModule, "CommonModules.MoneyModule");
  using CairnStateBuilder = MoneyModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<MoneyModuleState>, EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(AddMoney), CAIRN_COMMAND(SpendMoney));

  MoneyModule(std::shared_ptr<MoneyModuleState> state, EventManager& events)
      : SerializableModuleBase(std::move(state)), events_(&events) {}

  int64_t GetMoneyAmount() const { return State().AmountOfMoney; }

  // Adds the coins (0 too) and pushes MoneyChangeEvent.
  void AddMoney(uint32_t amount);
  // Takes the coins when the balance covers them (pushing MoneyChangeEvent, also for 0) and
  // answers true; otherwise changes nothing, pushes SpendMoneyFalseEvent with what is missing
  // and answers false. A caller grants its goods only after true.
  bool SpendMoney(uint32_t amount);

 private:
  EventManager* events_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(MoneyModuleState);

}  // namespace cairn
