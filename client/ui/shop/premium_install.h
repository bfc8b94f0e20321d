#pragma once
// The premium screens, the first-purchase reward view and the death invitation as the game
// installs them: their templates "UI/PremiumWindow", "UI/PremiumRewardsPopUp",
// "UI/FirstPurchaseRewardView" and "UI/DeathTradeInvitationPopUp", built in code, with their
// window types.
//
//   InstallPremiumWindows(world);   // with the shop, once

namespace cairn::engine {
class World;
}

namespace cairn::ui {

void InstallPremiumWindows(engine::World& world);

}  // namespace cairn::ui
