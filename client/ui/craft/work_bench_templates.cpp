// The work bench windows' templates, built in code, and their registration.

#include <string>

#include "client/ui/craft/parsing_work_bench.h"
#include "client/ui/craft/recipe_category_panels.h"
#include "client/ui/craft/speed_up_buttons.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/stat_bars.h"
#include "engine/ui/canvas.h"
#include "client/ui/craft/what_creates_window.h"
#include "client/ui/craft/work_bench_lines.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/ui/craft/work_bench_window.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/panel_colors.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_window.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {
namespace {

constexpr engine::Color kEmptySlot{0.3f, 0.33f, 0.38f, 1.0f};
// Not fully opaque, so the slot's content still shows faintly through the lock.
constexpr engine::Color kLock{0.1f, 0.1f, 0.12f, 0.8f};
constexpr engine::Color kFuel{0.95f, 0.55f, 0.15f, 1.0f};
constexpr engine::Color kTime{0.35f, 0.75f, 0.35f, 1.0f};
constexpr engine::Color kCoins{0.85f, 0.65f, 0.15f, 1.0f};
constexpr engine::Color kAdverts{0.55f, 0.35f, 0.75f, 1.0f};

// Positions in the windows below count on this side: the dismantling results stand 190 apart,
// which leaves 10 between them.
constexpr float kSlotSide = 180;

// A slot: face, empty mark, the item cell's parts with its property icons, lock (result slots),
// drop chance (dismantling results).
RefineryItemTouchHandler& Slot(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, bool result,
                               bool chance) {
  // Positions are measured from the parent's top centre, so a negative y goes down.
  engine::RectTransform& rect = Anchored(parent, name, {0.5f, 1}, at, {kSlotSide, kSlotSide});
  engine::GameObject& object = rect.GetGameObject();
  FlatImage(rect, panel_colors::kCell, true);
  auto& slot = object.AddComponent<RefineryItemTouchHandler>();
  engine::RectTransform& empty = Anchored(rect, "Empty", {0.5f, 0.5f}, {0, 0}, {150, 150});
  StoragePicture(empty, kEmptySlot);
  // The slot shows this mark while its stack is empty or being dragged, and hides it otherwise.
  slot._emptyHandlerObjects.emplace_back(empty.GetGameObject());
  const ItemCellParts parts = BuildItemCellParts(rect, kSlotSide, {.Properties = true});
  // Hands the shared cell parts to the slot. It has to run before the touch handler is set up at
  // the end, which reads the slot's icon.
  TakeItemCellParts(slot, parts);
  slot._rarityIcon = parts.Rarity;
  slot._specialProperties = parts.Properties;
  // A filled slot's line along its bottom edge, below the durability bar.
  engine::RectTransform& frame = Anchored(rect, "ImageFrame", {0.5f, 0}, {0, 0}, {170, 5});
  StoragePicture(frame, RaftColors::Yellow);
  // Objects in this list follow the icon through SetSameActiveObjects, so the line appears and
  // vanishes with the item.
  slot._activeWhenImageActive.emplace_back(frame.GetGameObject());
  if (result) {
    // Stretched over the whole slot and added after the item's parts, so it lies above them and
    // takes the press while it is enabled.
    engine::RectTransform& lock = Stretched(rect, "Lock");
    engine::Image& lockImage = StoragePicture(lock, kLock);
    lockImage.SetRaycastTarget(true);  // a press on a locked slot explains the lock
    // Starts disabled; UpdateInfoAsResult enables it by the bench's lock state. A disabled image
    // catches no presses, so an unlocked slot does not show the lock's hint.
    lockImage.SetEnabled(false);
    // Sits on the same object as the lock image, where the press arrives.
    lock.GetGameObject().AddComponent<LockedCraftResultTouchHandler>();
    slot._lockIcons.emplace_back(lockImage);
  }
  // Without this the slot's text reference stays empty, and its refresh skips the drop chance.
  if (chance) {
    engine::RectTransform& chanceRect = Anchored(rect, "Chance", {0.5f, 0}, {0, -24}, {170, 40});
    slot._dropProbabilityText = &Label(chanceRect, "Label", 30, engine::TextAnchor::MiddleCenter);
  }
  auto& touch = object.AddComponent<UIGameItemTouchHandler>();
  // A drag moves the icon and not the whole slot, so the cell's face stays where it is.
  touch._draggableImage = slot._icon.Get();
  slot._touchHandler = &touch;
  return slot;
}

// The label comes back through the reference, so callers can pass a view's field directly and have
// it filled, or pass a local when they only need to set the text once.
engine::Button& KeyButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          engine::Color color, engine::Ref<engine::Text>& label) {
  engine::Text* text = nullptr;
  engine::Button& button = TextButton(parent, name, {0.5f, 1}, at, size, color, text);
  // The text pointer is used right away, so TextButton must have filled it by now.
  ShrinkToFit(*text);
  label = text;
  return button;
}

// A bar filled from the left.
engine::Image& Gauge(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                     engine::Color color) {
  engine::RectTransform& rect = Anchored(parent, name, {0.5f, 1}, at, size);
  StoragePicture(rect, panel_colors::kDark);
  // The dark rectangle is the track and its child is the moving part. The child is what is
  // returned, so a caller's fill amount changes the bar and leaves the track whole: 0.25 covers
  // the left quarter.
  engine::RectTransform& fill = Stretched(rect, "Fill");
  engine::Image& image = StoragePicture(fill, color);
  image.SetType(engine::Image::Type::Filled);
  image.SetFillMethod(engine::Image::FillMethod::Horizontal);
  return image;
}

SpeedUpByCoins& CoinsButton(engine::RectTransform& parent, engine::Vector2 at) {
  engine::Ref<engine::Text> label;
  engine::Button& button = KeyButton(parent, "SpeedUpCoins", at, {280, 100}, kCoins, label);
  engine::RectTransform& labelRect = *label->GetComponent<engine::RectTransform>();
  // The label moves to the button's upper half. On a button 100 high the anchors 0.5 to 1 give it
  // the top 50, and the offsets are zeroed afterwards because they are counted from the anchors.
  labelRect.SetAnchorMin({0, 0.5f});
  labelRect.SetAnchorMax({1, 1});
  labelRect.SetOffsetMin({0, 0});
  labelRect.SetOffsetMax({0, 0});
  auto& coins = button.GetGameObject().AddComponent<SpeedUpByCoins>();
  coins.speedUpButton = &button;
  coins.speedUpTextNoIcon = label;
  // The price fills the button's lower half, under the label's upper half.
  engine::RectTransform& priceRect = Stretched(*button.GetComponent<engine::RectTransform>(), "Price");
  priceRect.SetAnchorMax({1, 0.5f});
  auto& price = priceRect.GetGameObject().AddComponent<engine::RichText>();
  price.SetFontSize(36);
  price.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The price lies over the button, so it leaves the pointer to the button beneath.
  price.SetRaycastTarget(false);
  coins.speedUpButtonText = &price;
  return coins;
}

SpeedUpByAds& AdvertButton(engine::RectTransform& parent, engine::Vector2 at) {
  engine::Ref<engine::Text> label;
  engine::Button& button = KeyButton(parent, "SpeedUpAds", at, {280, 100}, kAdverts, label);
  auto& ads = button.GetGameObject().AddComponent<SpeedUpByAds>();
  ads.speedUpButton = &button;
  ads._speedUpAdsButtonText = label;
  engine::RectTransform& iconRect = Anchored(*button.GetComponent<engine::RectTransform>(), "AdsIcon", {0, 0.5f}, {30, 0}, {44, 44});
  ads._adsIcon = &StoragePicture(iconRect, engine::Color::White());
  // The text takes the button right of the icon, so the icon never lies over its first letters.
  engine::RectTransform& labelRect = *label->GetComponent<engine::RectTransform>();
  // The icon is anchored to the button's left edge, so this is the distance from that edge to the
  // icon's right side. The pivot decides how much of the width lies to the right of its position:
  // with a pivot of 0 it is 30 + 44 = 74, with a centred one 30 + 22 = 52.
  const float iconEnd = iconRect.GetAnchoredPosition().x + iconRect.SizeDelta().x * (1 - iconRect.Pivot().x);
  // Added to the offset already there, so the label keeps its own margin after the icon.
  labelRect.SetOffsetMin({labelRect.OffsetMin().x + iconEnd, labelRect.OffsetMin().y});
  return ads;
}

// Where the shared lines object's texture shows, behind the slots.
engine::RawImage& LinesImage(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
  engine::RectTransform& rect = Anchored(parent, name, {0.5f, 1}, at, size);
  auto& image = rect.GetGameObject().AddComponent<engine::RawImage>();
  // The image spreads under several slots and must not take presses meant for something else.
  image.SetRaycastTarget(false);
  return image;
}

// "IsNeedFuel" and "SlotCount", with one idle state: the template's own look follows them.
engine::ControllerPtr RefineryController() {
  // The parts are tied together by name: the layer's default state names a state, and that state
  // names a clip. Renaming one "Idle" means renaming them all. The clip has no curves, so the
  // animator changes nothing by itself; the two parameters are there to be set.
  engine::AnimatorControllerDefinition d;
  d.Name = "Refinery";
  engine::AnimatorParameterDefinition fuel;
  fuel.Name = "IsNeedFuel";
  fuel.Type = engine::AnimatorParameterType::Bool;
  engine::AnimatorParameterDefinition slots;
  slots.Name = "SlotCount";
  slots.Type = engine::AnimatorParameterType::Float;
  d.Parameters = {fuel, slots};
  engine::AnimationClip idle;
  idle.Name = "Idle";
  idle.Length = 1.0f;
  d.Clips = {idle};
  engine::AnimatorLayerDefinition base;
  base.Name = "Base";
  base.Machine.DefaultState = "Idle";
  engine::AnimatorStateDefinition state;
  state.Name = "Idle";
  state.Clip = "Idle";
  state.Loop = true;
  base.Machine.States = {state};
  d.Layers.push_back(std::move(base));
  // Build takes over the definition, so d must be complete before this and is not to be used after
  // it.
  return engine::AnimatorController::Build(std::move(d));
}

// The running dismantling's category line: icon, then the name with the level and the boosted
// mark at its right end above the experience bar. The name takes the width the marks leave it.
RecipeCategoryElement& CategoryLine(engine::RectTransform& parent, const std::string& objectName, engine::Vector2 at) {
  // Serves both the dismantling view and the categories pop-up, where it is the template for the
  // list, so a change of layout shows in both.
  engine::RectTransform& rect = Anchored(parent, objectName, {0.5f, 1}, at, {720, 80});
  StoragePicture(rect, panel_colors::kRow);
  auto& element = rect.GetGameObject().AddComponent<RecipeCategoryElement>();
  engine::RectTransform& icon = Anchored(rect, "Icon", {0, 0.5f}, {16, 0}, {64, 64});
  element._categoryIcon = &StoragePicture(icon, engine::Color::White());
  // From the right: the level, the "x2" and its icon, each on the line's top half.
  engine::RectTransform& level = Anchored(rect, "Level", {1, 1}, {-12, -6}, {70, 40});
  element._categoryLvlText = &Label(level, "Label", 30, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& boosted = Anchored(rect, "Boosted", {1, 1}, {-90, -6}, {60, 40});
  element._boostedText = &Label(boosted, "Label", 26, engine::TextAnchor::MiddleCenter);
  element._boostedText->SetText("x2");
  element._boostedText->SetColor(RaftColors::Yellow);
  engine::RectTransform& boostedIcon = Anchored(rect, "BoostedIcon", {1, 1}, {-156, -11}, {30, 30});
  element._boostedIcon = &StoragePicture(boostedIcon, RaftColors::Yellow);
  // The name runs from 96 over 424 units to 520. The leftmost mark, the boosted icon, begins at
  // 720 - 156 - 30 = 534, which leaves 14 between them. Widening the name or moving the marks has
  // to keep that order.
  engine::RectTransform& name = Anchored(rect, "Name", {0, 1}, {96, -6}, {424, 42});
  element._categoryName = &ShrinkToFit(Label(name, "Label", 30, engine::TextAnchor::MiddleLeft));
  engine::Text* number = nullptr;
  auto& bar = rect.GetGameObject().AddComponent<RecipeCategoryExpIndicator>();
  // The bar starts at 96 like the name and ends at 96 + 612 = 708, the same 12 from the right edge
  // as the level. Its number text is not kept, since the line has its own level label.
  bar._statIndicator = &hud::LayeredBar(rect, "Exp", {96, -54}, {612, 18}, RaftColors::LightGreen, RaftColors::Green, number);
  element._recipeCategoryExpIndicator = &bar;
  return element;
}

// The boosted category: icon, name and level (with their copy for the change), boost time, and
// the change button with its price.
CurrentRecipeCategoryPanel& CurrentCategory(engine::RectTransform& parent, engine::Vector2 at) {
  engine::RectTransform& rect = Anchored(parent, "CurrentCategory", {0.5f, 1}, at, {1000, 100});
  auto& panel = rect.GetGameObject().AddComponent<CurrentRecipeCategoryPanel>();
  // Builds one set of icon, name and level and writes them into the fields passed by reference.
  // The canvas group it returns lets the panel treat the set as one piece, for instance to fade
  // it.
  auto group = [&](const char* name, engine::Ref<engine::Image>& icon, engine::Ref<engine::Text>& label, engine::Ref<engine::Text>& level) -> engine::CanvasGroup& {
    // Centred, so that its rest is local position zero.
    engine::RectTransform& data = Anchored(rect, name, {0.5f, 0.5f}, {0, 0}, {520, 90});
    engine::RectTransform& iconRect = Anchored(data, "Icon", {0, 0.5f}, {10, 0}, {64, 64});
    icon = &StoragePicture(iconRect, engine::Color::White());
    // The name and level on the upper half; the boost time runs below them.
    engine::RectTransform& nameRect = Anchored(data, "Name", {0, 0.5f}, {80, 20}, {340, 40});
    label = &ShrinkToFit(Label(nameRect, "Label", 32, engine::TextAnchor::MiddleLeft));
    engine::RectTransform& levelRect = Anchored(data, "Level", {0, 0.5f}, {430, 20}, {80, 40});
    level = &Label(levelRect, "Label", 32, engine::TextAnchor::MiddleCenter);
    return data.GetGameObject().AddComponent<engine::CanvasGroup>();
  };
  panel._currentData = &group("CurrentData", panel._categoryIcon, panel._categoryName, panel._categoryLvlText);
  // The same layout in the same place, so during a change one set can stand in for the other
  // without a jump. Being added later, the copy lies on top.
  panel._copyData = &group("CopyData", panel._fakeCategoryIcon, panel._fakeCategoryName, panel._fakeCategoryLvlText);
  engine::RectTransform& boost = Anchored(rect, "BoostTime", {0.5f, 0}, {40, 4}, {440, 32});
  panel._boostTimeText = &ShrinkToFit(Label(boost, "Label", 26, engine::TextAnchor::MiddleLeft));
  engine::Ref<engine::Text> price;
  panel._changeCategoryBtn = &KeyButton(rect, "Change", {380, -10}, {220, 80}, kCoins, price);
  panel._changeCategoryPriceText = price;
  engine::Ref<engine::Text> list;
  panel._openCategoriesUiBtn = &KeyButton(rect, "Categories", {-400, -10}, {160, 80}, panel_colors::kGrey, list);
  // A fixed text, so unlike the keyed labels it needs no localization.
  list->SetText("...");
  return panel;
}

// Every category, one line each in a vertical scroll, over a blocker that closes it too.
void BuildRecipeCategoriesPopUp(engine::GameObject& root) {
  // The build order is also the stacking order: background, blocker, panel. The blocker covers the
  // screen and takes presses outside the panel; if it came after the panel it would cover the list
  // and the close button too.
  engine::RectTransform& rect = FullScreen(root);
  // Transparent at first; the pop-up's settings receive it as the background image.
  engine::Image& background = FlatImage(rect, engine::Color::Clear(), false);
  auto& popUp = root.AddComponent<RecipeCategoriesPopUp>();
  engine::RectTransform& blocker = Stretched(rect, "ModalBlocker");
  FlatImage(blocker, engine::Color::Clear(), true);
  popUp._modalBlockerBtn = &blocker.GetGameObject().AddComponent<engine::Button>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 1100});
  FlatImage(panel, panel_colors::kPanelRaised, true);
  engine::Text* close = nullptr;
  popUp._closeBtn = &TextButton(panel, "CloseButton", {1, 1}, {-55, -55}, {90, 90}, panel_colors::kGrey, close);
  close->SetText("X");
  engine::RectTransform& view = Anchored(panel, "Scroll", {0.5f, 1}, {0, -120}, {760, 940});
  auto& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
  // Its height is zero because it holds no real lines yet, just the template added below.
  engine::RectTransform& content = Anchored(view, "Content", {0.5f, 1}, {0, 0}, {760, 0});
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  popUp._scroll = &scroll;
  // At 720 wide in a 760 wide list, a line has 20 free on either side.
  popUp._recipeCategoryElementTemplate = &CategoryLine(content, "CategoryTemplate", {0, 0});
  PopUp::PopUpSettings& settings = popUp.Settings();
  // The panel alone moves, so the blocker keeps covering the whole screen during the animation.
  settings.PanelToMove = &panel;
  settings.BackgroundImage = &background;
  settings.DisableAtEnd = true;
  // The same place the panel was built at, so the shown pop-up matches the layout above.
  settings.ShowPos = {0, 0};
  settings.BetweenPos = {0, 60};
  // Far enough down to leave the screen: the panel is 1100 high and centred, so at -1600 its top
  // edge is 550 higher, at -1050. That is out of view on a canvas up to 2100 high.
  settings.HidePos = {0, -1600};
}

}  // namespace

// Builds the window from the outside in: root and header, the refinery panel, then its parts. Some
// steps read earlier ones, as the time column needs the result slot's rectangle and the lines
// controller needs the three input slots, so these cannot be moved up.
void BuildWorkBenchWindow(engine::GameObject& root) {
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<WorkBenchWindow>();
  StorageHeader(rect, window._closeBtn);

  // The refinery panel, under the header; the refinery inventory goes below it.
  engine::RectTransform& panelRect = Anchored(rect, "RefineryView", {0.5f, 1}, {0, -130}, {1040, 710});
  FlatImage(panelRect, panel_colors::kPanelRaised, false);
  auto& view = panelRect.GetGameObject().AddComponent<RefineryView>();
  view.viewAnimator = &panelRect.GetGameObject().AddComponent<engine::Animator>();
  view.viewAnimator->SetController(RefineryController());
  engine::RectTransform& iconRect = Anchored(panelRect, "Icon", {0.5f, 1}, {-440, -70}, {110, 110});
  view._refineryIcon = &StoragePicture(iconRect, engine::Color::White());
  engine::RectTransform& nameRect = Anchored(panelRect, "Name", {0.5f, 1}, {-60, -70}, {620, 80});
  view._refineryName = &Label(nameRect, "Label", 48, engine::TextAnchor::MiddleLeft);

  // Added before the slots so that the lines are drawn beneath them.
  engine::RawImage& linesImage = LinesImage(panelRect, "Lines", {-200, -240}, {520, 420});
  // The three input slots are built alike; which bench stack each one shows is decided later by
  // the index given to its Setup. The result slot differs by its lock, and no slot here has a drop
  // chance.
  view._slots.First = &Slot(panelRect, "First", {-400, -250}, false, false);
  view._slots.Second = &Slot(panelRect, "Second", {-200, -250}, false, false);
  view._slots.Fuel = &Slot(panelRect, "Fuel", {-300, -450}, false, false);
  view._slots.Result = &Slot(panelRect, "Result", {220, -250}, true, false);
  // Plain decoration between the inputs and the result; no field refers to it.
  engine::RectTransform& arrow = Anchored(panelRect, "Arrow", {0.5f, 1}, {10, -250}, {160, 20});
  StoragePicture(arrow, panel_colors::kGrey);

  engine::RectTransform& fuelLabel = Anchored(panelRect, "FuelLeft", {0.5f, 1}, {-300, -570}, {260, 40});
  view._leftFuelAmountText = &Label(fuelLabel, "Label", 30, engine::TextAnchor::MiddleCenter);
  view._leftFuelFill = &Gauge(panelRect, "FuelGauge", {-300, -610}, {200, 20}, kFuel);
  // The craft's time hangs under the result slot, above the speed-up buttons: never over the
  // slot's count.
  const engine::RectTransform& resultRect = *view._slots.Result->GetComponent<engine::RectTransform>();
  // The slot's lower edge, worked out from its own rectangle so that the time follows when the
  // slot is moved or resized. With the pivot on the top edge it is -250 - 1 * 180 = -430, and the
  // column then starts 4 lower, at -434.
  const float underResult = resultRect.GetAnchoredPosition().y - resultRect.Pivot().y * resultRect.SizeDelta().y;
  engine::RectTransform& time = Column(panelRect, "Time", {0.5f, 1}, {resultRect.GetAnchoredPosition().x, underResult - 4}, {260, 64}, 4);
  // The column places its children, so the gauge's own position is left at zero. The heights add
  // up to the column's 64: 20 for the gauge, a gap of 4 and 40 for the text.
  view._timeLeftFill = &Gauge(time, "TimeFill", {0, 0}, {180, 20}, kTime);
  engine::RectTransform& timeRect = Sized(time, "TimeLeft", {260, 40});
  view._timeLeftText = &ShrinkToFit(Label(timeRect, "Label", 34, engine::TextAnchor::MiddleCenter));

  // The compare label beside the result.
  engine::RectTransform& compareRect = Anchored(panelRect, "Compare", {0.5f, 1}, {220, -130}, {360, 60});
  auto& compareText = compareRect.GetGameObject().AddComponent<engine::RichText>();
  compareText.SetFontSize(30);
  compareText.SetAlignment(engine::TextAnchor::MiddleCenter);
  compareText.SetRaycastTarget(false);
  // On the same object as the text, so hiding the comparer hides the label. The comparer also sets
  // this rectangle's width from the text, which makes the 360 above just a starting value.
  auto& comparer = compareRect.GetGameObject().AddComponent<WorkBenchItemsComparer>();
  comparer._label = &compareText;
  view._slots._itemsComparer = &comparer;

  // The captions of these three buttons go into fields of the view, so it can change them as the
  // bench's state changes.
  view._takeButton = &KeyButton(panelRect, "Take", {420, -250}, {180, 100}, kStorageButton, view._takeButtonText);
  view._whatCreatesButton = &KeyButton(panelRect, "WhatCreates", {60, -620}, {280, 90}, panel_colors::kGrey, view._whatCreatesButtonText);
  view._upgradeButton = &KeyButton(panelRect, "Upgrade", {360, -620}, {280, 90}, kStorageButton, view._upgradeButtonText);
  // Both speed-up buttons go into one list, which the view can handle without knowing the kinds.
  // They are 280 wide and 300 apart, which leaves 20 between them.
  view._speedUpAbstractButtons.emplace_back(CoinsButton(panelRect, {60, -500}));
  view._speedUpAbstractButtons.emplace_back(AdvertButton(panelRect, {360, -500}));
  auto& lines = panelRect.GetGameObject().AddComponent<WorkBenchLinesRendererController>();
  // The helper lives on the panel object itself, next to the controller that uses it.
  lines.ActiveCopy = &panelRect.GetGameObject().AddComponent<ActiveStateCopy>();
  lines.renderTo = &linesImage;
  // These copy the references held by the view, so they must follow the creation of the slots;
  // taken earlier they would be empty.
  lines.fuelTouchHandler = view._slots.Fuel;
  lines.leftSlotTouchHandler = view._slots.First;
  lines.rightSlotTouchHandler = view._slots.Second;
  view.linesController = &lines;
  window._refineryView = &view;
}

// The dismantling counterpart of the window above: one slot goes in and four come out, with a
// category line and the boosted category's panel in place of fuel and comparison.
void BuildParsingWindow(engine::GameObject& root) {
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<ParsingWindow>();
  StorageHeader(rect, window._closeBtn);

  engine::RectTransform& panelRect = Anchored(rect, "ParsingView", {0.5f, 1}, {0, -130}, {1040, 710});
  FlatImage(panelRect, panel_colors::kPanelRaised, false);
  auto& view = panelRect.GetGameObject().AddComponent<ParsingView>();
  engine::RectTransform& iconRect = Anchored(panelRect, "Icon", {0.5f, 1}, {-440, -70}, {110, 110});
  view._refineryIcon = &StoragePicture(iconRect, engine::Color::White());
  engine::RectTransform& nameRect = Anchored(panelRect, "Name", {0.5f, 1}, {-60, -70}, {620, 80});
  view._refineryName = &Label(nameRect, "Label", 48, engine::TextAnchor::MiddleLeft);
  // Comes before the slots for the same reason as the lines in the refinery: the glow has to stay
  // behind them.
  engine::RawImage& glowImage = LinesImage(panelRect, "Glow", {140, -190}, {780, 220});
  view._requirementSlot = &Slot(panelRect, "Requirement", {-400, -200}, false, false);
  // The results stand at x -150, 40, 230 and 420, named Result0 to Result3. Both flags are set, so
  // they have a lock and a drop chance. Their order in the list is the order from left to right.
  for (int i = 0; i < 4; ++i) {
    view._resultSlots.emplace_back(Slot(panelRect, "Result" + std::to_string(i), {-150 + 190.0f * static_cast<float>(i), -200}, true, true));
  }
  engine::RectTransform& timeRect = Anchored(panelRect, "TimeLeft", {0.5f, 1}, {-400, -390}, {260, 44});
  view._timeLeftText = &ShrinkToFit(Label(timeRect, "Label", 34, engine::TextAnchor::MiddleCenter));
  engine::RectTransform& descriptionRect = Anchored(panelRect, "Description", {0.5f, 1}, {140, -400}, {720, 60});
  view._descriptionText = &Label(descriptionRect, "Label", 32, engine::TextAnchor::MiddleCenter);
  // Takes the same strip as the description, whose 60 units of height fall inside the line's 80.
  // Added later and with a background of its own, the line covers the description while it is
  // active.
  view._currentCategoryInCraft = &CategoryLine(panelRect, "CategoryInCraft", {140, -390});
  view._currentCategoryPanel = &CurrentCategory(panelRect, {0, -600});
  engine::Ref<engine::Text> takeLabel;
  view._takeButton = &KeyButton(panelRect, "Take", {-300, -500}, {280, 100}, kStorageButton, takeLabel);
  // The text is a localization key. It is put in before the LocalizedLabel is added, so the
  // component has the key from the start; the reference stays local because the view does not
  // change this caption.
  takeLabel->SetText("complete_craft_key");
  takeLabel->GetGameObject().AddComponent<LocalizedLabel>();
  view._speedUpAbstractButtons.emplace_back(CoinsButton(panelRect, {60, -500}));
  view._speedUpAbstractButtons.emplace_back(AdvertButton(panelRect, {360, -500}));
  engine::Ref<engine::Text> upgradeLabel;
  view._upgradeButton = &KeyButton(panelRect, "Upgrade", {-400, -70}, {200, 80}, kStorageButton, upgradeLabel);
  upgradeLabel->SetText("upgrade_furniture_btn_key");
  upgradeLabel->GetGameObject().AddComponent<LocalizedLabel>();
  auto& glow = panelRect.GetGameObject().AddComponent<LinesGlowRendererController>();
  glow._activeCopy = &panelRect.GetGameObject().AddComponent<ActiveStateCopy>();
  glow._renderTo = &glowImage;
  // Copies the list, so it must come after the loop that fills it; a result slot added later would
  // not reach the glow.
  glow._resultSlots = view._resultSlots;
  window._parsingView = &view;
}

// Ties the windows to a world in two steps: a builder is stored under a resource key, and the
// window's class is registered with the world's window types. A new window here needs both. The
// builders are handed over as functions and are not called in this place.
void InstallWorkBenchWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  // The windows answer the world objects' keys for their classes.
  resources.AddTemplate("UI/WorkBenchView", BuildWorkBenchWindow);
  resources.AddTemplate("UI/ParsingWorkBenchUI", BuildParsingWindow);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<WorkBenchView>();
  types.Register<ParsingWorkBenchUI>();
  // The lines and the "what creates" windows bring their own installers; calling them here means
  // that a caller sets up the whole work bench interface with one call.
  InstallWorkBenchLines(world);
  InstallWhatCreatesWindows(world);
  // The key has to stay the same as the one the pop-up's class is looked up by, so the two change
  // together.
  resources.AddTemplate("UI/RecipeCategoriesPopUp", BuildRecipeCategoriesPopUp);
  types.Register<RecipeCategoriesPopUp>();
}

}  // namespace cairn::ui
