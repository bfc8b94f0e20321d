#pragma once
// The shop's screens as the game installs them: the templates "UI/ShopUI",
// "UI/ConfirmBuyForInternalUi", "UI/MultiPackWindow", "UI/BuyPetPopUp" and
// "UI/BuySingleShopResourceWindow" with their window types, the opener of the shop's key (the
// view buttons open it on its special tab), and the HUD's shop button.
//
//   InstallShop(world);              // with the other screens, before the HUD is built
//   AddShopButton(hudRoot);          // among the HUD's widgets

namespace cairn::engine {
class GameObject;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

void InstallShop(engine::World& world);
// The shop button with its "!" badge, at the HUD's top right under the indicators.
void AddShopButton(engine::GameObject& hudRoot);

}  // namespace cairn::ui
