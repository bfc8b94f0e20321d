// The coin balance: adding and spending through the module's commands, a new game's balance,
// the state's bytes, and the facade's two commands on the double executor.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "commerce_core.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commerce/money_module.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::commerce_test {
namespace {

using formats_test::FromHexAs;
using formats_test::HexOf;

constexpr std::string_view kMoney = "CommonModules.MoneyModule";

// Gives write access to the live state, so a case can start from a balance that the commands alone
// would not leave, such as -5. The cast is unchecked and relies on the money module's state being
// a MoneyModuleState.
MoneyModuleState& BalanceOf(CommerceCore& core) {
  return static_cast<MoneyModuleState&>(core.Money().ModuleState());
}

TEST(Money, SpendingAndAddingFollowTheBalance) {
  struct Case {
    int64_t balance;
    const char* method;
    uint32_t amount;
    bool accepted;  // SpendMoney's answer (AddMoney always accepts)
    int64_t after;
    // SpendMoneyFalse carries the shortfall, the amount minus the balance: 7 - 5 = 2, and 0 - (-5)
    // = 5 for the negative balance. MoneyChange carries the new balance and is expected even when
    // the amount is 0.
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {5, "SpendMoney", 7, false, 5, {"SpendMoneyFalse 2"}},
      {5, "SpendMoney", 5, true, 0, {"MoneyChange 0"}},
      {5, "SpendMoney", 0, true, 5, {"MoneyChange 5"}},
      {5'000'000'000, "SpendMoney", 4'294'967'295u, true, 705'032'705, {"MoneyChange 705032705"}},
      {0, "SpendMoney", 4'294'967'295u, false, 0, {"SpendMoneyFalse 4294967295"}},
      // A balance below 0 can only come from a save; nothing is spent from it.
      {-5, "SpendMoney", 0, false, -5, {"SpendMoneyFalse 5"}},
      {0, "AddMoney", 4'294'967'295u, true, 4'294'967'295, {"MoneyChange 4294967295"}},
      {3, "AddMoney", 0, true, 3, {"MoneyChange 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.amount) + " from " + std::to_string(c.balance));
    CommerceCore core;
    // Written straight into the state, so no event is recorded and Names ends up holding just what
    // the one command pushed.
    BalanceOf(core).AmountOfMoney = c.balance;
    if (std::string_view(c.method) == "SpendMoney") {
      // A refused spend is still a successful command: ResultCode says that the call ran, Result
      // whether the coins were taken. The two must be checked apart.
      const auto result = core.c.Run<bool>(kMoney, c.method, c.amount);
      ASSERT_EQ(result.ResultCode, CommandResultCode::Success);
      EXPECT_EQ(result.Result, c.accepted);
    } else {
      ASSERT_EQ(core.c.Run(kMoney, c.method, c.amount).ResultCode, CommandResultCode::Success);
    }
    EXPECT_EQ(core.Money().GetMoneyAmount(), c.after);
    EXPECT_EQ(core.Events.Names, c.events);
  }
}

// Each handler reads the new balance from the module as well as from the event.
TEST(Money, TheBalanceChangesBeforeTheEvent) {
  CommerceCore core;
  std::vector<int64_t> seen;
  struct Watch {
    // A local struct cannot use the test's local variables, so the module and the list come in as
    // pointers.
    MoneyModule* money;
    std::vector<int64_t>* seen;
    Lifetime lifetime;
    void On(const MoneyChangeEvent& e) {
      EXPECT_EQ(money->GetMoneyAmount(), e.NewAmount);
      seen->push_back(e.NewAmount);
    }
    const Lifetime& GetLifetime() const { return lifetime; }
  } watch{&core.Money(), &seen, {}};
  core.c.Events().SubscribeTo(BindEventHandler<&Watch::On>(&watch));
  core.c.Run(kMoney, "AddMoney", uint32_t{10});
  core.c.Run<bool>(kMoney, "SpendMoney", uint32_t{60});
  // The new game's 150 coins plus 10 make 160, and 160 less 60 makes 100. Had the event come
  // before the change, the comparison inside the handler would have met the old balance.
  EXPECT_EQ(seen, (std::vector<int64_t>{160, 100}));
}

TEST(Money, ANewGameStartsWithTheConstantsStartMoney) {
  CommerceCore core;
  EXPECT_EQ(core.Money().GetMoneyAmount(), 150);
}

TEST(MoneyRecords, TheBalanceIsOneIntegerInItsShortestForm) {
  MoneyModuleState state;
  state.AmountOfMoney = 5'000'000'000;
  EXPECT_EQ(HexOf(state), "91 cf 00 00 00 01 2a 05 f2 00");
  state.AmountOfMoney = -5;
  EXPECT_EQ(HexOf(state), "91 fb");
  EXPECT_EQ(FromHexAs<MoneyModuleState>("91 cf 00 00 00 01 2a 05 f2 00").AmountOfMoney, 5'000'000'000);
  EXPECT_EQ(FromHexAs<MoneyModuleState>("91 d3 80 00 00 00 00 00 00 00").AmountOfMoney,
            std::numeric_limits<int64_t>::min());
  // These are the same eight value bytes as the minimum above, but marked unsigned they mean 2^63,
  // one more than int64_t can hold. The read has to throw here, not wrap round to the minimum.
  EXPECT_ANY_THROW(FromHexAs<MoneyModuleState>("91 cf 80 00 00 00 00 00 00 00")) << "beyond a signed 64-bit value";
}

}  // namespace
}  // namespace cairn::commerce_test
