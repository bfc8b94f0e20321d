/*
 * Builds the shop's windows, pop-ups, cells and HUD button in code, as trees of rects with
 * components on them. InstallShop hands the window builders to the resources under their "UI/..."
 * names and registers the window types; it builds no window itself. A window builder gets a root
 * object, attaches the window component, creates the children and stores their addresses in the
 * component's fields. The smaller builders (buy button, ribbon, limit, timer, cells) work the same
 * way and return the component, so the windows share one look. Fields are filled only after
 * AddComponent has returned, so a component can't count on them while it is being attached.
 */
#include "client/ui/counter_badge_template.h"
#include "client/ui/shop/shop_install.h"

#include <string>
#include <utility>

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shop/shop_button.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

using panel_colors::kBackdrop;
using panel_colors::kCell;
using panel_colors::kGreen;
using panel_colors::kTab;
// Wide enough for one 980 cell, two of 480 or three of 320 (960 in both cases), and 40 narrower
// than the list that scrolls it. A wider cell or row has to be checked against both numbers.
constexpr float kRowWidth = 1000;

// The caption comes from a key, so its length changes with the language; the label is made to
// shrink, and the given size is the one it starts from.
engine::Text& KeyLabel(RectTransform& parent, const std::string& name, const std::string& key, int size) {
  return ShrinkToFit(KeyText(parent, name, key, size));
}

// The buy button: its picture, the price (with the old price under it), the coin and advert
// icons and the discount sticker.
ShopElementButton& BuildBuyButton(RectTransform& parent, Vector2 at, Vector2 size) {
  // The part sizes derive from the button's own width. A 320 wide shop cell asks for a 260 wide
  // button (320 - 60), and the stripe along its bottom becomes 236 (260 - 24). The icons and the
  // sticker have fixed sizes, so a much smaller button needs them looked at too.
  RectTransform& rect = Anchored(parent, "BuyButton", {0.5f, 0}, at, size);
  FlatImage(rect, kGreen, true);
  // The tinted picture: a stripe along the bottom, white when the entry can be bought.
  engine::Image& display = FlatPicture(rect, "Display", {0.5f, 0}, {0, 6}, {size.x - 24, 8}, Color::White());
  auto& button = rect.GetGameObject().AddComponent<engine::Button>();
  // The price covers the whole button and is centred in it, while the icons stand at the left
  // edge. It is kept out of the pointer's hit tests below, so a press lands on the button's own
  // picture and not on the text.
  RectTransform& priceRect = Stretched(rect, "Price");
  engine::RichText& price = priceRect.GetGameObject().AddComponent<engine::RichText>();
  price.SetFontSize(34);
  price.SetColor(Color::White());
  price.SetAlignment(engine::TextAnchor::MiddleCenter);
  price.SetRaycastTarget(false);
  engine::Image& coin = FlatPicture(rect, "CoinIcon", {0, 0.5f}, {34, 0}, {44, 44}, {1, 0.8f, 0.2f, 1});
  engine::Image& ads = FlatPicture(rect, "AdsIcon", {0, 0.5f}, {16, 0}, {48, 48}, {0.9f, 0.9f, 1, 1});
  RectTransform& sticker = Anchored(rect, "Discount", {1, 1}, {-10, 30}, {110, 50});
  FlatImage(sticker, panel_colors::kBadgeRed);
  engine::Text& discount = Label(sticker, "Label", 28, engine::TextAnchor::MiddleCenter);
  // Hidden from the start, so a button that never gets a discount shows no empty red sticker.
  sticker.GetGameObject().SetActive(false);
  // Attached last, when the parts it refers to exist. The ads sprite and the three colours are not
  // set here: the colours keep the defaults of the class, whose white for a buyable entry matches
  // the stripe's first colour.
  auto& shopButton = rect.GetGameObject().AddComponent<ShopElementButton>();
  shopButton._btn = &button;
  shopButton._priceText = &price;
  shopButton._discountText = &discount;
  shopButton._discountSticker = &sticker.GetGameObject();
  shopButton._buttonDisplay = &display;
  shopButton._adsIcon = &ads;
  shopButton._countIcon = &coin;
  return shopButton;
}

// The ribbon's place is given by its top left corner, measured from the parent's top left corner.
ShopItemRibbon& BuildRibbon(RectTransform& parent, Vector2 at) {
  RectTransform& rect = Anchored(parent, "Ribbon", {0, 1}, at, {170, 44});
  // With the pivot in the same corner as the anchor, the offset moves the corner and not the
  // middle. At {8, -8} the ribbon covers 8 to 178 across and 8 to 52 down from the cell's corner.
  rect.SetPivot({0, 1});
  engine::Image& image = FlatImage(rect, {0.1f, 0.1f, 0.12f, 0.85f});
  engine::Text& text = ShrinkToFit(Label(rect, "Label", 28, engine::TextAnchor::MiddleCenter));
  // Only the picture and the label are wired. The colour table keeps the six defaults of
  // ShopRibbonColors, and the sprite table starts out empty.
  auto& ribbon = rect.GetGameObject().AddComponent<ShopItemRibbon>();
  ribbon._image = &image;
  ribbon._textLabel = &text;
  return ribbon;
}

// Takes the parent's full width and insets from it: for a 320 wide cell the strip is 280 and its
// backing 240. The label is shrunk to fit, since the limit text is not known here.
ShopItemLimit& BuildLimit(RectTransform& parent, Vector2 at, float width) {
  RectTransform& rect = Anchored(parent, "Limit", {0.5f, 0}, at, {width - 40, 34});
  engine::Image& border = FlatPicture(rect, "Border", {0, 0.5f}, {6, 0}, {12, 40}, {0.8f, 0.6f, 0.2f, 1});
  engine::Image& back = FlatPicture(rect, "Back", {0.5f, 0.5f}, {0, 0}, {width - 80, 40}, {0.3f, 0.25f, 0.15f, 0.8f});
  engine::Text& text = ShrinkToFit(Label(rect, "Label", 26, engine::TextAnchor::MiddleCenter));
  auto& limit = rect.GetGameObject().AddComponent<ShopItemLimit>();
  limit._leftBorder = &border;
  limit._textImage = &back;
  limit._text = &text;
  return limit;
}

// Hangs from the parent's top right corner, with the pivot in that corner too, so a 200 wide timer
// ends 8 short of the right edge and grows to the left if it is widened.
SpecialOfferTimer& BuildTimer(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "Timer", {1, 1}, {-8, -8}, {200, 44});
  rect.SetPivot({1, 1});
  // Number and text share one strip with the same size and alignment, so either reads from the
  // same place. SpecialOfferTimer holds both and decides what they say.
  engine::Text& number = Label(rect, "Number", 28, engine::TextAnchor::MiddleRight);
  engine::Text& text = Label(rect, "Text", 28, engine::TextAnchor::MiddleRight);
  auto& timer = rect.GetGameObject().AddComponent<SpecialOfferTimer>();
  timer._timerNumber = &number;
  timer._timerText = &text;
  return timer;
}

// A shop entry's cell of the given size with its reward cells in a row.
constexpr float kRewardSide = 92;
// Makes a complete but unbound cell; it shows an entry only after Setup and Draw. The cell comes
// back inactive, as a template should, so a caller that shows it directly must activate it, as
// BuildBuyPet does. No cell-wide button is made: the click belongs to the buy button, which
// ClickButton is overridden for.
DropShopElement& BuildDropCell(RectTransform& parent, const std::string& name, Vector2 size, int rewardCells,
                               bool withDescription) {
  RectTransform& rect = Anchored(parent, name, {0.5f, 0.5f}, {0, 0}, size);
  FlatImage(rect, kCell);
  engine::Image& background = FlatImage(Stretched(rect, "Background"), Color::White());
  // Stays off until an entry brings a background picture; an enabled image without one would cover
  // the cell with plain white.
  background.SetEnabled(false);
  auto& element = rect.GetGameObject().AddComponent<DropShopElement>();
  element._rectTransform = &rect;
  element._backgroundSubstrate = &background;
  element._nameText = &ShrinkToFit(
      Label(Anchored(rect, "Name", {0.5f, 1}, {0, -60}, {size.x - 20, 50}), "Label", 34, engine::TextAnchor::MiddleCenter));
  // Without a description the field stays empty, so code that reaches for _descriptionWrapper has
  // to allow for a cell that has none.
  if (withDescription) {
    element._descriptionWrapper =
        &ShrinkToFit(Label(Anchored(rect, "Description", {0.5f, 1}, {0, -108}, {size.x - 30, 38}), "Label", 24,
                           engine::TextAnchor::MiddleCenter));
  }
  // Picture and portrait stand in the same place, the portrait narrower (75 against 100). The
  // portrait starts disabled so that the two don't lie over each other.
  element._defaultImage = &FlatPicture(rect, "Picture", {0.5f, 0}, {0, 272}, {100, 100}, Color::White());
  element._portraitImage = &FlatPicture(rect, "Portrait", {0.5f, 0}, {0, 272}, {75, 100}, Color::White());
  element._portraitImage->SetEnabled(false);
  element._rewardTitle = &ShrinkToFit(
      Label(Anchored(rect, "RewardTitle", {0.5f, 0}, {0, 242}, {size.x - 20, 28}), "Label", 24, engine::TextAnchor::MiddleCenter), 14);
  // The lower parts are stacked by hand from the bottom edge: button 16 + 90 = 106, limit 112 + 34
  // = 146, rewards 148 + 92 = 240, reward title 242 + 28 = 270, picture from 272. The gaps are 2
  // to 6, so a change of one height means moving the parts above it.
  RectTransform& cells = Anchored(rect, "Rewards", {0.5f, 0}, {0, 148}, {size.x - 20, kRewardSide});
  auto& row = cells.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // The cells keep their own size and are not spread out, so a short row stays together in the
  // middle. Three take 3 * 92 + 2 * 8 = 292, which still fits the 300 of a 320 wide cell; four
  // take 392 and need a wider one.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  row.SetSpacing(8);
  // The number of cells is fixed here and sets how many rewards can be shown side by side; the
  // vector keeps them in the order of the row.
  for (int k = 0; k < rewardCells; ++k) {
    RewardElement& cell = MakeRewardElement(cells, "Reward" + std::to_string(k), kRewardSide);
    element._rewardElements.emplace_back(&cell);
  }
  element._ribbon = &BuildRibbon(rect, {8, -8});
  element._limit = &BuildLimit(rect, {0, 112}, size.x);
  element._specialOfferTimer = &BuildTimer(rect);
  element._elemBtn = &BuildBuyButton(rect, {0, 16}, {size.x - 60, 90});
  element.useRedrawLogic = true;
  rect.GetGameObject().SetActive(false);
  return element;
}

// The premium entry's cell is a plain BaseShopElement: the whole cell is the button, so the base
// ClickButton serves. It has no price, ribbon, limit, timer or reward cells, and
// _backgroundSubstrate stays empty, a case SetBackgroundImage answers with false. Like the shop
// entry cells it is returned inactive.
BaseShopElement& BuildPremiumCell(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "PremiumElement", {0.5f, 0.5f}, {0, 0}, {480, 520});
  FlatImage(rect, {0.3f, 0.22f, 0.1f, 1}, true);
  auto& element = rect.GetGameObject().AddComponent<BaseShopElement>();
  element._rectTransform = &rect;
  element._elementBtn = &rect.GetGameObject().AddComponent<engine::Button>();
  element._nameText = &Label(Anchored(rect, "Name", {0.5f, 1}, {0, -60}, {460, 50}), "Label", 34, engine::TextAnchor::MiddleCenter);
  element._descriptionWrapper =
      &Label(Anchored(rect, "Description", {0.5f, 0}, {0, 80}, {440, 80}), "Label", 26, engine::TextAnchor::MiddleCenter);
  element._defaultImage = &FlatPicture(rect, "Picture", {0.5f, 0.5f}, {0, 20}, {220, 220}, Color::White());
  rect.GetGameObject().SetActive(false);
  return element;
}

// One tab: the kind of shop entries it stands for and its caption key, which also goes into the
// name of the tab's object.
struct TabInfo {
  Shop::ShopType Type;
  const char* Key;
};
// The order here is the order on screen, left to right and top row first. BuildTabs places five in
// a row, so moving an entry moves its tab.
constexpr TabInfo kTabs[] = {
    {Shop::ShopType::Special, "shop_tab_special_key"},     {Shop::ShopType::SpecialOffer, "shop_tab_offers_key"},
    {Shop::ShopType::Resources, "shop_tab_resources_key"}, {Shop::ShopType::Equip, "shop_tab_equip_key"},
    {Shop::ShopType::Imperials, "shop_tab_coins_key"},     {Shop::ShopType::Exp, "shop_tab_exp_key"},
    {Shop::ShopType::Transport, "shop_tab_transport_key"}, {Shop::ShopType::Free, "shop_tab_free_key"},
    {Shop::ShopType::Pets, "shop_tab_pets_key"},
};

// A counter badge that starts hidden, so nothing shows until its owner has something to count. The
// canvas group is added here and handed to the badge, since CounterBadge's result is wired no
// further.
CounterUnit& BuildBadge(RectTransform& parent, Vector2 anchor, Vector2 at) {
  CounterUnit& badge = CounterBadge(parent, anchor, at, 44, 30);
  badge._canvasGroup = &badge.GetGameObject().AddComponent<engine::CanvasGroup>();
  badge.GetGameObject().SetActive(false);
  return badge;
}

// Lays the tabs out by hand in two rows and gives the window their toggle group. Each tab object
// carries the engine's toggle, a canvas group and a ShopTypeToggle that ties both to its shop
// type.
void BuildTabs(RectTransform& root, ShopUI& window) {
  RectTransform& strip = Anchored(root, "Tabs", {0.5f, 1}, {0, -150}, {1060, 180});
  auto& group = strip.GetGameObject().AddComponent<ShopTypeToggleGroup>();
  constexpr float kW = 200;
  constexpr float kH = 80;
  int index = 0;
  for (const TabInfo& tab : kTabs) {
    // Five columns with a step of 210: x runs -420, -210, 0, 210, 420, which with 200 wide tabs
    // reaches 520 to each side, inside the strip's 530. Index 7 gives column 2 of the lower row,
    // {0, -45}. There are only two rows: an index of 10 would land on the place of index 5.
    const float x = -420.0f + static_cast<float>(index % 5) * (kW + 10);
    const float y = index < 5 ? 45.0f : -45.0f;
    RectTransform& rect = Anchored(strip, std::string("Tab_") + tab.Key, {0.5f, 0.5f}, {x, y}, {kW, kH});
    FlatImage(rect, kTab, true);
    auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
    auto& canvasGroup = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    KeyLabel(rect, "Label", tab.Key, 28);
    auto& shopToggle = rect.GetGameObject().AddComponent<ShopTypeToggle>();
    shopToggle._toggle = &toggle;
    shopToggle._shopType = tab.Type;
    shopToggle._canvasGroup = &canvasGroup;
    // Hung half past the tab's right edge, clear of its caption in every language.
    shopToggle._poi = &BuildBadge(rect, {1, 1}, {22, 0});
    ++index;
  }
  window._toggles = &group;
}

// Puts the main window together: title and buttons, tabs, the scrolled list, and the hidden
// templates the list is filled from. The list's content starts empty, and no shop entry is read
// here.
void BuildShopWindow(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Backdrop"), kBackdrop, true);
  auto& window = root.AddComponent<ShopUI>();

  KeyLabel(Anchored(rect, "Title", {0.5f, 1}, {0, -50}, {700, 80}), "Label", "shop_title_key", 52);
  engine::Text* closeLabel = nullptr;
  // TextButton returns the button and hands its label back through the last argument, so the
  // pointer is valid only after the call. "X" is a literal, not a key, and gets no LocalizedLabel.
  window._closeBtn = &TextButton(rect, "CloseButton", {1, 1}, {-70, -55}, {100, 90}, panel_colors::kGrey, closeLabel);
  closeLabel->SetText("X");
  // The way from the shop to the mail storage, with its badge for unseen mail.
  engine::Text* mailLabel = nullptr;
  engine::Button& mail = TextButton(rect, "MailButton", {0, 1}, {80, -55}, {140, 90}, kTab, mailLabel);
  // The text set here is a key. It is in place before LocalizedLabel is attached, the same order
  // as for the other keyed buttons in the pop-ups.
  mailLabel->SetText("shop_mail_btn_key");
  ShrinkToFit(*mailLabel);
  mailLabel->GetGameObject().AddComponent<LocalizedLabel>();
  auto& mailButton = mail.GetGameObject().AddComponent<ShopMailBtn>();
  mailButton._btn = &mail;
  // Hung over the button's corner, clear of "Mail".
  mailButton._poi = &BuildBadge(*mail.GetComponent<RectTransform>(), {1, 1}, {22, 22});
  BuildTabs(rect, window);

  RectTransform& list = Anchored(rect, "List", {0.5f, 0}, {0, 30}, {1040, 1540});
  FlatImage(list, panel_colors::kPanel, true);
  // Clips the rows to the list's rect, so cells scrolled past its edge don't show over the tabs.
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(list, "Content", {0.5f, 1}, {0, 0}, {kRowWidth, 10});
  // The pivot on the top edge keeps the first row in place when the content's height changes: the
  // growth goes downwards. The height of 10 is just a start value.
  content.SetPivot({0.5f, 1});
  auto& column = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The column sets only positions, not sizes: rows keep their height and stay at the top with 16
  // between them, even when there are too few to fill the list.
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(16);
  column.SetPadding({0, 0, 16, 16});
  engine::ScrollRect& scroll = ScrollingList(list, content);
  window._elementsScrollRect = &scroll;

  RectTransform& pattern = Anchored(list, "EmptyPattern", {0.5f, 0.5f}, {0, 0}, {800, 200});
  KeyLabel(pattern, "Label", "shop_empty_tab_key", 36);
  window._bgPattern = &pattern.GetGameObject();

  // The templates and the made cells live hidden in the window, outside the scrolled content;
  // the layout moves the shown cells into its rows.
  RectTransform& templates = Anchored(rect, "Templates", {0.5f, 0.5f}, {0, 0}, {kRowWidth, 10});
  // As high as the cells it carries (520). If the cells get another height, this number has to
  // follow, or rows will overlap or gape in the column.
  RectTransform& rowRect = Anchored(templates, "Row", {0.5f, 0.5f}, {0, 0}, {kRowWidth, 520});
  auto& rowLayout = rowRect.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  rowLayout.SetChildControlWidth(false);
  rowLayout.SetChildControlHeight(false);
  rowLayout.SetChildForceExpandWidth(false);
  rowLayout.SetChildForceExpandHeight(false);
  rowLayout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  auto& row = rowRect.GetGameObject().AddComponent<ShopHorizontalGroup>();
  rowRect.GetGameObject().SetActive(false);
  auto& layout = content.GetGameObject().AddComponent<ShopElementLayout>();
  layout._groupTemplate = &row;
  window._shopElementLayout = &layout;

  // The sizes follow the row: 980 fills it alone, 480 goes in pairs, 320 in threes. Cells of 480
  // and more have a description; the 320 wide ones leave it out. The count is the number of reward
  // cells, so it limits what an entry of that kind can show.
  window._bigElement = &BuildDropCell(templates, "BigElement", {980, 520}, 4, true);
  window._middleElement = &BuildDropCell(templates, "MiddleElement", {480, 520}, 3, true);
  window._smallElement = &BuildDropCell(templates, "SmallElement", {320, 520}, 2, false);
  window._imperialElement = &BuildDropCell(templates, "ImperialElement", {320, 520}, 1, false);
  window._baseElement = &BuildDropCell(templates, "BaseElement", {480, 520}, 2, true);
  window._withDescriptionElement = &BuildDropCell(templates, "WithDescriptionElement", {480, 520}, 3, true);
  window._noAdsElement = &BuildDropCell(templates, "NoAdsElement", {320, 520}, 2, false);
  window._premiumElement = &BuildPremiumCell(templates);
  RectTransform& cells = Anchored(rect, "Cells", {0.5f, 0.5f}, {0, 0}, {kRowWidth, 10});
  window._contentRoot = &cells;
}

// The purchase question with the item's cell, its price and the two answers. SlidingPopUpPanel
// makes the panel and fills in the blocker button, which is why the window's field is set after
// that call.
void BuildConfirm(engine::GameObject& root) {
  auto& window = root.AddComponent<ConfirmBuyForInternalUi>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, window, {860, 900}, panel_colors::kPanel, &blocker);
  window._modalBlockerButton = blocker;
  window._titleText = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -60}, {800, 70}), "Label", 44, engine::TextAnchor::MiddleCenter);
  window._shortDescText =
      &Label(Anchored(panel, "Description", {0.5f, 1}, {0, -140}, {800, 80}), "Label", 28, engine::TextAnchor::MiddleCenter);
  constexpr float kItemCell = 300;
  RectTransform& iconRect = Anchored(panel, "Item", {0.5f, 0.5f}, {0, 40}, {kItemCell, kItemCell});
  // What is bought comes whole: no durability bar.
  const ItemCellParts item = BuildItemCellParts(iconRect, kItemCell, {.Durability = false});
  window._rarityImage = item.Rarity;
  window._itemIcon = item.Icon;
  window._itemCount = item.Count;
  RectTransform& priceRect = Anchored(panel, "Price", {0.5f, 0}, {0, 230}, {400, 70});
  FlatPicture(priceRect, "Coin", {0, 0.5f}, {40, 0}, {56, 56}, {1, 0.8f, 0.2f, 1});
  window._itemPrice = &Label(priceRect, "Label", 44, engine::TextAnchor::MiddleCenter);
  engine::Text* label = nullptr;
  // One label pointer serves both buttons: each TextButton call overwrites it, so a button's text
  // and LocalizedLabel must be set before the next button is made. The buttons stand 180 to either
  // side of the middle and are 320 wide, which leaves 40 between them.
  window._okButton = &TextButton(panel, "OkButton", {0.5f, 0}, {180, 80}, {320, 110}, kGreen, label);
  label->SetText("shop_buy_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  window._cancelButton = &TextButton(panel, "CancelButton", {0.5f, 0}, {-180, 80}, {320, 110}, panel_colors::kGrey, label);
  label->SetText("cancel_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
}

// The same question without the item's cell and description, on a lower panel (560 against 900).
// The button row repeats the numbers of BuildConfirm, so a change to one is normally wanted in the
// other.
void BuildConfirmWithoutIcon(engine::GameObject& root) {
  auto& window = root.AddComponent<ConfirmBuyForInternalUiWithoutIcon>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, window, {860, 560}, panel_colors::kPanel, &blocker);
  window._modalBlockerButton = blocker;
  window._titleText = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -70}, {800, 90}), "Label", 44, engine::TextAnchor::MiddleCenter);
  RectTransform& priceRect = Anchored(panel, "Price", {0.5f, 0.5f}, {0, 20}, {400, 80});
  FlatPicture(priceRect, "Coin", {0, 0.5f}, {40, 0}, {56, 56}, {1, 0.8f, 0.2f, 1});
  window._itemPrice = &Label(priceRect, "Label", 44, engine::TextAnchor::MiddleCenter);
  engine::Text* label = nullptr;
  window._okButton = &TextButton(panel, "OkButton", {0.5f, 0}, {180, 80}, {320, 110}, kGreen, label);
  label->SetText("shop_buy_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  window._cancelButton = &TextButton(panel, "CancelButton", {0.5f, 0}, {-180, 80}, {320, 110}, panel_colors::kGrey, label);
  label->SetText("cancel_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
}

// A window with up to three offers next to each other, each with its reward, description and own
// buy button.
void BuildMultiPack(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Backdrop"), panel_colors::kShade, true);
  auto& window = root.AddComponent<MultiPackWindow>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {1020, 900});
  FlatImage(panel, panel_colors::kPanel, true);
  window._title = &Label(Anchored(panel, "Title", {0.5f, 1}, {0, -60}, {900, 70}), "Label", 44, engine::TextAnchor::MiddleCenter);
  engine::Text* cross = nullptr;
  window._crossButton = &TextButton(panel, "CrossButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kGrey, cross);
  cross->SetText("X");
  for (int k = 0; k < 3; ++k) {
    // The middles are at -330, 0 and 330. With a width of 310 that leaves 20 between the options
    // and reaches 485 to each side, inside the panel's 510. A fourth would stand outside the
    // panel.
    RectTransform& option = Anchored(panel, "Option" + std::to_string(k + 1), {0.5f, 0.5f}, {-330.0f + 330.0f * k, -40}, {310, 640});
    FlatImage(option, kCell);
    auto& element = option.GetGameObject().AddComponent<MultiPackWindowElement>();
    constexpr float kRewardCell = 170;
    loot_box::RewardElement& reward =
        loot_box::BuildRewardCell(Anchored(option, "Reward", {0.5f, 1}, {0, -130}, {kRewardCell, kRewardCell}), kRewardCell);
    reward._itemCount = 0;
    reward._disableLongTap = true;
    element._rewardElement = &reward;
    element._description =
        &Label(Anchored(option, "Description", {0.5f, 0.5f}, {0, -40}, {290, 160}), "Label", 26, engine::TextAnchor::MiddleCenter);
    element._buyButton = &BuildBuyButton(option, {0, 30}, {270, 100});
    // Options start hidden, so a pack with fewer than three shows no empty ones; whoever fills an
    // option has to activate it.
    option.GetGameObject().SetActive(false);
    window._multiPackElements.emplace_back(&element);
  }
}

// Shows one ordinary shop entry cell in a pop-up of its own, instead of a separate layout for
// pets.
void BuildBuyPet(engine::GameObject& root) {
  auto& window = root.AddComponent<BuyPetPopUp>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, window, {600, 760}, panel_colors::kPanel, &blocker);
  window._modalBlocker = blocker;
  engine::Text* cross = nullptr;
  window._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-50, -50}, {80, 80}, panel_colors::kGrey, cross);
  cross->SetText("X");
  DropShopElement& cell = BuildDropCell(panel, "PetElement", {480, 520}, 2, true);
  // BuildDropCell puts the cell in the middle. Moved down by 40, it leaves 160 of the 760 high
  // panel free above it for the close button, and 80 below.
  cell.GetComponent<RectTransform>()->SetAnchoredPosition({0, -40});
  // BuildDropCell returns its cell inactive for use as a template. This one is shown itself, so it
  // must be switched on or the pop-up would come up empty.
  cell.GetGameObject().SetActive(true);
  window._shopElement = &cell;
}

// The purchase of one resource with a choice of multiplier. It holds one reward element for an
// item and one for coins, and a dropdown for the multiplier; the options of the dropdown are not
// set here.
void BuildBuySingle(engine::GameObject& root) {
  auto& window = root.AddComponent<BuySingleShopResourceWindow>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, window, {800, 900}, panel_colors::kPanel, &blocker);
  auto& titleRect = Anchored(panel, "Title", {0.5f, 1}, {0, -60}, {740, 70});
  window._titleText = &RichLabel(titleRect, "Label", 44, engine::TextAnchor::MiddleCenter);
  window._descriptionText =
      &Label(Anchored(panel, "Description", {0.5f, 1}, {0, -140}, {740, 80}), "Label", 28, engine::TextAnchor::MiddleCenter);
  RectTransform& rewards = Anchored(panel, "Rewards", {0.5f, 0.5f}, {0, 60}, {400, 200});
  window._rewardElement = &MakeRewardElement(rewards, "Item");
  window._rewardElementCoin = &MakeRewardElement(rewards, "Coin");
  RectTransform& dropRect = Anchored(panel, "Multiplier", {0.5f, 0}, {0, 260}, {300, 70});
  FlatImage(dropRect, kTab, true);
  auto& dropdown = dropRect.GetGameObject().AddComponent<engine::Dropdown>();
  dropdown.SetCaptionText(&Label(dropRect, "Caption", 32, engine::TextAnchor::MiddleCenter));
  DropDownList(dropdown, 3, 32, panel_colors::kPanel, kTab);
  window._multiplyDropdown = &dropdown;
  engine::Text* buyLabel = nullptr;
  engine::Button& buy = TextButton(panel, "BuyButton", {0.5f, 0}, {0, 100}, {360, 110}, kGreen, buyLabel);
  // TextButton always brings a plain label. The price needs a rich text, so the plain one is
  // hidden and the rich label below takes its place on the button.
  buyLabel->GetGameObject().SetActive(false);
  window._buyBtn = &buy;
  window._priceText = &RichLabel(*buy.GetComponent<RectTransform>(), "Price", 36, engine::TextAnchor::MiddleCenter);
  engine::Text* cross = nullptr;
  window._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-50, -50}, {80, 80}, panel_colors::kGrey, cross);
  cross->SetText("X");
}

}  // namespace

// The builders above sit in an unnamed namespace and can't be called from other source files.
// These forwards give other windows the same parts, so a change to a builder shows in those
// windows too.
ShopElementButton& MakeShopBuyButton(RectTransform& parent, Vector2 at, Vector2 size) {
  return BuildBuyButton(parent, at, size);
}
ShopItemRibbon& MakeShopRibbon(RectTransform& parent, Vector2 at) { return BuildRibbon(parent, at); }
ShopItemLimit& MakeShopLimit(RectTransform& parent, Vector2 at, float width) { return BuildLimit(parent, at, width); }
// Takes only the cell, since the timer's place in the top right corner and its size are fixed in
// BuildTimer.
SpecialOfferTimer& MakeOfferTimer(RectTransform& cell) { return BuildTimer(cell); }

// Run once per world before a shop window is asked for. A new shop window needs both steps: its
// builder added as a template and its type registered.
void InstallShop(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/ShopUI", BuildShopWindow);
  resources.AddTemplate("UI/ConfirmBuyForInternalUi", BuildConfirm);
  resources.AddTemplate("UI/ConfirmBuyForInternalUiWithoutIcon", BuildConfirmWithoutIcon);
  resources.AddTemplate("UI/MultiPackWindow", BuildMultiPack);
  resources.AddTemplate("UI/BuyPetPopUp", BuildBuyPet);
  resources.AddTemplate("UI/BuySingleShopResourceWindow", BuildBuySingle);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<ShopUI>();
  types.Register<ConfirmBuyForInternalUi>();
  types.Register<ConfirmBuyForInternalUiWithoutIcon>();
  types.Register<MultiPackWindow>();
  types.Register<BuyPetPopUp>();
  types.Register<BuySingleShopResourceWindow>();
  // The view buttons and other asks by key open the shop as its button does.
  types.SetOpener(WindowType::Of<ShopUI>(), [&world] {
    // The opener keeps a reference to the world, not a copy, so it must not be called after the
    // world is gone. GetOrCreate takes the existing window if there is one, and the shop opens on
    // the Special tab, the first in kTabs.
    UiWindowsManager::Instance(world).GetOrCreate<ShopUI>().OpenWithType(Shop::ShopType::Special);
  });
}

// Adds the shop's entry to the HUD's button row. The HUD must already have its kHudButtons place,
// since that is where the button is put. ShopButton gets no fields from here; the counter unit is
// given its badge, which stays hidden at first as BuildBadge leaves it.
void AddShopButton(engine::GameObject& hudRoot) {
  RectTransform& rect = Sized(RequireHudPlace(hudRoot, kHudButtons), "ShopButton", {kHudButtonSize, kHudButtonSize});
  FlatImage(rect, {0.85f, 0.65f, 0.15f, 0.95f}, true);
  rect.GetGameObject().AddComponent<engine::Button>();
  HudButtonCaption(rect, "shop_button_key");
  rect.GetGameObject().AddComponent<ShopButton>();
  auto& badge = rect.GetGameObject().AddComponent<ShopBtnCounterUnit>();
  // In the corner, as the row's other buttons carry theirs, clear of the caption.
  badge._counterUnit = &BuildBadge(rect, {1, 1}, {-6, -6});
}

}  // namespace cairn::ui
