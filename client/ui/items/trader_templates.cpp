// The traders' windows' templates, built in code, and their registration: the resources trader
// and the revival trader.

#include <array>
#include <string>

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/resources_trader_window.h"
#include "client/ui/items/revival_trader_window.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/trader_goods_views.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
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
#include "engine/ui/slider.h"

namespace cairn::ui {

namespace resources_trader {

// The goods slots on the trader's side.
constexpr int kGoodsSlots = 3;
// This one value sizes both the cell's rect and the parts built inside it, so icon, frame and
// count keep fitting when it changes. Cells stand 220 apart, which leaves 60 between neighbours; a
// side above 220 would make them overlap.
constexpr float kPaymentCellSide = 160;
constexpr engine::Color kBubble{0.93f, 0.9f, 0.8f, 1};

// Hangs a rect from the parent's top centre, fills it with a centred label and returns the label,
// not the rect. The text is shown as given: no LocalizedLabel is attached here, unlike in
// KeyButton. Callers that omit the text get an empty label to fill in later.
engine::Text& KeyLabel(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, int font,
                       const std::string& text = "") {
  engine::RectTransform& rect = Anchored(parent, name, {0.5f, 1}, at, size);
  engine::Text& label = Label(rect, "Text", font, engine::TextAnchor::MiddleCenter);
  label.SetText(text);
  return label;
}

// TextButton hands the label back through its last argument. The key is written into it before
// LocalizedLabel is added, so the component finds the key in place from the start.
engine::Button& KeyButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          engine::Color color, const std::string& key) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(parent, name, {0.5f, 1}, at, size, color, label);
  label->SetText(key);
  label->GetGameObject().AddComponent<LocalizedLabel>();
  return button;
}

// Slots are centred on x = -250 + 250 * index, so indices 0, 1 and 2 give -250, 0 and 250,
// symmetric about the middle with gaps of 50. A fourth slot would land at 500, on top of the right
// step button at 465, so raising kGoodsSlots also means changing this spacing.
ResourcesTradeGoodsElement& GoodsSlot(engine::RectTransform& parent, int index) {
  engine::RectTransform& rect =
      Anchored(parent, "Goods" + std::to_string(index), {0.5f, 1}, {-250.0f + 250.0f * static_cast<float>(index), -390}, {200, 210});
  FlatImage(rect, panel_colors::kRow, true);
  auto& slot = rect.GetGameObject().AddComponent<ResourcesTradeGoodsElement>();
  slot._button = &rect.GetGameObject().AddComponent<engine::Button>();
  // The highlight is 16 larger than the 200 x 210 slot in both directions, so a rim of 8 shows on
  // every side when the slot is picked.
  engine::RectTransform& highlight = Anchored(rect, "Selected", {0.5f, 0.5f}, {0, 0}, {216, 226});
  slot._selected = &StoragePicture(highlight, kStorageSelected);
  // First place among the siblings keeps the highlight drawn beneath the rarity frame, the reward
  // and the labels added after it.
  highlight.GetTransform().SetAsFirstSibling();
  engine::RectTransform& rarity = Anchored(rect, "Rarity", {0.5f, 0.5f}, {0, 14}, {170, 170});
  slot._rarityImage = &StoragePicture(rarity, panel_colors::kRarityFrame);
  slot._rewardElement = &MakeRewardElement(rect, "Reward");
  // The reward gets the same offset of 14 as the rarity frame, so the two stay centred on each
  // other; move them together.
  if (auto* reward = slot._rewardElement->GetComponent<engine::RectTransform>()) reward->SetAnchoredPosition({0, 14});
  slot._neededReputationLvlText = &KeyLabel(rect, "NeedReputation", {0, -172}, {200, 36}, 26);
  slot._neededReputationLvlText->SetColor({1, 0.55f, 0.3f, 1});
  slot._soldText = &KeyLabel(rect, "Sold", {0, -70}, {200, 60}, 40);
  slot._soldText->SetColor(kStorageSelected);
  return slot;
}

// Centres run from x = -330 in steps of 220: -330, -110, 110 and 330 for indices 0 to 3. The row
// is therefore symmetric for exactly four cells.
ResourcesTraderInventoryElement& PaymentCell(engine::RectTransform& parent, int index) {
  engine::RectTransform& rect =
      Anchored(parent, "Payment" + std::to_string(index), {0.5f, 1}, {-330.0f + 220.0f * static_cast<float>(index), -660},
               {kPaymentCellSide, kPaymentCellSide});
  FlatImage(rect, kStorageSlotBack, true);
  auto& cell = rect.GetGameObject().AddComponent<ResourcesTraderInventoryElement>();
  engine::RectTransform& highlight = Stretched(rect, "Selected");
  // The highlight fills the whole cell and is translucent. The item parts are built after it, so
  // they are drawn over it.
  cell._selectedImage = &StoragePicture(highlight, kStorageSelected.WithAlpha(0.45f));
  // A new cell starts unselected. Only the image is switched off, its object stays active.
  cell._selectedImage->SetEnabled(false);
  // Payment cells ask for no durability part. The cell's _specialProperties is left unset as well,
  // which its declaration allows.
  const ItemCellParts parts = BuildItemCellParts(rect, kPaymentCellSide, {.Durability = false});
  cell._rarityImage = parts.Rarity;
  cell._icon = parts.Icon;
  cell._count = parts.Count;
  auto& touch = rect.GetGameObject().AddComponent<UIGameItemTouchHandler>();
  // The dragged picture is the cell's own icon, so the item parts have to be built before the
  // handler is wired.
  touch._draggableImage = cell._icon.Get();
  cell._touchHandler = &touch;
  return cell;
}

}  // namespace resources_trader

using namespace resources_trader;  // NOLINT: the template's own pieces

// Builds the object tree top down and stores pointers to the pieces in the components that use
// them. The trader side's rect carries three components at once: the side itself, the goods scroll
// and the payment storage. Offsets are measured down from the top centre, from the portrait at
// -180 through goods at -390 and payment at -660 to the buttons at -835, so changing one row's
// height may require shifting those below.
void BuildResourcesTraderWindow(engine::GameObject& root) {
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<ResourcesTraderWindow>();
  engine::RectTransform& header = StorageHeader(rect, window._closeButton);
  KeyText(header, "Title", "resources_trader_title_key", 44, engine::TextAnchor::MiddleCenter);

  engine::RectTransform& sideRect = Stretched(rect, "TraderSide");
  auto& side = sideRect.GetGameObject().AddComponent<ResourcesTraderSideUI>();
  window._traderSide = &side;
  engine::RectTransform& portrait = Anchored(sideRect, "Portrait", {0.5f, 1}, {-420, -180}, {130, 130});
  side._traderIcon = &StoragePicture(portrait, {0.75f, 0.6f, 0.45f, 1});

  engine::RectTransform& bubble = Anchored(sideRect, "Speech", {0.5f, 1}, {80, -180}, {800, 130});
  StoragePicture(bubble, kBubble);
  auto& message = bubble.GetGameObject().AddComponent<TraderMessageUI>();
  message._dealDescription = &Label(bubble, "Text", 34, engine::TextAnchor::MiddleCenter);
  message._dealDescription->SetColor(panel_colors::kDark);
  side._traderMessage = &message;

  engine::RectTransform& reputation = Anchored(sideRect, "Reputation", {0.5f, 1}, {-250, -320}, {500, 60});
  auto& level = reputation.GetGameObject().AddComponent<ReputationLevelUI>();
  level._reputationText = &Label(Anchored(reputation, "Level", {0.5f, 1}, {0, 0}, {500, 34}), "Text", 28, engine::TextAnchor::MiddleLeft);
  engine::RectTransform& barBack = Anchored(reputation, "Bar", {0.5f, 0}, {0, 4}, {500, 18});
  StoragePicture(barBack, panel_colors::kDark);
  engine::Image& barFill = StoragePicture(Stretched(barBack, "Fill"), {0.95f, 0.75f, 0.2f, 1});
  // The fill method only matters for a Filled image. Progress can then be shown by the filled
  // share while the rect keeps the bar's full size.
  barFill.SetType(engine::Image::Type::Filled);
  barFill.SetFillMethod(engine::Image::FillMethod::Horizontal);
  level._reputationProgressImage = &barFill;
  side._reputationLevel = &level;

  engine::RectTransform& timerRect = Anchored(sideRect, "RefreshTimer", {0.5f, 1}, {270, -320}, {480, 60});
  auto& timerLabel = timerRect.GetGameObject().AddComponent<engine::RichText>();
  timerLabel.SetFontSize(28);
  timerLabel.SetAlignment(engine::TextAnchor::MiddleRight);
  // The timer is display only, so its label must not catch touches.
  timerLabel.SetRaycastTarget(false);
  auto& timer = timerRect.GetGameObject().AddComponent<RefreshGoodsTimerUI>();
  timer.SetLabel(&timerLabel);
  side._refreshGoodsTimer = &timer;

  auto& scroll = sideRect.GetGameObject().AddComponent<GoodsStepScrollUI>();
  // The pointer is reused by the TextButton calls below and is overwritten by each, so a button's
  // text has to be set before the next button is made.
  engine::Text* label = nullptr;
  scroll._scrolLeftButton = &TextButton(sideRect, "StepLeft", {0.5f, 1}, {-465, -395}, {80, 200}, kStorageButton, label);
  label->SetText("<");
  scroll._scrolRightButton = &TextButton(sideRect, "StepRight", {0.5f, 1}, {465, -395}, {80, 200}, kStorageButton, label);
  label->SetText(">");
  // Slots are added from left to right, so a slot's place in the vector is also its place on
  // screen and index 0 is the leftmost.
  for (int i = 0; i < kGoodsSlots; ++i) scroll._goodSlots.emplace_back(&GoodsSlot(sideRect, i));
  side._goodsStepScroll = &scroll;

  engine::RectTransform& dealRect = Anchored(sideRect, "Deal", {0.5f, 1}, {-40, -612}, {840, 32});
  StoragePicture(dealRect, panel_colors::kDark);
  engine::RectTransform& dealFill = Stretched(dealRect, "Fill");
  StoragePicture(dealFill, panel_colors::kGreen);
  auto& slider = dealRect.GetGameObject().AddComponent<engine::Slider>();
  slider.SetFillRect(&dealFill);
  // The slider serves as a progress bar: it takes no input from the player. Its starting value of
  // 0 equals the indicator's initial target.
  slider.SetInteractable(false);
  slider.SetValue(0);
  auto& deal = dealRect.GetGameObject().AddComponent<DealSuccessIndicator>();
  deal._slider = &slider;
  side._dealSuccessIndicator = &deal;
  side._showTradeRulesButton = &TextButton(sideRect, "TradeRules", {0.5f, 1}, {465, -606}, {80, 44}, kStorageButton, label);
  ShrinkToFit(*label).SetText("?");

  auto& storage = sideRect.GetGameObject().AddComponent<TradeStorageUI>();
  const int capacity = 4;
  // Cell order matches the screen from left to right. A fifth cell would be centred at 550 and
  // break the row's symmetry, so a new capacity needs new spacing in PaymentCell.
  for (int i = 0; i < capacity; ++i) storage._inventoryElements.emplace_back(&PaymentCell(sideRect, i));
  storage._splitButton = &KeyButton(sideRect, "Split", {390, -835}, {240, 90}, kStorageButton, "separate_key");
  side._tradeStorage = &storage;
  // The notice lies across the payment row and is created after the cells, so it is drawn over
  // them while active.
  engine::RectTransform& noResources = Anchored(sideRect, "NoResources", {0.5f, 1}, {0, -710}, {880, 60});
  KeyText(noResources, "Text", "trader_no_resources_key", 30, engine::TextAnchor::MiddleCenter);
  side._noResourcesPanel = &noResources.GetGameObject();

  engine::RectTransform& buttonsRect = Anchored(sideRect, "PurchaseButtons", {0.5f, 1}, {-80, -835}, {420, 90});
  auto& buttons = buttonsRect.GetGameObject().AddComponent<PurchaseButtonsUI>();
  buttons._purchaseBtn = &KeyButton(buttonsRect, "Buy", {0, 0}, {420, 90}, panel_colors::kGreen, "trader_buy_key");
  // Both buttons share the rect and the text key and differ in colour and in the field that holds
  // them.
  buttons._canNotPurchaseBtn = &KeyButton(buttonsRect, "CanNotBuy", {0, 0}, {420, 90}, panel_colors::kGrey, "trader_buy_key");
  // On one spot: what can be bought shows one of them, so the refusal waits until it is known.
  buttons._canNotPurchaseBtn->GetGameObject().SetActive(false);
  side._purchaseButtons = &buttons;

  // The player's items below the trader; the panels come from their own template at the first opening.
  window._characterInventoryParent = &Anchored(rect, "CharacterInventory", {0.5f, 0}, {0, 10}, {640, 940});

  // Created after the rest of the window, so the tutorial's shade covers all of it when shown.
  engine::RectTransform& tutorialRect = Stretched(rect, "Tutorial");
  engine::Image& shade = FlatImage(tutorialRect, {0, 0, 0, 0.55f}, true);
  (void)shade;
  auto& tutorial = tutorialRect.GetGameObject().AddComponent<ResourcesTraderTutorial>();
  // The button sits on the stretched tutorial object, so its area is the whole window rather than
  // a single note.
  tutorial._clickButton = &tutorialRect.GetGameObject().AddComponent<engine::Button>();
  // The array sets both the number of stages and the height of each note. Index 0 becomes "Stage1"
  // with the key resources_trader_tutorial_1_key at -560; adding a position also requires a text
  // for the next key.
  const std::array<engine::Vector2, 3> at{engine::Vector2{0, -560}, engine::Vector2{0, -980}, engine::Vector2{0, -1200}};
  for (std::size_t i = 0; i < at.size(); ++i) {
    const std::string name = "Stage" + std::to_string(i + 1);
    engine::RectTransform& stageRect = Stretched(tutorialRect, name);
    auto& stage = stageRect.GetGameObject().AddComponent<ResourcesTraderTutorialStage>();
    engine::RectTransform& note = Anchored(stageRect, "Note", {0.5f, 1}, at[i], {900, 160});
    StoragePicture(note, kBubble);
    engine::Text& text = KeyText(note, "Text", "resources_trader_tutorial_" + std::to_string(i + 1) + "_key", 34,
                                         engine::TextAnchor::MiddleCenter);
    text.SetColor(panel_colors::kDark);
    // Each note starts hidden on its own, apart from the tutorial object hidden below. A note is
    // visible only once both are active.
    note.GetGameObject().SetActive(false);
    stage._stageObjects.emplace_back(&note.GetGameObject());
    tutorial._stages.emplace_back(&stage);
  }
  tutorialRect.GetGameObject().SetActive(false);
  window._tutorial = &tutorial;
}

// The registered window type is ResourcesTraderUI, while the component the template puts on the
// root is ResourcesTraderWindow; keep the two names apart when editing.
void InstallResourcesTraderWindow(engine::World& world) {
  world.App().Resources().AddTemplate("UI/ResourcesTraderUI", BuildResourcesTraderWindow);
  WindowTypes::Of(world).Register<ResourcesTraderUI>();
}

// Lays a centred panel over a full-screen shade and gives the window its buttons, tile container
// and tile template.
void BuildRevivalTraderWindow(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  engine::Image& shade = FlatImage(Stretched(rect, "Shade"), panel_colors::kShade, true);
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {960, 760});
  FlatImage(panel, kStorageBack, true);
  auto& window = root.AddComponent<RevivalTraderWindow>();
  KeyText(Anchored(panel, "Title", {0.5f, 1}, {0, -40}, {760, 70}), "Text", "revival_trader_title_key", 42,
                  engine::TextAnchor::MiddleCenter);
  KeyText(Anchored(panel, "Description", {0.5f, 1}, {0, -120}, {860, 60}), "Text", "revival_trader_description_key",
                  30, engine::TextAnchor::MiddleCenter);
  engine::Text* label = nullptr;
  window._closeButton = &TextButton(panel, "CloseButton", {1, 1}, {-50, -50}, {80, 80}, kStorageDelete, label);
  label->SetText("X");
  // What a death took can be more than a row holds: the tiles wrap into rows of five, two rows in
  // sight between the description and the buttons, the rest scrolled to.
  constexpr int kTilesInRow = 5;
  constexpr float kTile = 150;
  constexpr float kTileSpacing = 14;
  // The viewport is 2 * 150 + 14 = 314 high, exactly two rows with one gap, and the mask clips
  // whatever lies beyond it.
  engine::RectTransform& tiles = Anchored(panel, "Tiles", {0.5f, 0.5f}, {0, 20}, {900, 2 * kTile + kTileSpacing});
  tiles.GetGameObject().AddComponent<engine::RectMask2D>();
  // Five tiles and four gaps make the content 5 * 150 + 4 * 14 = 806 wide, which fits the 900 of
  // the viewport.
  engine::RectTransform& content =
      Grid(tiles, "Content", {0.5f, 1}, {0, 0}, {kTilesInRow * kTile + (kTilesInRow - 1) * kTileSpacing, kTile}, {kTile, kTile},
           {kTileSpacing, kTileSpacing});
  auto& grid = *content.GetGameObject().GetComponent<engine::GridLayoutGroup>();
  // The column count is fixed, so extra tiles add rows: seven tiles give a row of five and a row
  // of two.
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(kTilesInRow);
  grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
  ScrollingList(tiles, content);
  window._content = &content;
  // The template hangs from the panel, not from the grid's content, so it takes up no grid cell.
  // It is inactive, so a copy may need activating before it shows.
  loot_box::RewardElement& tile = loot_box::MakeRewardCell(panel, "TileTemplate", {0, 0}, {150, 150});
  tile.GetGameObject().SetActive(false);
  window._elementTemplate = &tile;
  // The free button spans x from -180 to 180, the ads button -380 to -20 and the coins button 20
  // to 380. Free therefore overlaps both others, while ads and coins fit side by side.
  window._freeButton = &TextButton(panel, "FreeButton", {0.5f, 0}, {0, 80}, {360, 110}, panel_colors::kGreen, label);
  label->SetText("free_button_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  window._adsButton = &TextButton(panel, "AdsButton", {0.5f, 0}, {-200, 80}, {360, 110}, kStorageButton, label);
  label->SetText("ad_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  window._coinsButton = &TextButton(panel, "CoinsButton", {0.5f, 0}, {200, 80}, {360, 110}, {0.75f, 0.6f, 0.2f, 1}, label);
  // This label gets neither a text nor a LocalizedLabel here; the window keeps it to set the text
  // itself.
  window._coinsButtonText = label;
  DialogMotion(window, panel, shade, 140);
}

void InstallRevivalTraderWindow(engine::World& world) {
  world.App().Resources().AddTemplate("UI/RevivalTraderUI", BuildRevivalTraderWindow);
  WindowTypes::Of(world).Register<RevivalTraderUI>();
}

}  // namespace cairn::ui
