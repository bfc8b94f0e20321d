/*
 * Builds the object trees of the offer windows in code and registers them. Each builder receives a
 * root object, adds the window's component to it, lays out the panel and its parts, and stores
 * their addresses in the component's fields, which is how the window's own code reaches them.
 * InstallOfferWindows hands the builders to the resources as templates under their paths and
 * registers the window types. BuildOfferCell is the shared piece that makes a full offer cell for
 * the special offer pop-up.
 */
#include "client/ui/shop/offer_windows_install.h"

#include <string>

#include "client/ui/panel_colors.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shop/ads_npc_view.h"
#include "client/ui/shop/external_offer_pop_up.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/shop/unlock_for_key_window.h"
#include "client/ui/shop/shop_element_base.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/special_offer_pop_up.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

using panel_colors::kOfferCell;
using panel_colors::kOfferPanel;

// An offer's cell: name, description, reward title, picture, ribbon, limit, timer, rewards with
// their names and the buy button.
ShopElementBase& BuildOfferCell(RectTransform& parent, Vector2 size, int rewardCells) {
  RectTransform& rect = Anchored(parent, "OfferElement", {0.5f, 0.5f}, {0, -50}, size);
  FlatImage(rect, kOfferCell);
  engine::Image& background = FlatImage(Stretched(rect, "Background"), Color::White());
  // Starts disabled, so until it is enabled the cell shows just the flat kOfferCell colour.
  background.SetEnabled(false);
  auto& element = rect.GetGameObject().AddComponent<ShopElementBase>();
  element._rectTransform = &rect;
  element._backgroundSubstrate = &background;
  element._nameText = &BoxedLabel(rect, "Name", {0.5f, 1}, {0, -60}, {size.x - 20, 56}, 40);
  element._descriptionText = &BoxedLabel(rect, "Description", {0.5f, 1}, {0, -115}, {size.x - 40, 44}, 26);
  element._defaultImage = &FlatPicture(rect, "Picture", {0.5f, 1}, {0, -260}, {200, 200}, Color::White());
  element._portraitImage = &FlatPicture(rect, "Portrait", {0.5f, 1}, {0, -260}, {150, 200}, Color::White());
  // The portrait stands on the same spot as the picture, only narrower (150 against 200), so one
  // of the two has to start disabled.
  element._portraitImage->SetEnabled(false);
  // Along the bottom, one under the other: what the offer gives, its cells, the purchases left and
  // the buy button (the limit stands only for a limited offer; the rest close up under it).
  constexpr float kTitleH = 32, kCellsH = 190, kLimitH = 34, kButtonH = 100, kGap = 12;
  // The height is the sum of the four parts and the three gaps between them: 32 + 190 + 34 + 100 +
  // 36 = 392. Without the limit and its gap the parts need 346, and LowerCenter keeps them at the
  // bottom edge. A part added to the column must be added to this sum too.
  RectTransform& stack = Column(rect, "Purchase", {0.5f, 0}, {0, 20}, {size.x - 20, kTitleH + kCellsH + kLimitH + kButtonH + 3 * kGap},
                                kGap, engine::TextAnchor::LowerCenter);
  element._rewardTitle = &ShrinkToFit(Label(Sized(stack, "RewardTitle", {size.x - 20, kTitleH}), "Label", 26, engine::TextAnchor::MiddleCenter));
  RectTransform& cells = Row(stack, "Rewards", {0.5f, 0}, {0, 0}, {size.x - 20, kCellsH}, 16);
  // The number of cells is fixed here: rewardCells = 4 makes Reward0 to Reward3, and
  // _rewardElements keeps them in that order.
  for (int k = 0; k < rewardCells; ++k) element._rewardElements.emplace_back(&MakeRewardElement(cells, "Reward" + std::to_string(k)));
  element._limit = &MakeShopLimit(stack, {0, 0}, size.x);
  element._elemBtn = &MakeShopBuyButton(stack, {0, 0}, {size.x - 120, kButtonH});
  // The ribbon and the timer hang on the cell itself, not on the column, so they take none of its
  // 392 units.
  element._ribbon = &MakeShopRibbon(rect);
  element._specialOfferTimer = &MakeOfferTimer(rect);
  return element;
}

void BuildSpecialOfferPopUp(engine::GameObject& root) {
  auto& popUp = root.AddComponent<SpecialOfferPopUp>();
  RectTransform& panel = SlidingPopUpPanel(root, popUp, {900, 1220}, kOfferPanel);
  popUp._closeBtn = &CloseCross(panel);
  // The cell leaves 220 units of the panel's height free. Being centred and then lowered by 50, it
  // has 160 above it and 60 below.
  popUp._shopElementBase = &BuildOfferCell(panel, {820, 1000}, 4);
}

// A title, a description, a row of offer cells (a reward cell over its buy button) and a close
// button; the cell's template waits inactive beside the row.
void BuildMiniOffer(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  // This backdrop carries no Button, unlike the one in BuildUnlockForKey, so a click beside the
  // panel has no listener here to close the window.
  FlatImage(Stretched(rect, "Backdrop"), panel_colors::kShade, true);
  auto& window = root.AddComponent<MiniOfferUI>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 760});
  FlatImage(panel, kOfferPanel, true);
  window._closeButton = &CloseCross(panel);
  window._title = &BoxedLabel(panel, "Title", {0.5f, 1}, {0, -70}, {760, 70}, 44);
  window._description = &BoxedLabel(panel, "Description", {0.5f, 1}, {0, -150}, {860, 70}, 28);
  // Three cells of 260 with two gaps of 24 take 828 of the 900 units; a fourth would need 1112.
  RectTransform& row = Row(panel, "Offers", {0.5f, 0}, {0, 200}, {900, 380}, 24);
  window._offerElementsContainer = &row;
  // The template is a child of the panel and not of the row, because MiniOfferUI::SetParameters
  // destroys every child of the row before it clones the template. Inside the row it would be lost
  // at the first set-up.
  RectTransform& cell = Anchored(panel, "OfferTemplate", {0.5f, 0.5f}, {0, 0}, {260, 360});
  FlatImage(cell, kOfferCell);
  auto& element = cell.GetGameObject().AddComponent<MiniOfferElement>();
  RewardElement& reward = MakeRewardElement(cell, "Reward");
  // Raised above the centre to leave the lower part of the cell to the buy button.
  reward.GetComponent<RectTransform>()->SetAnchoredPosition({0, 60});
  element._rewardElement = &reward;
  element._buyButton = &MakeShopBuyButton(cell, {0, 16}, {230, 90});
  // Keeps the template itself off the screen. Its clones start inactive too, and
  // CreateOfferElement activates each one after filling it.
  cell.GetGameObject().SetActive(false);
  window._offerElementsTemplate = &element;
}

// What a locked object holds, its keys against the need, and the open, advert and close buttons.
void BuildUnlockForKey(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  RectTransform& dim = Stretched(rect, "OutsideClick");
  FlatImage(dim, panel_colors::kShade, true);
  auto& window = root.AddComponent<UnlockForKeyWindow>();
  // The shade over the whole screen is itself a button, which gives the window a click target
  // outside the panel.
  window._outsideClick = &dim.GetGameObject().AddComponent<engine::Button>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 1100});
  FlatImage(panel, kOfferPanel, true);
  window._closeButton = &CloseCross(panel);
  window._windowTitle = &BoxedLabel(panel, "Title", {0.5f, 1}, {0, -70}, {760, 70}, 44);
  window._unlockableIcon = &FlatPicture(panel, "Icon", {0.5f, 1}, {0, -180}, {200, 200}, Color::White());
  window._windowDescription = &BoxedLabel(panel, "Description", {0.5f, 1}, {0, -440}, {860, 60}, 28);
  window._windowRewardDescription = &BoxedLabel(panel, "RewardDescription", {0.5f, 1}, {0, -500}, {860, 50}, 26);
  RectTransform& row = Row(panel, "Rewards", {0.5f, 1}, {0, -570}, {880, 170}, 16);
  window._rewardElementContainer = &row;
  RewardElement& cell = MakeRewardElement(panel, "RewardTemplate");
  // Inactive and placed beside the row, so the row starts empty and the template does not show.
  cell.GetGameObject().SetActive(false);
  window._rewardElementTemplate = &cell;
  window._keyIcon = &FlatImage(Anchored(panel, "KeyIcon", {0.5f, 0}, {-120, 250}, {90, 90}), Color::White(), true);
  window._keysCount = &BoxedLabel(panel, "KeysCount", {0.5f, 0}, {40, 250}, {200, 70}, 40);
  // TextButton returns its text through this one variable, and the second call overwrites it. The
  // open button's text must therefore be finished before the advert button is made.
  engine::Text* label = nullptr;
  // Both buttons are 360 wide and centred at -200 and 200, so they span -380 to -20 and 20 to 380,
  // with 40 units between them.
  window._openButton = &TextButton(panel, "OpenButton", {0.5f, 0}, {-200, 100}, {360, 120}, {0.2f, 0.6f, 0.3f, 1}, label);
  label->SetText("unlockForKey_open_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  window._adsButton = &TextButton(panel, "AdsButton", {0.5f, 0}, {200, 100}, {360, 120}, {0.85f, 0.55f, 0.15f, 1}, label);
  // This label gets no key and no LocalizedLabel: its text is left to the window, which holds it
  // as _rewardKeysCount.
  window._rewardKeysCount = label;
}

// Four reward cells in a row, the fourth a healing bonus, a watch button and a close button.
void BuildAdsNpcView(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Backdrop"), panel_colors::kShade, true);
  auto& window = root.AddComponent<AdsNpcView>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 700});
  FlatImage(panel, kOfferPanel, true);
  window._closeButton = &CloseCross(panel);
  engine::Text& title = BoxedLabel(panel, "Title", {0.5f, 1}, {0, -70}, {760, 70}, 44);
  // The text set here is a localization key, put in place before the LocalizedLabel is added, as
  // with the other fixed labels.
  title.SetText("adsNpc_view_title");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  RectTransform& row = Row(panel, "Rewards", {0.5f, 0.5f}, {0, 40}, {900, 200}, 24);
  for (int k = 0; k < 4; ++k) window._rewards.emplace_back(&MakeRewardElement(row, "Reward" + std::to_string(k)));
  // The healing bonus of the low-health watch.
  engine::Text& heal = BoxedLabel(*window._rewards[3]->GetComponent<RectTransform>(), "Heal", {0.5f, 0.5f}, {0, 0}, {150, 60}, 30);
  heal.SetText("adsNpc_heal_reward");
  heal.GetGameObject().AddComponent<LocalizedLabel>();
  engine::Text* label = nullptr;
  window._showAdsButton = &TextButton(panel, "WatchButton", {0.5f, 0}, {0, 110}, {420, 120}, {0.85f, 0.55f, 0.15f, 1}, label);
  label->SetText("adsNpc_watch_btn");
  label->GetGameObject().AddComponent<LocalizedLabel>();
}

}  // namespace

// Passes on the builder functions, not finished windows. The templates go to the application's
// resources, while the types go to the registry of this world. A window added here needs an entry
// in both, and the external offer pop-ups have an installer of their own.
void InstallOfferWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/SpecialOfferPopUp", BuildSpecialOfferPopUp);
  resources.AddTemplate("UI/MiniOfferUI", BuildMiniOffer);
  resources.AddTemplate("UI/UnlockForKeyUI", BuildUnlockForKey);
  resources.AddTemplate("UI/AdsNpcView", BuildAdsNpcView);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<SpecialOfferPopUp>();
  types.Register<MiniOfferUI>();
  types.Register<UnlockForKeyUI>();
  types.Register<AdsNpcView>();
  InstallExternalOfferPopUps(world);
}

}  // namespace cairn::ui
