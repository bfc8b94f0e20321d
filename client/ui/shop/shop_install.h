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
// An entry's offer ribbon (its top left corner at `at` from the parent's), purchase-limit label
// (the middle of its bottom edge at `at`, as wide as the parent's `width` allows) and offer timer
// (top right).
ShopItemRibbon& MakeShopRibbon(engine::RectTransform& parent, engine::Vector2 at = {8, -8});
ShopItemLimit& MakeShopLimit(engine::RectTransform& parent, engine::Vector2 at, float width);
SpecialOfferTimer& MakeOfferTimer(engine::RectTransform& cell);
// The shop button with its "!" badge, at the HUD's top right under the indicators.
void AddShopButton(engine::GameObject& hudRoot);

}  // namespace cairn::ui
