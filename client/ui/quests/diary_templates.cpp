/*
 * Builds the diary window's object tree in code and registers it under a resource path together
 * with its window type. The window builder calls one helper per section; each helper creates rects
 * and graphics, adds the section's component and fills that component's references, so the runtime
 * classes need not search for parts by name. Pieces whose number depends on the content, such as
 * chapter switches and quest entries, are made once as inactive templates to be cloned. The
 * helpers load two pictures by path, so the install step adds those pictures before the template.
 */
#include "client/ui/counter_badge_template.h"
#include "client/ui/quests/diary_templates.h"

#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/diary_progress.h"
#include "client/ui/quests/diary_rewards_pop_up.h"
#include "client/ui/quests/diary_ui.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_window.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace cairn::ui {
namespace diary_layout {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr Color kBackdrop{0.05f, 0.07f, 0.1f, 0.95f};
using panel_colors::kPanel;
constexpr Color kCell{0.2f, 0.23f, 0.28f, 1};
using panel_colors::kGreen;
constexpr Color kGold{0.9f, 0.72f, 0.25f, 1};
// The strip, the header and the quest list share this width, and the rows and labels inside them
// subtract their margins from it, so a change here also changes the room for texts and buttons.
constexpr float kWidth = 1040;
constexpr float kCellSize = 110;
// Also sets the width of a row's cell area: 4 * (110 + 12) = 488, which leaves room for the 240
// wide take button in a row of 1040 - 80 = 960.
constexpr int kRowCells = 4;
constexpr float kStripHeight = 120;

// Any object already in the world will do as root, since it only leads to the app's resources. The
// path must have been added before; InstallDiaryWindow does so for both diary pictures.
std::shared_ptr<const engine::Sprite> Picture(GameObject& root, const char* path) {
  return root.GetWorld().App().Resources().Load<engine::Sprite>(path);
}
// Hands the badge back through the out pointer. The text is fixed here because the chapter switch
// shows or hides the badge and never writes a number into it.
void Badge(RectTransform& parent, CounterUnit*& out) {
  CounterUnit& badge = CounterBadge(parent, {1, 1}, {-4, -4}, 36, 24);
  badge.SetText("!");
  out = &badge;
}

// One reward cell: slot, rarity, icon, count, lock and check mark, and the item's hint.
DiaryRewardElement& BuildDiaryRewardCell(RectTransform& parent, const std::string& name) {
  // The zero offset is no real position: the row or grid that holds the cell places it.
  RectTransform& rect = Anchored(parent, name, {0.5f, 0.5f}, {0, 0}, {kCellSize, kCellSize});
  engine::Image& slot = FlatImage(rect, kCell, true);
  // A reward has no durability yet.
  const ItemCellParts parts = BuildItemCellParts(rect, kCellSize, {.Durability = false});
  // Lock and check mark sit in opposite top corners, 22 in from each side. At 36 wide in a 110
  // wide cell they do not cover each other, so a taken special reward can show both.
  engine::Image& lock = FlatImage(Anchored(rect, "Lock", {0, 1}, {22, -22}, {36, 36}), {0.25f, 0.2f, 0.45f, 1});
  engine::Image& check = FlatImage(Anchored(rect, "Check", {1, 1}, {-22, -22}, {36, 36}), {0.35f, 0.85f, 0.35f, 1});
  auto& hint = rect.GetGameObject().AddComponent<HintTouchHandler>();
  auto& cell = rect.GetGameObject().AddComponent<DiaryRewardElement>();
  cell._itemImg = parts.Icon;
  cell._countLabel = parts.Count;
  cell._iconLock = &lock;
  cell._rarityImage = parts.Rarity;
  cell._hintTouchHandler = &hint;
  cell._checkBox = &check;
  cell._slotImg = &slot;
  cell._specialSlotSprite = Picture(parent.GetGameObject(), kDiarySpecialSlotPicture);
  return cell;
}

// A reward row of four cells with its take button at the right.
DiaryRewards& BuildRewardRow(RectTransform& parent, float y) {
  // With the pivot set to the top left, y is the distance of the row's top edge from the parent's
  // top, negative downwards. The row is 120 high: the chapter header passes -62, so its row ends
  // at -182, inside the header's 200.
  RectTransform& rect = Anchored(parent, "Rewards", {0, 1}, {20, y}, {kWidth - 80, kCellSize + 10});
  rect.SetPivot({0, 1});
  RectTransform& cells = Row(rect, "Cells", {0, 0.5f}, {0, 0}, {kRowCells * (kCellSize + 12), kCellSize}, 12, engine::TextAnchor::MiddleLeft);
  auto& row = rect.GetGameObject().AddComponent<DiaryRewards>();
  // Cells are stored in the order they are made, so the index in the list is also the place in the
  // row. Each row gets four cells, however many rewards it will show.
  for (int i = 0; i < kRowCells; ++i) row._rewardsElements.emplace_back(BuildDiaryRewardCell(cells, "Cell" + std::to_string(i)));
  engine::Text* caption = nullptr;
  // TextButton fills in the caption pointer, so the caption may be used only after this call.
  engine::Button& take = TextButton(rect, "TakeButton", {1, 0.5f}, {-130, 0}, {240, 90}, kGreen, caption);
  // This is a localization key, not text for the player, which is why a LocalizedLabel is added to
  // the same object.
  caption->SetText("diary_take_rewards_key");
  caption->GetGameObject().AddComponent<LocalizedLabel>();
  row._takeBtn = &take;
  row._btnText = caption;
  return row;
}

ChapterDiaryProgress& BuildChapterHeader(RectTransform& parent) {
  // The header's top edge is at -560 and it is 200 high, so it ends at -760, 20 above the quest
  // list that starts at -780. Change its height together with the list's position.
  RectTransform& rect = Anchored(parent, "ChapterProgress", {0.5f, 1}, {0, -560}, {kWidth, 200});
  rect.SetPivot({0.5f, 1});
  FlatImage(rect, kPanel);
  engine::Text& title = Label(Anchored(rect, "Title", {0, 1}, {20, -8}, {kWidth - 40, 50}), "Label", 32, engine::TextAnchor::MiddleLeft);
  title.GetGameObject().GetComponent<RectTransform>()->SetPivot({0, 1});
  auto& header = rect.GetGameObject().AddComponent<ChapterDiaryProgress>();
  header._title = &title;
  header._titleText = "diary_chapter_progress_key";
  header._rewards = &BuildRewardRow(rect, -62);
  header._battlePassBtnSprite = Picture(parent.GetGameObject(), kDiaryBattlePassButtonPicture);
  return header;
}

QuestDiaryProgress& BuildQuestEntry(RectTransform& parent) {
  // The height must hold the title line and the reward row: the row starts at -66 and is 120 high,
  // so it ends at -186 of 200. The quest list does not resize its entries, so this is also the
  // height on screen.
  RectTransform& rect = Anchored(parent, "QuestTemplate", {0.5f, 1}, {0, 0}, {kWidth - 20, 200});
  rect.SetPivot({0.5f, 1});
  FlatImage(rect, kCell);
  RectTransform& titleRect = Anchored(rect, "Title", {0, 1}, {20, -8}, {kWidth - 260, 50});
  titleRect.SetPivot({0, 1});
  engine::Text& title = Label(titleRect, "Label", 30, engine::TextAnchor::MiddleLeft);
  // The progress text ends 80 from the right edge. The done mark is 44 wide and starts 20 from
  // that edge, so it reaches to 64 and leaves a gap of 16 between the two.
  RectTransform& progressRect = Anchored(rect, "Progress", {1, 1}, {-80, -8}, {150, 50});
  progressRect.SetPivot({1, 1});
  engine::Text& progress = Label(progressRect, "Label", 30, engine::TextAnchor::MiddleRight);
  RectTransform& checkRect = Anchored(rect, "Done", {1, 1}, {-20, -12}, {44, 44});
  checkRect.SetPivot({1, 1});
  FlatImage(checkRect, {0.35f, 0.85f, 0.35f, 1});
  auto& entry = rect.GetGameObject().AddComponent<QuestDiaryProgress>();
  entry._title = &title;
  entry._progressText = &progress;
  entry._fillCheckbox = &checkRect.GetGameObject();
  entry._rewards = &BuildRewardRow(rect, -66);
  entry._battlePassBtnSprite = Picture(parent.GetGameObject(), kDiaryBattlePassButtonPicture);
  // The template stays inactive and its clones start that way; DiaryUI::SetupQuestElements
  // activates the entries it needs.
  rect.GetGameObject().SetActive(false);
  return entry;
}

DiaryChapterSwitch& BuildSwitch(RectTransform& parent) {
  RectTransform& rect = Anchored(parent, "ChapterSwitch", {0, 0.5f}, {0, 0}, {120, 100});
  FlatImage(rect, kCell, true);
  // The toggle must be on the switch's own object, because DiaryChapterSwitch::Setup looks for it
  // there with GetComponent.
  rect.GetGameObject().AddComponent<engine::Toggle>();
  RectTransform& selected = Anchored(rect, "Selected", {0.5f, 0}, {0, 4}, {110, 8});
  FlatImage(selected, kGold);
  // The name over the lock, the lock over the selection line: a locked chapter still says which.
  engine::Text& name = Label(Anchored(rect, "Name", {0.5f, 1}, {0, 0}, {120, 56}), "Label", 34, engine::TextAnchor::MiddleCenter);
  RectTransform& lock = Anchored(rect, "Lock", {0.5f, 0}, {0, 12}, {32, 32});
  FlatImage(lock, {0.35f, 0.35f, 0.4f, 0.95f});
  RectTransform& special = Anchored(rect, "SpecialLock", {0, 1}, {18, -18}, {30, 30});
  FlatImage(special, {0.45f, 0.3f, 0.75f, 1});
  // The glint is inactive until the unlock animation reaches it. It is anchored at the centre, so
  // the offsets -60 and 60 set below carry it from the left edge to the right edge of the 120 wide
  // switch.
  RectTransform& glint = Anchored(rect, "Glint", {0.5f, 0.5f}, {-60, 0}, {20, 100});
  FlatImage(glint, {1, 1, 1, 0.6f});
  glint.GetGameObject().SetActive(false);
  CounterUnit* badge = nullptr;
  Badge(rect, badge);
  auto& chapterSwitch = rect.GetGameObject().AddComponent<DiaryChapterSwitch>();
  chapterSwitch._name = &name;
  chapterSwitch._chapterLock = &lock.GetGameObject();
  chapterSwitch._battlePassLock = &special.GetGameObject();
  chapterSwitch._selectedSwitch = &selected.GetGameObject();
  chapterSwitch._poi = badge;
  chapterSwitch._glintTransform = &glint;
  chapterSwitch._startGlintPosition = {-60, 0};
  chapterSwitch._endGlintPosition = {60, 0};
  rect.GetGameObject().SetActive(false);
  return chapterSwitch;
}

void BuildStrip(RectTransform& root, RectTransform& templates, DiaryUI& window) {
  RectTransform& strip = Anchored(root, "Chapters", {0.5f, 1}, {0, -kQuestContentTop}, {kWidth, kStripHeight});
  FlatImage(strip, kPanel);
  // The viewport is 1040 - 200 = 840 wide and centred, which leaves 100 on each side for the 80
  // wide arrow buttons. The pager measures how many switches fit against this width.
  RectTransform& viewport = Anchored(strip, "Viewport", {0.5f, 0.5f}, {0, 0}, {kWidth - 200, 110});
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform* contentRect = nullptr;
  engine::ScrollRect& scroll = SideScrollingRow(viewport, 100, 16, {}, contentRect, &strip);
  RectTransform& content = *contentRect;
  engine::Text* leftLabel = nullptr;
  engine::Text* rightLabel = nullptr;
  engine::Button& left = TextButton(strip, "MoveLeft", {0, 0.5f}, {45, 0}, {80, 100}, kCell, leftLabel);
  engine::Button& right = TextButton(strip, "MoveRight", {1, 0.5f}, {-45, 0}, {80, 100}, kCell, rightLabel);
  leftLabel->SetText("<");
  rightLabel->SetText(">");
  auto& pager = strip.GetGameObject().AddComponent<DiaryChaptersScroll>();
  pager._moveLeft = &left;
  pager._moveRight = &right;
  pager._scroll = &scroll;
  // This is the layout group of the scrolled row itself; the pager changes its spacing to spread
  // the switches over the viewport.
  pager._group = content.GetGameObject().GetComponent<engine::HorizontalLayoutGroup>();
  // One group for the whole strip makes the switches exclusive: turning one on turns the previous
  // one off.
  auto& group = content.GetGameObject().AddComponent<engine::ToggleGroup>();
  // The template goes under the templates object and not into the strip's content, because the
  // pager takes the content's children as its elements and would count the template as a chapter.
  window._chapterTemplate = &BuildSwitch(templates);
  window._chaptersScroll = &pager;
  window._chaptersRoot = &content;
  window._chaptersGroup = &group;
}

AllDiaryChapterRewards& BuildChapterBlock(RectTransform& parent) {
  constexpr float kBlockW = 900;
  RectTransform& rect = Anchored(parent, "ChapterBlock", {0.5f, 1}, {0, 0}, {kBlockW, 300});
  rect.SetPivot({0.5f, 1});
  FlatImage(rect, kCell);
  auto& layout = rect.GetGameObject().AddComponent<engine::LayoutElement>();
  // The pop-up's column controls the height of its children, so the block's height comes from this
  // layout element and not from the size of its rect. The block keeps a reference to it to change
  // the height later.
  layout.SetMinHeight(300);
  RectTransform& titleRect = Anchored(rect, "Title", {0.5f, 1}, {0, -6}, {kBlockW - 40, 50});
  titleRect.SetPivot({0.5f, 1});
  engine::Text& title = Label(titleRect, "Label", 32, engine::TextAnchor::MiddleCenter);
  title.SetColor(kGold);
  // Makes one half: a caption and, below it, a grid for the cells. Each half is 900 / 2 - 20 = 430
  // wide; the common one covers 10 to 440 and the special one 460 to 890.
  auto makeHalf = [&](const std::string& name, float x, const char* key) -> RectTransform& {
    RectTransform& caption = Anchored(rect, name + "Caption", {0, 1}, {x, -62}, {kBlockW / 2 - 20, 36});
    caption.SetPivot({0, 1});
    KeyText(caption, "Label", key, 24, engine::TextAnchor::MiddleLeft);
    RectTransform& half = Anchored(rect, name, {0, 1}, {x, -100}, {kBlockW / 2 - 20, 10});
    half.SetPivot({0, 1});
    auto& grid = half.GetGameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize({kCellSize, kCellSize});
    grid.SetSpacing({8, 8});
    grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Three cells need 3 * 110 + 2 * 8 = 346 of the half's 430; a fourth would need 464 and stick
    // out.
    grid.SetConstraintCount(3);
    // The height of 10 given above is just a start: the fitter sets it from the rows. Five cells
    // make two rows, 2 * 110 + 8 = 228 high.
    half.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    return half;
  };
  RectTransform& common = makeHalf("Common", 10, "diary_common_rewards_key");
  RectTransform& special = makeHalf("Special", kBlockW / 2 + 10, "diary_special_rewards_key");
  auto& block = rect.GetGameObject().AddComponent<AllDiaryChapterRewards>();
  block._layoutElement = &layout;
  block._chapterTitle = &title;
  block._commonRewardsRoot = &common;
  block._specialRewardsRoot = &special;
  // The cell template stands beside the block and not inside it, so cloning a block does not bring
  // along a spare cell.
  DiaryRewardElement& cell = BuildDiaryRewardCell(parent, "BlockCellTemplate");
  cell.GetGameObject().SetActive(false);
  block._elementsParameters.RewardTemplate = &cell;
  block._elementsParameters.DisabledAlpha = 0.4f;
  rect.GetGameObject().SetActive(false);
  return block;
}

DiaryRewardsPopUp& BuildAllRewardsPopUp(RectTransform& root) {
  RectTransform& rect = Stretched(root, "AllRewardsPopUp");
  // One full-size image has two uses: it carries the button of the modal blocker and is the
  // background image in the pop-up's settings.
  engine::Image& shade = FlatImage(Stretched(rect, "ModalBlocker"), panel_colors::kShade, true);
  auto& blocker = shade.GetGameObject().AddComponent<engine::Button>();
  RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 1500});
  FlatImage(panel, kPanel, true);
  RectTransform& titleRect = Anchored(panel, "Title", {0.5f, 1}, {0, -50}, {700, 70});
  KeyText(titleRect, "Label", "diary_all_rewards_title_key", 40);
  // The two special track labels share one position, so just one of them may be active at a time;
  // the pop-up gets both objects to switch between them.
  RectTransform& on = Anchored(panel, "SpecialOn", {0.5f, 1}, {0, -120}, {600, 44});
  KeyText(on, "Label", "diary_special_active_key", 26).SetColor(kGold);
  RectTransform& off = Anchored(panel, "SpecialOff", {0.5f, 1}, {0, -120}, {600, 44});
  KeyText(off, "Label", "diary_special_inactive_key", 26).SetColor({0.6f, 0.6f, 0.65f, 1});
  RectTransform& viewport = Anchored(panel, "Viewport", {0.5f, 1}, {0, -160}, {920, 1300});
  viewport.SetPivot({0.5f, 1});
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(viewport, "Content", {0.5f, 1}, {0, 0}, {920, 10});
  content.SetPivot({0.5f, 1});
  auto& column = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // Unlike the quest list, this column sets its children's heights, because a chapter block grows
  // with its number of rewards. Widths stay as built.
  column.SetChildControlHeight(true);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(16);
  engine::ScrollRect& scroll = ScrollingList(viewport, content);
  engine::Text* closeLabel = nullptr;
  engine::Button& close = TextButton(panel, "CloseButton", {1, 1}, {-50, -50}, {80, 80}, panel_colors::kCloseRed, closeLabel);
  closeLabel->SetText("X");
  RectTransform& templates = Anchored(panel, "Templates", {0.5f, 1}, {0, 0}, {920, 10});
  auto& popUp = rect.GetGameObject().AddComponent<DiaryRewardsPopUp>();
  popUp._closeBtn = &close;
  popUp._modalBlocker = &blocker;
  popUp._chaptersRoot = &content;
  popUp._chapterTemplate = &BuildChapterBlock(templates);
  popUp._scroll = &scroll;
  popUp._battlePassOn = &on.GetGameObject();
  popUp._battlePassOff = &off.GetGameObject();
  PopUp::PopUpSettings& settings = popUp.Settings();
  settings.PanelToMove = &panel;
  settings.BackgroundImage = &shade;
  settings.DisableAtEnd = true;
  settings.ShowPos = {0, 0};
  settings.BetweenPos = {0, 140};
  settings.HidePos = {0, -2000};
  // The pop-up starts inactive; the window's all-rewards button activates it before calling Show.
  rect.GetGameObject().SetActive(false);
  return popUp;
}

void BuildDiaryWindow(GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  FlatImage(rect, kBackdrop, true);
  auto& window = root.AddComponent<DiaryUI>();
  window._toggles = &BuildQuestTabBar(rect);
  // Holds the switch and quest entry templates, apart from the containers that lay out their
  // clones.
  RectTransform& templates = Anchored(rect, "Templates", {0.5f, 1}, {0, -2000}, {kWidth, 10});
  BuildStrip(rect, templates, window);

  // The chapter's picture at the top left, ending left of the title and description column.
  RectTransform& picture = Anchored(rect, "Illustration", {0, 1}, {30, -270}, {220, 220});
  window._illustration = &FlatImage(picture, Color::White());
  // Title, description and header are stacked by fixed numbers: the title covers -290 to -350, the
  // description -355 to -535, and the header starts at -560.
  RectTransform& titleRect = Anchored(rect, "ChapterTitle", {0, 1}, {280, -290}, {760, 60});
  titleRect.SetPivot({0, 1});
  window._chapterTitle = &Label(titleRect, "Label", 40, engine::TextAnchor::MiddleLeft);
  RectTransform& descriptionRect = Anchored(rect, "ChapterDescription", {0, 1}, {280, -355}, {760, 180});
  descriptionRect.SetPivot({0, 1});
  engine::Text& description = Label(descriptionRect, "Label", 28, engine::TextAnchor::UpperLeft);
  description.SetColor({0.8f, 0.82f, 0.85f, 1});
  window._chapterDescription = &description;
  window._chapterProgress = &BuildChapterHeader(rect);

  RectTransform& list = Anchored(rect, "Quests", {0.5f, 1}, {0, -780}, {kWidth, 960});
  list.SetPivot({0.5f, 1});
  FlatImage(list, kPanel, true);
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(list, "Content", {0.5f, 1}, {0, -10}, {kWidth - 20, 10});
  content.SetPivot({0.5f, 1});
  auto& column = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // Entries keep the size they were built with, so the column only places them, 12 apart.
  column.SetChildControlHeight(false);
  column.SetChildControlWidth(false);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  column.SetSpacing(12);
  engine::ScrollRect& scroll = ScrollingList(list, content);
  window._questsRoot = &content.GetTransform();
  window._questsScroll = &scroll;
  window._questTemplate = &BuildQuestEntry(templates);

  engine::Text* allLabel = nullptr;
  engine::Button& all = TextButton(rect, "AllRewardsButton", {0.5f, 0}, {-200, 70}, {380, 100}, kGold, allLabel);
  allLabel->SetText("diary_all_rewards_key");
  allLabel->GetGameObject().AddComponent<LocalizedLabel>();
  window._allRewardsBtn = &all;
  RectTransform& marker = Anchored(rect, "SpecialTrack", {0.5f, 0}, {250, 70}, {420, 80});
  FlatImage(marker, {0.45f, 0.3f, 0.75f, 1});
  KeyText(marker, "Label", "diary_special_active_key", 26);
  window._hasBattlePassObject = &marker.GetGameObject();
  // Added after the window's other sections, which makes the pop-up the last child of the window.
  window._allRewardsPopup = &BuildAllRewardsPopUp(rect);
}

}  // namespace
}  // namespace diary_layout

// The pictures are added first because building the template loads them. The window type is
// registered too, so that the window manager can work with DiaryUI.
void InstallDiaryWindow(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddPicture(kDiarySpecialSlotPicture, 64, 64);
  resources.AddPicture(kDiaryBattlePassButtonPicture, 64, 64);
  resources.AddTemplate("UI/DiaryUI", diary_layout::BuildDiaryWindow);
  WindowTypes::Of(world).Register<DiaryUI>();
}

}  // namespace cairn::ui
