#pragma once
// The shop's loot-box, pack and cumulative-box windows as the game installs them: their
// templates under "UI/" + the window's name and their window types, which the shop's detail path
// and the mail screens ask for by key.
//
//   InstallLootBoxWindows(world);   // with the shop

namespace cairn::engine {
class World;
}

namespace cairn::ui {

void InstallLootBoxWindows(engine::World& world);

}  // namespace cairn::ui
