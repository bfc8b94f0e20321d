#pragma once
// The shop's screens as the game installs them: the templates "UI/ShopUI",
// "UI/ConfirmBuyForInternalUi", "UI/MultiPackWindow", "UI/BuyPetPopUp" and
// "UI/BuySingleShopResourceWindow" with their window types, the opener of the shop's key (the
// view buttons open it on its special tab), and the HUD's shop button.
//
//   InstallShop(world);              // with the other screens, before the HUD is built
//   AddShopButton(hudRoot);          // among the HUD's widgets

#include "engine/math/vector.h"

namespace cairn::engine {
class GameObject;
class RectTransform;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

class ShopElementButton;
class ShopItemLimit;
class ShopItemRibbon;
class SpecialOfferTimer;

void InstallShop(engine::World& world);
// The shop's buy button (price, coin and advert icons, discount sticker) for other windows that sell entries.
ShopElementButton& MakeShopBuyButton(engine::RectTransform& parent, engine::Vector2 at, engine::Vector2 size);
// A cell's offer ribbon (top left), purchase-limit label (over the rewards) and offer timer (top right).
ShopItemRibbon& MakeShopRibbon(engine::RectTransform& cell);
ShopItemLimit& MakeShopLimit(engine::RectTransform& cell, float width);
SpecialOfferTimer& MakeOfferTimer(engine::RectTransform& cell);
// The shop button with its "!" badge, at the HUD's top right under the indicators.
void AddShopButton(engine::GameObject& hudRoot);

}  // namespace cairn::ui
