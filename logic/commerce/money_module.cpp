#include "logic/commerce/money_module.h"

#include "logic/survival/game_constants_def.h"

namespace cairn {

std::shared_ptr<MoneyModuleState> MoneyModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<MoneyModuleState>();
  state->AmountOfMoney = GetDefinitions().Get<GameConstantsDef>().StartMoneyCount;
  return state;
}

void MoneyModule::AddMoney(uint32_t amount) {
  // Wraps like the peers' 64-bit arithmetic rather than overflowing; no balance a game can
  // reach comes near it.
  State().AmountOfMoney = static_cast<int64_t>(static_cast<uint64_t>(State().AmountOfMoney) + amount);
  events_->PushEvent(MoneyChangeEvent{State().AmountOfMoney});
}

bool MoneyModule::SpendMoney(uint32_t amount) {
  const int64_t balance = State().AmountOfMoney;
  if (balance < static_cast<int64_t>(amount)) {
    // amount - balance, as the unsigned 32 bits the event carries.
    const auto missing = static_cast<uint32_t>(static_cast<uint64_t>(amount) - static_cast<uint64_t>(balance));
    events_->PushEvent(SpendMoneyFalseEvent{missing});
    return false;
  }
  State().AmountOfMoney = balance - amount;
  events_->PushEvent(MoneyChangeEvent{State().AmountOfMoney});
  return true;
}

CAIRN_STATE_TYPE_ENTRY(MoneyModuleState);

}  // namespace cairn
