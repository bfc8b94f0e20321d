/*
 * Runs the window in which the player hands items over to a trade: the trade with its requirement
 * lines above, the player's storages below. ShowForTrade stores the trade's index, fills the
 * trade's side and shows the window; selecting a cell lights the lines that take its item, and a
 * drop on a line or a double click sends the stack to the trade. Trade state is read straight from
 * the trade module but changed only through commands, and the screen catches up from the trade
 * events, not from the click handlers. Those events are listened to only while the components are
 * enabled. The window is shown and hidden under its base type, TradeCompleteView. The last
 * function builds the whole template and wires its references.
 */
#include "client/ui/items/trade_complete_view.h"

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/craft_ui_helper.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/crafting/recipes_module.h"

namespace cairn::ui {
namespace {

Commands& TradeCmd(engine::World& world) { return GameCore::Instance(world)->SharedLogicCommands(); }
// Gives read access only; adding items and completing go through MemberOf on the same commands
// object.
const ItemsTradeModule& Trades(engine::World& world) { return *MemberOf<ItemsTradeModuleCmd>(TradeCmd(world)).operator->(); }

}  // namespace

// ---------------------------------------------------------------- one requirement line

TradeRequirement::TradeRequirement(const TradeRequirement& original)
    : engine::Behaviour(original),
      _ownCountColorNotEnougth(original._ownCountColorNotEnougth),
      _neededCountColorNotEnougth(original._neededCountColorNotEnougth),
      _enougthColor(original._enougthColor),
      _selectedStateHighLight(original._selectedStateHighLight),
      _countLabel(original._countLabel),
      _itemImage(original._itemImage) {}

// Binds the line to one item of one trade and may be called again for another trade, so the hint
// handler is reused if the object already has one. A null item is accepted: the hint gets false as
// its second argument, and CanReceive then refuses every sender.
void TradeRequirement::Setup(const GameItemDef* itemDef, int tradeIndex) {
  _tradeIndex = tradeIndex;
  _item = itemDef;
  HintTouchHandler* hint = GetComponent<HintTouchHandler>();
  if (hint == nullptr) hint = &GetGameObject().AddComponent<HintTouchHandler>();
  hint->Setup(itemDef, itemDef != nullptr);
  if (engine::Image* icon = _itemImage.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), itemDef));
  _setuped = true;
}

// Callers pass the amount already handed over to the trade as ownCount, not what the player
// carries. With 2 of 5 the label reads "2/5", the "2" and the "/5" in their own colours; from 5 of
// 5 on it shows the localized collected text instead. A need of 0 counts as collected.
void TradeRequirement::Draw(int ownCount, int neededCount) {
  engine::RichText* label = _countLabel.Get();
  if (label == nullptr) return;
  if (ownCount >= neededCount) {
    label->SetColor(_enougthColor);
    label->SetText(GameLocalization::Of(GetWorld()).TryLocalize("collected_state_key"));
    return;
  }
  label->SetText(UIExtensions::Colorize(std::to_string(ownCount), _ownCountColorNotEnougth) +
                 UIExtensions::Colorize("/" + std::to_string(neededCount), _neededCountColorNotEnougth));
}

// Decides both which lines light up and which drops are taken, so the two can't disagree. The
// sender must be an inventory cell holding an item with the same Id; an empty cell, another kind
// of receiver, or a line that is hidden or not set up gives false.
bool TradeRequirement::CanReceive(IGameItemReceiver& sender) {
  if (!GetGameObject().ActiveInHierarchy() || !_setuped || _item == nullptr) return false;
  auto* cell = dynamic_cast<InventoryElement*>(&sender);
  return cell != nullptr && cell->Item() != nullptr && cell->Item()->Id == _item->Id;
}

void TradeRequirement::ReceiveGameItem(IGameItemReceiver& sender) {
  if (!CanReceive(sender)) return;
  // CanReceive has already proved that the sender is an InventoryElement, so this reference cast
  // can't throw.
  auto& cell = dynamic_cast<InventoryElement&>(sender);
  // A trade gone (completed elsewhere) would fail the command and stop the game.
  if (cell.Storage() == nullptr || !Trades(GetWorld()).Exist(_tradeIndex)) return;
  // The stack is named by storage id and slot index, with no amount passed. The label isn't
  // touched here; it is redrawn when the trade change event arrives.
  MemberOf<ItemsTradeModuleCmd>(TradeCmd(GetWorld())).AddItemsFromStorage(_tradeIndex, cell.Storage()->StorageId(), cell.IndexOfStack());
}

void TradeRequirement::Colorize() {
  if (engine::Image* mark = _selectedStateHighLight.Get()) mark->SetEnabled(true);
}

void TradeRequirement::UnColorize() {
  if (engine::Image* mark = _selectedStateHighLight.Get()) mark->SetEnabled(false);
}

// ---------------------------------------------------------------- the lines

TradeRequirementsLayout::TradeRequirementsLayout(const TradeRequirementsLayout& original)
    : engine::Behaviour(original), _elements(original._elements) {}

// Gives the trade's needs to the lines in the order the needs iterate and switches the spare lines
// off. With two needs and four lines, the first two show and the others hide. If the trade has no
// info, all lines hide. Needs beyond the number of lines get no line.
void TradeRequirementsLayout::Setup(int tradeId) {
  _tradeId = tradeId;
  engine::World& world = GetWorld();
  const TradeNeeds* info = Trades(world).GetInfo(tradeId);
  const IDefinitions& definitions = *GameCore::Instance(world)->GetDefinitions();
  std::size_t i = 0;
  for (const engine::Ref<TradeRequirement>& ref : _elements) {
    TradeRequirement* line = ref.Get();
    if (line == nullptr) continue;
    const bool shown = info != nullptr && i < static_cast<std::size_t>(info->Count());
    line->GetGameObject().SetActive(shown);
    if (shown) {
      // The shown check above keeps i below the count, so std::next always lands on an existing
      // entry.
      const auto& [hash, progress] = *std::next(info->begin(), static_cast<std::ptrdiff_t>(i));
      std::optional<std::string_view> id;
      const GameItemDef* item = nullptr;
      // Needs are keyed by the hash of the item's id, so the id is looked up first and then the
      // definition. If either lookup fails the item stays null: the line still shows its count but
      // takes no items.
      if (definitions.TryGetStringFromHash(hash, id) && id) definitions.TryGetValue<GameItemDef>(std::string(*id), item);
      line->Setup(item, tradeId);
      line->Draw(progress.Added, progress.Needed);
    }
    ++i;
  }
}

// Refreshes the counts only; which item a line stands for was settled in Setup, and the needs must
// come in the same order as then. When the trade has no info, the last drawn texts remain.
void TradeRequirementsLayout::DrawRequirements() {
  const TradeNeeds* info = Trades(GetWorld()).GetInfo(_tradeId);
  if (info == nullptr) return;
  std::size_t i = 0;
  for (const auto& [hash, progress] : *info) {
    if (i >= _elements.size()) break;
    if (TradeRequirement* line = _elements[i].Get()) line->Draw(progress.Added, progress.Needed);
    ++i;
  }
}

// Only adds marks and never removes them; marks of an earlier selection stay until DeselectAll
// runs.
void TradeRequirementsLayout::Colorize(IGameItemReceiver& sender) {
  for (const engine::Ref<TradeRequirement>& ref : _elements) {
    if (TradeRequirement* line = ref.Get(); line != nullptr && line->CanReceive(sender)) line->Colorize();
  }
}

void TradeRequirementsLayout::DeselectAll() {
  for (const engine::Ref<TradeRequirement>& ref : _elements) {
    if (TradeRequirement* line = ref.Get()) line->UnColorize();
  }
}

// The flag keeps repeated enabling from subscribing twice and tells OnDisable whether there is
// anything to undo. If the game core isn't there yet, nothing is subscribed and the flag stays
// false, so a later enable tries again.
void TradeRequirementsLayout::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&TradeRequirementsLayout::OnTradeChange>(this));
  subscribed_ = true;
}

void TradeRequirementsLayout::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&TradeRequirementsLayout::OnTradeChange>(this));
  subscribed_ = false;
}

// The event's content isn't looked at, so a change in any trade redraws these lines. Once this
// trade is gone they are left as they are.
void TradeRequirementsLayout::OnTradeChange(const ItemsTradeChangeEvent&) {
  if (Trades(GetWorld()).Exist(_tradeId)) DrawRequirements();
}

// ---------------------------------------------------------------- the trade's side

TradeView::TradeView(const TradeView& original)
    : engine::Behaviour(original),
      _tradeImage(original._tradeImage),
      _tradeNameText(original._tradeNameText),
      _tradeDescriptionText(original._tradeDescriptionText),
      _applyBtnText(original._applyBtnText),
      _completeBtn(original._completeBtn),
      _sourcesBtn(original._sourcesBtn),
      _tradeRequirementsLayout(original._tradeRequirementsLayout) {}

void TradeView::Awake() {
  if (engine::Button* complete = _completeBtn.Get()) {
    // Listeners are added once and read _tradeId at the moment of the click, so the same buttons
    // serve every trade that Setup puts here. The window isn't closed here: TradeCompleteWindow
    // does that when the completion event comes back.
    complete->OnClick().AddListener([this] {
      const ItemsTradeModule& trades = Trades(GetWorld());
      // Completing a missing or unfinished trade would fail the command.
      if (trades.Exist(_tradeId) && trades.IsCompleted(_tradeId)) {
        MemberOf<ItemsTradeModuleCmd>(TradeCmd(GetWorld())).CompleteTrade(_tradeId);
      }
      // The click sounds even when the trade was missing or unfinished and no command was sent.
      UISounds::PlayBtnClick();
    });
  }
  if (engine::Button* sources = _sourcesBtn.Get()) {
    sources->OnClick().AddListener([this] {
      // Inside the listener this name means the sources window and no longer the button; the
      // lambda captures only this.
      if (auto* sources = WindowByKey<RequiresSourcesView>(GetWorld(), window_keys::kRequiresSourcesView, "the trade window's where-to-find")) {
        sources->ShowForTrade(_tradeId);
      }
      UISounds::PlayBtnClick();
    });
  }
}

// Finds what the trade is for and fills the picture, texts and lines. A missing trade returns at
// once and leaves the previous content and _tradeId in place. _tradeId is set before the rest
// because RedrawButtons at the end reads it.
void TradeView::Setup(int tradeIndex, const std::string& tradeName) {
  engine::World& world = GetWorld();
  if (!Trades(world).Exist(tradeIndex)) return;
  _tradeId = tradeIndex;
  const IDefinitions& definitions = *GameCore::Instance(world)->GetDefinitions();
  const LocalizableBaseItemDef* definition = nullptr;
  const IWithIconItem* icon = nullptr;
  std::string buttonKey;
  for (const PreBuilds* prebuild : AllOrNone<PreBuilds>(definitions)) {
    // The name is matched against the product's id, not the prebuild's own Id, so a lookup by key
    // wouldn't do; the first match wins.
    if (prebuild->ProductID != tradeName) continue;
    definition = prebuild;
    icon = prebuild;
    buttonKey = prebuild->GetCompleteBtnKey();
    break;
  }
  const UniqueTrade* unique = nullptr;
  // A unique trade is looked up by its own key, and only when no prebuild matched, so a prebuild
  // wins if both would fit.
  if (definition == nullptr && definitions.TryGetValue<UniqueTrade>(tradeName, unique)) {
    definition = unique;
    icon = unique;
    buttonKey = unique->GetCompleteBtnKey();
  }
  // Kept for the close event in OnDisable. It is the definition's own Id, which for a prebuild
  // need not equal tradeName; with no definition it is empty and no close event is sent.
  _definitionId = definition != nullptr ? definition->Id : std::string();
  GameLocalization& texts = GameLocalization::Of(world);
  if (engine::Image* image = _tradeImage.Get(); image != nullptr && icon != nullptr) image->SetSprite(GameItemExtensions::LoadIcon(world, *icon));
  if (definition != nullptr) {
    if (engine::Text* name = _tradeNameText.Get()) name->SetText(texts.TryLocalize(definition->GetNameKey()));
    if (engine::Text* description = _tradeDescriptionText.Get()) description->SetText(texts.TryLocalize(definition->GetDescriptionKey()));
    if (engine::Text* apply = _applyBtnText.Get()) apply->SetText(texts.TryLocalize(buttonKey));
  }
  // The lines depend only on the trade, so they are set up even when no definition was found for
  // the name and the texts were skipped.
  if (TradeRequirementsLayout* layout = _tradeRequirementsLayout.Get()) layout->Setup(tradeIndex);
  RedrawButtons();
}

// The two buttons share one place, so exactly one is made active: complete for a finished trade,
// where-to-find otherwise. When the trade no longer exists both keep their state.
void TradeView::RedrawButtons() {
  const ItemsTradeModule& trades = Trades(GetWorld());
  if (!trades.Exist(_tradeId)) return;
  const bool complete = trades.IsCompleted(_tradeId);
  if (engine::Button* b = _completeBtn.Get()) b->GetGameObject().SetActive(complete);
  if (engine::Button* b = _sourcesBtn.Get()) b->GetGameObject().SetActive(!complete);
}

void TradeView::Colorize(IGameItemReceiver& sender) {
  if (TradeRequirementsLayout* layout = _tradeRequirementsLayout.Get()) layout->Colorize(sender);
}

void TradeView::DeselectAll() {
  if (TradeRequirementsLayout* layout = _tradeRequirementsLayout.Get()) layout->DeselectAll();
}

void TradeView::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&TradeView::OnTradeChange>(this));
  subscribed_ = true;
}

// Besides unsubscribing, this announces that the view closed. The announcement doesn't depend on
// the subscription flag: it needs only a definition id from Setup and a core that still has its
// events.
void TradeView::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  if (subscribed_) core->GameEvents().UnSubscribeTo(BindEventHandler<&TradeView::OnTradeChange>(this));
  subscribed_ = false;
  if (!_definitionId.empty() && core->HasGameEvents()) core->GameEvents().PushEvent(TradeViewCloseEvent{_definitionId});
}

// Only the buttons are redrawn; the requirement lines have their own subscription and refresh
// their counts themselves.
void TradeView::OnTradeChange(const ItemsTradeChangeEvent&) { RedrawButtons(); }

// ---------------------------------------------------------------- the storage side

void TradeInventorySide::ProcessOnEnable() {
  StorageViewCommon::ProcessOnEnable();
  // The window opens on the player's storage and not on the box viewed last. The reset has to come
  // before ShowInventory, which draws the current storage.
  ResetToPlayerStorage();
  ShowInventory();
}

// On top of the usual selection, the trade lines that accept the selected item are lit. The window
// pointer is set in the window's Awake; until then this part is skipped.
void TradeInventorySide::OnSetSelect(IGameItemReceiver& element) {
  StorageViewCommon::OnSetSelect(element);
  if (TradeCompleteWindow* window = _window.Get()) {
    if (TradeView* view = window->_tradeView.Get()) view->Colorize(element);
  }
}

// Lights the same lines as a selection does, but leaves the selection alone.
void TradeInventorySide::ColoriseReceivers(IGameItemReceiver& sender) {
  if (TradeCompleteWindow* window = _window.Get()) {
    if (TradeView* view = window->_tradeView.Get()) view->Colorize(sender);
  }
}

// The flag matters to the base class only; the trade lines lose their marks in either case.
void TradeInventorySide::DeselectAll(bool byStorageRecalc) {
  StorageViewCommon::DeselectAll(byStorageRecalc);
  if (TradeCompleteWindow* window = _window.Get()) {
    if (TradeView* view = window->_tradeView.Get()) view->DeselectAll();
  }
}

// A shortcut for dragging: the clicked stack goes to the window's trade without the player
// choosing a line. The trade index comes from the window, as this side holds none of its own. The
// existence check comes first because the command fails on a missing trade.
void TradeInventorySide::ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef*) {
  auto* cell = dynamic_cast<InventoryElement*>(&sender);
  TradeCompleteWindow* window = _window.Get();
  if (cell == nullptr || cell->Storage() == nullptr || window == nullptr) return;
  const int trade = window->TradeIndex();
  if (!Trades(GetWorld()).Exist(trade)) return;
  MemberOf<ItemsTradeModuleCmd>(TradeCmd(GetWorld())).AddItemsFromStorage(trade, cell->Storage()->StorageId(), cell->IndexOfStack());
}

// Works only at home and with a buildable item selected; otherwise the window stays open and
// nothing happens. The definition is fetched before the window is hidden, so placing the object
// doesn't rely on the selection outliving the hide.
void TradeInventorySide::OnUseBuildableObject() {
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  if (!OnHome() || buildable == nullptr) return;
  UiWindowsManager::Instance(GetWorld()).Hide<TradeCompleteView>();
  if (BuildManager* manager = BuildManager::Instance(GetWorld())) manager->ActivateForBuildableObject(*buildable);
}

// ---------------------------------------------------------------- the window

TradeCompleteWindow::TradeCompleteWindow(const TradeCompleteWindow& original)
    : TradeCompleteView(original),
      _tradeView(original._tradeView),
      _closeBtn(original._closeBtn),
      _storageSide(original._storageSide) {}

void TradeCompleteWindow::Awake() {
  // The template sets the window's reference to its side but not the way back. Setting it here to
  // this makes each copy of the window point to itself; without it, lighting the lines and double
  // clicks would do nothing.
  if (TradeInventorySide* side = _storageSide.Get()) side->_window = this;
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().AddListener([this] {
      UiWindowsManager::Instance(GetWorld()).Hide<TradeCompleteView>();
      UISounds::PlayBtnClick();
    });
  }
}

// A trade that doesn't exist opens nothing. The index and the trade's side are filled before Show,
// so the window appears with its content in place, and the index is what OnTradeComplete later
// compares.
void TradeCompleteWindow::ShowForTrade(int32_t tradeId, const std::string& configId) {
  if (!Trades(GetWorld()).Exist(tradeId)) return;
  _tradeIndex = tradeId;
  if (TradeView* view = _tradeView.Get()) view->Setup(tradeId, configId);
  UiWindowsManager::Instance(GetWorld()).Show<TradeCompleteView>();
}

void TradeCompleteWindow::HandleBackButton() { UiWindowsManager::Instance(GetWorld()).Hide<TradeCompleteView>(); }

// One flag covers both subscriptions, so they must be added and removed together; a third one has
// to go into OnEnable and OnDisable alike.
void TradeCompleteWindow::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&TradeCompleteWindow::OnTradeComplete>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&TradeCompleteWindow::OnRecipeOpen>(this));
  subscribed_ = true;
}

void TradeCompleteWindow::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&TradeCompleteWindow::OnTradeComplete>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&TradeCompleteWindow::OnRecipeOpen>(this));
  subscribed_ = false;
}

// Completion events come for other trades too, and only the one shown here closes the window.
void TradeCompleteWindow::OnTradeComplete(const ItemsTradeCompleteEvent& event) {
  if (event.IndxOfTrade == _tradeIndex) UiWindowsManager::Instance(GetWorld()).Hide<TradeCompleteView>();
}

void TradeCompleteWindow::OnRecipeOpen(const OnRecipeOpenEvent& event) {
  CraftUIHelper::HandleRecipeOpenEvent<TradeCompleteView>(GetWorld(), event);
}

// ---------------------------------------------------------------- the template

void BuildTradeCompleteWindow(engine::GameObject& root) {
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<TradeCompleteWindow>();
  StorageHeader(rect, window._closeBtn);

  // The trade: picture, name, description, the lines, complete or where-to-find.
  engine::RectTransform& tradeRect = Stretched(rect, "Trade");
  auto& trade = tradeRect.GetGameObject().AddComponent<TradeView>();
  engine::RectTransform& picture = Anchored(tradeRect, "Picture", {0.5f, 1}, {-400, -190}, {180, 180});
  trade._tradeImage = &StoragePicture(picture, engine::Color::White());
  engine::RectTransform& name = Anchored(tradeRect, "Name", {0.5f, 1}, {110, -150}, {760, 70});
  trade._tradeNameText = &Label(name, "Label", 42, engine::TextAnchor::MiddleLeft);
  engine::RectTransform& description = Anchored(tradeRect, "Description", {0.5f, 1}, {110, -230}, {760, 90});
  trade._tradeDescriptionText = &Label(description, "Label", 30, engine::TextAnchor::UpperLeft);
  engine::RectTransform& linesRect = Anchored(tradeRect, "Lines", {0.5f, 1}, {0, -460}, {1040, 300});
  auto& lines = linesRect.GetGameObject().AddComponent<TradeRequirementsLayout>();
  // Four lines side by side, centred at -390, -130, 130 and 390. Each is 240 wide, which leaves
  // gaps of 20 and spans -510 to 510 inside the 1040 wide row. More than four needs would require
  // more lines here.
  for (int i = 0; i < 4; ++i) {
    engine::RectTransform& lineRect = Anchored(linesRect, "Line" + std::to_string(i), {0.5f, 0.5f},
                                               {-390.0f + 260.0f * static_cast<float>(i), 0}, {240, 280});
    // The back is the part of the line that takes touches; the highlight, icon and count above it
    // all let them through.
    FlatImage(lineRect, kStorageSlotBack, true);
    auto& line = lineRect.GetGameObject().AddComponent<TradeRequirement>();
    engine::RectTransform& mark = Stretched(lineRect, "Highlight");
    line._selectedStateHighLight = &StoragePicture(mark, {1.0f, 0.85f, 0.25f, 0.35f});
    line._selectedStateHighLight->SetEnabled(false);
    engine::RectTransform& iconRect = Anchored(lineRect, "Icon", {0.5f, 1}, {0, -90}, {140, 140});
    line._itemImage = &StoragePicture(iconRect, engine::Color::White());
    engine::RectTransform& countRect = Anchored(lineRect, "Count", {0.5f, 0}, {0, 45}, {220, 60});
    auto& count = countRect.GetGameObject().AddComponent<engine::RichText>();
    count.SetFontSize(36);
    count.SetAlignment(engine::TextAnchor::MiddleCenter);
    count.SetRaycastTarget(false);
    line._countLabel = &count;
    // Lines start hidden, and TradeRequirementsLayout::Setup switches on as many as the trade has
    // needs.
    lineRect.GetGameObject().SetActive(false);
    // The order of adding is the order in which needs are given to lines, here from left to right.
    lines._elements.emplace_back(line);
  }
  trade._tradeRequirementsLayout = &lines;
  // Complete and where-to-find take turns on one place under the lines.
  engine::RectTransform& buttons = Below(tradeRect, linesRect, "Buttons", {480, 110}, 10);
  engine::Text* label = nullptr;
  trade._completeBtn = &TextButton(buttons, "CompleteButton", {0.5f, 0.5f}, {0, 0}, {480, 110}, kStorageButton, label);
  // Stored at once, because the next TextButton call points label at another text. The words come
  // from TradeView::Setup, as they depend on the trade.
  trade._applyBtnText = label;
  // Both buttons lie on the same spot, so one has to start inactive; RedrawButtons swaps them
  // later.
  trade._completeBtn->GetGameObject().SetActive(false);
  trade._sourcesBtn = &TextButton(buttons, "WhereToFindButton", {0.5f, 0.5f}, {0, 0}, {480, 110}, kStorageButton, label);
  label->SetText("where_to_find_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  window._tradeView = &trade;

  // The player's storage and the location's boxes.
  engine::RectTransform& sideRect = Stretched(rect, "Storages");
  auto& side = sideRect.GetGameObject().AddComponent<TradeInventorySide>();
  // Both halves fill the window, so the storages' header hangs under the trade's buttons.
  engine::RectTransform& sideHeader = Below(sideRect, buttons, "StorageHeader", {1040, 100}, 10);
  engine::RectTransform& sideIcon = Anchored(sideHeader, "StorageIcon", {0.5f, 0.5f}, {0, 0}, {80, 80});
  side.storageIcon = &StoragePicture(sideIcon, engine::Color::White());
  side._prevStorageButton = &TextButton(sideHeader, "PrevStorage", {0.5f, 0.5f}, {-200, 0}, {120, 90}, kStorageButton, label);
  label->SetText("<");
  side._nextStorageButton = &TextButton(sideHeader, "NextStorage", {0.5f, 0.5f}, {200, 0}, {120, 90}, kStorageButton, label);
  label->SetText(">");
  engine::RectTransform* content = nullptr;
  // Hanging under the storages' header down to the failed-use message, as the inventory's list does.
  side._scrollRect = &BagsBelow(sideRect, sideHeader, 1040, 10, content);
  // The list's content column becomes the parent of the bag views, so they are stacked and
  // scrolled together.
  side.bagsParent = content;
  side._bagViewPrefab = &MakeBagViewTemplate(sideRect);
  // Passing false leaves out the fast slot button, so this window has three wider buttons: use,
  // separate and delete.
  ActionButtons(sideRect, side, false, 1040);
  window._storageSide = &side;
}

}  // namespace cairn::ui
