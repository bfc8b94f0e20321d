/*
 * Drives the loop until the offer's pop-up is active, dismissing the first-purchase splash from
 * inside the polled condition, so the splash may appear at any moment of the wait.
 */
#include "tests/support/client/offer_pop_up_shown.h"

#include <chrono>

#include "client/ui/shop/external_offer_pop_up.h"
#include "client/ui/shop/first_purchase_reward_view.h"
#include "client/ui/ui_windows_manager.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::testsupport {

ui::ExternalOfferPopUp* ExternalOfferShown(engine::World& world, engine::test::LoopDriver& driver) {
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  const bool shown = driver.RunUntilServed(
      [&] {
        if (windows.IsActive<ui::FirstPurchaseRewardView>()) windows.Get<ui::FirstPurchaseRewardView>()->HandleBackButton();
        return windows.IsActive<ui::ExternalOfferPopUp>();
      },
      std::chrono::seconds(60));
  if (!shown) return nullptr;
  // Twenty more frames let the pop-up's entry finish before the test touches it.
  driver.StepFrames(20);
  return windows.Get<ui::ExternalOfferPopUp>();
}

}  // namespace cairn::testsupport
