#pragma once
// The offer pop-ups as the game installs them: the template "UI/SpecialOfferPopUp" with its
// window type, built in code.
//
//   InstallOfferWindows(world);   // with the shop, once

namespace cairn::engine {
class World;
}

namespace cairn::ui {

void InstallOfferWindows(engine::World& world);

}  // namespace cairn::ui
