// Unique trades bound to item trades, and the first-purchase gift: the records, the rules and
// the states' bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/logic_events.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/purchase_module.h"
#include "logic/commerce/unique_trade_module.h"
#include "tests/core/formats/format_test_util.h"
#include "logic/items/mail_storage_module.h"
#include "trader_core.h"

namespace cairn::commerce_test {
namespace {

// Drives a whole logic core by commands and pushed events, then reads back module state, mails,
// banners, log lines and heard events. A unique trade test gets a trade id from the unique trade
// module, fills and completes that trade through the items trade module's commands, and expects
// the contract to turn completed. The gift tests push purchases straight into the event manager
// and claim by command. Heard subscribes to the core's events, so it is built after the core and
// before the action it has to witness.
const WithIdItemHashName kRepair("wreck_repair");

UniqueTradeModule& Unique(const TraderCore& core) { return *core.c.Get<UniqueTradeModule>(); }
// The cast gives a reference to the module's live state, so each call shows what the commands run
// so far have changed.
UniqueTradeModuleState& UniqueState(const TraderCore& core) {
  return static_cast<UniqueTradeModuleState&>(Unique(core).ModuleState());
}

// Keeps the events as text in order of arrival, so comparing the whole list also proves that
// nothing else was raised. The handlers are bound to this object's address: it must not be copied
// or moved once subscribed. Declared after the core, it is destroyed before it.
struct Heard {
  explicit Heard(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&Heard::OnRegister>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnComplete>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnGift>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnRegister(const RegisterUniqueTrade& e) { Names.push_back("Register " + std::to_string(e.HashName.Value)); }
  void OnComplete(const CompleteUniqueTrade& e) { Names.push_back("Complete " + std::to_string(e.HashName.Value)); }
  void OnGift(const FirstPurchaseRewardNowCanGetEvent&) { Names.push_back("GiftCanGet"); }
  std::vector<std::string> Names;
  Lifetime lifetime_;
};

TEST(UniqueTrade, TheRecordsIconAndButtonKeys) {
  const auto& defs = *TraderDefs();
  // wreck_repair answers its own id plus _icon, while gate_trade answers gate_art, a name that
  // can't be derived from its id.
  EXPECT_EQ(defs.Get<UniqueTrade>("wreck_repair")->GetIconName(), "wreck_repair_icon");
  EXPECT_EQ(defs.Get<UniqueTrade>("gate_trade")->GetIconName(), "gate_art");
  EXPECT_EQ(defs.Get<UniqueTrade>("wreck_repair")->GetCompleteBtnKey(), "wreck_repair_apply_key");
}

TEST(UniqueTrade, OneTradePerUniqueTradeCompletedOnceForGood) {
  TraderCore core;
  Heard heard(core.c.Events());
  const int32_t trade = Unique(core).GetOrRegisterTrade(kRepair);
  EXPECT_EQ(Unique(core).GetOrRegisterTrade(kRepair), trade) << "the same trade again";
  // The list holds one entry after two calls, so the second call only looked the contract up and
  // announced nothing.
  EXPECT_EQ(heard.Names, std::vector<std::string>{"Register " + std::to_string(kRepair.Value)});
  EXPECT_FALSE(Unique(core).IsCompleted(kRepair));
  EXPECT_FALSE(Unique(core).IsCompleted(WithIdItemHashName("gate_trade"))) << "never requested";
  EXPECT_ANY_THROW(Unique(core).GetOrRegisterTrade(WithIdItemHashName("no_such_trade")));

  const int32_t box = core.c.Storages().RegisterStorage(2);
  core.c.Storages().Add(box, "stone", 4, 0, 1.0f);
  core.c.Storages().Add(box, "rope", 2, 0, 1.0f);
  // The items are taken by slot, so the order of the adds above matters: stone went in first and
  // lies in slot 0, rope in slot 1.
  core.c.Run("CommonModules.ItemsTradeModule", "AddItemsFromStorage", trade, box, 0);
  core.c.Run("CommonModules.ItemsTradeModule", "AddItemsFromStorage", trade, box, 1);
  EXPECT_TRUE(core.c.Run<bool>("CommonModules.ItemsTradeModule", "CompleteTrade", trade).Result);
  EXPECT_TRUE(Unique(core).IsCompleted(kRepair));
  // Kept to compare after the second trade completes: a contract's stamp must be written once and
  // not again.
  const int64_t completed = UniqueState(core).Contracts.At(kRepair).CompleteTimespan.Value;
  EXPECT_NE(completed, 0);
  EXPECT_EQ(heard.Names.back(), "Complete " + std::to_string(kRepair.Value));

  // The freed id goes to a later trade; completing that one leaves the old contract alone.
  const int32_t again = Unique(core).GetOrRegisterTrade(WithIdItemHashName("gate_trade"));
  // The checks below depend on this reuse. Two contracts now carry the same trade id, one
  // completed and one open, so finding a contract by trade id alone could pick the wrong one.
  EXPECT_EQ(again, trade);
  EXPECT_EQ(Unique(core).GetOrRegisterTrade(kRepair), trade) << "a completed contract answers its old id";
  EXPECT_TRUE(core.c.Run<bool>("CommonModules.ItemsTradeModule", "CompleteTrade", again).Result);
  EXPECT_EQ(UniqueState(core).Contracts.At(kRepair).CompleteTimespan.Value, completed);
  EXPECT_TRUE(Unique(core).IsCompleted(WithIdItemHashName("gate_trade")));
}

TEST(UniqueTrade, AnOpenContractKeepsItsTradeFromOtherCallers) {
  TraderCore core;
  const int32_t trade = Unique(core).GetOrRegisterTrade(kRepair);
  // Run as a command, this comes from a caller other than the contract's owner. If it removed the
  // trade, the open contract would keep an id that leads nowhere or, once reused, to another
  // trade.
  core.c.Run("CommonModules.ItemsTradeModule", "UnRegisterTrade", trade);
  EXPECT_TRUE(core.c.Get<ItemsTradeModule>()->Exist(trade));
}

TEST(UniqueTradeRecords, AnOpenContractIsTwoBytesOfFields) {
  // The fields are written by position, without names: 92 opens an array of two, 03 is the trade
  // id and 00 the default stamp. Reordering or adding fields would change the bytes of saved
  // games.
  EXPECT_EQ(formats_test::HexOf(UniqueTradeContract{3, SharedLogicTimeStamp{}}), "92 03 00");
}

FirstPurchaseRewardModule& Gift(const TraderCore& core) { return *core.c.Get<FirstPurchaseRewardModule>(); }

TEST(FirstPurchaseGift, OnlyTheFirstPurchaseUnlocksTheGiftWhichIsClaimedOnce) {
  TraderCore core;
  Heard heard(core.c.Events());
  // Claiming too early must neither throw nor send mail; it leaves the first of the two warnings
  // counted at the end.
  core.c.Run("CommonModules.FirstPurchaseRewardModule", "ClaimReward");
  EXPECT_TRUE(core.c.Get<MailStorageModule>()->GetAllItems().empty()) << "nothing before a purchase";
  core.c.Events().PushEvent(PurchaseEvent{"pack_1"});
  core.c.Events().PushEvent(PurchaseEvent{"pack_2"});
  EXPECT_EQ(heard.Names, std::vector<std::string>{"GiftCanGet"});
  EXPECT_TRUE(Gift(core).CanGetReward());
  EXPECT_EQ(core.Banners(), std::vector<std::string>{"banner_first_gift on"});
  core.c.Run("CommonModules.FirstPurchaseRewardModule", "ClaimReward");
  // The gift arrives as two mail items. The same count after the next claim shows that nothing was
  // added.
  EXPECT_EQ(core.c.Get<MailStorageModule>()->GetAllItems().size(), 2u);
  EXPECT_TRUE(Gift(core).RewardClaimed());
  EXPECT_FALSE(Gift(core).CanGetReward());
  EXPECT_EQ(core.Banners(), std::vector<std::string>{"banner_first_gift off"});
  core.c.Run("CommonModules.FirstPurchaseRewardModule", "ClaimReward");
  EXPECT_EQ(core.c.Get<MailStorageModule>()->GetAllItems().size(), 2u) << "a second claim gives nothing";
  // Three claims are made and two refused, the one before any purchase and the one after the gift
  // was taken. Each matching log line adds 1.
  int warnings = 0;
  for (const std::string& line : *core.c.Log)
    warnings += line.find("Try get reward for first purchase when can't get it") != std::string::npos;
  EXPECT_EQ(warnings, 2);
}

TEST(FirstPurchaseGift, TheSplashScreenIsOfferedACountOfTimesThenWhileTheGiftWaits) {
  TraderCore core;
  // Each ProcessShowOnStart uses up one showing: the answer is true after none and after one, and
  // false after two.
  EXPECT_TRUE(Gift(core).CanShowUiSplashScreen());
  core.c.Run("CommonModules.FirstPurchaseRewardModule", "ProcessShowOnStart");
  EXPECT_TRUE(Gift(core).CanShowUiSplashScreen());
  core.c.Run("CommonModules.FirstPurchaseRewardModule", "ProcessShowOnStart");
  EXPECT_FALSE(Gift(core).CanShowUiSplashScreen()) << "shown as often as the record allows";
  core.c.Events().PushEvent(PurchaseEvent{"pack_1"});
  EXPECT_TRUE(Gift(core).CanShowUiSplashScreen()) << "a gift waiting is always advertised";
}

TEST(FirstPurchaseGift, ALoadedGameThatCanGetTheGiftHearsNoFurtherPurchase) {
  TraderCore first;
  first.c.Events().PushEvent(PurchaseEvent{"pack_1"});
  // The second core starts from the first one's serialized state, so how it treats a purchase
  // depends on what was saved.
  TraderCore loaded(first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  Heard heard(loaded.c.Events());
  loaded.c.Events().PushEvent(PurchaseEvent{"pack_2"});
  EXPECT_TRUE(heard.Names.empty());
  EXPECT_TRUE(Gift(loaded).CanGetReward());
  // An array of three fields: c3 is true, c2 is false and 00 is zero. The second purchase left no
  // trace in them.
  EXPECT_EQ(formats_test::HexOf(static_cast<FirstPurchaseRewardModuleState&>(Gift(loaded).ModuleState())),
            "93 c3 c2 00");
}


}  // namespace
}  // namespace cairn::commerce_test
