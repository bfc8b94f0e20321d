// The what-creates windows' templates, built in code, and their registration.

#include <string>

#include "client/ui/craft/what_creates_window.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/panel_colors.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "client/ui/what_creates_dummy_info.h"
#include "client/ui/window_keys.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

namespace {

constexpr engine::Color kCardBack{0.26f, 0.29f, 0.34f, 1.0f};

// Also the width given to the layout, so picture and slot agree. Three ingredients with a spacing
// of 10 take 3 * 110 + 2 * 10 = 350, which fits the 360 wide row; a fourth would run past it.
constexpr float kElementSide = 110;

// An ingredient's or product's picture and count; a press on its icon names the item.
CraftElementPreview& Element(engine::RectTransform& parent, const std::string& name, engine::Vector2 at) {
  engine::RectTransform& rect = Anchored(parent, name, {0, 0.5f}, at, {kElementSide, kElementSide});
  auto& element = rect.GetGameObject().AddComponent<CraftElementPreview>();
  // The cell is built without its rarity and durability parts, as CraftElementPreview fills only
  // an icon and a count.
  const ItemCellParts parts = BuildItemCellParts(rect, kElementSide, {.Rarity = false, .Durability = false});
  element._icon = parts.Icon;
  // The icon must take raycasts, or a press on it would not reach the hint component added below.
  element._icon->SetRaycastTarget(true);
  element._countText = parts.Count;
  element._hintTouch = &rect.GetGameObject().AddComponent<ImmediateHintTouch>();
  return element;
}

// The ingredient model that RecipePreview copies into its row. It adds a layout width to the plain
// element, which the fixed output element does not need. It is kept inactive so the model itself
// is not seen, and each copy has to be activated.
engine::GameObject& ElementTemplate(engine::RectTransform& parent) {
  engine::GameObject& element = Element(parent, "Element", {0, 0}).GetGameObject();
  element.AddComponent<engine::LayoutElement>().SetPreferredWidth(kElementSide);
  element.SetActive(false);
  return element;
}

// Builds one recipe card with the parts for each outcome laid over one another: Ingredients,
// NeedUpgrade and CanNotUpgrade share the same place and size, and so do Name and DimmedName.
// RecipePreview::ShowFor must therefore show one panel and fill one name at a time. From the left,
// the panels take 20 to 380, the arrow 400 to 460, the output 480 to 590 and the texts 610 to 960
// of the 980 width.
engine::GameObject& CardTemplate(engine::RectTransform& parent) {
  engine::RectTransform& rect = Anchored(parent, "RecipePreview", {0, 1}, {0, 0}, {980, 150});
  StoragePicture(rect, kCardBack);
  // The column holding the cards controls its children's height, so the card states its height
  // here as well as in its rect.
  rect.GetGameObject().AddComponent<engine::LayoutElement>().SetPreferredHeight(150);
  auto& card = rect.GetGameObject().AddComponent<RecipePreview>();
  engine::RectTransform& row = Anchored(rect, "Ingredients", {0, 0.5f}, {20, 0}, {360, 120});
  auto& rowLayout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  rowLayout.SetSpacing(10);
  // Elements keep to their own width instead of spreading over the row when there are few of them.
  rowLayout.SetChildForceExpandWidth(false);
  card._inputIngredientsParent = &row;
  // The model hangs under the card, not under the row, so the row holds nothing but real
  // ingredients.
  card._craftElementPreview = &ElementTemplate(rect);
  engine::RectTransform& arrow = Anchored(rect, "Arrow", {0, 0.5f}, {400, 0}, {60, 12});
  StoragePicture(arrow, {0.5f, 0.5f, 0.55f, 1});
  card._outputItem = &Element(rect, "Output", {480, 0});
  engine::RectTransform& nameRect = Anchored(rect, "Name", {0, 0.5f}, {610, 20}, {350, 50});
  card._outputNameText = &Label(nameRect, "Label", 34, engine::TextAnchor::MiddleLeft);
  engine::RectTransform& dimmedRect = Anchored(rect, "DimmedName", {0, 0.5f}, {610, 20}, {350, 50});
  card._outputNameTextCanNotCraft = &Label(dimmedRect, "Label", 34, engine::TextAnchor::MiddleLeft);
  engine::RectTransform& timerRect = Anchored(rect, "Timer", {0, 0.5f}, {610, -30}, {350, 44});
  card._outputCraftTimeText = &Label(timerRect, "Label", 30, engine::TextAnchor::MiddleLeft);
  // The object around the label is what ShowFor switches, so text and timer disappear together.
  card._timer = &timerRect.GetGameObject();
  engine::RectTransform& upgradeRect = Anchored(rect, "NeedUpgrade", {0, 0.5f}, {20, 0}, {360, 120});
  StoragePicture(upgradeRect, {0.35f, 0.25f, 0.2f, 1});
  engine::RectTransform& factoryIcon = Anchored(upgradeRect, "Factory", {0.5f, 0.5f}, {0, 0}, {100, 100});
  card._factoryImage = &StoragePicture(factoryIcon, engine::Color::White());
  card._needUpgradePanel = &upgradeRect.GetGameObject();
  engine::RectTransform& dummyRect = Anchored(rect, "CanNotUpgrade", {0, 0.5f}, {20, 0}, {360, 120});
  StoragePicture(dummyRect, {0.2f, 0.2f, 0.24f, 1});
  auto& dummy = dummyRect.GetGameObject().AddComponent<WhatCreatesDummyInfo>();
  engine::RectTransform& dummyName = Anchored(dummyRect, "Name", {0.5f, 1}, {0, -10}, {340, 50});
  dummy.refineryLabelText = &Label(dummyName, "Label", 30, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& soon = Anchored(dummyRect, "Soon", {0.5f, 0}, {0, 10}, {340, 50});
  dummy.soonNameText = &Label(soon, "Label", 28, engine::TextAnchor::MiddleCenter);
  card._canNotUpgradePanel = &dummy;
  // Stays off as a template; the grade block activates each copy it makes.
  rect.GetGameObject().SetActive(false);
  return rect.GetGameObject();
}

// Builds one grade block: a header and, on request, a column of cards. Without cards the container
// and card references stay unset, and the block's ShowFor then writes only the header.
engine::GameObject& BlockTemplate(engine::RectTransform& parent, bool withCards) {
  engine::RectTransform& rect = Anchored(parent, "Grade", {0, 1}, {0, 0}, {1000, 100});
  StoragePicture(rect, panel_colors::kRow);
  auto& column = rect.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(10);
  column.SetPadding({10, 10, 10, 10});
  column.SetChildControlWidth(true);
  column.SetChildControlHeight(true);
  column.SetChildForceExpandHeight(false);
  // The block's height follows its children, so the 100 above is only a starting value: a header
  // of 60 with padding 10 above and below gives 80.
  rect.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  auto& block = rect.GetGameObject().AddComponent<ProcessingLevelPossibleItemsPreview>();
  engine::RectTransform& header = Anchored(rect, "Header", {0, 1}, {0, 0}, {980, 60});
  header.GetGameObject().AddComponent<engine::LayoutElement>().SetPreferredHeight(60);
  block._refineryNameText = &Label(header, "Label", 40, engine::TextAnchor::MiddleLeft);
  if (withCards) {
    engine::RectTransform& cards = Anchored(rect, "Cards", {0, 1}, {0, 0}, {980, 10});
    auto& cardColumn = cards.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    cardColumn.SetSpacing(8);
    cardColumn.SetChildControlWidth(true);
    cardColumn.SetChildControlHeight(true);
    cardColumn.SetChildForceExpandHeight(false);
    // The column grows with its cards: two of 150 with a spacing of 8 make 308, which the outer
    // column then adds to the block.
    cards.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    block._recipesContainer = &cards;
    // Parented to the block so that the Cards column contains only the copies.
    block._recipePreview = &CardTemplate(rect);
  }
  rect.GetGameObject().SetActive(false);
  return rect.GetGameObject();
}

// Assembles a whole window on the given root. TWindow must have _closeButtons and _list; the list
// component sits on the same root and does the filling for either window type.
template <class TWindow>
void BuildWindow(engine::GameObject& root, bool withCards) {
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<TWindow>();
  engine::Ref<engine::Button> close;
  StorageHeader(rect, close);
  window._closeButtons.push_back(close);
  auto& list = root.AddComponent<WhatCreatesList>();
  engine::RectTransform* content = nullptr;
  list._scroll = &BagsScroll(rect, "Scroll", {0, -140}, {1040, 1740}, content);
  list._content = content;
  // The bar along the list's right edge, there only while the list is longer than the view.
  engine::RectTransform& track =
      Anchored(*list._scroll->GetComponent<engine::RectTransform>(), "VerticalBar", {1, 0.5f}, {-8, 0}, {16, 1740});
  engine::RectTransform& handle = Stretched(track, "Handle");
  FlatImage(handle, {1, 1, 1, 0.3f}, false);
  auto& bar = track.GetGameObject().AddComponent<engine::Scrollbar>();
  bar.SetDirection(engine::Scrollbar::Direction::BottomToTop);
  bar.SetHandleRect(&handle);
  list._scroll->SetVerticalScrollbar(&bar);
  // More than looks: WhatCreatesList::ScrollRoutine reads whether the bar is active to tell if the
  // list overflows, and picks the scroll movement from that.
  list._scroll->SetVerticalScrollbarVisibility(engine::ScrollRect::ScrollbarVisibility::AutoHide);
  // The template must stay outside the scroll content, because Fill destroys each child of the
  // content before drawing.
  list._processingLevelPossibleItemsPreview = &BlockTemplate(rect, withCards);
  window._list = &list;
}

}  // namespace

// The flag given to BuildWindow has to agree with what the window later passes to Fill: true for
// the window with cards, false for the one with headers only.
void InstallWhatCreatesWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/WhatCreatesUI", [](engine::GameObject& root) { BuildWindow<WhatCreatesUI>(root, true); });
  resources.AddTemplate("UI/WhatCreatesUIRarity", [](engine::GameObject& root) { BuildWindow<WhatCreatesUIRarity>(root, false); });
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<WhatCreatesUI>();
  types.Register<WhatCreatesUIRarity>();
  // These keys are the only ones a factory's OverrideWhatCreateUIView can lead to. A further
  // window must be listed here too, or WhatCreatesUI::ShowFor logs an error and draws its own
  // list.
  world.Statics().Get<WhatCreatesWindows>().Keys = {std::string(window_keys::kWhatCreatesUI),
                                                    std::string(window_keys::kWhatCreatesUIRarity)};
}

}  // namespace cairn::ui
