// A locked object's window: its contents and keys against the need; the open button counts the
// keys afresh, opens with exactly enough and takes them, and short of keys shows the key offer,
// whose close counts again; keys from an advert fill the view; damage not from a buff closes it.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/shop/offer_windows_install.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/unlock_for_key_window.h"
#include "client/ui/ui_window.h"
#include "client/world/objects/unlockable_object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/damage_events.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::unlock_for_key_test {

// Stands in for the locked object and counts calls to Unlock, so a test can tell one unlocking
// from none and from a repeated one.
struct CountingLock final : IUnlockableObject {
  void Unlock() override { ++unlocks; }
  int unlocks = 0;
};

// Sets up one object that needs two shells and whose advert pays three, then lets each test open
// its window over the game's real inventory commands. Icons, texts and window templates are
// installed in the constructor, before a test can call Open.
class UnlockForKeyTest : public testsupport::UiTest {
 protected:
  UnlockForKeyTest() {
    testsupport::UseEnglishTextsWith(world, "\"lock_title\": \"A locked chest\", \"lock_description\": \"Two shells open it\", \"lock_rewards\": \"Inside\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    ui::InstallShop(world);
    ui::InstallOfferWindows(world);
    lockDef.UnlockType = UnlockObjectType::NeedKey;
    lockDef.KeyResourceId = "shell";
    lockDef.KeyCountForUnlock = 2;
    lockDef.KeyAdsRewardCount = 3;
    lockDef.WindowTitle = "lock_title";
    lockDef.WindowDescription = "lock_description";
    lockDef.WindowRewardDescription = "lock_rewards";
    // Two entries here give the two reward cells the first test expects.
    lockDef.RewardsInfo = List<std::string>{"stone_axe", "rope"};
    lockDef.OfferInfo = List<std::string>{"shop_fuel_can"};
  }
  Commands& Cmd() { return game.Facade(); }
  // Reads the count from the inventory itself, not from the window, so a stale number on screen
  // can't hide a wrong balance.
  int32_t Keys() { return MemberOf<PlayerInventoryModuleCmd>(Cmd())->Count("shell"); }
  // Adds shells by a storage command without telling the window, which has to notice the change by
  // itself.
  void GiveKeys(int32_t count) { MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "shell", count, 0, 1.0f); }
  // Shows the window and runs three frames before handing it out. The cast is to a reference, so a
  // window of another type throws instead of giving a null.
  ui::UnlockForKeyWindow& Open() {
    Windows().Show(UnlockForKeyParameters(7, &lockDef, &lock), true);
    StepFrames(3);
    return dynamic_cast<ui::UnlockForKeyWindow&>(*Windows().Get<UnlockForKeyUI>());
  }
  bool Shown() { return Windows().IsActive<UnlockForKeyUI>(); }
  // Presses through the input path at the button's place on screen, then runs ten frames so that
  // whatever the tap opens or closes has settled before the checks.
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(10);
  }

  // The window's parameters take the addresses of this definition and of the lock, so both are
  // fixture members that last through the whole test body.
  UnlockableObjectDef lockDef;
  CountingLock lock;
};

TEST_F(UnlockForKeyTest, TheWindowShowsTheContentsAndKeysAndOpensWithExactlyEnoughTakingThem) {
  ui::UnlockForKeyWindow& window = Open();
  EXPECT_EQ(window._windowTitle->GetText(), "A locked chest");
  EXPECT_EQ(window._windowDescription->GetText(), "Two shells open it");
  EXPECT_EQ(window._rewardKeysCount->GetText(), "+3");
  EXPECT_EQ(window._keysCount->GetText(), "0/2");
  EXPECT_EQ(window.RewardCells().size(), 2u);
  EXPECT_FALSE(window._adsButton->GetGameObject().ActiveSelf()) << "no advert left for this object";

  GiveKeys(2);
  StepFrames(2);
  EXPECT_EQ(window._keysCount->GetText(), "2/2") << "an inventory addition counts again";
  std::cout << "the key window: " << SavePicture("unlock_for_key") << "\n";
  TapButton(*window._openButton);
  EXPECT_FALSE(Shown());
  // Exactly one unlocking, paid with the two shells given: 2 - 2 leaves 0.
  EXPECT_EQ(lock.unlocks, 1);
  EXPECT_EQ(Keys(), 0);
  EXPECT_TRUE(game.Failures().empty());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(UnlockForKeyTest, KeysSpentSinceTheLastCountOpenTheKeyOfferInsteadOfFailingTheRemoval) {
  GiveKeys(2);
  ui::UnlockForKeyWindow& window = Open();
  ASSERT_EQ(window.PlayerKeyCount(), 2);
  // The window still holds a count of 2 while the inventory has 1. A tap that relied on the held
  // count would unlock and try to remove two shells.
  MemberOf<PlayerInventoryModuleCmd>(Cmd()).Remove("shell", 1);  // spent elsewhere, no refresh
  TapButton(*window._openButton);
  EXPECT_TRUE(game.Failures().empty()) << "no removal of keys the player lacks";
  EXPECT_EQ(lock.unlocks, 0);
  EXPECT_EQ(Keys(), 1);
  ASSERT_TRUE(Windows().IsActive<ui::MiniOfferUI>());
  EXPECT_EQ(Windows().Get<ui::MiniOfferUI>()->_title->GetText(), "Not enough keys");

  // Keys come while the offer is open; its close counts them.
  GiveKeys(1);
  window.ShowMiniOffer();  // a second opening registers the recount once
  StepFrames(3);
  TapButton(*Windows().Get<ui::MiniOfferUI>()->_closeButton);
  EXPECT_EQ(window._keysCount->GetText(), "2/2");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(UnlockForKeyTest, AnAdvertsKeysFillTheViewAndDamageNotFromABuffCloses) {
  ui::UnlockForKeyWindow& window = Open();
  // Pays the advert's keys directly: 0 + 3 gives 3, and the view shows "3/2" because the held
  // count isn't capped at the need.
  window.AddKeys();
  EXPECT_EQ(Keys(), 3);
  EXPECT_EQ(window._keysCount->GetText(), "3/2");

  InGameEventManager& events = game.Root().GameEvents();
  // The order matters: the buff case must leave the window open, or the second case would find it
  // already closed and prove nothing.
  const struct {
    bool IsBuff;
    bool StaysOpen;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    PlayerDamageReceiveEvent damage;
    damage.IsBuff = c.IsBuff;
    events.PushEvent(damage);
    StepFrames(2);
    EXPECT_EQ(Shown(), c.StaysOpen) << "buff " << c.IsBuff;
  }
  EXPECT_TRUE(game.CoresAgree());
}

// An advert watched for an object with no advert left to give (this one has none) pays no keys:
// the object's count refuses it, and nothing reaches the inventory or the mail.
TEST_F(UnlockForKeyTest, AnAdvertBeyondTheObjectsCountPaysNoKeys) {
  ui::UnlockForKeyWindow& window = Open();
  // Unlike AddKeys, which pays at once, this goes through the object's advert count.
  window.ShowAdsCallBack(true);
  StepFrames(2);
  EXPECT_EQ(Keys(), 0);
  // An empty inventory alone wouldn't prove the refusal, since keys that don't fit go to the mail.
  EXPECT_TRUE(MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems().empty());
  EXPECT_EQ(window._keysCount->GetText(), "0/2");
  EXPECT_TRUE(game.Failures().empty());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(UnlockForKeyTest, AnAdvertsKeysThatDoNotFitTheInventoryWaitInTheMailForThirtyDays) {
  // Filled before the window opens, so the three shells find no free slot and no shell stack to
  // join.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone", 100000, 0, 1.0f);  // every slot full
  ui::UnlockForKeyWindow& window = Open();
  window.AddKeys();
  EXPECT_EQ(Keys(), 0);
  const MailObject* keys = nullptr;
  for (const MailObject& mail : MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems()) {
    // A mail may carry no items, so emptiness is tested before front() is read.
    if (!mail.Items.empty() && mail.Items.front().Key == GameItemHashName("shell")) keys = &mail;
  }
  ASSERT_NE(keys, nullptr) << "the three keys went to the mail";
  EXPECT_EQ(keys->Items.front().Value, 3);
  // In seconds: 30 days come to 2,592,000.
  EXPECT_EQ(keys->LifeTime, 30 * 24 * 60 * 60);
  EXPECT_TRUE(game.Failures().empty());
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace cairn::unlock_for_key_test
