// Item trades: ids, rolled needs, handing stacks over, completion, re-rolls, the owners'
// contracts, the records' bytes, both cores of the double executor and the save.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_core.h"
#include "core/defs/hashed_id.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/items/storages_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::commerce_test {
namespace {

using formats_test::CauseOf;
using formats_test::FromHexAs;
using formats_test::HexOf;

constexpr std::string_view kTrades = "CommonModules.ItemsTradeModule";

int32_t Register(CommerceCore& core, const std::string& drop) {
  const auto result = core.c.Run<int32_t>(kTrades, "RegisterTrade", drop);
  EXPECT_EQ(result.ResultCode, CommandResultCode::Success);
  return result.Result;
}

// needed/added of an item of a trade; -1/-1 when the trade has no such need.
std::pair<int, int> Need(const CommerceCore& core, int32_t trade, const std::string& item) {
  const TradeNeeds* needs = core.Trades().GetInfo(trade);
  if (needs == nullptr) return {-1, -1};
  const TradeIteInfo* need = needs->Find(GameItemHashName(item));
  if (need == nullptr) return {-1, -1};
  return {need->Needed, need->Added};
}

// The trade's need of an item itself, to set what was added before a test.
TradeIteInfo& NeedOf(CommerceCore& core, int32_t trade, const std::string& item) {
  return static_cast<TradeStateModule&>(core.Trades().ModuleState()).Trades.At(trade).At(GameItemHashName(item));
}

TEST(ItemsTrade, ANewTradeTakesTheLowestFreeIdAndNeedsWhatTheDropRolled) {
  CommerceCore core;
  EXPECT_EQ(Register(core, "two"), 1);
  EXPECT_EQ(Register(core, "two"), 2);
  EXPECT_EQ(Register(core, "none"), 3);
  core.c.Run(kTrades, "UnRegisterTrade", 2);
  EXPECT_FALSE(core.Trades().Exist(2));
  EXPECT_EQ(Register(core, "two"), 2) << "a removed id is given out again";
  EXPECT_EQ(Register(core, "two"), 4);
  EXPECT_EQ(Need(core, 1, "stone"), std::make_pair(4, 0));
  EXPECT_EQ(Need(core, 1, "rope"), std::make_pair(2, 0));
  // Needs stand in roll order.
  const TradeNeeds& needs = *core.Trades().GetInfo(1);
  ASSERT_EQ(needs.Count(), 2);
  EXPECT_EQ(needs.begin()->Key, GameItemHashName("stone"));
  EXPECT_EQ(core.Trades().GetInfo(9), nullptr);
  EXPECT_TRUE(core.Events.Names == std::vector<std::string>{"TradeChange 2"}) << "registering pushes nothing";
}

TEST(ItemsTrade, AStackHandsOverUnitsUntilTheNeedIsMet) {
  struct Case {
    const char* purpose;
    const char* item;  // what lies in the slot (nullptr: nothing)
    int count;
    int alreadyAdded;
    int wantAdded;
    int wantLeft;
    bool wantEvent;
  };
  // The trade needs 4 stone and 2 rope.
  const Case cases[] = {
      {"a stack larger than the need", "stone", 5, 1, 4, 2, true},
      {"a stack smaller than the need", "rope", 1, 0, 1, 0, true},
      {"a need already met", "rope", 3, 2, 2, 3, true},
      {"an item the trade does not need", "fiber", 6, 0, 0, 6, false},
      {"an empty slot", nullptr, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purpose);
    CommerceCore core;
    const int32_t trade = Register(core, "two");
    const int32_t box = core.c.Storages().RegisterStorage(2);
    if (c.item != nullptr) core.c.Storages().Add(box, c.item, c.count, 0, 1.0f);
    const bool needed = c.item != nullptr && std::string_view(c.item) != "fiber";
    if (needed) NeedOf(core, trade, c.item).Added = static_cast<uint8_t>(c.alreadyAdded);
    core.Events.Names.clear();
    ASSERT_EQ(core.c.Run(kTrades, "AddItemsFromStorage", trade, box, 0).ResultCode, CommandResultCode::Success);
    if (needed) {
      EXPECT_EQ(Need(core, trade, c.item).second, c.wantAdded);
    }
    EXPECT_EQ(core.c.Storages().GetAt(box, 0).Count, c.wantLeft);
    EXPECT_EQ(core.Events.Names, c.wantEvent ? std::vector<std::string>{"TradeChange 1"} : std::vector<std::string>{});
  }
}

TEST(ItemsTrade, ACompleteTradeCompletesOnceWithChangeCompleteChange) {
  CommerceCore core;
  const int32_t trade = Register(core, "two");
  const int32_t box = core.c.Storages().RegisterStorage(3);
  core.c.Storages().Add(box, "stone", 4, 0, 1.0f);
  core.c.Storages().Add(box, "rope", 2, 0, 1.0f);
  core.c.Run(kTrades, "AddItemsFromStorage", trade, box, 0);
  EXPECT_FALSE(core.Trades().IsCompleted(trade));
  const auto early = core.c.Run<bool>(kTrades, "CompleteTrade", trade);
  EXPECT_EQ(early.ResultCode, CommandResultCode::Success);
  EXPECT_FALSE(early.Result);
  EXPECT_TRUE(core.Trades().Exist(trade)) << "an incomplete trade stays";

  core.c.Run(kTrades, "AddItemsFromStorage", trade, box, 1);
  EXPECT_TRUE(core.Trades().IsCompleted(trade));
  core.Events.Names.clear();
  EXPECT_TRUE(core.c.Run<bool>(kTrades, "CompleteTrade", trade).Result);
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"TradeChange 1", "TradeComplete 1", "TradeChange 1"}));
  EXPECT_FALSE(core.Trades().Exist(trade));
  EXPECT_TRUE(core.c.Storages().IsStorageEmpty(box)) << "what was handed over is consumed";
  EXPECT_TRUE(core.StandIns().Unregistered.empty()) << "a completion is no unregistration";

  // A trade rolled from an empty drop has nothing to hand over.
  const int32_t empty = Register(core, "none");
  EXPECT_TRUE(core.Trades().IsCompleted(empty));
  EXPECT_TRUE(core.c.Run<bool>(kTrades, "CompleteTrade", empty).Result);
}

TEST(ItemsTrade, ResetRerollsTheNeedsOfARegisteredTradeOnly) {
  CommerceCore core;
  const int32_t trade = Register(core, "two");
  NeedOf(core, trade, "stone").Added = 3;
  core.Events.Names.clear();
  core.Events.Rolled.clear();
  core.Trades().ResetTrade(trade, "random");
  EXPECT_EQ(Need(core, trade, "stone").second, 0);
  EXPECT_EQ(Need(core, trade, "rope"), std::make_pair(-1, -1));
  EXPECT_GE(Need(core, trade, "fiber").first, 1);
  core.Trades().ResetTrade(7, "two");
  EXPECT_FALSE(core.Trades().Exist(7));
  EXPECT_EQ(core.Events.Rolled, std::vector<std::string>{"random"}) << "no roll for an unknown trade";
  EXPECT_TRUE(core.Events.Names.empty());
}

// Mended: ids are reused, so a caller that unregistered the trade of an open contract let the
// next trade under that id complete the old contract (repair a factory, say). A caller's
// unregistration now leaves such a trade alone, and when a trade is unregistered its owner
// lets go of the id.
TEST(ItemsTrade, ACallerCannotUnregisterATradeThatAnOpenContractHolds) {
  CommerceCore core;
  const int32_t held = Register(core, "two");
  const int32_t free = Register(core, "two");
  core.StandIns().OpenContracts = {held};
  core.Events.Names.clear();
  ASSERT_EQ(core.c.Run(kTrades, "UnRegisterTrade", held).ResultCode, CommandResultCode::Success);
  EXPECT_TRUE(core.Trades().Exist(held));
  EXPECT_TRUE(core.Events.Names.empty());
  EXPECT_TRUE(std::any_of(core.c.Log->begin(), core.c.Log->end(), [](const std::string& line) {
    return line.find("trade 1 belongs to an open contract") != std::string::npos;
  }));
  core.c.Run(kTrades, "UnRegisterTrade", free);
  EXPECT_FALSE(core.Trades().Exist(free)) << "a trade no contract holds goes";

  // The owner removes its own trade and no longer holds the id a new trade takes.
  core.Trades().UnRegisterTradeData(held);
  EXPECT_FALSE(core.Trades().Exist(held));
  EXPECT_EQ(core.StandIns().Unregistered, (std::vector<int32_t>{free, held}));
  EXPECT_TRUE(core.StandIns().OpenContracts.empty());
  EXPECT_EQ(Register(core, "two"), held);
  core.c.Run(kTrades, "UnRegisterTrade", held);
  EXPECT_FALSE(core.Trades().Exist(held)) << "the new trade under the old id is nobody's contract";
  core.c.Run(kTrades, "UnRegisterTrade", 42);  // not registered: nothing, and nobody is told
  EXPECT_EQ(core.StandIns().Unregistered.size(), 3u);
}

TEST(ItemsTrade, CommandsOnATradeThatIsNotRegisteredFail) {
  for (const char* method : {"CompleteTrade", "AddItemsFromStorage"}) {
    SCOPED_TRACE(method);
    CommerceCore core;
    const CommandResultCode code = std::string_view(method) == "CompleteTrade"
                                       ? core.c.Run<bool>(kTrades, method, 5).ResultCode
                                       : core.c.Run(kTrades, method, 5, 0, 0).ResultCode;
    EXPECT_EQ(code, CommandResultCode::FatalInLogicException);
  }
  CommerceCore core;
  EXPECT_THROW(core.Trades().IsCompleted(5), KeyNotFoundError);
}

// A roll that gives one item twice is a fault of the drop. So is a count that a need's one byte
// cannot hold: 256 would wrap to 0 and the trade would be complete at once.
TEST(ItemsTrade, ARollThatATradeCannotHoldFailsTheCommand) {
  for (const char* drop : {"twice", "over a byte", "negative"}) {
    SCOPED_TRACE(drop);
    CommerceCore core;
    EXPECT_EQ(core.c.Run<int32_t>(kTrades, "RegisterTrade", std::string(drop)).ResultCode,
              CommandResultCode::FatalInLogicException);
    EXPECT_FALSE(core.Trades().Exist(1));
  }
  CommerceCore core;
  const int32_t trade = Register(core, "a byte");
  EXPECT_EQ(Need(core, trade, "sand"), std::make_pair(255, 0));
  EXPECT_FALSE(core.Trades().IsCompleted(trade));
}

TEST(TradeRecords, TheTradesStateAndANeedAreLaidOutAsArrays) {
  TradeStateModule state;
  TradeNeeds needs;
  needs.Add(GameItemHashName(7), TradeIteInfo{5, 2});
  state.Trades.Add(1, needs);
  EXPECT_EQ(HexOf(state), "91 81 01 81 07 92 05 02");
  const auto read = FromHexAs<TradeStateModule>("91 81 01 81 07 92 05 02");
  ASSERT_NE(read.Trades.Find(1), nullptr);
  EXPECT_EQ(read.Trades.At(1).At(GameItemHashName(7)).Needed, 5);
  EXPECT_EQ(read.Trades.At(1).At(GameItemHashName(7)).Added, 2);

  EXPECT_EQ(HexOf(TradeIteInfo{200, 3}), "92 cc c8 03");
  EXPECT_NE(CauseOf([] { FromHexAs<TradeIteInfo>("92 cd 01 00 03"); }), "") << "256 does not fit a byte";
  EXPECT_NE(CauseOf([] { FromHexAs<TradeIteInfo>("92 05 ff"); }), "") << "nor does -1";
}

TEST(TradeRecords, TheEmptyRecordIsAnEmptyArrayAndTakesWhateverStandsInItsPlace) {
  EXPECT_EQ(HexOf(EmptyState{}), "90");
  EXPECT_EQ(HexOf(Nullable<EmptyState>()), "c0");
  // [[1, 2], []]: the first element is skipped whole, the second read after it.
  EXPECT_EQ(FromHexAs<List<EmptyState>>("92 92 01 02 90").size(), 2u);
  EXPECT_FALSE(FromHexAs<Nullable<EmptyState>>("c0").has_value());
}

int32_t ModulesHash(const CommerceCore& core) {
  auto tracker = core.c.Core->Get<IModulesChangesTracker>();
  tracker->CheckChangesAndComputeHash();
  return tracker->ModulesHash();
}

TEST(ItemsTradeSave, OpenTradesComeBackFromBothSaveForms) {
  CommerceCore first;
  const int32_t trade = Register(first, "two");
  Register(first, "random");
  const int32_t box = first.c.Storages().RegisterStorage(1);
  first.c.Storages().Add(box, "stone", 3, 0, 1.0f);
  first.c.Run(kTrades, "AddItemsFromStorage", trade, box, 0);
  first.c.Run(kTrades, "UnRegisterTrade", 2);

  CommerceCore fromBinary(first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  CommerceCore fromJson(json::JsonSaveFileUtility::ReadModuleStates(
      json::JsonSaveFileUtility::WriteModuleStates(first.c.Core->ModulesStates())));
  for (const CommerceCore* loaded : {&fromBinary, &fromJson}) {
    EXPECT_EQ(ModulesHash(*loaded), ModulesHash(first));
    EXPECT_EQ(Need(*loaded, trade, "stone"), std::make_pair(4, 3));
    EXPECT_FALSE(loaded->Trades().Exist(2));
  }
}

}  // namespace
}  // namespace cairn::commerce_test
