/*
 * Builds the object trees of the five loot-box, pack and cumulative-box windows in code and
 * registers them, so that a window can be made from its template name and known by its type. Each
 * builder adds the window component to the root, lays a sliding panel under it, and stores the
 * parts it makes in the component's fields, which the window's own code later fills, shows or
 * hides. Smaller builders make the keyed buttons, the info panel, the star row, the reward strip
 * and the slot cell. Nothing here reads game state. Parts that share a place rely on the window
 * showing one of them at a time.
 */
#include "client/ui/shop/loot_box_windows_install.h"

#include <string>

#include "client/ui/global_map/money_panel.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/shop/cumulative_box_pop_up.h"
#include "client/ui/shop/loot_box_grid.h"
#include "client/ui/shop/lootbox_open_window.h"
#include "client/ui/shop/lootbox_window.h"
#include "client/ui/shop/pack_window.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

using panel_colors::kAmber;
using panel_colors::kGold;
using panel_colors::kGreen;
using panel_colors::kGrey;

// Makes a button whose label holds a text key, and hands back two things: the label as the result
// and the button through the last parameter. Most callers drop the label, because the localized
// component takes care of it; a caller that wants to write the text itself keeps the reference.
engine::Text& KeyedButton(RectTransform& parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size, Color color,
                          const std::string& key, engine::Button*& button) {
  // TextButton fills this pointer, so it has to run before the label is used on the lines below.
  engine::Text* label = nullptr;
  button = &TextButton(parent, name, anchor, at, size, color, label);
  // The key goes in as the label's text before LocalizedLabel is added, so the component finds its
  // key already in place. "shop_buy_btn_key" gets the component, while "X" or "i", one character
  // long, stays as literal text.
  label->SetText(key);
  // Signs (the cross, the info mark) are drawn as they are; the rest are text keys.
  if (key.size() > 1) label->GetGameObject().AddComponent<LocalizedLabel>();
  return *label;
}

// Makes the info button and the panel it opens. The component sits on the window's panel and not
// on the info view, since the view is what gets switched off and on. Its Awake attaches the
// clicks, so the button fields have to be filled before Awake runs.
LootBoxWindowInfoButton& BuildInfo(RectTransform& panel) {
  engine::Button* open = nullptr;
  KeyedButton(panel, "InfoButton", {0, 1}, {60, -60}, {80, 80}, kGrey, "i", open);
  RectTransform& view = Anchored(panel, "InfoPanel", {0.5f, 0.5f}, {0, 0}, {900, 1100});
  FlatImage(view, panel_colors::kBackdrop, true);
  // The lines hang from the top edge of the view, so a more negative y is lower. Each box is 110
  // high and the star lines are 120 apart (-230, -350, -470, -590), which leaves 10 between
  // neighbours; a taller box needs a wider step.
  auto text = [&view](const std::string& name, float y, int size) -> engine::Text& {
    return BoxedLabel(view, name, {0.5f, 1}, {0, y}, {840, 110}, size);
  };
  auto& info = panel.GetGameObject().AddComponent<LootBoxWindowInfoButton>();
  info._textDetails = &text("Details", -90, 28);
  info._starsTitleDesc = &text("StarsTitle", -230, 32);
  info._starOneDesc = &text("OneStar", -350, 26);
  info._starTwoDesc = &text("TwoStars", -470, 26);
  info._starThreeDesc = &text("ThreeStars", -590, 26);
  info._afterStarsDesc = &text("AfterStars", -730, 28);
  engine::Button* close = nullptr;
  KeyedButton(view, "CloseButton", {1, 1}, {-55, -55}, {80, 80}, kGrey, "X", close);
  info._openButton = open;
  info._closeButton = close;
  info._view = &view.GetGameObject();
  // The view starts closed; only the open button's click shows it.
  view.GetGameObject().SetActive(false);
  return info;
}

// Lays out a centred row of cells, each with three stars under it. The component keeps cells and
// star groups in two parallel lists, and its ReDraw pairs them by index, so every slot must add
// exactly one entry to each.
LootBoxWindowStarsElements& BuildStarRow(RectTransform& panel, Vector2 at, int count) {
  RectTransform& rect = Anchored(panel, "RareDrops", {0.5f, 0.5f}, at, {900, 200});
  auto& row = rect.GetGameObject().AddComponent<LootBoxWindowStarsElements>();
  constexpr float kCell = 140;
  for (int i = 0; i < count; ++i) {
    // Centres the row for any count, with a step of 170 (the 140 cell plus 30). Five cells stand
    // at -340, -170, 0, 170 and 340. The division is done in floats so that an even count keeps
    // its half step: four cells start at -1.5 * 170 = -255.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * (kCell + 30);
    RectTransform& slot = Anchored(rect, "Rare" + std::to_string(i), {0.5f, 0.5f}, {x, 20}, {kCell, kCell});
    LootBoxGridElement& cell = MakeLootBoxGridCell(slot, "Cell", kCell);
    row._elements.emplace_back(&cell);
    RectTransform& starsRect = Anchored(slot, "Stars", {0.5f, 0}, {0, -30}, {kCell, 30});
    auto& stars = starsRect.GetGameObject().AddComponent<StarsSetupper>();
    for (int s = 0; s < 3; ++s) {
      // The three stars stand at -34, 0 and 34, and being 28 wide they leave gaps of 6. They are
      // added from left to right, and StarsSetupper lights the first ones of the list, so a rating
      // fills from the left.
      RectTransform& star = Anchored(starsRect, "Star" + std::to_string(s), {0.5f, 0.5f}, {(s - 1) * 34.0f, 0}, {28, 28});
      FlatImage(star, kGold);
      stars._stars.emplace_back(&star.GetGameObject());
    }
    row._stars.emplace_back(&stars);
  }
  return row;
}

// Makes the strip that rolled rewards fly into: a caption, a row of empty markers saying where
// each reward lands, and a hidden cell that is cloned for each reward.
LootBoxWindowRewardContainer& BuildRewardStrip(RectTransform& panel, Vector2 at) {
  RectTransform& rect = Anchored(panel, "RewardStrip", {0.5f, 0.5f}, at, {1000, 160});
  auto& strip = rect.GetGameObject().AddComponent<LootBoxWindowRewardContainer>();
  strip._rewardText = &BoxedLabel(rect, "Caption", {0.5f, 1}, {0, 10}, {900, 44}, 30);
  strip._rewardText->SetText("lootbox_window_your_rewards_key");
  strip._rewardText->GetGameObject().AddComponent<LocalizedLabel>();
  // This parent must hold the markers and nothing else. The strip reads its children by index and
  // takes their number as the limit of rewards it draws, so a stray child would count as one more
  // place.
  RectTransform& places = Anchored(rect, "Places", {0.5f, 0.5f}, {0, -20}, {10, 10});
  constexpr float kCell = 100;
  for (unsigned i = 0; i < LootBoxWindowRewardContainer::MaxRewardsCount; ++i) {
    // The step is 110 and place 4 stands at the centre: place 0 is at -440, place 8 would be at
    // 440. The 4.0f doesn't follow MaxRewardsCount, so a change to that constant calls for a look
    // at this offset too.
    const float x = (static_cast<float>(i) - 4.0f) * (kCell + 10);
    Anchored(places, "Place" + std::to_string(i), {0.5f, 0.5f}, {x, 0}, {10, 10});
  }
  strip._rewardsPlacesParent = &places.GetTransform();
  // The template cell hangs under the strip rather than under the markers' parent, which keeps it
  // out of the count of places. It stays inactive, and the strip activates each clone it makes.
  LootBoxGridElement& prototype = MakeLootBoxGridCell(rect, "RewardTemplate", kCell);
  prototype.GetGameObject().SetActive(false);
  strip._prototype = &prototype;
  return strip;
}

// Lays out the shop's loot-box window from top to bottom: title, box and description, the grid of
// possible drops, the row of rare ones, the reward strip, the coin panel, the confirm text and the
// buttons. LootboxWindow fills all this in SetParameters and Draw.
void BuildLootboxWindow(engine::GameObject& root) {
  auto& window = root.AddComponent<LootboxWindow>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, window, {1040, 1800}, panel_colors::kPanel, &blocker);
  window._titleText = &BoxedLabel(panel, "Title", {0.5f, 1}, {0, -60}, {800, 70}, 46);
  engine::Button* cross = nullptr;
  KeyedButton(panel, "CrossButton", {1, 1}, {-60, -60}, {90, 90}, kGrey, "X", cross);
  window._crossButton = cross;
  RewardElement& box = MakeRewardElement(panel, "Box");
  box.GetComponent<RectTransform>()->SetAnchoredPosition({-300, 620});
  window._lootBoxElement = &box;
  window._descriptionWrapper =
      &BoxedLabel(panel, "Description", {0.5f, 0.5f}, {120, 620}, {600, 160}, 26);
  window._lootBoxGrid = &MakeLootBoxGrid(panel, "Grid", {0, 200}, {960, 640}, 3);
  // The five slots made here are also the limit of rare drops the row can show; drops past the
  // fifth get no cell.
  window._starElements = &BuildStarRow(panel, {0, -250}, 5);
  window._rewardContainer = &BuildRewardStrip(panel, {0, -470});
  // The coin panel: the balance the price comes off, counted as it changes.
  RectTransform& money = Anchored(panel, "MoneyPanel", {0.5f, 0}, {0, 350}, {260, 70});
  FlatImage(money, {1, 0.8f, 0.2f, 0.3f});
  BuildMoneyPanel(money);
  // The window keeps the whole object, as Draw shows or hides the coin panel in one step,
  // depending on whether the entry is internal.
  window._moneyPanel = &money.GetGameObject();
  // The text sits inside a wrapper object, and the window switches the wrapper. The label below
  // can then keep its own localized component without the window knowing of it.
  RectTransform& confirm = Anchored(panel, "ConfirmText", {0.5f, 0}, {0, 250}, {900, 50});
  engine::Text& confirmText = Label(confirm, "Text", 26, engine::TextAnchor::MiddleCenter);
  confirmText.SetText("lootbox_window_confirm_key");
  confirmText.GetGameObject().AddComponent<LocalizedLabel>();
  window._confirmTextObject = &confirm.GetGameObject();
  engine::Button* buy = nullptr;
  KeyedButton(panel, "BuyButton", {0.5f, 0}, {-230, 120}, {400, 120}, kGreen, "shop_buy_btn_key", buy);
  window._buyBtn = buy;
  engine::Button* ads = nullptr;
  // Takes exactly the place and size of the buy button. Draw shows one or the other by the entry's
  // Ads flag, so the two never have to fit side by side; move or resize them together.
  KeyedButton(panel, "AdsButton", {0.5f, 0}, {-230, 120}, {400, 120}, kGreen, "ads_shop_resource_buy_btn_key", ads);
  window._adsBtn = ads;
  engine::Button* open = nullptr;
  KeyedButton(panel, "OpenButton", {0.5f, 0}, {230, 120}, {400, 120}, kAmber, "open_button_key", open);
  window._openButton = open;
  // The info panel covers the middle of the window, over the grid and the rows, so keep it built
  // after the parts it overlaps.
  window._infoButton = &BuildInfo(panel);
}

// The pack window in its layout: the regular one is wide, the portrait one tall.
template <class TW>
void BuildPackWindow(engine::GameObject& root, bool portrait) {
  // TW may be any window type with the fields set below; both pack windows go through this one
  // body, and a field added here has to exist in both.
  auto& window = root.AddComponent<TW>();
  engine::Button* blocker = nullptr;
  // The inner widths derive from this size, so the two layouts stay in proportion: the title is
  // 700 wide in portrait and 840 in the regular layout, the description, grid and limit 820 and
  // 960.
  const Vector2 size = portrait ? Vector2{900, 1800} : Vector2{1040, 1500};
  RectTransform& panel = SlidingPopUpPanel(root, window, size, panel_colors::kPanel, &blocker);
  window._modalBlocker = blocker;
  window._titleText = &BoxedLabel(panel, "Title", {0.5f, 1}, {0, -60}, {size.x - 200, 70}, 46);
  engine::Button* cross = nullptr;
  KeyedButton(panel, "CrossButton", {1, 1}, {-60, -60}, {90, 90}, kGrey, "X", cross);
  window._crossButton = cross;
  engine::Button* close = nullptr;
  KeyedButton(panel, "CloseButton", {0, 1}, {60, -60}, {90, 90}, kGrey, "X", close);
  window._closeBtn = close;
  // The description hangs 200 below the picture's centre, so it moves along with this value: it
  // stands at y 360 in portrait and at 220 in the regular layout.
  const float pictureY = portrait ? 560 : 420;
  window._rewardImage = &FlatPicture(panel, "Picture", {0.5f, 0.5f}, {0, pictureY}, portrait ? Vector2{240, 320} : Vector2{260, 260}, Color::White());
  window._descriptionWrapper = &Label(Anchored(panel, "Description", {0.5f, 0.5f}, {0, pictureY - 200}, {size.x - 80, 90}), "Label", 28,
                                      engine::TextAnchor::MiddleCenter);
  window._lootBoxGrid = &MakeLootBoxGrid(panel, "Grid", {0, portrait ? -120.0f : -80.0f}, {size.x - 80, portrait ? 640.0f : 460.0f}, 3);
  MakeShopRibbon(panel, {20, -130});
  window._limit = &MakeShopLimit(panel, {0, 260}, size.x - 80);
  RectTransform& confirm = Anchored(panel, "ConfirmText", {0.5f, 0}, {0, 210}, {size.x - 80, 44});
  engine::Text& confirmText = Label(confirm, "Text", 26, engine::TextAnchor::MiddleCenter);
  confirmText.SetText("pack_window_confirm_key");
  confirmText.GetGameObject().AddComponent<LocalizedLabel>();
  window._confirmTextObject = &confirm.GetGameObject();
  window._buyElemBtn = &MakeShopBuyButton(panel, {0, 70}, {460, 120});
  // The same button is reachable in two ways, as the shop element with its price parts and as the
  // plain button. It is taken from the element, which must therefore be made first.
  window._buyBtn = window._buyElemBtn->_btn;
  engine::Button* ads = nullptr;
  // Lies exactly over the buy button, so the window must show only one of the two at a time.
  KeyedButton(panel, "AdsButton", {0.5f, 0}, {0, 70}, {460, 120}, kGreen, "ads_shop_resource_buy_btn_key", ads);
  window._adsBtn = ads;
}

// Makes one slot of the cumulative box, used both for the list's template and for the larger
// display of the next reward. It is placed at its parent's centre, and the caller moves it when it
// belongs elsewhere.
CumulativeBoxRewardElement& BuildSlotCell(RectTransform& parent, const std::string& name, float size) {
  RectTransform& rect = Anchored(parent, name, {0.5f, 0.5f}, {0, 0}, {size, size});
  FlatImage(rect, panel_colors::kCell, true);
  auto& cell = rect.GetGameObject().AddComponent<CumulativeBoxRewardElement>();
  cell._canvasGroup = &rect.GetGameObject().AddComponent<engine::CanvasGroup>();
  // Durability is switched off by name and the other options keep their defaults, so an option
  // added to the struct takes its default here.
  const ItemCellParts parts = BuildItemCellParts(rect, size, {.Durability = false});
  cell._rarityImage = parts.Rarity;
  cell._itemImg = parts.Icon;
  cell._countLabel = parts.Count;
  cell._iconLock = &FlatPicture(rect, "Lock", {0.5f, 0.5f}, {0, 0}, {size / 2, size / 2}, panel_colors::kLock);
  cell._iconLockToAnimation = &FlatPicture(rect, "FallingLock", {0.5f, 0.5f}, {0, 0}, {size / 2, size / 2}, Color::White());
  // The falling lock, the tick and the shine start with their pictures disabled, while their
  // objects stay active. Code that wants to show one has to enable the picture; activating the
  // object changes nothing.
  cell._iconLockToAnimation->SetEnabled(false);
  cell._checkBox = &FlatPicture(rect, "Tick", {1, 1}, {-22, -22}, {36, 36}, {0.3f, 0.85f, 0.35f, 1});
  cell._checkBox->SetEnabled(false);
  cell._blink = &FlatPicture(rect, "Shine", {0.5f, 0.5f}, {0, 0}, {24, size}, {1, 1, 1, 0.5f});
  cell._blink->SetEnabled(false);
  // The shine's path runs from the left edge of the cell to the right, in the cell's own units:
  // for a 180 cell from -90 to 90. It is fixed at build time, so resizing a finished cell doesn't
  // adjust it.
  cell._startBlinkPosition = {-size / 2, 0, 0};
  cell._endBlinkPosition = {size / 2, 0, 0};
  cell._hintTouchHandler = &rect.GetGameObject().AddComponent<HintTouchHandler>();
  return cell;
}

// Lays out the cumulative box: a scrolling list of slots at the top, below it a progress panel or
// an all-unlocked panel in the same place, and the buy button at the bottom.
void BuildCumulativeBox(engine::GameObject& root) {
  auto& window = root.AddComponent<CumulativeBoxPopUp>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, window, {1000, 1500}, panel_colors::kPanel, &blocker);
  window._modalBlocker = blocker;
  window._titleText = &BoxedLabel(panel, "Title", {0.5f, 0.5f}, {0, 680}, {760, 70}, 46);
  engine::Button* cross = nullptr;
  KeyedButton(panel, "CrossButton", {1, 1}, {-60, -60}, {90, 90}, kGrey, "X", cross);
  window._crossButton = cross;
  engine::Button* close = nullptr;
  KeyedButton(panel, "CloseButton", {0, 1}, {60, -60}, {90, 90}, kGrey, "X", close);
  window._closeBtn = close;
  window._unlockedRewardsText = &BoxedLabel(panel, "Unlocked", {0.5f, 0.5f}, {0, 590}, {900, 50}, 32);
  RectTransform& list = Anchored(panel, "Slots", {0.5f, 0.5f}, {0, 300}, {920, 420});
  FlatImage(list, panel_colors::kDark, true);
  // Clips the slots to the list's rectangle; without it, rows scrolled out of the list would be
  // drawn over the rest of the panel.
  list.GetGameObject().AddComponent<engine::RectMask2D>();
  // The height of 10 is only a start, since the size fitter below replaces it with what the grid
  // needs. The pivot at the top edge makes the content grow downwards, which keeps the first row
  // at the top of the list.
  RectTransform& content = Anchored(list, "Content", {0.5f, 1}, {0, 0}, {920, 10});
  content.SetPivot({0.5f, 1});
  auto& grid = content.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({180, 180});
  grid.SetSpacing({24, 24});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  // Four columns take 4 * 180 + 3 * 24 + 2 * 24 = 840 of the 920 available; a fifth would need
  // 1044 and stick out at the sides, where there is no scrolling. Two rows need 432 in height,
  // already more than the list's 420, so the list scrolls from the second row on.
  grid.SetConstraintCount(4);
  grid.SetPadding({24, 24, 24, 24});
  content.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = list.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&list);
  scroll.SetHorizontal(false);
  window._elementsScrollRect = &scroll;
  // The template hangs under the panel, outside the grid's content, so it isn't one of the grid's
  // children. Its size equals the grid's cell size and should change with it, because the lock and
  // the shine's path are computed from it.
  CumulativeBoxRewardElement& prototype = BuildSlotCell(panel, "SlotTemplate", 180);
  prototype.GetGameObject().SetActive(false);
  window._elementTemplate = &prototype;

  RectTransform& progress = Anchored(panel, "InProgress", {0.5f, 0.5f}, {0, -110}, {920, 340});
  window._hasLockedRewardsPanel = &progress.GetGameObject();
  window._hasLockedRewardsText =
      &BoxedLabel(progress, "Description", {0.5f, 1}, {0, -30}, {880, 50}, 28);
  window._accumulatedExpText =
      &BoxedLabel(progress, "Experience", {0.5f, 1}, {-100, -100}, {620, 50}, 30);
  // Bar and texts are 620 wide and shifted left by 100, so they end at 210. The next reward's
  // cell, 160 wide at 330, begins at 250.
  RectTransform& bar = Anchored(progress, "Bar", {0.5f, 1}, {-100, -160}, {620, 30});
  FlatImage(bar, panel_colors::kDark);
  engine::Image& fill = FlatImage(Stretched(bar, "Fill"), {0.35f, 0.75f, 1, 1});
  // The fill covers the whole bar, and the filled type shows only part of it according to its fill
  // amount. With a plain type the amount would have no effect and the bar would look full.
  fill.SetType(engine::Image::Type::Filled);
  fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
  window._expProgressBar = &fill;
  CumulativeBoxRewardElement& next = BuildSlotCell(progress, "NextReward", 160);
  next.GetComponent<RectTransform>()->SetAnchoredPosition({330, 0});
  window._nextRewardElement = &next;
  // Shares position and size with the progress panel, as the two stand for opposite states of the
  // box. This one starts hidden, so exactly one is visible before the window decides.
  RectTransform& done = Anchored(panel, "AllUnlocked", {0.5f, 0.5f}, {0, -110}, {920, 340});
  window._allUnlockedPanel = &done.GetGameObject();
  window._allUnlockedText = &Label(done, "Description", 32, engine::TextAnchor::MiddleCenter);
  done.GetGameObject().SetActive(false);

  window._ribbon = &MakeShopRibbon(panel, {20, -130});
  engine::Button* buy = nullptr;
  // Here the label is kept as well as the button, giving the window a direct way to write the
  // button's text.
  window._buyBtnText = &KeyedButton(panel, "BuyButton", {0.5f, 0}, {0, 90}, {460, 120}, kGreen, "", buy);
  window._buyBtn = buy;
}

// Lays out the window that opens a loot box held in the inventory: the box with its description,
// the grid of what it can drop, and one button place at the bottom.
void BuildLootboxOpenWindow(engine::GameObject& root) {
  auto& window = root.AddComponent<LootboxOpenWindow>();
  engine::Button* blocker = nullptr;
  RectTransform& panel = SlidingPopUpPanel(root, window, {1000, 1400}, panel_colors::kPanel, &blocker);
  // The title stays clear of the close button in the corner, however long the box's name.
  window._titleText = &ShrinkToFit(BoxedLabel(panel, "Title", {0.5f, 1}, {0, -60}, {680, 70}, 46));
  engine::Button* close = nullptr;
  KeyedButton(panel, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, kGrey, "X", close);
  window._closeBtn = close;
  RewardElement& box = MakeRewardElement(panel, "Box");
  box.GetComponent<RectTransform>()->SetAnchoredPosition({-280, 460});
  window._lootBoxElement = &box;
  window._descriptionWrapper =
      &BoxedLabel(panel, "Description", {0.5f, 0.5f}, {120, 460}, {600, 160}, 28);
  window._lootBoxGrid = &MakeLootBoxGrid(panel, "Grid", {0, 0}, {920, 640}, 3);
  engine::Button* open = nullptr;
  KeyedButton(panel, "OpenButton", {0.5f, 0}, {0, 100}, {420, 120}, kAmber, "open_button_key", open);
  window._openButton = open;
  engine::Button* ok = nullptr;
  // Uses the same place as the open button. LootboxOpenWindow::SetupState shows the open button in
  // the Start state and this one in OpenEnd, never both.
  KeyedButton(panel, "OkButton", {0.5f, 0}, {0, 100}, {420, 120}, kGreen, "ok_key", ok);
  window._okButton = ok;
}

}  // namespace

// Templates go into the application's resources and types into the world's own register. A window
// needs both, so a new one takes a line in each list.
void InstallLootBoxWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/LootboxWindow", BuildLootboxWindow);
  // A template builder receives only the root, so the lambda supplies the layout: false for the
  // regular window, true for the portrait one.
  resources.AddTemplate("UI/PackOrLootboxWindow", [](engine::GameObject& root) { BuildPackWindow<PackOrLootboxWindow>(root, false); });
  resources.AddTemplate("UI/PackOrLootboxBigWindow", [](engine::GameObject& root) { BuildPackWindow<PackOrLootboxBigWindow>(root, true); });
  resources.AddTemplate("UI/CumulativeBoxPopUp", BuildCumulativeBox);
  resources.AddTemplate("UI/LootboxOpenWindow", BuildLootboxOpenWindow);
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<LootboxWindow>();
  types.Register<CumulativeBoxPopUp>();
  types.Register<LootboxOpenWindow>();
  types.Register<PackOrLootboxWindow>();
  types.Register<PackOrLootboxBigWindow>();
}

}  // namespace cairn::ui
