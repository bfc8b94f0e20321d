#pragma once
// The mail screens as the game installs them: the inbox "UI/MailStorageUI" (the key the HUD's
// and the shop's mail buttons and the view buttons open) and the mail list view
// "UI/MailStorageView", with their window types.
//
//   InstallMailWindows(world);   // with the other screens

namespace cairn::engine {
class World;
}

namespace cairn::ui {

void InstallMailWindows(engine::World& world);

}  // namespace cairn::ui
