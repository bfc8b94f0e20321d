#pragma once
// The offer windows as the game installs them: the templates "UI/SpecialOfferPopUp",
// "UI/MiniOfferUI", "UI/UnlockForKeyUI" and "UI/AdsNpcView" with their window types, and the external
// offers' pop-ups (external_offer_pop_up.h), built in code.
//
//   InstallOfferWindows(world);   // with the shop, once

namespace cairn::engine {
class World;
}

namespace cairn::ui {

void InstallOfferWindows(engine::World& world);

}  // namespace cairn::ui
