// The mail storage: adding with top-ups, expiry, the seen flags, taking each kind of item, the
// takes that cannot happen, and session start.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "equipment_test_support.h"
#include "items_core.h"
#include "logic/commerce/money_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/boost_test_defs.h"  // in tests/
#include "logic/survival/exp_boost_module.h"
#include "logic/items/mail_storage_module.h"

namespace cairn::items_test::mail_storage_module {
namespace {

// Where a mail puts what it takes out for a moment: the first free storage id of a new game, whose
// first registered storage is the pets' provision storage.
constexpr int32_t kTemporaryStorageId = StoragesModule::FirstStorageId + 1;

using Names = std::vector<std::string>;
constexpr const char* kMail = "CommonModules.MailStorageModule";

// Built on the first call and kept until the program ends, because a core only refers to its
// library and needs it to outlive the core.
const CodeLibrary& MailLibrary() {
  static const CodeLibrary library = MakeLibrary();
  return library;
}

// A core over the boost definitions plus a recorder of equipment and mail events. The order of the
// members matters: `heard` is built from the event manager of `c`, so `c` must come first, and it
// is also destroyed last.
struct MailCore {
  ItemsCore c{MailLibrary(), BoostDefs()};
  EquipmentEvents heard{c.Events()};

  MailStorageModule& Mail() const { return *c.Get<MailStorageModule>(); }
  // Writable access to the saved state itself, past the commands, for planting mails that no
  // command here would make.
  MailStorageObject& State() const { return static_cast<MailStorageObject&>(Mail().ModuleState()); }
  const List<MailObject>& Mails() const { return Mail().GetAllItems(); }
  // Goes through the command processor, so each call moves the command time on by 1000 ms, and a
  // failure in the logic comes back as a result code instead of an exception.
  template <class... A>
  CommandResultCode Run(std::string_view method, const A&... args) {
    return c.Run(kMail, method, args...).ResultCode;
  }
  // A lifetime of -1 means unlimited; others are in seconds. The assertion returns from this
  // helper only, so the calling test goes on after a failed add.
  void Add(const std::string& id, int32_t count, int64_t lifeTime = -1, bool isFromShop = false) {
    ASSERT_EQ(Run("AddItem", MailItemRequest{id, count}, std::string("test"), isFromShop, lifeTime, false),
              CommandResultCode::Success);
  }
  // Reads the first item pair only, which is enough for mails made by the add commands. The mail
  // must exist and must not be empty.
  int32_t CountIn(size_t mail) const { return Mails()[mail].Items.front().Value; }
  bool Logged(const std::string& line) const { return std::find(c.Log->begin(), c.Log->end(), line) != c.Log->end(); }
};

TEST(MailStorageModule, UnlimitedAddsTopUpEarlierMailsAndLimitedOnesStandAlone) {
  MailCore m;
  m.Add("shell", 5);
  m.heard.Names.clear();
  m.Add("shell", 10);  // stack size 7: the first mail grows to 7, the rest makes a mail of 8
  ASSERT_EQ(m.Mails().size(), 2u);
  EXPECT_EQ(m.CountIn(0), 7);
  EXPECT_EQ(m.CountIn(1), 8);
  // The add is announced once with the full 10 units asked for, not with the 8 that made the new
  // mail.
  EXPECT_EQ(m.heard.Names, (Names{"MailAdd test shellx10", "MailUpdated"}));
  m.Add("shell", 10, 3600);
  ASSERT_EQ(m.Mails().size(), 3u);
  EXPECT_EQ(m.CountIn(1), 8) << "a limited add tops up nothing";
  EXPECT_EQ(m.CountIn(2), 10);
  EXPECT_EQ(m.Mails()[2].LifeTime.Value, 3600);
  // The forced variant makes a mail of its own even for an unlimited single unit, so three mails
  // become four.
  ASSERT_EQ(m.Run("AddItemForceNewStack", MailItemRequest{"shell", 1}, std::string("test"), false, int64_t{-1}, true),
            CommandResultCode::Success);
  EXPECT_EQ(m.Mails().size(), 4u);
  EXPECT_TRUE(m.Mail().HasNotSeenChanges());
  // The count runs over all mails, limited ones included: 26 shells in four mails.
  EXPECT_EQ(m.Mail().Count(GameItemHashName("shell")), 7 + 8 + 10 + 1);
  EXPECT_TRUE(m.Mail().ContainsAnyItem({GameItemHashName("stone"), GameItemHashName("shell")}));
  EXPECT_FALSE(m.Mail().ContainsAnyItem({GameItemHashName("stone")}));
  // An id without a definition fails the command instead of making a mail that nobody could take.
  EXPECT_EQ(m.Run("AddItem", MailItemRequest{"no_such_item", 1}, std::string("test"), false, int64_t{-1}, false),
            CommandResultCode::FatalInLogicException);
}

// Command times are in milliseconds and lifetimes in seconds. Only whole seconds left count, so a
// mail of 60 s is gone once less than one full second remains.
TEST(MailStorageModule, ALimitedMailExpiresWithItsLastSecondAndShopMailsNever) {
  MailCore m;
  m.Add("stone", 1, 60);
  m.Add("stone", 1, 60, true);
  const int64_t start = m.Mails()[0].StartTime.Value;
  // Run adds 1000 to the time before it stamps the command, so 1000 is taken off here to land
  // exactly on the wanted moment.
  m.c.time = start + 59'000 - 1000;  // the next command runs 59 s after the add: one second left
  ASSERT_EQ(m.Run("CheckAllItems"), CommandResultCode::Success);
  EXPECT_EQ(m.Mails().size(), 2u);
  // One millisecond later 0.999 s remain, which is zero whole seconds, and the first mail expires.
  m.c.time = start + 59'001 - 1000;
  m.heard.Names.clear();
  ASSERT_EQ(m.Run("CheckAllItems"), CommandResultCode::Success);
  ASSERT_EQ(m.Mails().size(), 1u);
  EXPECT_TRUE(m.Mails()[0].IsFromShop);
  EXPECT_EQ(m.heard.Names, (Names{"MailUpdated", "MailUpdated"}));
  // Direct queries are made outside a command and read the manual timer, so the timer is moved by
  // hand. At 120 s a lifetime of 60 is floored at 0 and one of 200 leaves 80.
  m.c.Timer->Now = start + 120'000;
  EXPECT_EQ(m.Mail().GetTimeLeft(SharedLogicTimeStamp{start}, SharedLogicTimeStamp{60}).Value, 0);
  EXPECT_EQ(m.Mail().GetTimeLeft(SharedLogicTimeStamp{start}, SharedLogicTimeStamp{200}).Value, 80);
  // The timer now stands past the 60 s of the remaining shop mail, yet it asks for no check.
  EXPECT_FALSE(m.Mail().NeedCheck());
  // A lifetime whose end lies beyond the 64-bit range ends at the range's bound.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // In milliseconds the end would be the start plus kMax times 1000, which does not fit. It stops
  // at kMax, and the time left is the distance from the timer to there, in whole seconds.
  EXPECT_EQ(m.Mail().GetTimeLeft(SharedLogicTimeStamp{start}, SharedLogicTimeStamp{kMax}).Value,
            (kMax - (start + 120'000)) / 1000);
  // -kMax - 1 is the least 64-bit value; the end stops at the lower bound and the time left is
  // still never negative.
  EXPECT_EQ(m.Mail().GetTimeLeft(SharedLogicTimeStamp{start}, SharedLogicTimeStamp{-kMax - 1}).Value, 0);
}

// Two separate flags are at work: one for the storage as a whole, which announces only its first
// change, and one for each mail, which announces every call.
TEST(MailStorageModule, TheStorageIsSeenOnceAndEachMailEveryTime) {
  MailCore m;
  m.Add("stone", 1);
  m.heard.Names.clear();
  ASSERT_EQ(m.Run("SetIsSeen"), CommandResultCode::Success);
  ASSERT_EQ(m.Run("SetIsSeen"), CommandResultCode::Success);
  EXPECT_EQ(m.heard.Names, (Names{"MailSeen"}));
  // Seeing the storage does not mark the mails in it as seen.
  EXPECT_TRUE(m.Mail().HasAnyNotSeenObject());
  ASSERT_EQ(m.Run("SetAsSeen", 0), CommandResultCode::Success);
  ASSERT_EQ(m.Run("SetAsSeen", 0), CommandResultCode::Success);
  EXPECT_EQ(m.heard.Names, (Names{"MailSeen", "MailSeen", "MailSeen"}));
  EXPECT_FALSE(m.Mail().HasAnyNotSeenObject());
}

TEST(MailStorageModule, ABadIndexFailsBeforeAnythingChanges) {
  // A fresh core for each method, so one failed command cannot colour the next. Index 1 is one
  // past the only mail.
  for (const char* method : {"SetAsSeen", "RemoveMailItem"}) {
    MailCore m;
    m.Add("stone", 1);
    EXPECT_EQ(m.Run(method, 1), CommandResultCode::FatalInLogicException) << method;
    EXPECT_EQ(m.Mails().size(), 1u) << method;
  }
  MailCore m;
  // With no mails at all, neither a negative index nor index 0 can be taken.
  EXPECT_FALSE(m.Mail().CanTakeMailItem(-1));
  EXPECT_FALSE(m.Mail().CanTakeMailItem(0));
  // Unlike the two methods above, a take with a bad index is a successful command that only writes
  // to the log.
  ASSERT_EQ(m.Run("TakeMailItem", 3), CommandResultCode::Success);
  EXPECT_TRUE(m.Logged("Error Try to take mail item which can not take 3"));
}

// What a take does with each kind of item, and what it leaves.
TEST(MailStorageModule, TakingPlacesEachKindWhereItBelongs) {
  using Placed = std::function<bool(const MailCore&, uint32_t moneyBefore)>;
  // The check gets the money held before the take, because coins can only be judged by the
  // difference.
  struct Case {
    const char* Id;
    int32_t Count;
    int32_t LeftInMail;  // -1: the mail is gone
    Placed Where;
  };
  // Each row gives an item, the units mailed, the units left and where the rest must be. Of 12
  // stones one stack of 5 is taken and 7 stay; a bag of 6 widens the 10 pockets to 16.
  const Case cases[] = {
      {"coins", 40, -1, [](const MailCore& m, uint32_t before) { return m.c.Get<MoneyModule>()->GetMoneyAmount() == before + 40; }},
      // One boost is activated, two are left.
      {"boost30", 3, 2,
       [](const MailCore& m, uint32_t) {
         const ExpBoostModule& boosts = *m.c.Get<ExpBoostModule>();
         return boosts.IsActive() && boosts.GetCurrentBoostId() == "boost30";
       }},
      // One stack's worth (5 a stack) per slot, into the first free slots.
      {"stone", 12, 7, [](const MailCore& m, uint32_t) { return m.c.Inventory().Count("stone") == 5; }},
      {"helm", 1, -1, [](const MailCore& m, uint32_t) { return m.c.Equipment().IsEquipped("helm"); }},
      {"sword", 1, -1, [](const MailCore& m, uint32_t) { return m.c.Equipment().IsWeaponEquipped("sword"); }},
      {"bag6", 1, -1, [](const MailCore& m, uint32_t) { return m.c.Inventory().GetMaxCapacity() == 16; }},
  };
  for (const Case& k : cases) {
    MailCore m;
    const uint32_t money = m.c.Get<MoneyModule>()->GetMoneyAmount();
    m.Add(k.Id, k.Count);
    // Drops the events of the add, so that the MailTake looked for below can only come from the
    // take.
    m.heard.Names.clear();
    ASSERT_TRUE(m.Mail().CanTakeMailItem(0)) << k.Id;
    ASSERT_EQ(m.Run("TakeMailItem", 0), CommandResultCode::Success) << k.Id;
    if (k.LeftInMail < 0) {
      EXPECT_TRUE(m.Mails().empty()) << k.Id;
    } else {
      ASSERT_EQ(m.Mails().size(), 1u) << k.Id;
      EXPECT_EQ(m.CountIn(0), k.LeftInMail) << k.Id;
    }
    EXPECT_NE(std::find(m.heard.Names.begin(), m.heard.Names.end(), "MailTake"), m.heard.Names.end()) << k.Id;
    EXPECT_TRUE(k.Where(m, money)) << k.Id;
    EXPECT_FALSE(m.c.Storages().Contains(kTemporaryStorageId)) << "the one-slot storage went: " << k.Id;
  }
}

// Half of the helm's full durability of 50 must arrive as 25, and the abilities must survive the
// way through the mail into the equipment slot.
TEST(MailStorageModule, AnEquipFromTheMailKeepsItsDurabilityAndProperties) {
  MailCore m;
  ItemAbilitiesProperty sharp;
  sharp.Abilities = List<ItemAbility>{ItemAbility{WithIdItemHashName("sharp"), 1.5f}};
  // Called on the module directly, as the durability and the list of properties are what this test
  // hands over.
  m.Mail().AddItemWithDurability("helm", "test", -1, true, 0.5f, List<Poly<ItemPropertyInfo>>{Poly<ItemPropertyInfo>(sharp)});
  ASSERT_EQ(m.Run("TakeMailItem", 0), CommandResultCode::Success);
  const GameItemsStack& helm = m.c.Equipment().GetEquip(EquipType::Helm);
  EXPECT_EQ(helm.DurabilityValue, 25);
  ASSERT_TRUE(helm.ItemProperties.has_value());
  // As gives null for another type, so this shows that the property kept its concrete type.
  EXPECT_NE((*helm.ItemProperties)[0].As<ItemAbilitiesProperty>(), nullptr);
}

// A weapon of the hands family in the main hand counts as unarmed, so a weapon from the mail
// goes into the main hand; what it swaps out goes into the inventory as it was, or back into the
// mail when the inventory is full, instead of going with the one-slot storage.
TEST(MailStorageModule, AWeaponSwappedOutByAnEquipFromTheMailIsKept) {
  // Both runs swap the worn fists for a sword from the mail; they differ only in whether the
  // inventory has room for the fists.
  for (const bool inventoryFull : {false, true}) {
    MailCore m;
    // The fists start worn at durability 12, a value that a newly made stack would not have, so a
    // replaced item would show.
    m.c.Inventory().SetAt(0, "fists", 1, 1, 12);
    ASSERT_EQ(m.c.Run("CommonModules.EquipmentModule", "EquipWeapon", 0, 0).ResultCode, CommandResultCode::Success);
    ASSERT_TRUE(m.c.Equipment().IsUnarmed());
    // Ten full stacks of 5 stones leave neither a free slot nor room in a stack.
    if (inventoryFull)
      for (int32_t i = 0; i < 10; ++i) m.c.Inventory().SetAt(i, "stone", 5, 5, 0);
    m.Add("sword", 1);
    m.heard.Names.clear();
    ASSERT_EQ(m.Run("TakeMailItem", 0), CommandResultCode::Success);
    EXPECT_TRUE(m.c.Equipment().IsWeaponEquipped("sword"));
    EXPECT_FALSE(m.c.Storages().Contains(kTemporaryStorageId));
    if (!inventoryFull) {
      EXPECT_TRUE(m.Mails().empty());
      ASSERT_EQ(m.c.Inventory().Count("fists"), 1);
      EXPECT_EQ(m.c.Inventory().GetAt(0).DurabilityValue, 12);
      continue;
    }
    ASSERT_EQ(m.Mails().size(), 1u);
    const MailObject& back = m.Mails()[0];
    EXPECT_EQ(back.Items[0].Key, GameItemHashName("fists"));
    // The mail keeps the lost share of the durability, not the value: 12 of 30 left is a reduction
    // of 0.6.
    EXPECT_FLOAT_EQ(back.NormalizedDurabilityReduce, 1.0f - 12.0f / 30.0f);
    // The returned weapon is announced as an add with the source Equipment, which tells it from
    // the "test" add above.
    EXPECT_NE(std::find(m.heard.Names.begin(), m.heard.Names.end(), "MailAdd Equipment fistsx1"),
              m.heard.Names.end());
  }
}

TEST(MailStorageModule, AMailThatFindsNoPlaceIsKeptAndTheTakeOnlyLogs) {
  MailCore m;
  // The helm slot is taken first; then sand in all ten slots leaves a second helm nowhere to go,
  // while one more sand still fits a stack of 1000.
  m.c.Inventory().SetAt(0, "helm", 1, 1, 50);
  ASSERT_EQ(m.c.Run("CommonModules.EquipmentModule", "EquipArmor", 0, 0, EquipType::Helm).ResultCode,
            CommandResultCode::Success);
  for (int32_t i = 0; i < 10; ++i) m.c.Inventory().SetAt(i, "sand", 1, 1, 0);
  m.Add("helm", 1);
  m.Add("sand", 1);  // the sand stacks can take it: this mail can be taken
  EXPECT_FALSE(m.Mail().CanTakeMailItem(0));
  EXPECT_TRUE(m.Mail().CanTakeMailItem(1));
  m.heard.Names.clear();
  ASSERT_EQ(m.Run("TakeMailItem", 0), CommandResultCode::Success);
  // A refused take pushes no event and leaves both mails in place, though the command itself
  // succeeds.
  EXPECT_TRUE(m.heard.Names.empty());
  EXPECT_EQ(m.Mails().size(), 2u);
  EXPECT_TRUE(m.Logged("Error Try to take mail item which can not take 0"));
}

TEST(MailStorageModule, SessionStartDropsExpiredMailsAndSplitsMailsOfSeveralItems) {
  MailCore m;
  m.Add("stone", 1, 60);
  // Planted by hand, since the add commands used here put one item in each mail.
  MailObject three;
  three.Items = {{GameItemHashName("stone"), 2}, {GameItemHashName("rope"), 1}, {GameItemHashName("sand"), 9}};
  three.LifeTime = -1;
  three.IsFromShop = true;
  m.State().MailObjects->push_back(three);
  // Moves the session start 120 s on, well past the 60 s of the first mail, while the planted one
  // has no limit.
  m.c.time += 120'000;
  ASSERT_EQ(m.c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
            CommandResultCode::Success);
  ASSERT_EQ(m.Mails().size(), 3u) << "the expired mail went, the other became three";
  // The parts keep the order of the pairs, and each takes over its count and the shop flag.
  EXPECT_EQ(m.Mails()[0].Items.size(), 1u);
  EXPECT_EQ(m.Mails()[1].Items[0].Key, GameItemHashName("rope"));
  EXPECT_EQ(m.Mails()[2].Items[0].Value, 9);
  EXPECT_TRUE(m.Mails()[2].IsFromShop);
  EXPECT_TRUE(m.Mails()[2].NeedSeeChanges);
}

TEST(MailStorageModule, RemovingOneUnitDropsEmptiedPairsAndMails) {
  MailCore m;
  m.Add("stone", 2);
  // The item is named by its hash value here. Two stones go to one and then to none, and the mail
  // goes with its last pair.
  m.Mail().RemoveOneAt(0, GameItemHashName("stone").Value);
  EXPECT_EQ(m.CountIn(0), 1);
  m.Mail().RemoveOneAt(0, GameItemHashName("stone").Value);
  EXPECT_TRUE(m.Mails().empty());
  // A mail that is not in the storage has the index -1.
  EXPECT_EQ(m.Mail().GetMailItemIndex(MailObject{}), -1);
}

}  // namespace
}  // namespace cairn::items_test::mail_storage_module
