/*
 * Builds the quest window as a tree of scene objects and wires the parts its components need into
 * their fields. BuildQuestWindow runs as the "UI/QuestUI" template: it adds the window component
 * first, then has the tab bar, the list and the info panel built, the latter two writing their
 * results into that component. Rows, groups and reward cells are made once as inactive templates
 * under holders of their own, and the components get pointers to them. Sizes are plain numbers
 * that must add up between parent and child, so a changed width or height usually has a
 * counterpart elsewhere in the code.
 */
#include "client/ui/counter_badge_template.h"
#include "client/ui/quests/quest_templates.h"

#include <string>

#include "client/ui/panel_colors.h"
#include "client/ui/quests/quest_condition_rows.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/quests/quest_info_panel.h"
#include "client/ui/quests/quest_ui.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/windows/toggle_group_quest.h"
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

namespace cairn::ui {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

using panel_colors::kBackdrop;
constexpr Color kPanel{0.11f, 0.14f, 0.18f, 1};
constexpr Color kCell{0.17f, 0.21f, 0.26f, 1};
using panel_colors::kTab;
using panel_colors::kGreen;
using panel_colors::kAmber;
constexpr float kListW = 430;
// Used both for the list element itself and for the grid cell it goes into, so the two stay the
// same height.
constexpr float kElementH = 110;
constexpr float kTabBarHeight = 120;
constexpr float kTabBadge = 40;
// Taken off the title's width in both reward panels and given to the lock marker in the premium
// one.
constexpr float kLockW = 200;
// A stretched element with margins on each side.
RectTransform& Inset(RectTransform& parent, const std::string& name, float left, float top, float right, float bottom) {
  // The margins are positive and count inward, so right and top are negated for the upper corner.
  // With margins 0, 92, 0, 0 in a parent 100 high, a strip 8 high along the bottom remains.
  RectTransform& rect = Stretched(parent, name);
  rect.SetOffsetMin({left, bottom});
  rect.SetOffsetMax({-right, -top});
  return rect;
}

// A top-anchored block of a fixed height inside a vertical layout.
RectTransform& Block(RectTransform& parent, const std::string& name, float height) {
  // The width is read from the parent at this moment, so the parent must already have its final
  // width; a later change of it is not followed.
  RectTransform& rect = Anchored(parent, name, {0.5f, 1}, {0, 0}, {parent.Size().x, height});
  rect.SetPivot({0.5f, 1});
  return rect;
}

// Stacks the children from the top without touching their sizes: each keeps the width and height
// it was built with, and only its position comes from the layout.
engine::VerticalLayoutGroup& Column(RectTransform& rect, float spacing) {
  auto& layout = rect.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout.SetChildControlHeight(false);
  layout.SetChildControlWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
  layout.SetSpacing(spacing);
  return layout;
}

// The height comes from the layout on the same object, so both callers add their Column first. The
// height of 10 those objects are created with is only a starting value.
void FitHeight(RectTransform& rect) {
  rect.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
}

// ---- the tab bar ----

void BuildTab(RectTransform& bar, QuestType type, float x) {
  // The name goes into the object's name and into the caption's text key: "Daily" gives "DailyTab"
  // and "quest_tab_Daily_key". A type without a name falls back to "Tab", hence "TabTab" and
  // "quest_tab_Tab_key".
  const std::string name(EnumName(type).value_or("Tab"));
  RectTransform& rect = Anchored(bar, name + "Tab", {0, 0.5f}, {x, 0}, {140, 100});
  rect.SetPivot({0, 0.5f});
  FlatImage(rect, kTab, true);
  rect.GetGameObject().AddComponent<engine::Button>();
  auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
  RectTransform& highlight = Inset(rect, "Selected", 0, 92, 0, 0);
  FlatImage(highlight, panel_colors::kGold);
  // The caption keeps below the badge's band, so a count never hides a word.
  RectTransform& caption = Inset(rect, "Caption", 4, kTabBadge + 6, 4, 4);
  ShrinkToFit(KeyText(caption, "Label", "quest_tab_" + name + "_key", 26));
  CounterUnit& badge = CounterBadge(rect, {1, 1}, {-6, -6}, kTabBadge, 28);
  auto& tab = rect.GetGameObject().AddComponent<QuestGroupToggle>();
  tab._questType = type;
  tab._counterUnit = &badge;
  tab._selectedHighLight = &highlight.GetGameObject();
  tab._canvasGroup = &group;
}

ToggleGroupQuest& BuildTabBar(RectTransform& root) {
  // The bar ends where the family's windows start their content, kQuestContentTop below the top.
  RectTransform& bar = Anchored(root, "Tabs", {0.5f, 1}, {0, -(kQuestContentTop - kTabBarHeight)}, {1040, kTabBarHeight});
  FlatImage(bar, kPanel);
  float x = 10;
  for (QuestType type : {QuestType::Endless, QuestType::Daily, QuestType::Weekly, QuestType::Task,
                         QuestType::RewardForOnline, QuestType::Diary}) {
    // A tab is 140 wide and the step 148, so there are gaps of 8. The six tabs start at 10, 158
    // and so on to 750, and the last ends at 890 of the bar's 1040; the rest is for the close
    // button. A seventh tab would reach 1038 and run into it.
    BuildTab(bar, type, x);
    x += 148;
  }
  engine::Text* closeLabel = nullptr;
  engine::Button& close = TextButton(bar, "CloseButton", {1, 0.5f}, {-60, 0}, {90, 90}, panel_colors::kCloseRed, closeLabel);
  closeLabel->SetText("X");
  auto& toggles = bar.GetGameObject().AddComponent<ToggleGroupQuest>();
  toggles._closeButton = &close;
  return toggles;
}

// ---- the list ----

QuestListElement& BuildListElement(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "ElementTemplate", {0.5f, 1}, {0, 0}, {kListW - 30, kElementH});
  rect.SetPivot({0.5f, 1});
  FlatImage(rect, kCell, true);
  rect.GetGameObject().AddComponent<engine::Button>();
  RectTransform& completed = Stretched(rect, "Completed");
  FlatImage(completed, {0.32f, 0.55f, 0.28f, 0.45f});
  // The element is 400 wide and the right margin 390, which leaves a marker 10 wide along the left
  // edge.
  RectTransform& selected = Inset(rect, "Selected", 0, 0, kListW - 30 - 10, 0);
  FlatImage(selected, panel_colors::kGold);
  RectTransform& iconRect = Anchored(rect, "Icon", {0, 0.5f}, {20, 0}, {80, 80});
  iconRect.SetPivot({0, 0.5f});
  auto& icon = FlatImage(iconRect, Color::White());
  // The icon takes 20 to 100 from the left, so the name starts at 115 with a gap of 15.
  RectTransform& nameRect = Inset(rect, "Name", 115, 8, 12, 8);
  engine::Text& name = Label(nameRect, "Label", 30, engine::TextAnchor::MiddleLeft);
  auto& element = rect.GetGameObject().AddComponent<QuestListElement>();
  element._highLightCompleted = &completed.GetGameObject();
  element._highLightSelected = &selected.GetGameObject();
  element._questNameText = &name;
  element._icon = &icon;
  // Switched off so that the template itself doesn't appear in the window.
  rect.GetGameObject().SetActive(false);
  return element;
}

QuestElementGroup& BuildGroup(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "GroupTemplate", {0.5f, 1}, {0, 0}, {kListW - 20, 200});
  rect.SetPivot({0.5f, 1});
  auto& grid = rect.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({kListW - 30, kElementH});
  grid.SetSpacing({0, 10});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(1);
  // The top padding of 64 holds the title, which starts 6 below the top and is 50 high, plus a gap
  // of 8. Three elements then need 64 + 3 * 110 + 2 * 10 + 10 = 424. The side paddings of 5 fill
  // the group's 410 around a cell of 400.
  grid.SetPadding({5, 5, 64, 10});
  grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
  RectTransform& titleRect = Anchored(rect, "Title", {0.5f, 1}, {0, -6}, {kListW - 40, 50});
  titleRect.SetPivot({0.5f, 1});
  // Without this the grid would treat the title as its first cell and push the quests down by one.
  titleRect.GetGameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
  engine::Text& title = Label(titleRect, "Label", 30, engine::TextAnchor::MiddleLeft);
  title.SetColor({0.95f, 0.8f, 0.45f, 1});
  auto& group = rect.GetGameObject().AddComponent<QuestElementGroup>();
  group._layoutGroup = &grid;
  group._titleText = &title;
  rect.GetGameObject().SetActive(false);
  return group;
}

void BuildList(RectTransform& root, QuestUI& window) {
  // The list hangs from the left edge and the info panel from the right. With their margins they
  // take 20 + 430 + 590 + 20 = 1060 of the root's width, so widening one means narrowing the other
  // or checking the gap between them.
  RectTransform& list = Anchored(root, "List", {0, 1}, {20, -kQuestContentTop}, {kListW, 1620});
  list.SetPivot({0, 1});
  FlatImage(list, kPanel, true);
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(list, "Content", {0.5f, 1}, {0, 0}, {kListW - 20, 10});
  content.SetPivot({0.5f, 1});
  Column(content, 12).SetPadding({0, 0, 10, 10});
  engine::ScrollRect& scroll = ScrollingList(list, content);
  RectTransform& barRect = Anchored(list, "ScrollBar", {1, 1}, {-4, -10}, {8, 400});
  barRect.SetPivot({1, 1});
  FlatImage(barRect, {0.6f, 0.6f, 0.65f, 1});
  auto& barGroup = barRect.GetGameObject().AddComponent<engine::CanvasGroup>();

  // The templates live hidden in the window, outside the scrolled content.
  RectTransform& templates = Anchored(root, "Templates", {0, 1}, {20, -kQuestContentTop}, {kListW, 10});
  templates.SetPivot({0, 1});
  auto& layout = content.GetGameObject().AddComponent<QuestElementLayout>();
  // The two templates go to different owners: the layout gets the group, the window the single
  // element. Both get the same scroll rect, and the window's elements root is the object that
  // carries the layout.
  layout._groupTemplate = &BuildGroup(templates);
  layout._elementsScrollRect = &scroll;
  layout._scrollBarCanvasGroup = &barGroup;
  window._elementPrefab = &BuildListElement(templates);
  window._elementsRoot = &content.GetTransform();
  window._elementsScrollRect = &scroll;
  window._elementLayout = &layout;
}

// ---- the info panel ----

QuestConditionElement& BuildConditionRow(RectTransform& parent, float width) {
  RectTransform& rect = Anchored(parent, "ConditionTemplate", {0.5f, 1}, {0, 0}, {width, 60});
  rect.SetPivot({0.5f, 1});
  // In a row 570 wide the description runs from 10 to 400 and the progress text from 410 to 560.
  // The box lies in the same right-hand column as the progress text, so a wider column there has
  // to come off the description's right margin.
  RectTransform& descrRect = Inset(rect, "Description", 10, 0, 170, 0);
  engine::Text& description = Label(descrRect, "Label", 30, engine::TextAnchor::MiddleLeft);
  RectTransform& progressRect = Anchored(rect, "Progress", {1, 0.5f}, {-10, 0}, {150, 56});
  progressRect.SetPivot({1, 0.5f});
  engine::RichText& progress = RichLabelOn(progressRect, 30, engine::TextAnchor::MiddleRight);
  RectTransform& boxRect = Anchored(rect, "Box", {1, 0.5f}, {-20, 0}, {44, 44});
  boxRect.SetPivot({1, 0.5f});
  engine::Image& box = FlatImage(boxRect, Color::White());
  // The check is a child of the box and centred in it, so moving the box takes the check along.
  RectTransform& markRect = Anchored(boxRect, "Check", {0.5f, 0.5f}, {0, 0}, {28, 28});
  engine::Image& mark = FlatImage(markRect, Color::White());
  auto& row = rect.GetGameObject().AddComponent<QuestConditionElement>();
  row._descrLabel = &description;
  row._progressLabel = &progress;
  row._notCompletedMarker = &box;
  row._completedMarker = &mark;
  rect.GetGameObject().SetActive(false);
  return row;
}

// Builds the regular and the premium panel alike; Panel has to be QuestRewardPanel or derive from
// it, since the fields set at the end are that class's. The title row is handed back through
// titleRow so that the caller can add to it.
template <class Panel>
Panel& BuildRewardPanel(RectTransform& parent, RectTransform& templates, const std::string& name, const std::string& titleKey,
                        float width, RectTransform*& titleRow) {
  RectTransform& rect = Block(parent, name, 330);
  FlatImage(rect, kCell);
  // The title's row keeps room for the premium panel's lock marker beside the title.
  RectTransform& top = Row(rect, "Top", {0.5f, 1}, {0, -20}, {width - 40, 60}, 16);
  titleRow = &top;
  // With a width of 570 the row is 530: 314 for the title, 16 of spacing and 200 for the lock
  // marker.
  ShrinkToFit(KeyText(Sized(top, "Title", {width - 40 - kLockW - 16, 50}), "Label", titleKey, 30));
  RectTransform& cells = Anchored(rect, "Rewards", {0.5f, 1}, {0, -145}, {width - 40, 170});
  // The pivot is the middle, so the offset of -145 names the centre of the cells: 170 high, they
  // span 60 to 230 below the panel's top.
  cells.SetPivot({0.5f, 0.5f});
  auto& row = cells.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  row.SetSpacing(16);
  engine::Text* takeLabel = nullptr;
  engine::Button& take = TextButton(rect, "TakeButton", {0.5f, 0}, {0, 14}, {320, 70}, kGreen, takeLabel);
  takeLabel->SetText("quest_take_reward_key");
  // The text set just before is a key, and it is in place by the time the component that localizes
  // it is added. The inventory-full label below keeps the same order.
  takeLabel->GetGameObject().AddComponent<LocalizedLabel>();
  engine::Text* fullLabel = nullptr;
  engine::Button& full = TextButton(rect, "InventoryFullButton", {0.5f, 0}, {0, 14}, {420, 70}, kAmber, fullLabel);
  fullLabel->SetText("quest_inventory_full_key");
  fullLabel->GetGameObject().AddComponent<LocalizedLabel>();
  // Both buttons sit at the same spot, so at most one may show at a time. They start hidden, and
  // SetupButtons picks between them.
  take.GetGameObject().SetActive(false);
  full.GetGameObject().SetActive(false);
  auto& panel = rect.GetGameObject().AddComponent<Panel>();
  // Each panel gets a cell template of its own, "RewardCellTemplate" or
  // "PremiumRewardCellTemplate", kept outside the row that the cells are laid out in.
  RewardElement& cell = MakeRewardElement(templates, name + "CellTemplate");
  cell.GetGameObject().SetActive(false);
  panel._elementPrefab = &cell;
  panel._elementsRoot = &cells.GetTransform();
  panel._takeRewardBtn = &take;
  panel._inventoryFullBtn = &full;
  return panel;
}

void BuildInfoPanel(RectTransform& root, QuestUI& window) {
  constexpr float kWidth = 590;
  RectTransform& info = Anchored(root, "Info", {1, 1}, {-20, -kQuestContentTop}, {kWidth, 1620});
  info.SetPivot({1, 1});
  FlatImage(info, kPanel);
  RectTransform& content = Anchored(info, "Content", {0.5f, 1}, {0, -10}, {kWidth - 20, 10});
  content.SetPivot({0.5f, 1});
  // The column places the blocks in the order they are created below: title, conditions, regular
  // reward, premium reward, description. With both reward panels showing they need 150 + 330 + 330
  // + 300 and four gaps of 14, which is 1166, plus the conditions. No scrolling is set up here,
  // and 444 of the panel's height is left, enough for six condition rows (390) but not for seven
  // (456).
  Column(content, 14);
  FitHeight(content);
  RectTransform& templates = Anchored(root, "InfoTemplates", {1, 1}, {-20, -kQuestContentTop}, {kWidth - 20, 10});
  templates.SetPivot({1, 1});

  RectTransform& titleRect = Block(content, "Title", 150);
  engine::RichText& title = RichLabelOn(titleRect, 40, engine::TextAnchor::MiddleCenter);

  RectTransform& conditionsRect = Block(content, "Conditions", 10);
  Column(conditionsRect, 6);
  FitHeight(conditionsRect);
  auto& conditions = conditionsRect.GetGameObject().AddComponent<QuestConditionsPanel>();
  conditions._condElementPrefab = &BuildConditionRow(templates, kWidth - 20);
  conditions._conditionsRoot = &conditionsRect.GetTransform();

  RectTransform* titleRow = nullptr;
  auto& regular = BuildRewardPanel<QuestRewardPanel>(content, templates, "Reward", "quest_reward_title_key", kWidth - 20, titleRow);
  // This call overwrites titleRow, so the lock marker below lands in the premium panel's row. With
  // the two calls swapped it would go to the regular one.
  auto& premium = BuildRewardPanel<LockableQuestRewardPanel>(content, templates, "PremiumReward", "quest_premium_reward_title_key",
                                                             kWidth - 20, titleRow);
  RectTransform& premiumRect = *premium.GetGameObject().GetComponent<RectTransform>();
  // The group sits on the whole premium panel, so its alpha covers title, cells and buttons
  // together, and the lock marker with them.
  premium._lockView = &premiumRect.GetGameObject().AddComponent<engine::CanvasGroup>();
  premium._lockAlpha = 0.45f;
  RectTransform& lockRect = Sized(*titleRow, "Locked", {kLockW, 56});
  FlatImage(lockRect, {0.5f, 0.38f, 0.12f, 1});
  KeyText(lockRect, "Label", "quest_premium_locked_key", 26);
  // The field takes the marker's object as it is, an image with a text; no Button is added to it
  // here.
  premium._unlockBtn = &lockRect.GetGameObject();

  RectTransform& descrRect = Block(content, "Description", 300);
  engine::Text& description = Label(Inset(descrRect, "Text", 16, 10, 16, 10), "Label", 30, engine::TextAnchor::UpperLeft);
  description.SetColor({0.8f, 0.82f, 0.85f, 1});

  auto& panel = info.GetGameObject().AddComponent<QuestInfoPanel>();
  panel._titleLabel = &title;
  panel._descrLabel = &description;
  panel._descrTextContainer = &descrRect.GetTransform();
  panel._rewardView = &regular;
  panel._premiumRewardView = &premium;
  panel._conditionsView = &conditions;
  window._questInfoPanel = &panel;
}

void BuildQuestWindow(GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  FlatImage(rect, kBackdrop, true);
  // Added before the parts are built, because BuildList and BuildInfoPanel store their results in
  // it.
  auto& window = root.AddComponent<QuestUI>();
  window._toggles = &BuildTabBar(rect);
  BuildList(rect, window);
  BuildInfoPanel(rect, window);
}

}  // namespace

// Gives other windows the same bar, with all six tabs and the close button, while the builder
// itself stays private to this code.
ToggleGroupQuest& BuildQuestTabBar(RectTransform& root) { return BuildTabBar(root); }

void InstallQuestWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/QuestUI", BuildQuestWindow);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<QuestUI>();
  // The view buttons and the inventory's tab open the quests at the first tab with news.
  types.SetOpener(WindowType::Of<QuestUI>(), [&world] { UiWindowsManager::Instance(world).GetOrCreate<QuestUI>().ShowWithCounterOrFirst(); });
  // The experience reward's picture, for an app that carries no item pictures.
  const std::string expIcon = std::string(GameItemExtensions::kItemAtlasFolder) + "exp_boost_main_icon";
  resources.AddPicture(expIcon, 64, 64);
}

}  // namespace cairn::ui
