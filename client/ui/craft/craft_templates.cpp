// The templates of the in-hand craft window and the where-to-find pop-up, built in code, and
// their registration.

#include <string>

#include "client/tutorial/tutorial_hud_steps.h"
#include "client/ui/counter_badge_template.h"
#include "client/ui/craft/craft_element_layout.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/craft_progress_bar_template.h"
#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/craft/upgrade_pop_up.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "core/records/enum.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/crafting/crafting_defs.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

constexpr Color kBackground{0.08f, 0.1f, 0.13f, 0.96f};
constexpr Color kPanel{0.15f, 0.18f, 0.22f, 1};
constexpr Color kGrey{0.38f, 0.38f, 0.4f, 1};

constexpr float kListWidth = 1040;
// Four cells of 230 with three gaps of 26 between them take 998 of the list's 1040 units, so a
// wider cell or a fifth column needs a wider list.
constexpr int kColumns = 4;
constexpr Vector2 kCellSize{230, 230};
// Anchor and pivot both sit in the top left corner, so `at` is where the rect's own top left
// corner goes. Y grows upwards, so offsets down the parent are negative: {20, -130} means 20 to
// the right and 130 down.
RectTransform& TopLeft(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size) {
  RectTransform& rect = Anchored(parent, name, {0, 1}, at, size);
  rect.SetPivot({0, 1});
  return rect;
}

CounterUnit& Badge(RectTransform& parent) {
  // Hung on the corner, half outside, so it never lies over the tab's or cell's caption.
  return CounterBadge(parent, {1, 1}, {14, 14}, 44, 30);
}

// ---- the parts ----

CraftRecipe& BuildRecipeCell(RectTransform& parent) {
  // This cell is the pattern InHandCraftView::DrawList copies for each listed recipe, so its
  // position here does not matter, but its size does: BuildGroup gives the grid the same
  // kCellSize.
  RectTransform& rect = TopLeft(parent, "RecipeCell", {0, 0}, kCellSize);
  FlatImage(rect, panel_colors::kCell, true);
  auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
  const ItemCellParts parts = BuildItemCellParts(rect, kCellSize.x, {.Count = false, .Durability = false});
  engine::Image& rarity = *parts.Rarity;
  engine::Image& icon = *parts.Icon;
  // A rare recipe's glow behind the icon, over the rarity frame.
  RectTransform& special = Anchored(rect, "Special", {0.5f, 0.5f}, {0, 14}, {190, 190});
  // Siblings draw in index order. Special was added last and would cover the icon; taking the
  // icon's index moves the icon up by one. With the icon at 1, Special becomes 1 and the icon 2.
  special.GetTransform().SetSiblingIndex(icon.GetGameObject().GetTransform().GetSiblingIndex());
  auto& specialImage = special.GetGameObject().AddComponent<engine::Image>();
  specialImage.SetRaycastTarget(false);
  // A name of two long words (many languages' "wooden club") takes two smaller lines.
  engine::Text& name =
      ShrinkToFit(Label(Anchored(rect, "Name", {0.5f, 0}, {0, 26}, {220, 44}), "Label", 24, TextAnchor::MiddleCenter), 16);
  RectTransform& lock = Anchored(rect, "Lock", {0, 1}, {36, -36}, {48, 48});
  FlatImage(lock, panel_colors::kLock);
  RectTransform& highlight = Anchored(rect, "Highlight", {0.5f, 0}, {0, 4}, {230, 8});
  FlatImage(highlight, panel_colors::kTabOn);
  RectTransform& marker = Anchored(rect, "New", {1, 1}, {-24, -24}, {32, 32});
  FlatImage(marker, panel_colors::kAmber);
  // The component finds its parts through these references, not by object name, so a part that is
  // added or replaced above must also be assigned here.
  auto& cell = rect.GetGameObject().AddComponent<CraftRecipe>();
  cell._toggle = &toggle;
  cell._itemImage = &icon;
  cell._itemName = &name;
  cell._lockIcon = &lock.GetGameObject();
  cell._highlight = &highlight.GetGameObject();
  cell._isNewMarker = &marker.GetGameObject();
  cell._recipeRareIcon = &specialImage;
  cell._rarityBg = &rarity;
  return cell;
}

// One line of item, name and count, shared by the recipe detail (1000 wide), the where-to-find
// list and the upgrade prices (both 860). The height is fixed at 84, which the callers' row steps
// rely on.
RequirementItem& BuildRequirementLine(RectTransform& parent, const std::string& name, Vector2 at, float width) {
  RectTransform& rect = TopLeft(parent, name, at, {width, 84});
  FlatImage(rect, panel_colors::kCell, true);
  constexpr float kFrameLeft = 46, kFrame = 76, kGap = 14;
  auto& rarity = FlatImage(Anchored(rect, "Rarity", {0, 0.5f}, {kFrameLeft, 0}, {kFrame, kFrame}), panel_colors::kRarityFrame);
  RectTransform& iconRect = Anchored(rect, "Icon", {0, 0.5f}, {kFrameLeft, 0}, {64, 64});
  auto& icon = iconRect.GetGameObject().AddComponent<engine::Image>();
  icon.SetRaycastTarget(false);
  // The name starts past the item's frame: it ran onto the icon.
  constexpr float kNameLeft = kFrameLeft + kFrame + kGap;
  // The name gets what is left between the icon and the last 200 units, which are kept for the
  // count. kNameLeft is 46 + 76 + 14 = 136, so a 1000 wide line leaves it 664 and an 860 wide one
  // 524.
  engine::Text& label = Label(TopLeft(rect, "Name", {kNameLeft, 0}, {width - 200 - kNameLeft, 84}), "Label", 30, TextAnchor::MiddleLeft);
  RectTransform& countRect = Anchored(rect, "Count", {1, 0.5f}, {-100, 0}, {190, 84});
  auto& line = rect.GetGameObject().AddComponent<RequirementItem>();
  line._itemImage = &icon;
  line._rarityImage = &rarity;
  line._itemName = &label;
  line._countLabel = &RichLabelOn(countRect, 34, TextAnchor::MiddleRight);
  // The owned and the needed count get the same colour in either state: both white when there is
  // enough, both kNotEnough when there is not.
  line._ownCountColorEnougth = Color::White();
  line._neededCountColorEnougth = Color::White();
  line._ownCountColorNotEnougth = panel_colors::kNotEnough;
  line._neededCountColorNotEnougth = panel_colors::kNotEnough;
  return line;
}

// Makes a wide button anchored to the parent's bottom centre. `label` is an output: each call
// overwrites it with the new button's text, so a caller that needs the text must store it before
// the next call.
engine::Button& ColourButton(RectTransform& parent, const std::string& name, Vector2 at, Color colour,
                             const std::string& key, engine::Text*& label) {
  engine::Button& button = TextButton(parent, name, {0.5f, 0}, at, {520, 110}, colour, label);
  // The key is handed over only as the label's text, so it has to be set for LocalizedLabel to
  // have anything to work from. With an empty key the component is left out and the text belongs
  // to the caller, as for the blocked button.
  label->SetText(key);
  if (!key.empty()) label->GetGameObject().AddComponent<LocalizedLabel>();
  return button;
}

// Builds the lower panel with the selected recipe's product, requirements, progress and buttons.
// The pivot at the bottom centre keeps the panel 30 above the screen's bottom edge, whatever the
// screen's height.
InHandRecipeView& BuildDetail(RectTransform& root) {
  RectTransform& panel = Anchored(root, "Detail", {0.5f, 0}, {0, 30}, {kListWidth, 770});
  panel.SetPivot({0.5f, 0});
  FlatImage(panel, kPanel, true);
  auto& view = panel.GetGameObject().AddComponent<InHandRecipeView>();
  RectTransform& iconFrame = TopLeft(panel, "Product", {20, -20}, {200, 200});
  FlatImage(iconFrame, panel_colors::kCell);
  RectTransform& iconRect = Anchored(iconFrame, "Icon", {0.5f, 0.5f}, {0, 0}, {170, 170});
  view._productIcon = &iconRect.GetGameObject().AddComponent<engine::Image>();
  view._productNameText = &Label(TopLeft(panel, "Name", {240, -20}, {780, 60}), "Label", 42, TextAnchor::MiddleLeft);
  view._productDescription =
      &Label(TopLeft(panel, "Description", {240, -84}, {780, 80}), "Label", 26, TextAnchor::UpperLeft);
  RectTransform& stats = TopLeft(panel, "Stats", {240, -170}, {780, 50});
  view._productStats = &RichLabel(stats, "Label", 30, TextAnchor::MiddleLeft);
  // Lines start every 92 units, 84 for the line and 8 for the gap: 240, 332, 424 and 516 down, the
  // last ending at 600. A fifth would start at 608 and cover the progress bar, which is anchored
  // 610 down (770 - 160).
  for (int i = 0; i < 4; ++i) {
    view._requirementItems.emplace_back(
        &BuildRequirementLine(panel, "Requirement" + std::to_string(i), {20, -240.0f - i * 92.0f}, 1000));
  }
  view._progressBar = &CraftProgressBar(panel, {0, 160}, {1000, 26}, {16, 40});
  engine::Text* label = nullptr;
  // The three buttons lie on the same spot and are left active here, so it is up to the view which
  // one is seen.
  view._craftBtn = &ColourButton(panel, "CraftButton", {0, 80}, panel_colors::kGreen, "craft_btn_key", label);
  view._sourcesBtn = &ColourButton(panel, "SourcesButton", {0, 80}, panel_colors::kAmber, "where_to_find_btn_key", label);
  view._blockedBtn = &ColourButton(panel, "BlockedButton", {0, 80}, kGrey, "", label);
  // `label` still holds the blocked button's text only because no other button was made in
  // between. That button has no key, so its text has to come through this reference.
  view._blockedBtnText = label;
  return view;
}

// Builds one tab of the filter bar. The type's enum name is also part of the caption's key: for a
// type named Weapon it is "Weapon_RecipeType_title_key", so renaming an enum value asks for a
// matching change in the localization keys.
RecipeTypeButton& BuildTypeTab(RectTransform& bar, RecipeType type, float x) {
  const std::string name(EnumName(type).value_or("Tab"));
  RectTransform& rect = TopLeft(bar, name + "Tab", {x, -10}, {196, 100});
  auto& button = rect.GetGameObject().AddComponent<engine::Button>();
  RectTransform& off = Stretched(rect, "Off");
  FlatImage(off, panel_colors::kTab, true);
  // On is made after Off and so covers it while both are active; the highlight and the caption
  // come later still and stay visible in either state.
  RectTransform& on = Stretched(rect, "On");
  FlatImage(on, {0.3f, 0.38f, 0.47f, 1}, true);
  RectTransform& highlight = Anchored(rect, "Highlight", {0.5f, 0}, {0, 4}, {196, 8});
  FlatImage(highlight, panel_colors::kTabOn);
  KeyText(rect, "Label", name + "_RecipeType_title_key", 26);
  auto& tab = rect.GetGameObject().AddComponent<RecipeTypeButton>();
  tab._recipeType = type;
  tab._btn = &button;
  tab._onState = &on.GetGameObject();
  tab._offState = &off.GetGameObject();
  tab._highlight = &highlight.GetGameObject();
  tab._notWathedCounter = &Badge(rect);
  tab._notWathedCounter->SetText("!");
  return tab;
}

// Builds one section of the list: a title and, under it, the grid for the cells of one recipe
// type. The pivot at the top centre makes a change of height move the bottom edge and leave the
// title in place.
CraftElementsGroup& BuildGroup(RectTransform& content, RecipeType type, RectTransform& view, engine::ToggleGroup& toggles) {
  const std::string name(EnumName(type).value_or("Group"));
  RectTransform& rect = Anchored(content, name + "Group", {0.5f, 1}, {0, 0}, {kListWidth, 320});
  rect.SetPivot({0.5f, 1});
  engine::Text& title = Label(TopLeft(rect, "Title", {24, 0}, {kListWidth - 48, 64}), "Label", 32, TextAnchor::MiddleLeft);
  RectTransform& gridRect = Stretched(rect, "Grid");
  auto& grid = gridRect.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(kColumns);
  grid.SetCellSize(kCellSize);
  grid.SetSpacing({26, 20});
  // The grid is stretched over the whole group, title included, so the top padding of 70 keeps the
  // first row below the 64 high title. One row of cells then needs 70 + 230 + 16 = 316 units and
  // two rows need 566.
  grid.SetPadding({24, 24, 70, 16});
  auto& group = rect.GetGameObject().AddComponent<CraftElementsGroup>();
  group._recipeType = type;
  group._grid = &grid;
  group._titleText = &title;
  group._rectTransform = &rect;
  group._minHeight = 200;
  group._toggleGroup = &toggles;
  // Despite the name, `_scrollRect` gets the list's RectTransform. The ScrollRect component is
  // added to the same object only after the groups are built.
  group._scrollRect = &view;
  return group;
}

// The order here is the tabs' order from left to right and the groups' from top to bottom, and the
// last type's group carries the "no recipes yet" text. A type missing here gets neither tab nor
// group. Five tabs end at 1030 of the bar's 1040; a sixth would end at 1236.
constexpr RecipeType kShownTypes[] = {RecipeType::Survival, RecipeType::Weapon, RecipeType::Armor, RecipeType::Equip,
                                      RecipeType::Potions};

// Fills the window's root from back to front: later children draw over earlier ones, so the
// background has to come first. The window component is added early and gets its references as the
// parts are made.
void BuildInHandCraftView(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  FlatImage(Stretched(rect, "Background"), kBackground, true);
  auto& window = root.AddComponent<InHandCraftView>();
  KeyText(TopLeft(rect, "Title", {30, -20}, {800, 90}), "Label", "in_hand_craft_title_key", 48, TextAnchor::MiddleLeft);
  engine::Text* label = nullptr;
  window._closeBtn = &TextButton(rect, "CloseButton", {1, 1}, {-80, -62}, {100, 100}, panel_colors::kRed, label);
  // The cross is set as plain text without a LocalizedLabel, so it is not treated as a key.
  label->SetText("X");

  RectTransform& bar = TopLeft(rect, "Tabs", {20, -130}, {kListWidth, 120});
  FlatImage(bar, kPanel);
  // A hidden tab leaves no gap.
  auto& row = bar.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // With control and expansion off, the row only places the tabs and leaves each at its own 196 by
  // 100.
  row.SetChildControlHeight(false);
  row.SetChildControlWidth(false);
  row.SetChildForceExpandHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetSpacing(10);
  row.SetPadding({10, 10, 10, 10});
  std::vector<engine::Ref<RecipeTypeButton>> tabs;
  float x = 10;
  for (RecipeType type : kShownTypes) {
    tabs.emplace_back(&BuildTypeTab(bar, type, x));
    // One step is a tab's width of 196 plus the row's spacing of 10, and x starts at the row's
    // padding of 10. With every tab active this gives the places the row itself works out: 10,
    // 216, 422, 628 and 834.
    x += 206;
  }

  RectTransform& list = TopLeft(rect, "List", {20, -260}, {kListWidth, 800});
  FlatImage(list, kPanel, true);
  // Clips the groups to the list's 800 units of height; without it, scrolled cells would draw over
  // the tabs and the detail panel.
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(list, "Content", {0.5f, 1}, {0, 0}, {kListWidth, 10});
  // The content hangs by its top edge, so it grows downwards and the first group stays at the top
  // of the list.
  content.SetPivot({0.5f, 1});
  auto& column = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(TextAnchor::UpperCenter);
  column.SetSpacing(16);
  // The height of 10 given above is only a start. The fitter sets it to the groups' heights plus
  // the column's gaps, for example 5 * 320 + 4 * 16 = 1664 at the heights they are built with, and
  // that is the height the list scrolls over.
  content.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  // One toggle group serves the sections of every type, so switching on a weapon recipe switches
  // off a survival one, not just another weapon.
  auto& toggles = content.GetGameObject().AddComponent<engine::ToggleGroup>();
  CraftElementsGroup* last = nullptr;
  // The loop leaves `last` at the group of the final entry in kShownTypes. The array is not empty,
  // so the dereference below is valid.
  for (RecipeType type : kShownTypes) last = &BuildGroup(content, type, list, toggles);
  // The last group stays when empty, filling the view, so that every group above can be
  // scrolled to the top.
  RectTransform& none = Stretched(*last->_rectTransform, "NoElements");
  KeyText(none, "Label", "no_recipes_yet_key", 30);
  last->_noElementsBG = &none.GetGameObject();
  auto& scroll = list.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&list);
  scroll.SetHorizontal(false);
  // Clamped stops the content at its ends, with no overshoot to spring back from.
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  auto& layout = content.GetGameObject().AddComponent<CraftElementLayout>();
  layout._filterButtons = tabs;
  layout._elementsScrollRect = &scroll;
  layout._layoutGroup = &column;

  RectTransform& templates = TopLeft(rect, "Templates", {20, -260}, {10, 10});
  // The holder is switched off before anything is built in it, so the template cell is never
  // shown; the copies go under `_elementsRoot`, outside this holder.
  templates.GetGameObject().SetActive(false);
  window._elementTemplate = &BuildRecipeCell(templates);
  window._elementsRoot = &content.GetTransform();
  window._craftElementLayout = &layout;
  // The list covers 260 to 1060 below the top edge and the detail 30 to 800 above the bottom one,
  // so they do not meet on a canvas at least 1860 high.
  window._recipeView = &BuildDetail(rect);
  auto* craftButton = window._recipeView->_craftBtn->GetGameObject().GetComponent<RectTransform>();
  // This has to come after BuildDetail and the close button, since it dereferences both buttons.
  client::AddTutorialCraftSteps(list, *craftButton, *window._closeBtn->GetGameObject().GetComponent<RectTransform>());
}

// Builds one entry of the where-to-find list: a requirement line in the upper 84 units and, from
// 92 down, where the item comes from.
ResourceSourcePanel& BuildSourceLine(RectTransform& parent) {
  RectTransform& rect = TopLeft(parent, "SourceLine", {0, 0}, {860, 180});
  FlatImage(rect, panel_colors::kRow);
  auto& line = rect.GetGameObject().AddComponent<ResourceSourcePanel>();
  line._element = &BuildRequirementLine(rect, "Requirement", {0, 0}, 860);
  RectTransform& iconRect = TopLeft(rect, "SourceIcon", {16, -92}, {66, 66});
  line._sourceIcon = &iconRect.GetGameObject().AddComponent<engine::Image>();
  // Two texts for one place. The first starts at 96, past the icon, which ends at 82; the second
  // starts at 16, where the icon would be. They overlap, so just one of them is meant to be
  // visible.
  line._sourceTextWithIcon = &Label(TopLeft(rect, "SourceWithIcon", {96, -92}, {560, 70}), "Label", 26, TextAnchor::MiddleLeft);
  line._sourceTextNoIcon = &Label(TopLeft(rect, "SourceNoIcon", {16, -92}, {820, 70}), "Label", 26, TextAnchor::MiddleLeft);
  engine::Text* label = nullptr;
  line._redirectToRecipeBtn =
      &TextButton(rect, "RedirectButton", {1, 0}, {-100, 44}, {170, 60}, panel_colors::kGreen, label);
  label->SetText("go_to_recipe_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  return line;
}

// Builds the where-to-find pop-up. The full screen blocker is made before the panel and so lies
// behind it: a press beside the panel lands on the blocker's button, one on the panel does not.
void BuildRequiresSourcesView(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  RectTransform& shade = Stretched(rect, "ModalBlocker");
  engine::Image& background = FlatImage(shade, engine::Color::Clear(), true);
  auto& view = root.AddComponent<RequiresSourcesView>();
  view._modalBlocker = &shade.GetGameObject().AddComponent<engine::Button>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {940, 1200});
  FlatImage(panel, kPanel, true);
  KeyText(TopLeft(panel, "Title", {30, -20}, {760, 90}), "Label", "where_to_find_title_key", 44, TextAnchor::MiddleLeft);
  engine::Text* label = nullptr;
  // In the panel's corner, right of the title and above the list.
  view._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-20, -20}, {100, 100}, panel_colors::kRed, label);
  label->SetText("X");
  RectTransform& list = TopLeft(panel, "List", {40, -130}, {860, 880});
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  FlatImage(list, panel_colors::kTouchArea, true);
  RectTransform& content = Anchored(list, "Content", {0.5f, 1}, {0, 0}, {860, 10});
  content.SetPivot({0.5f, 1});
  auto& column = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetSpacing(14);
  engine::ScrollRect& scroll = ScrollingList(list, content);
  view._scroll = &scroll;
  view._resourceSourcePanelsRoot = &content.GetTransform();
  RectTransform& templates = TopLeft(panel, "Templates", {40, -130}, {10, 10});
  // As in the craft window, the holder is off before the line is built, so the template itself
  // stays out of sight.
  templates.GetGameObject().SetActive(false);
  view._resourceSourcePanelTemplate = &BuildSourceLine(templates);
  view._okBtn = &ColourButton(panel, "OkButton", {0, 90}, panel_colors::kGreen, "ok_key", label);
  // The panel is built at its resting place, ShowPos. BetweenPos is 60 above that and HidePos 1600
  // below it, which is more than the panel's own height of 1200; a taller panel may need a lower
  // HidePos.
  view.Settings().PanelToMove = &panel;
  view.Settings().BackgroundImage = &background;
  view.Settings().DisableAtEnd = true;
  view.Settings().ShowPos = {0, 0};
  view.Settings().BetweenPos = {0, 60};
  view.Settings().HidePos = {0, -1600};
}


// Builds one half of the upgrade comparison, used for both the present and the next state. At x 40
// and 540 the halves cover 40 to 400 and 540 to 900 of the 940 wide panel, with the arrow between
// them at 420 to 520.
UpgradeItem& BuildUpgradeSide(RectTransform& panel, const std::string& name, float x) {
  RectTransform& rect = TopLeft(panel, name, {x, -130}, {360, 400});
  FlatImage(rect, panel_colors::kRow, true);
  auto& side = rect.GetGameObject().AddComponent<UpgradeItem>();
  RectTransform& imageRect = Anchored(rect, "Icon", {0.5f, 1}, {0, -20}, {200, 200});
  side._image = &imageRect.GetGameObject().AddComponent<engine::Image>();
  side._nameText = &Label(TopLeft(rect, "Name", {10, -240}, {340, 60}), "Label", 30, TextAnchor::MiddleCenter);
  for (int i = 0; i < 4; ++i) {
    // Slots are 70 wide and start every 82: at 22, 104, 186 and 268. The last ends at 338, which
    // leaves the same 22 on the right of the 360 wide side.
    RectTransform& slotRect = TopLeft(rect, "ResultSlot" + std::to_string(i), {22.0f + i * 82.0f, -310}, {70, 70});
    FlatImage(slotRect, panel_colors::kCell);
    auto& slot = slotRect.GetGameObject().AddComponent<ParsingResultSlot>();
    slot._lockImage = &FlatImage(Anchored(slotRect, "Lock", {0.5f, 0.5f}, {0, 0}, {40, 40}), panel_colors::kLock);
    side._parsingResultSlots.emplace_back(&slot);
  }
  return side;
}

void BuildUpgradePopUp(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  RectTransform& shade = Stretched(rect, "Background");
  engine::Image& background = FlatImage(shade, engine::Color::Clear(), true);
  auto& popUp = root.AddComponent<ContainerUpgradePopUp>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {940, 1240});
  FlatImage(panel, kPanel, true);
  KeyText(TopLeft(panel, "Title", {30, -20}, {760, 90}), "Label", "upgrade_title_key", 44, TextAnchor::MiddleLeft);
  engine::Text* label = nullptr;
  popUp._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-20, -20}, {100, 100}, panel_colors::kRed, label);
  label->SetText("X");
  popUp._upgradeFrom = &BuildUpgradeSide(panel, "From", 40);
  RectTransform& arrow = TopLeft(panel, "Arrow", {420, -300}, {100, 60});
  Label(arrow, "Label", 48, TextAnchor::MiddleCenter).SetText(">");
  popUp._upgradeTo = &BuildUpgradeSide(panel, "To", 540);
  // `_upgradeTo` is dereferenced here, so this list can be filled only after the second side is
  // built.
  popUp._toDisableWhenMax = {&arrow.GetGameObject(), &popUp._upgradeTo->GetGameObject()};
  popUp._canNotUpgradeReasonText =
      &Label(TopLeft(panel, "Reason", {40, -545}, {860, 70}), "Label", 28, TextAnchor::MiddleCenter);
  // The sides end 530 down, the reason text takes 545 to 615, and the four price lines run from
  // 625 to 985, which keeps them above the buttons at the bottom of the 1240 high panel.
  for (int i = 0; i < 4; ++i) {
    popUp._requirementItems.emplace_back(
        &BuildRequirementLine(panel, "Price" + std::to_string(i), {40, -625.0f - i * 92.0f}, 860));
  }
  popUp._canUpgradeBtn = &ColourButton(panel, "UpgradeButton", {0, 80}, panel_colors::kGreen, "upgrade_btn_key", label);
  popUp._canNotUpgradeBtn = &ColourButton(panel, "CanNotUpgradeButton", {0, 80}, kGrey, "", label);
  // Taken before the next ColourButton call, which points `label` at another button's text.
  popUp._canNotUpgradeBtnText = label;
  popUp._whereFindBtn = &ColourButton(panel, "WhereToFindButton", {0, 80}, panel_colors::kAmber, "where_to_find_btn_key", label);
  // The three share one spot: the recipe's state shows one, so none shows before it is known.
  for (engine::Button* button : {popUp._canUpgradeBtn.Get(), popUp._canNotUpgradeBtn.Get(), popUp._whereFindBtn.Get()})
    button->GetGameObject().SetActive(false);
  popUp._motion = &RisingPopUp(root, panel, background, false);
}

}  // namespace

void InstallUpgradePopUp(engine::World& world) {
  // The template's root carries a ContainerUpgradePopUp, while the path is that of UpgradePopUp.
  world.App().Resources().AddTemplate(WindowType::Of<UpgradePopUp>().ResourcePath(), BuildUpgradePopUp);
  // The key the world objects ask by: the base class's.
  WindowTypes::Of(world).Register<UpgradePopUp>();
}

void InstallInHandCraft(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  // These two paths are written out, while InstallUpgradePopUp asks the window type for its path.
  // If a window's resource path changes, the string here has to follow by hand.
  resources.AddTemplate("UI/InHandCraftView", BuildInHandCraftView);
  resources.AddTemplate("UI/RequiresSourcesView", BuildRequiresSourcesView);
  // The hands' own picture, beside a resource made by an in-hand recipe.
  resources.AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + std::string(RecipeCraft::InHandFactoryName) + "_icon",
                       64, 64);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<InHandCraftView>();
  types.Register<RequiresSourcesView>();
  // The opener calls the window's own Show, not the manager's, because InHandCraftView::Show first
  // redraws the list and picks a recipe. The lambda keeps a reference to the world and must not
  // outlive it.
  types.SetOpener(WindowType::Of<InHandCraftView>(), [&world] {
    UiWindowsManager::Instance(world).GetOrCreate<InHandCraftView>().Show();
  });
}

}  // namespace cairn::ui
