/*
 * Registers two builders for the external-offer pop-up and holds the one function they share.
 * InstallExternalOfferPopUps files each builder under a resource name; given a root object, the
 * builder has BuildOfferPopUp add the component, lay out the panel and hand its parts to the
 * component's fields. The two templates differ only in their number of reward cells, three or one.
 * No offer is read here: the only text set is the cross's "X".
 */
#include "client/ui/shop/external_offer_pop_up.h"

#include "client/offers/external_offer_config.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/template_parts.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

// ---- the game's offer templates ----

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr Color kOfferPopUpPanel{0.13f, 0.2f, 0.26f, 1};
constexpr Color kOfferPopUpAction{0.2f, 0.6f, 0.3f, 1};

// The anchor is the parent's top middle, so a negative y in the position moves the text down from
// the panel's top edge: the title sits at -80, the description at -190.
engine::Text& OfferPopUpText(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size, int fontSize) {
  return Label(Anchored(parent, name, {0.5f, 1}, at, size), "Label", fontSize, engine::TextAnchor::MiddleCenter);
}

// A title, a description, a row of reward cells with their names, a discount badge, the action
// button and a close cross.
void BuildOfferPopUp(engine::GameObject& root, int rewardCells) {
  auto& popUp = root.AddComponent<ExternalOfferPopUp>();
  RectTransform& rect = FullScreen(root);
  RectTransform& dim = Stretched(rect, "ModalBlocker");
  engine::Image& dimImage = FlatImage(dim, {0, 0, 0, 0}, true);
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {920, 1000});
  FlatImage(panel, kOfferPopUpPanel, true);
  // The three positions share the panel's own anchoring at the centre of the root, so a new anchor
  // for the panel would shift them all. ShowPos is the place where the panel is built, BetweenPos
  // lies 60 above it and HidePos 1600 below it.
  auto& settings = popUp.Settings();
  settings.PanelToMove = &panel;
  settings.BackgroundImage = &dimImage;
  settings.DisableAtEnd = true;
  settings.ShowPos = {0, 0};
  settings.BetweenPos = {0, 60};
  settings.HidePos = {0, -1600};
  popUp._titleText = &OfferPopUpText(panel, "Title", {0, -80}, {780, 80}, 48);
  popUp._descriptionText = &OfferPopUpText(panel, "Description", {0, -190}, {840, 110}, 30);
  RectTransform& row = Anchored(panel, "Rewards", {0.5f, 0.5f}, {0, 20}, {860, 260});
  auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // With size control and forced expansion off, the cells keep their own size and stay packed 40
  // apart around the middle. A single cell is therefore centred, not stretched over the 860 of the
  // row.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  layout.SetSpacing(40);
  for (int k = 0; k < rewardCells; ++k) {
    RewardElement& cell = MakeRewardElement(row, "Reward" + std::to_string(k));
    // Cell and name are appended in the same pass, so index k in _rewardElements and in
    // _rewardNames means the same reward.
    popUp._rewardElements.emplace_back(&cell);
    auto& cellRect = *cell.GetComponent<RectTransform>();
    popUp._rewardNames.emplace_back(&Label(Anchored(cellRect, "Name", {0.5f, 0}, {0, -40}, {240, 50}), "Label", 26,
                                           engine::TextAnchor::MiddleCenter));
  }
  RectTransform& badge = Anchored(panel, "Discount", {1, 1}, {-120, -200}, {150, 70});
  FlatImage(badge, panel_colors::kBadgeRed);
  popUp._discountObject = &badge.GetGameObject();
  popUp._discountText = &Label(badge, "Label", 30, engine::TextAnchor::MiddleCenter);
  // TextButton hands back its label through the last argument, so the pointer may be read only
  // after the call.
  engine::Text* label = nullptr;
  popUp._actionBtn = &TextButton(panel, "ActionButton", {0.5f, 0}, {0, 120}, {460, 130}, kOfferPopUpAction, label);
  popUp._actionBtnText = label;
  engine::Text* cross = nullptr;
  popUp._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kGrey, cross);
  cross->SetText("X");
}

}  // namespace

void InstallExternalOfferPopUps(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/ExternalOffer_default", [](engine::GameObject& root) { BuildOfferPopUp(root, 3); });
  resources.AddTemplate("UI/ExternalOffer_single", [](engine::GameObject& root) { BuildOfferPopUp(root, 1); });
}

}  // namespace cairn::ui
