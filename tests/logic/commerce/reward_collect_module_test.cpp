// Reward lists handed to the player: boosts start once, coins go to the wallet, items are
// equipped or stored, what fits nowhere goes to the mail; and the check whether a list fits.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/random/argument_errors.h"
#include "logic/commerce/reward_collect_module.h"
#include "logic/items/abilities_test_defs.h"  // the items tests' core, in tests/

namespace cairn::items_test {
namespace {

RewardList Rewards(std::initializer_list<std::pair<std::string, int32_t>> entries) {
  RewardList list;
  for (const auto& [id, count] : entries) list.Set(id, count);
  return list;
}

bool Logged(const ItemsCore& c, const std::string& text) {
  return std::any_of(c.Log->begin(), c.Log->end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Stones in every slot and stack that has room.
void FillInventory(ItemsCore& c) {
  c.Storages().Add(0, "stone", 50, 0, 1.0f);
  ASSERT_EQ(c.Inventory().GetItemCountCanBeStoraged("stone"), 0);
}

TEST(RewardCollect, EachKindGoesWhereItBelongsAndTheRestToTheMail) {
  auto c = AbilitiesCore();
  auto& rewards = *c->Get<RewardCollectModule>();
  const int64_t coins = c->Get<MoneyModule>()->GetMoneyAmount();
  rewards.Collect(Rewards({{"boost_xp", 3}, {"coins", 25}, {"blade", 2}, {"fiber", 0}, {"stone", 7}}), "Quest", false, -1);
  EXPECT_EQ(c->Get<ExpBoostModule>()->GetStackCount(), 1) << "three boosts of one id start it once";
  EXPECT_EQ(c->Get<MoneyModule>()->GetMoneyAmount(), coins + 25);
  EXPECT_EQ(c->Equipment().GetMainHandWeapon()->Id, "blade");
  EXPECT_EQ(c->Inventory().Count("blade"), 1);
  EXPECT_EQ(c->Inventory().Count("stone"), 7);
  EXPECT_EQ(c->Inventory().Count("coins"), 0);
  EXPECT_TRUE(c->Get<MailStorageModule>()->GetAllItems().empty());

  // Nothing fits any more: the stones go to the mail in one, each blade in a mail of its own.
  FillInventory(*c);
  rewards.Collect(Rewards({{"stone", 4}, {"blade", 2}}), "Quest", false, 60);
  const auto& mails = c->Get<MailStorageModule>()->GetAllItems();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0].Items.at(0).Value, 4);
  EXPECT_EQ(mails[0].LifeTime.Value, 60);
  EXPECT_TRUE(Logged(*c, "can not equip or add to inventory stone. added 0/4.4 will be placed to mail"));
}

TEST(RewardCollect, EverythingGoesToTheMailWhenAskedAndIsStillLogged) {
  auto c = AbilitiesCore();
  c->Get<RewardCollectModule>()->Collect(Rewards({{"stone", 7}, {"coins", 5}}), "Diary", true, -1);
  EXPECT_EQ(c->Inventory().Count("stone"), 0);
  ASSERT_EQ(c->Get<MailStorageModule>()->GetAllItems().size(), 1u);
  EXPECT_TRUE(Logged(*c, "can not equip or add to inventory stone. added 0/7.7 will be placed to mail"));
}

TEST(RewardCollect, TheCheckPromisesEachSlotOnceAndCountsWhatNeedsTheInventory) {
  auto c = AbilitiesCore();
  const auto& rewards = *c->Get<RewardCollectModule>();
  FillInventory(*c);
  struct Case {
    RewardList List;
    bool Fits;
  };
  for (const Case& k : {Case{Rewards({}), true}, Case{Rewards({{"coins", 500}, {"boost_xp", 2}}), true},
                        // Both hands bare: the first weapon equips one; a second weapon needs room.
                        Case{Rewards({{"sword", 1}}), true}, Case{Rewards({{"sword", 1}, {"axe", 1}}), false},
                        Case{Rewards({{"sword", 2}}), false}, Case{Rewards({{"helm", 1}, {"plate", 1}}), true},
                        // Apples stack by 3: three empty quick-use slots take 9.
                        Case{Rewards({{"apple", 9}}), true}, Case{Rewards({{"apple", 10}}), false},
                        Case{Rewards({{"stone", 1}}), false}}) {
    EXPECT_EQ(rewards.CanCollect(k.List), k.Fits) << k.List.Count();
  }
  EXPECT_TRUE(Logged(*c, "can get and equip apple 9/10"));
  try {
    (void)rewards.CanCollect(Rewards({{"nope", 1}}));
    ADD_FAILURE() << "an unknown id";
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), "item nope not exists");
  }
  EXPECT_THROW((void)rewards.CanCollect(Rewards({{"coins", -5}})), ArgumentOutOfRangeError);
  auto& collect = *c->Get<RewardCollectModule>();
  EXPECT_THROW(collect.Collect(Rewards({{"stone", 1}, {"coins", -5}}), "Quest", false, -1), ArgumentOutOfRangeError);
  EXPECT_EQ(c->Get<MailStorageModule>()->GetAllItems().size(), 0u) << "a refused list hands out nothing";
}

}  // namespace
}  // namespace cairn::items_test
