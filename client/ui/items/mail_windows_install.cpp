/*
 * Builds the object trees of the two mail windows in code and installs them. Each window builder
 * gets a root object, adds the window component to it, creates the children and stores pointers to
 * them in the component's fields, which is how the window's logic reaches its parts. The list rows
 * are built once, as inactive templates beside the list's content column and not in it. Both
 * windows take their list from MailList and their badges from Badge; InstallMailWindows ties each
 * window builder to its resource key.
 */
#include "client/ui/counter_badge_template.h"
#include "client/ui/items/mail_windows_install.h"

#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/mail_storage_ui.h"
#include "client/ui/items/mail_storage_view.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/shop_ui_toggles.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_window.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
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

constexpr float kMailCellSide = 140;

// Starts inactive, so nothing shows until something else switches the badge on.
CounterUnit& Badge(RectTransform& parent, Vector2 anchor, Vector2 at) {
  CounterUnit& badge = CounterBadge(parent, anchor, at, 40, 28);
  badge._canvasGroup = &badge.GetGameObject().AddComponent<engine::CanvasGroup>();
  badge.GetGameObject().SetActive(false);
  return badge;
}

// A placed list made a vertical scroll view: its rows go in the column it gives back.
engine::ScrollRect& MailList(RectTransform& list, RectTransform*& content) {
  // Read from the rect itself, so the list must have its size before it comes here; the column
  // takes over the width.
  const Vector2 size = list.SizeDelta();
  StoragePicture(list, {0.1f, 0.12f, 0.15f, 1}).SetRaycastTarget(true);
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& column = Anchored(list, "Content", {0.5f, 1}, {0, 0}, {size.x, 10});
  // With the pivot on the top edge the column grows downwards, and its first row stays at the top.
  column.SetPivot({0.5f, 1});
  auto& layout = column.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The children keep the sizes their templates were built with; the group only places them. Three
  // mail slots of 230 with two gaps of 12 take 714, padding not counted.
  layout.SetChildControlHeight(false);
  layout.SetChildControlWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
  layout.SetSpacing(12);
  layout.SetPadding({0, 0, 12, 12});
  engine::ScrollRect& scroll = ScrollingList(list, column);
  content = &column;
  return scroll;
}

// Builds the inbox's row and wires its parts into MailItemElement, then switches it off, so that
// the template itself is not seen as a mail.
MailItemElement& BuildMailRow(RectTransform& parent) {
  constexpr Vector2 kSize{1000, 170};
  RectTransform& rect = Anchored(parent, "MailRowTemplate", {0.5f, 0.5f}, {0, 0}, kSize);
  StoragePicture(rect, panel_colors::kRow).SetRaycastTarget(true);
  auto& row = rect.GetGameObject().AddComponent<MailItemElement>();
  RectTransform& highlight = Stretched(rect, "Highlight");
  StoragePicture(highlight, kStorageSelected.WithAlpha(0.25f));
  highlight.GetGameObject().SetActive(false);
  row._highLightObject = &highlight.GetGameObject();
  RectTransform& cell = Anchored(rect, "Item", {0, 0.5f}, {95, 0}, {kMailCellSide, kMailCellSide});
  const ItemCellParts parts = BuildItemCellParts(cell, kMailCellSide, {});
  row._rarityIcon = parts.Rarity;
  row._icon = parts.Icon;
  row._count = parts.Count;
  row._durabilitiGo = parts.DurabilityBar;
  row._durabilityImage = parts.DurabilityFill;
  row._gradient = DurabilityGradient();
  parts.DurabilityFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
  row._itemName = &Label(Anchored(rect, "Name", {0, 1}, {400, -50}, {330, 50}), "Label", 32, engine::TextAnchor::MiddleLeft);
  row._remainingTime = &Label(Anchored(rect, "TimeLeft", {0, 0}, {400, 45}, {330, 44}), "Label", 26, engine::TextAnchor::MiddleLeft);
  RectTransform& notEnough = Anchored(rect, "NotEnough", {1, 1}, {-160, -24}, {300, 36});
  engine::Text& notEnoughText = Label(notEnough, "Label", 22, engine::TextAnchor::MiddleCenter);
  // The text is a localization key, set before LocalizedLabel is added to the same object.
  notEnoughText.SetText("inventory_is_full");
  notEnoughText.GetGameObject().AddComponent<LocalizedLabel>();
  notEnough.GetGameObject().SetActive(false);
  row._notEnoughNotif = &notEnough.GetGameObject();
  engine::Text* label = nullptr;
  engine::Button& claim = TextButton(rect, "ClaimButton", {1, 0.5f}, {-150, -14}, {250, 100}, kStorageButton, label);
  row._button = &claim;
  // This caption gets no LocalizedLabel, unlike the notice above, so its text has to be set
  // through this reference.
  row._buttonText = label;
  row._buttonImage = claim.GetComponent<engine::Image>();
  // The same colour the button was built with, so that a recoloured button can go back to it;
  // change the two together.
  row._standardButtonColor = kStorageButton;
  row._poi = &Badge(cell, {1, 1}, {-10, -10});
  rect.GetGameObject().SetActive(false);
  return row;
}

// Returns the component and hands the panel's object back through area, since the window keeps
// both.
MailItemDescription& BuildMailDescription(RectTransform& window, engine::GameObject*& area) {
  RectTransform& rect = Anchored(window, "Description", {0.5f, 0}, {0, 40}, {1040, 560});
  // The panel stands on its lower edge: from 40 above the window's bottom up to 600.
  rect.SetPivot({0.5f, 0});
  StoragePicture(rect, {0.15f, 0.17f, 0.21f, 1});
  auto& description = rect.GetGameObject().AddComponent<MailItemDescription>();
  // The picture and the name panel side by side along the top, the text and properties below.
  RectTransform& head = Row(rect, "Head", {0.5f, 1}, {0, -20}, {1000, 230}, 20, engine::TextAnchor::MiddleLeft);
  // The picture's 180, the gap of 20 and the 800 of the name panel add up to the row's 1000, so
  // widening one means narrowing another.
  RectTransform& icon = Sized(head, "Item", {180, 180});
  description._rarityType = &StoragePicture(Stretched(icon, "Rarity"), panel_colors::kRarityFrame);
  description._image = &StoragePicture(Anchored(icon, "Icon", {0.5f, 0.5f}, {0, 0}, {150, 150}), Color::White());
  description._descriptionPanel = &DescriptionPanel(head, {0, 0}, {800, 230});
  RectTransform& lines = Anchored(rect, "Lines", {0.5f, 0}, {0, 20}, {1000, 280});
  // Also measured from the bottom: the lines cover 20 to 300 of the panel's 560.
  lines.SetPivot({0.5f, 0});
  auto& column = lines.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  description._descriptionRoot = &lines;
  description._fullDesc = &Label(Anchored(lines, "FullDescription", {0.5f, 0.5f}, {0, 0}, {960, 90}), "Label", 26, engine::TextAnchor::MiddleCenter);
  RectTransform& propertyRect = Anchored(lines, "PropertyTemplate", {0.5f, 0.5f}, {0, 0}, {960, 48});
  auto& property = propertyRect.GetGameObject().AddComponent<HintListBlockElement>();
  property._icon = &StoragePicture(Anchored(propertyRect, "Icon", {0, 0.5f}, {24, 0}, {40, 40}), Color::White());
  property._description = &Label(Anchored(propertyRect, "Text", {0, 0.5f}, {500, 0}, {890, 44}), "Label", 24, engine::TextAnchor::MiddleLeft);
  // Unlike the row templates, this one is a child of the column with the layout; it is kept
  // inactive so that it does not show as a line of its own.
  propertyRect.GetGameObject().SetActive(false);
  description._propertyTemplate = &property;
  RectTransform& vignette = Anchored(rect, "Vignette", {0.5f, 0}, {0, 8}, {1020, 8});
  StoragePicture(vignette, {1, 1, 1, 0.2f});
  description._propertiesVignette = &vignette.GetGameObject();
  area = &rect.GetGameObject();
  return description;
}

void BuildMailStorageUI(engine::GameObject& root) {
  RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<MailStorageUI>();
  RectTransform& header = StorageHeader(rect, window._closeButton);
  KeyText(header, "Title", "mail_storage_title_key", 48, engine::TextAnchor::MiddleCenter);
  window._listViewButton = &KeyButton(header, "ListViewButton", {0, 0.5f}, {110, 0}, {240, 90}, kStorageButton, "mail_list_view_btn_key");
  // Null until MailList fills it, so _contentRoot has to be assigned after that call.
  RectTransform* content = nullptr;
  window._scrollRect = &MailList(Anchored(rect, "Mails", {0.5f, 1}, {0, -170}, {1040, 1080}), content);
  window._contentRoot = content;
  RectTransform& empty = Anchored(rect, "Empty", {0.5f, 1}, {0, -600}, {900, 120});
  KeyText(empty, "Label", "mail_storage_empty_key", 40, engine::TextAnchor::MiddleCenter);
  window._emptyBg = &empty.GetGameObject();
  // Parented to the window, not to the content column, so the list's layout does not count it as a
  // mail.
  window._mailItemElementPrototype = &BuildMailRow(rect);
  engine::GameObject* area = nullptr;
  window._mailItemDescription = &BuildMailDescription(rect, area);
  window._descrObj = area;
}

// Pairs a shop type with the key that gives the tab both its object name and its caption.
struct TabInfo {
  Shop::ShopType Type;
  const char* Key;
};
// The order here is the order in which the tabs are added to the strip. Six tabs of 160 with five
// gaps of 10 take 1010 of its 1060; a seventh would need 1180 and no longer fit.
constexpr TabInfo kTabs[] = {
    {Shop::ShopType::Special, "shop_tab_special_key"},     {Shop::ShopType::Resources, "shop_tab_resources_key"},
    {Shop::ShopType::Equip, "shop_tab_equip_key"},         {Shop::ShopType::Imperials, "shop_tab_coins_key"},
    {Shop::ShopType::Free, "shop_tab_free_key"},           {Shop::ShopType::MailStorage, "shop_mail_btn_key"},
};

ShopUIToggles& BuildShopTabs(RectTransform& window) {
  RectTransform& strip = Row(window, "ShopTabs", {0.5f, 1}, {0, -170}, {1060, 90}, 10);
  auto& toggles = strip.GetGameObject().AddComponent<ShopUIToggles>();
  for (const TabInfo& tab : kTabs) {
    RectTransform& rect = Sized(strip, std::string("Tab_") + tab.Key, {160, 80});
    StoragePicture(rect, kStorageButton).SetRaycastTarget(true);
    auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
    rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    ShrinkToFit(KeyText(rect, "Label", tab.Key, 24, engine::TextAnchor::MiddleCenter));
    // The mail tab is the one this screen stands on. Its badge hangs over the tab's corner, clear
    // of the label in every language.
    if (tab.Type == Shop::ShopType::MailStorage) {
      // Set without notifying, so building the template does not count as a change of tab.
      toggle.SetIsOnWithoutNotify(true);
      rect.GetGameObject().AddComponent<MailStorageBtnNotif>()._counterUnit = &Badge(rect, {1, 1}, {20, 20});
    }
    toggles._toggleSettings.push_back({&toggle, tab.Type});
  }
  return toggles;
}

// The mail list's item cells, four to a row.
constexpr float kSlotCellSide = 136;

MailObjectSlot& BuildMailSlot(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "MailSlotTemplate", {0.5f, 0.5f}, {0, 0}, {1000, 230});
  StoragePicture(rect, panel_colors::kRow).SetRaycastTarget(true);
  auto& slot = rect.GetGameObject().AddComponent<MailObjectSlot>();
  // Captures rect by reference, which holds because the lambda is used only within this function.
  // The texts take no raycasts, so a tap or drag over them goes to the row behind.
  auto rich = [&rect](const std::string& name, Vector2 anchor, Vector2 at, Vector2 size, float font) -> engine::RichText& {
    auto& text = Anchored(rect, name, anchor, at, size).GetGameObject().AddComponent<engine::RichText>();
    text.SetFontSize(font);
    text.SetColor(Color::White());
    text.SetAlignment(engine::TextAnchor::MiddleLeft);
    text.SetRaycastTarget(false);
    return text;
  };
  // The top line: the name, then the time left with its icon at the right end.
  slot._nameText = &rich("Name", {0, 1}, {24, -16}, {600, 50}, 32);
  slot._lifeTimeIcon = &StoragePicture(Anchored(rect, "TimeIcon", {1, 1}, {-250, -23}, {36, 36}), {0.9f, 0.8f, 0.3f, 1});
  slot._lifeTimeText = &rich("TimeLeft", {1, 1}, {-24, -16}, {220, 50}, 26);
  // Below it, the cells in a row from the left and the take button at the right.
  constexpr float kCellGap = 12;
  // Four cells of 136 and three gaps of 12 make the width 580.
  RectTransform& cells = Row(rect, "Items", {0, 0}, {24, 14}, {4 * kSlotCellSide + 3 * kCellGap, kSlotCellSide}, kCellGap,
                             engine::TextAnchor::MiddleLeft);
  // MailObjectSlot::DrawDrop counts these cells, so their number decides when the last one turns
  // into a counter: with four, a fifth item is the first to cause it. The strip's width is written
  // for four as well, so change both together.
  for (int k = 0; k < 4; ++k) slot._rewardElements.emplace_back(&MakeRewardElement(cells, "Item" + std::to_string(k), kSlotCellSide));
  slot._getBtn = &KeyButton(rect, "GetButton", {1, 0}, {-24, 30}, {260, 100}, kStorageButton, "take_button_key");
  rect.GetGameObject().SetActive(false);
  return slot;
}

void BuildMailStorageView(engine::GameObject& root) {
  RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<MailStorageView>();
  RectTransform& header = StorageHeader(rect, window._closeBtn);
  KeyText(header, "Title", "mail_storage_title_key", 48, engine::TextAnchor::MiddleCenter);
  // The tabs come first because the list is placed below their rect.
  ShopUIToggles& tabs = BuildShopTabs(rect);
  window._toggles = &tabs;
  RectTransform* content = nullptr;
  window._elementsScrollRect = &MailList(Below(rect, *tabs.GetComponent<RectTransform>(), "Mails", {1040, 1600}, 12), content);
  window._elementsContainer = content;
  RectTransform& empty = Anchored(rect, "Empty", {0.5f, 1}, {0, -700}, {900, 120});
  KeyText(empty, "Label", "mail_storage_empty_key", 40, engine::TextAnchor::MiddleCenter);
  // Left active here; MailStorageView::Draw hides it as soon as a slot shows a mail.
  window._bgPattern = &empty.GetGameObject();
  window._elementTemplate = &BuildMailSlot(rect);
}

}  // namespace

// Only hands the builders over; none is called here. A further mail window needs both steps, its
// template under a key and its window type.
void InstallMailWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/MailStorageUI", BuildMailStorageUI);
  resources.AddTemplate("UI/MailStorageView", BuildMailStorageView);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<MailStorageUI>();
  types.Register<MailStorageView>();
}

}  // namespace cairn::ui
