// The golden bytes of the commerce states and records, both ways: the balance in its shortest
// integer form, the shop's purchase record with its id at position 2, the one-byte trade counts,
// a price beyond the signed range, an open unique trade and the online time as a float32.

#include <gtest/gtest.h>

#include <cstdint>

#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/unique_trade_module.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn {
namespace {

using formats_test::ExpectGolden;

TEST(CommerceRecords, TheGoldenBytesReadBackAsTheirValues) {
  for (const auto& [coins, hex] : {std::pair<int64_t, const char*>{5'000'000'000, "91 cf 00 00 00 01 2a 05 f2 00"},
                                   {-5, "91 fb"}}) {
    MoneyModuleState money;
    money.AmountOfMoney = coins;
    ExpectGolden(money, hex);
  }

  ShopElement record;
  record.PurchaseTimes = 2;
  record.Id = 300;
  record.DayPurchaseTimes = 1;
  record.IsActive = true;
  ExpectGolden(record, "97 00 02 cd 01 2c 01 c3 ca 00 00 00 00 ca 00 00 00 00");

  TradeStateModule trades;  // trade 1 needs 5 of item 7 and has 2 of them
  trades.Trades.Add(1, TradeNeeds{});
  trades.Trades.At(1).Add(GameItemHashName(7), TradeIteInfo{5, 2});
  ExpectGolden(trades, "91 81 01 81 07 92 05 02");
  ExpectGolden(TradeIteInfo{200, 3}, "92 cc c8 03");

  ResourcesTraderResourcesTraderGoodsState good;
  good.Price = 3'000'000'000u;
  ExpectGolden(good, "96 00 00 00 00 ce b2 d0 5e 00 c2");

  ExpectGolden(UniqueTradeContract{3, SharedLogicTimeStamp{}}, "92 03 00");

  RewardForOnlineModuleState online;
  online.OnlineTime = 1.5f;
  ExpectGolden(online, "94 00 00 80 ca 3f c0 00 00");

  ExpectGolden(EmptyState{}, "90");
}

}  // namespace
}  // namespace cairn
