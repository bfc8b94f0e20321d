#pragma once
// The HUD's banner panel: the strip at the right edge that slides in and out with its toggle,
// the carousel of banner pages with its three dots, and the page templates the banner
// definitions name ("banner_wide", "banner_small" and the premium one, "banner_premium", under
// "UI/Banners/").
//
//   InstallBannerTemplates(world);   // with the HUD's templates
//   AddHudBanners(hudRoot);          // while the HUD's template is built

namespace cairn::engine {
class GameObject;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

inline constexpr const char* kHudBanners = "Banners";

void InstallBannerTemplates(engine::World& world);
void AddHudBanners(engine::GameObject& hudRoot);

}  // namespace cairn::ui
