// The reef's locked sea chest in the game as it ships: a scripted player booted home through the
// real start-up chain walks to the reef, tries the chest and gets its key window; too few keys
// open the key offer, whose shells, once bought, are counted when it closes; the chest then
// opens for exactly its three shells. Both cores agree after every command.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/unlock_for_key_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/unlockable_object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/location_objects_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn::key_chest_boot_test {

// Wraps the shipped game with helpers that act as the player does, by taps and events, and that
// read the results from the logic state rather than from the windows.
class KeyChestBootTest : public engine::test::EngineTest {
 protected:
  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(world); }
  // Taps the middle of the component's rectangle, then runs 30 frames so that what the tap started
  // can settle before the next check. The component's object must have a RectTransform.
  void TapOn(const engine::Component& component) {
    engine::test::Tap(world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(30);
  }
  // Gives up after 60 seconds and returns false, so callers have to assert the result.
  bool RunUntil(const std::function<bool()>& condition) {
    return engine.driver.RunUntilServed(condition, std::chrono::seconds(60));
  }
  int32_t Shells() { return MemberOf<PlayerInventoryModuleCmd>(*game.cmd)->Count("shell"); }
  // May be null when the logic holds no object under this island and id; callers check before
  // reading it.
  const LocationObjectState* StateOf(const IslandChest& chest) {
    return MemberOf<LocationObjectsModuleCmd>(*game.cmd)->GetIslandObjectInfo(chest.IslandName(), chest.ObjectId());
  }
  // A cast of a null pointer yields null, so a chest with no state, or one that cannot be locked,
  // also reads as closed. A true answer therefore says more than a false one.
  bool IsOpen(const IslandChest& chest) {
    const auto* lockable = dynamic_cast<const IUnlockableObjectState*>(StateOf(chest));
    return lockable != nullptr && lockable->GetIsOpen();
  }

  testsupport::ShippedGame game{engine};
};

TEST_F(KeyChestBootTest, OnTheReefThePlayerOpensTheLockedChestWithShellsFromItsKeyOffer) {
  ASSERT_TRUE(game.BootToHome());
  ASSERT_TRUE(game.WalkTo("reef_isle"));
  StepFrames(2);
  TakeErrors();  // the map's announcement of the island is another part's pop-up

  IslandChest* chest = nullptr;
  // The reef may hold several chests, so the locked one is picked by its config id. The null check
  // has to come before that id is read.
  for (IslandChest* found : world.FindObjectsOfType<IslandChest>()) {
    const LocationObjectState* state = StateOf(*found);
    if (state != nullptr && state->ConfigID.value_or("") == "reef_key_chest") chest = found;
  }
  ASSERT_NE(chest, nullptr) << "the reef has its locked chest";
  ASSERT_FALSE(IsOpen(*chest));
  // Starting from none makes the later counts exact: 0, then 3 from the offer, then 0 once the
  // chest has taken them.
  ASSERT_EQ(Shells(), 0);

  // The player is placed on the chest instead of walking there, and the event pushed below stands
  // in for pressing the use button.
  game.Player()->GetTransform().SetPosition(chest->GetTransform().Position());
  StepFrames(2);
  GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(chest->GetGameObject().GetComponentInChildren<AimingTarget>()));
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<UnlockForKeyUI>(); })) << "a locked chest's use opens its key window";
  StepFrames(20);
  // The cast to a reference throws if another class is registered under this key, so the test
  // stops here rather than reading a wrong window. The reference is used again after the offer has
  // closed.
  auto& window = dynamic_cast<ui::UnlockForKeyWindow&>(*Windows().Get<UnlockForKeyUI>());
  EXPECT_EQ(window._windowTitle->GetText(), "A locked sea chest");
  EXPECT_EQ(window._keysCount->GetText(), "0/3");
  EXPECT_EQ(window.RewardCells().size(), 2u);

  // Too few: the key offer, whose shells are counted when it closes.
  TapOn(*window._openButton);
  ASSERT_TRUE(Windows().IsActive<ui::MiniOfferUI>());
  ui::MiniOfferUI& offer = *Windows().Get<ui::MiniOfferUI>();
  ui::MiniOfferElement* element = nullptr;
  for (ui::MiniOfferElement* found : offer.GetGameObject().GetComponentsInChildren<ui::MiniOfferElement>()) {
    // The search can also return elements that are switched off; the one to tap is the active one.
    if (found->GetGameObject().ActiveSelf()) element = found;
  }
  ASSERT_NE(element, nullptr);
  // The balance is read before buying, so the price is checked as a difference of 20 whatever the
  // player started with. The assertion below makes sure the purchase can be afforded.
  const int64_t coins = MemberOf<MoneyModuleCmd>(*game.cmd)->GetMoneyAmount();
  ASSERT_GE(coins, 20);
  TapOn(*element->_buyButton);
  EXPECT_EQ(Shells(), 3);
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(*game.cmd)->GetMoneyAmount(), coins - 20);
  // The offer may already have closed after the purchase, so its close button is tapped only if it
  // is still showing. Either way it is closed before the key count is read.
  if (Windows().IsActive<ui::MiniOfferUI>()) TapOn(*offer._closeButton);
  EXPECT_EQ(window._keysCount->GetText(), "3/3");

  // The same button that led to the offer at 0/3 now opens the chest, because the count has
  // reached 3/3.
  TapOn(*window._openButton);
  EXPECT_FALSE(Windows().IsActive<UnlockForKeyUI>());
  EXPECT_TRUE(IsOpen(*chest));
  EXPECT_EQ(Shells(), 0);

  // Only errors about these two windows are tolerated; any other error since the last TakeErrors
  // fails the test.
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"MailStorageUI", "NewLocationPopUp"}), std::vector<std::string>{});
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace cairn::key_chest_boot_test
