/*
 * Builds the four premium and gift windows in code and registers them. Each builder receives an
 * empty root, adds the window component to it, creates the widgets and stores their addresses in
 * the component's fields, through which the window later reaches them. Fixed captions are set to a
 * localization key and given a LocalizedLabel; other texts and pictures are left without content
 * here. InstallPremiumWindows() ties each builder to its template path and registers the matching
 * window type.
 */
#include "client/ui/shop/premium_install.h"

#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shop/death_trade_invitation_pop_up.h"
#include "client/ui/shop/first_purchase_reward_view.h"
#include "client/ui/shop/premium_rewards_pop_up.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/template_parts.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_window.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

using panel_colors::kPremiumCell;
using panel_colors::kPremiumGold;
using panel_colors::kPremiumPanel;

// Makes one offer cell, anchored to the bottom centre of the panel, and returns its element for
// the window to keep. Both the tooltip text and the buy button are wired here, so the two offers
// differ only in name and position.
PremiumTypeElement& BuildOffer(RectTransform& panel, const std::string& name, Vector2 at) {
  RectTransform& rect = Anchored(panel, name, {0.5f, 0}, at, {440, 260});
  FlatImage(rect, kPremiumCell);
  auto& element = rect.GetGameObject().AddComponent<PremiumTypeElement>();
  element._tooltipText = &BoxedLabel(rect, "Tooltip", {0.5f, 1}, {0, -60}, {420, 100}, 26);
  element._button = &MakeShopBuyButton(rect, {0, 20}, {360, 100});
  return element;
}

void BuildPremiumWindow(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Backdrop"), {0, 0, 0, 0.8f}, true);
  auto& window = root.AddComponent<PremiumWindow>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {1000, 1500});
  FlatImage(panel, kPremiumPanel, true);
  engine::Text& title = BoxedLabel(panel, "Title", {0.5f, 1}, {0, -60}, {800, 80}, 48);
  // The label's text is the key itself, set before LocalizedLabel is added so that the component
  // starts with the key in place.
  title.SetText("premium_window_title_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  window._closeBtn = &CloseCross(panel);
  RectTransform& art = Anchored(panel, "Illustration", {0.5f, 1}, {0, -300}, {900, 360});
  // The substrate fills the whole 900 by 360 area, while the picture keeps a fixed 320 by 320 in
  // its middle.
  window._illustrationBg = &FlatImage(Stretched(art, "Substrate"), Color::White());
  window._illustration = &FlatPicture(art, "Picture", {0.5f, 0.5f}, {0, 0}, {320, 320}, Color::White());

  RectTransform& status = Anchored(panel, "Status", {0.5f, 1}, {0, -530}, {900, 110});
  auto& statusView = status.GetGameObject().AddComponent<PremiumStatusView>();
  statusView._label = &BoxedLabel(status, "State", {0.5f, 1}, {0, -25}, {900, 50}, 34);
  statusView._timer = &BoxedLabel(status, "Timer", {0.5f, 0}, {0, 25}, {900, 50}, 30);
  window._premiumStatus = &statusView;

  RectTransform& benefits = Anchored(panel, "Benefits", {0.5f, 1}, {0, -800}, {900, 380});
  auto& column = benefits.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // With size control and expansion off, the group only places the lines and each keeps its own
  // 860 by 80. Four lines take 4 * 80 + 3 * 12 = 356 of the 380 units of height; a fifth would
  // need 448 and run over.
  column.SetChildControlWidth(false);
  column.SetChildControlHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(12);
  window._benefitsRoot = &benefits;
  // The template line lives outside the benefits column, so the layout group does not count it as
  // one of the lines.
  RectTransform& templates = Anchored(panel, "Templates", {0.5f, 0.5f}, {0, 0}, {10, 10});
  RectTransform& line = Anchored(templates, "Benefit", {0.5f, 0.5f}, {0, 0}, {860, 80});
  FlatImage(line, kPremiumCell);
  auto& benefit = line.GetGameObject().AddComponent<BenefitElement>();
  benefit._icon = &FlatPicture(line, "Icon", {0, 0.5f}, {50, 0}, {64, 64}, Color::White());
  engine::Text& description = Label(Anchored(line, "Description", {0, 0.5f}, {110, 0}, {740, 70}), "Label", 30,
                                     engine::TextAnchor::MiddleLeft);
  benefit._description = &description;
  // The fitter sits on the label's own object, not on the line, and the element keeps a pointer to
  // it next to the text.
  benefit._bgFitter = &description.GetGameObject().AddComponent<BGTextFitter>();
  // Switched off so that the pattern itself is not seen; the window still reaches it through
  // _benefitTemplate.
  line.GetGameObject().SetActive(false);
  window._benefitTemplate = &benefit;

  // The offers are 480 units apart and 440 wide, which leaves a gap of 40. Wider cells need new
  // positions too.
  window._mainPremiumElement = &BuildOffer(panel, "MainOffer", {-240, 60});
  window._addPremiumElement = &BuildOffer(panel, "AdditionalOffer", {240, 60});
}

void BuildPremiumRewardsPopUp(engine::GameObject& root) {
  auto& popUp = root.AddComponent<PremiumRewardsPopUp>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, popUp, {960, 700}, kPremiumPanel, &blocker);
  // The helper hands the blocker back through the pointer argument, so it can be stored only after
  // the call.
  popUp._modalBlocker = blocker;
  popUp._crossButton = &CloseCross(panel);
  engine::Text& title = BoxedLabel(panel, "Title", {0.5f, 1}, {0, -70}, {800, 80}, 44);
  title.SetText("premium_rewards_title_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  RectTransform& row = Anchored(panel, "Rewards", {0.5f, 0.5f}, {0, 20}, {860, 200});
  auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // The cells keep the size they are made with; the group only centres them in the row, 30 units
  // apart.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  layout.SetSpacing(30);
  popUp._layoutGroup = &layout;
  // Creates Reward0 to Reward3 in the row and stores them in the same order, so the index in the
  // list is also the place in the row.
  for (int k = 0; k < 4; ++k) popUp._rewardsElements.emplace_back(&MakeRewardElement(row, "Reward" + std::to_string(k)));
  engine::Text* mailLabel = nullptr;
  popUp._mailBtn = &TextButton(panel, "MailButton", {0.5f, 0}, {0, 90}, {420, 110}, kPremiumGold, mailLabel);
  // TextButton() sets mailLabel through its reference argument; before that call the pointer is
  // null.
  mailLabel->SetText("premium_rewards_mail_btn_key");
  mailLabel->GetGameObject().AddComponent<LocalizedLabel>();
}

void BuildFirstPurchaseRewardView(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  auto& view = root.AddComponent<FirstPurchaseRewardView>();
  RectTransform& dim = Stretched(rect, "ModalBlocker");
  FlatImage(dim, panel_colors::kShade, true);
  // The dimmed layer is itself the button, so a click on it reaches the view without a separate
  // widget.
  view._modalblockerButton = &dim.GetGameObject().AddComponent<engine::Button>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {980, 1100});
  FlatImage(panel, kPremiumPanel, true);
  engine::Text& title = BoxedLabel(panel, "Title", {0.5f, 1}, {0, -60}, {900, 80}, 46);
  title.SetText("first_purchase_title_key");
  title.GetGameObject().AddComponent<LocalizedLabel>();
  view._mainImage = &FlatPicture(panel, "MainImage", {0.5f, 1}, {0, -280}, {420, 300}, Color::White());
  // _titleText points to the label named "Description". The label named "Title" above has a fixed
  // key and is not stored in the view.
  view._titleText = &BoxedLabel(panel, "Description", {0.5f, 1}, {0, -480}, {900, 80}, 32);
  // One cell per reward of the gift.
  for (int k = 0; k < 3; ++k) {
    // Under the description, above the button.
    RectTransform& cell = Anchored(panel, "Reward" + std::to_string(k), {0.5f, 0.5f}, {-300.0f + 300.0f * k, -160}, {260, 300});
    // Cells stand at x = -300, 0 and 300 and are 260 wide, so 40 units stay between them. Each
    // pass adds one item to each of the four lists, so the same index means the same cell in all
    // of them; a part skipped for one cell would shift the rest.
    FlatImage(cell, kPremiumCell, true);
    view._rewardImages.emplace_back(&FlatPicture(cell, "Icon", {0.5f, 1}, {0, -100}, {160, 160}, Color::White()));
    // The hint touch is added to the whole cell rather than to the icon.
    view._rewardsTouches.emplace_back(&cell.GetGameObject().AddComponent<ImmediateHintTouch>());
    view._rewardCounts.emplace_back(&BoxedLabel(cell, "Count", {1, 1}, {-40, -170}, {120, 40}, 30));
    view._rewardTitles.emplace_back(&BoxedLabel(cell, "Title", {0.5f, 0}, {0, 45}, {250, 60}, 26));
  }
  engine::Text* label = nullptr;
  view._button = &TextButton(panel, "Button", {0.5f, 0}, {0, 100}, {440, 120}, kPremiumGold, label);
  // Unlike the other text buttons here, this one gets no key: its label is handed to the view with
  // no caption set.
  view._buttonText = label;
}

void BuildDeathInvitation(engine::GameObject& root) {
  auto& popUp = root.AddComponent<DeathTradeInvitationPopUp>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, popUp, {900, 1000}, kPremiumPanel, &blocker);
  popUp._modalBlocker = blocker;
  popUp._closeButton = &CloseCross(panel);
  // Title, picture and description are left blank and only their pointers are stored; just the two
  // buttons have fixed captions.
  popUp._title = &BoxedLabel(panel, "Title", {0.5f, 1}, {0, -70}, {760, 80}, 44);
  popUp._image = &FlatPicture(panel, "Image", {0.5f, 0.5f}, {0, 120}, {360, 360}, Color::White());
  popUp._description = &BoxedLabel(panel, "Description", {0.5f, 0.5f}, {0, -150}, {800, 120}, 32);
  engine::Text* label = nullptr;
  popUp._takeButton = &TextButton(panel, "TakeButton", {0.5f, 0}, {0, 100}, {400, 120}, kPremiumGold, label);
  // The same label variable serves both buttons and the next TextButton() call overwrites it, so
  // this caption must be finished first.
  label->SetText("death_invitation_take_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  // Takes the same anchor, offset and size as the take button, so the two cover each other if both
  // are active. The pop-up holds a pointer to each.
  popUp._shopButton = &TextButton(panel, "ShopButton", {0.5f, 0}, {0, 100}, {400, 120}, kPremiumGold, label);
  label->SetText("death_invitation_shop_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
}

}  // namespace

// Templates go to the application's resources and types to the world's registry. A window added
// here needs both entries: the path with its builder, and the type.
void InstallPremiumWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/PremiumWindow", BuildPremiumWindow);
  resources.AddTemplate("UI/PremiumRewardsPopUp", BuildPremiumRewardsPopUp);
  resources.AddTemplate("UI/FirstPurchaseRewardView", BuildFirstPurchaseRewardView);
  resources.AddTemplate("UI/DeathTradeInvitationPopUp", BuildDeathInvitation);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<PremiumWindow>();
  types.Register<PremiumRewardsPopUp>();
  types.Register<FirstPurchaseRewardView>();
  types.Register<DeathTradeInvitationPopUp>();
}

}  // namespace cairn::ui
