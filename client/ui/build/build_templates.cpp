// The build-mode window's template, built in code: the mode tabs and the close button on top,
// the count toast below them, the action buttons' group, the hint toast, the craft panel with
// its recipe detail and the list along the bottom; the HUD's open button; their registration.

#include <stdexcept>
#include <string>

#include "client/ui/build/build_buttons.h"
#include "client/ui/build/build_mode_panel.h"
#include "client/ui/build/building_ui.h"
#include "client/ui/counter_badge_template.h"
#include "client/ui/craft/craft_progress_bar_template.h"
#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/notification_view.h"
#include "client/ui/panel_colors.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_window.h"
#include "core/records/enum.h"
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
#include "logic/building/building_defs.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

constexpr Color kPanel{0.12f, 0.15f, 0.19f, 0.94f};
constexpr Color kTab{0.25f, 0.36f, 0.5f, 1};
constexpr Color kGrey{0.38f, 0.38f, 0.4f, 1};
constexpr Color kBlue{0.28f, 0.42f, 0.62f, 1};

// The craft panel and the lower toast take their heights from this value, so they move with the
// list when it changes.
constexpr float kListHeight = 330;
// The background and highlight stripes in BuildCell repeat the width of 200 as a literal and must
// be changed along with it.
constexpr Vector2 kCellSize{200, 300};
// An upper limit on the costs a cell can show: BuildableObjectElement::Draw walks the lines it has
// and leaves further costs out.
constexpr int kResourceLines = 3;
// Used for both a cell's costs and the upgrade button's prices. It fills the two references that
// Resource::Draw writes to, the icon and the count, and leaves both without content until then.
Resource& ResourceLine(RectTransform& parent, const std::string& name, Vector2 at, Vector2 anchor) {
  RectTransform& rect = Anchored(parent, name, anchor, at, {90, 40});
  RectTransform& iconRect = Anchored(rect, "Icon", {0, 0.5f}, {20, 0}, {36, 36});
  auto& line = rect.GetGameObject().AddComponent<Resource>();
  line._image = &iconRect.GetGameObject().AddComponent<engine::Image>();
  // The icon lies on top of a toggle or button and must not take the pointer events meant for it.
  line._image->SetRaycastTarget(false);
  line._countText = &Label(Anchored(rect, "Count", {1, 0.5f}, {-26, 0}, {52, 40}), "Label", 26, TextAnchor::MiddleLeft);
  return line;
}

// ---- the list ----

BuildableObjectElement& BuildCell(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "BuildableCell", {0, 0.5f}, {0, 0}, kCellSize);
  auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
  FlatImage(Stretched(rect, "Frame"), panel_colors::kCell, true);
  // The tinted stripe of a cell that is off; the highlight of one that is on.
  engine::Image& bg = FlatImage(Anchored(rect, "Background", {0.5f, 0}, {0, 4}, {200, 8}), Color::White());
  engine::Image& highlight = FlatImage(Anchored(rect, "Highlight", {0.5f, 0}, {0, 6}, {200, 12}), panel_colors::kGold);
  // Starts in the look of a cell that is off; OnToggleValueChange later swaps the highlight and
  // the background stripe so that one of the two shows.
  highlight.SetEnabled(false);
  RectTransform& iconRect = Anchored(rect, "Icon", {0.5f, 1}, {0, -80}, {130, 130});
  auto& icon = iconRect.GetGameObject().AddComponent<engine::Image>();
  icon.SetRaycastTarget(false);
  engine::Image& lock = FlatImage(Anchored(rect, "Lock", {0, 1}, {34, -34}, {44, 44}), panel_colors::kLock);
  engine::Text& count = Label(Anchored(rect, "Count", {1, 1}, {-40, -30}, {70, 44}), "Label", 30, TextAnchor::MiddleRight);
  auto& cell = rect.GetGameObject().AddComponent<BuildableObjectElement>();
  // Plain references between siblings of the same cell. Draw and the toggle handler skip a
  // reference that is null, so one forgotten here shows up as a part that never changes and not as
  // a crash.
  cell._toggle = &toggle;
  cell._bg = &bg;
  cell._highlight = &highlight;
  cell._image = &icon;
  cell._lockIcon = &lock;
  cell._inStorageCount = &count;
  for (int i = 0; i < kResourceLines; ++i) {
    // The lines are stacked from the top down, 42 apart: their heights are 105, 63 and 21. A
    // fourth would land at -21, below the anchor at the cell's lower edge.
    cell._resources.emplace_back(&ResourceLine(rect, "Resource" + std::to_string(i), {0, 105.0f - i * 42.0f}, {0.5f, 0}));
  }
  return cell;
}

BuildModePanel& BuildList(RectTransform& root) {
  RectTransform& list = Anchored(root, "List", {0.5f, 0}, {0, kListHeight / 2}, {1080, kListHeight});
  FlatImage(list, kPanel, true);
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform* content = nullptr;
  // The call sets content, which is null until then. The toggle group has to go on that same
  // object, because BuildModePanel::Initialize looks for it on the scroll rect's content.
  engine::ScrollRect& scroll = SideScrollingRow(list, kListHeight, 14, {16, 16, 15, 15}, content);
  // Off is a state of the list: nothing chosen, no preview.
  content->GetGameObject().AddComponent<engine::ToggleGroup>().SetAllowSwitchOff(true);
  // The template's holder is a child of the list and not of the content, so the template does not
  // take a place in the scrolling row.
  RectTransform& templates = Anchored(list, "Templates", {0, 0.5f}, {0, 0}, {10, 10});
  // Made inactive before the cell is built in it, so the template itself is not shown. Initialize
  // switches on the clones it makes under the content.
  templates.GetGameObject().SetActive(false);
  auto& panel = list.GetGameObject().AddComponent<BuildModePanel>();
  // The panel needs both this and the template: while either is missing, Initialize returns early
  // and the list stays empty.
  panel._scrollRect = &scroll;
  panel._elementTemplate = &BuildCell(templates);
  return panel;
}

// ---- the tabs, the buttons, the toasts ----

void BuildTab(RectTransform& bar, BuildMode mode, float x, const std::string& key) {
  // The mode's name goes into the object's name to tell the tabs apart; a value without a name
  // gives "ModeTab".
  RectTransform& rect = Anchored(bar, std::string(EnumName(mode).value_or("Mode")) + "Tab", {0, 0.5f}, {x, 0}, {230, 100});
  FlatImage(rect, kTab, true);
  rect.GetGameObject().AddComponent<engine::Button>();
  KeyText(rect, "Label", key, 30);
  auto& tab = rect.GetGameObject().AddComponent<BuildModeButton>();
  tab._buildMode = mode;
  tab._canvasGroup = &rect.GetGameObject().AddComponent<engine::CanvasGroup>();
}

template <class TButton>
TButton& ActionButton(RectTransform& row, const std::string& name, Color colour, const std::string& caption) {
  // The zero offset is a placeholder, since the row's layout group positions the button. The size
  // of 120 by 120 does count, as the row is told not to control it.
  RectTransform& rect = Anchored(row, name, {0.5f, 0.5f}, {0, 0}, {120, 120});
  FlatImage(rect, colour, true);
  rect.GetGameObject().AddComponent<engine::Button>();
  KeyText(rect, "Label", caption, 24);
  return rect.GetGameObject().AddComponent<TButton>();
}

void BuildActionButtons(RectTransform& root) {
  // Starts well below the lower edge of the window, and its width of 10 is replaced by the size
  // fitter below.
  RectTransform& group = Anchored(root, "BuildButtons", {0, 0}, {0, -1000}, {10, 130});
  auto& row = group.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // With control and expansion off in both directions, the row places its buttons but leaves their
  // sizes alone.
  row.SetChildControlHeight(false);
  row.SetChildControlWidth(false);
  row.SetChildForceExpandHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildAlignment(TextAnchor::MiddleCenter);
  row.SetSpacing(12);
  // Makes the group as wide as its buttons: three of them take 3 * 120 + 2 * 12 = 384.
  group.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  // The order of these calls is the order of the buttons from left to right. Placing, editing and
  // moving share one row, which is why captions such as rotate and cancel occur twice under
  // different button types.
  ActionButton<ApplyBuildBtn>(group, "Apply", panel_colors::kGreen, "build_btn_apply_key");
  ActionButton<RotatePrebuildBtn>(group, "RotatePrebuild", kBlue, "build_btn_rotate_key");
  ActionButton<CancelBuildBtn>(group, "Cancel", panel_colors::kRed, "build_btn_cancel_key");
  ActionButton<MoveBuildBtn>(group, "Move", kBlue, "build_btn_move_key");
  ActionButton<RemoveBuildBtn>(group, "Remove", panel_colors::kRed, "build_btn_remove_key");
  auto& upgrade = ActionButton<UpgradeBuildBtn>(group, "Upgrade", panel_colors::kAmber, "build_btn_upgrade_key");
  RectTransform& upgradeRect = *upgrade.template GetComponent<RectTransform>();
  // The price lines hang from the button's lower edge at -24 and -66, outside its own rectangle.
  // An upgrade has room for two prices, against three on a cell.
  for (int i = 0; i < 2; ++i) {
    upgrade._resources.emplace_back(
        &ResourceLine(upgradeRect, "Price" + std::to_string(i), {0, -24.0f - i * 42.0f}, {0.5f, 0}));
  }
  ActionButton<SaveMovingBuildBtn>(group, "SaveMoving", panel_colors::kGreen, "build_btn_save_key");
  ActionButton<RotateMovingBuildBtn>(group, "RotateMoving", kBlue, "build_btn_rotate_key");
  ActionButton<CancelMovingBuildBtn>(group, "CancelMoving", panel_colors::kRed, "build_btn_cancel_key");
  group.GetGameObject().AddComponent<BuildButtonsGroup>();
}

NotificationView& Toast(RectTransform& root, const std::string& name, Vector2 at, Vector2 size) {
  RectTransform& toast = Anchored(root, name, {0.5f, 0}, at, size);
  // The view moves this inner body, so the toast's own rectangle keeps the position given by the
  // caller.
  RectTransform& body = Stretched(toast, "Body");
  engine::Image& back = FlatImage(body, {0.08f, 0.08f, 0.1f, 1});
  engine::RichText& label = RichLabel(body, "Label", 36, TextAnchor::MiddleCenter);
  auto& view = toast.GetGameObject().AddComponent<NotificationView>();
  view._transformToMove = &body.GetTransform();
  view._bgImage = &back;
  view._label = &label;
  // The background colour above is opaque; the transparency of a shown toast is set here and not
  // in that colour.
  view._bgImageShowedAlpha = 0.8f;
  // Switched off last, once the view has its references, so a toast is hidden until something
  // activates it.
  toast.GetGameObject().SetActive(false);
  return view;
}

RequirementItem& CraftRequirement(RectTransform& parent, int i) {
  // The boxes start at 190, 360 and 530; being 160 wide, they leave gaps of 10. The first lines up
  // with the name and description, which also start at 190.
  RectTransform& rect = Anchored(parent, "Requirement" + std::to_string(i), {0, 1}, {190.0f + i * 170.0f, -160}, {160, 60});
  FlatImage(rect, panel_colors::kCell);
  RectTransform& iconRect = Anchored(rect, "Icon", {0, 0.5f}, {30, 0}, {48, 48});
  auto& line = rect.GetGameObject().AddComponent<RequirementItem>();
  line._itemImage = &iconRect.GetGameObject().AddComponent<engine::Image>();
  line._countLabel = &RichLabelOn(Anchored(rect, "Count", {1, 0.5f}, {-50, 0}, {100, 60}), 26);
  return line;
}

void BuildCraftPanel(RectTransform& root, BuildingUI& window) {
  // The height is 330 + 170 = 500 above the lower edge, counted from the list's height to keep
  // clear of it.
  RectTransform& place = Anchored(root, "CraftPanel", {0.5f, 0}, {0, kListHeight + 170}, {1040, 300});
  auto& panel = place.GetGameObject().AddComponent<HiddenPanel>();
  // The panel has two faces under one parent, the full one and a small one with a button to unfold
  // it. The fold button sits inside the full face and so disappears with it.
  RectTransform& open = Stretched(place, "Open");
  FlatImage(open, kPanel, true);
  RectTransform& closed = Anchored(place, "Closed", {0, 0}, {130, 50}, {260, 100});
  // One variable serves all the buttons of this function: each TextButton call points it at the
  // new caption, so a caption must be set or stored before the next call.
  engine::Text* label = nullptr;
  engine::Button& openBtn = TextButton(closed, "OpenButton", {0.5f, 0.5f}, {0, 0}, {260, 100}, panel_colors::kAmber, label);
  // The caption holds a localization key when LocalizedLabel joins it. Literal captions such as
  // "-" get no such component.
  label->SetText("build_craft_panel_open_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  engine::Button& closeBtn = TextButton(open, "FoldButton", {1, 1}, {-300, -20}, {70, 60}, kGrey, label);
  label->SetText("-");
  panel.SetUp(&open.GetGameObject(), &closed.GetGameObject(), &openBtn, &closeBtn);

  // The product on the left, its price below its name, the buttons in a column on the right.
  auto& view = open.GetGameObject().AddComponent<InHandRecipeView>();
  view._useShortBtnText = true;
  RectTransform& iconRect = Anchored(open, "Icon", {0, 1}, {30, -30}, {140, 140});
  view._productIcon = &iconRect.GetGameObject().AddComponent<engine::Image>();
  view._productNameText = &Label(Anchored(open, "Name", {0, 1}, {190, -20}, {480, 56}), "Label", 36, TextAnchor::MiddleLeft);
  view._productDescription =
      &Label(Anchored(open, "Description", {0, 1}, {190, -76}, {480, 40}), "Label", 24, TextAnchor::MiddleLeft);
  view._productStats = &RichLabelOn(Anchored(open, "Stats", {0, 1}, {190, -116}, {480, 30}), 24);
  for (int i = 0; i < 3; ++i) view._requirementItems.emplace_back(&CraftRequirement(open, i));
  view._progressBar = &CraftProgressBar(open, {0, 20}, {1000, 16}, {12, 28});
  // The craft, sources and blocked buttons share one position and size, so no more than one of
  // them should be active at a time.
  view._craftBtn = &TextButton(open, "CraftButton", {1, 1}, {-20, -30}, {260, 90}, panel_colors::kGreen, label);
  label->SetText("craft_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  view._sourcesBtn = &TextButton(open, "SourcesButton", {1, 1}, {-20, -30}, {260, 90}, panel_colors::kAmber, label);
  label->SetText("where_to_find_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  view._blockedBtn = &TextButton(open, "BlockedButton", {1, 1}, {-20, -30}, {260, 90}, kGrey, label);
  // Kept by the view because this caption has no fixed key here. It must be stored before the next
  // TextButton call redirects label.
  view._blockedBtnText = label;
  // Belongs to the window and not to the recipe view, unlike the three buttons above it, and sits
  // lower so that it can show beside any of them.
  window._openCraftBtn = &TextButton(open, "OpenCraftButton", {1, 1}, {-20, -140}, {260, 80}, kBlue, label);
  label->SetText("build_open_craft_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  window._craftPanel = &panel;
  window._recipeView = &view;
  // Hidden as a whole at the end, both faces included, until it is activated from outside this
  // function.
  place.GetGameObject().SetActive(false);
}

// Builds the window onto the root object it is given. The BuildingUI component is added first
// because the steps below store their toasts, craft panel and recipe view in it.
void BuildBuildingUi(engine::GameObject& root) {
  RectTransform& rect = FullScreen(root);
  auto& window = root.AddComponent<BuildingUI>();
  RectTransform& bar = Anchored(rect, "Tabs", {0, 1}, {20, -30}, {740, 120});
  FlatImage(bar, kPanel);
  // The tabs are 230 wide and 240 apart, which leaves gaps of 10. Another mode would need a wider
  // bar as well as its own call.
  BuildTab(bar, BuildMode::Home, 10, "build_mode_home_key");
  BuildTab(bar, BuildMode::Production, 250, "build_mode_production_key");
  BuildTab(bar, BuildMode::Decor, 490, "build_mode_decor_key");
  engine::Text* label = nullptr;
  TextButton(rect, "CloseButton", {1, 1}, {-30, -35}, {110, 110}, panel_colors::kRed, label).GetGameObject().AddComponent<CloseBuildButton>();
  label->SetText("X");
  window._notificationTop = &Toast(rect, "TopToast", {0, 1640}, {820, 130});
  BuildActionButtons(rect);
  window._notificationDown = &Toast(rect, "BottomToast", {0, kListHeight + 360}, {900, 90});
  BuildCraftPanel(rect, window);
  BuildList(rect);
}

}  // namespace

void AddOpenBuildButton(engine::GameObject& hudRoot) {
  // In the HUD's row. The button hides itself outside home; its holder stays awake to show it
  // again (and keeps its room in the row).
  RectTransform& holder = Sized(RequireHudPlace(hudRoot, kHudButtons), "OpenBuildButton", {kHudButtonSize, kHudButtonSize});
  // Inactive while it is being filled, so OpenBuildButton does not go live before its button and
  // badge are set.
  holder.GetGameObject().SetActive(false);
  RectTransform& rect = Stretched(holder, "Button");
  FlatImage(rect, {0.55f, 0.42f, 0.25f, 1}, true);
  auto& button = rect.GetGameObject().AddComponent<engine::Button>();
  HudButtonCaption(rect, "build_hud_button_key");
  // A child of the button and not of the holder, so the badge is hidden and shown together with
  // the button.
  CounterUnit& badge = CounterBadge(rect, {1, 1}, {-6, -6}, 44, 28);
  auto& open = holder.GetGameObject().AddComponent<OpenBuildButton>();
  open._btn = &button;
  open._counterUnit = &badge;
  holder.GetGameObject().SetActive(true);
}

void InstallBuildingUi(engine::World& world) {
  // The builder is handed over as a function and not called here. It is stored under the resource
  // path that BuildingUI itself reports, so the two cannot drift apart.
  world.App().Resources().AddTemplate(WindowType::Of<BuildingUI>().ResourcePath(), BuildBuildingUi);
  WindowTypes::Of(world).Register<BuildingUI>();
  SetBuildingUiAsBuildModeWindow(world);
}

}  // namespace cairn::ui
