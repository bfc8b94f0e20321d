/*
 * Lets the player trade resources for a trader's goods, with a trader side and the player's own
 * panels next to each other. SetParameters checks the trader type and initializes the trader side,
 * which passes the type on to its parts. After that, storage changes, trader updates and selection
 * changes run one Redraw, which asks the trader module whether the selected goods can be bought
 * and sets the buttons, the trader's line and the deal indicator from the answer. Handlers are
 * attached on enable and detached on disable, so a closed window does not react. The window also
 * keeps the two sides from holding a selection at once.
 */
#include "client/ui/items/resources_trader_window.h"

#include <array>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/trader_goods_views.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/quests/received_resources_pop_up.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/items/storage_events.h"

namespace cairn::ui {
namespace resources_trader {
namespace {

using Trigger = ResourcesTraderPurchaseTrigger;
using Result = ResourcesTraderModule::PurchaseResult;

constexpr float kFadeTime = 0.1f;

// Null while there are no commands, so callers check it. Reads go through the inner arrow, as in
// (*traders)->CheckCanPurchase, while actions that change state are called on the member itself,
// as in traders->ProcessPurchase.
ResourcesTraderModuleCmd* Traders(engine::World& world) {
  Commands* commands = hud::Facade(world);
  return commands == nullptr ? nullptr : &MemberOf<ResourcesTraderModuleCmd>(*commands);
}

}  // namespace
}  // namespace resources_trader

using resources_trader::kFadeTime;
using resources_trader::Result;
using resources_trader::Trigger;
using resources_trader::Traders;

// The trigger's number picks the name, so the array has to keep the order of the enum: number 5
// gives "CanPurchase_description_key". A number outside the array, negative ones included because
// the cast makes them huge, falls back to the first name.
std::string TriggerTextKey(ResourcesTraderPurchaseTrigger trigger) {
  static constexpr std::array<const char*, 12> kNames{
      "NoGoodsChosen",  "NotEnoughReputation",      "NoMoreGoods",        "AlreadyPurchased",
      "NotEnoughResources", "CanPurchase",          "NotEnoughResourcesLittle", "NeedSelectResource",
      "InventoryFull",  "ClickCanNotPurchaseBtn",   "ItemPurchased",      "InvalidCurrency"};
  const auto index = static_cast<std::size_t>(trigger);
  return std::string(index < kNames.size() ? kNames[index] : "NoGoodsChosen") + "_description_key";
}

// ---------------------------------------------------------------- PurchaseButtonsUI

PurchaseButtonsUI::PurchaseButtonsUI(const PurchaseButtonsUI& original)
    : engine::Behaviour(original), _purchaseBtn(original._purchaseBtn), _canNotPurchaseBtn(original._canNotPurchaseBtn) {}

void PurchaseButtonsUI::Awake() {
  // The listener reads PurchaseButtonClicked at the time of the click. It can thus be added once
  // here while ResourcesTraderSideUI swaps the callback on enable and disable.
  if (engine::Button* buy = _purchaseBtn.Get()) buy->OnClick().AddListener([this] { PurchaseButtonClicked(); });
  if (engine::Button* cannot = _canNotPurchaseBtn.Get()) cannot->OnClick().AddListener([this] { NotPurchaseButtonClicked(); });
}

// The two buttons are opposites: one is shown exactly when the other is hidden, so a tap on the
// unavailable deal can still be answered.
void PurchaseButtonsUI::SetCanPurchaseState(bool canPurchase) {
  if (engine::Button* buy = _purchaseBtn.Get()) buy->GetGameObject().SetActive(canPurchase);
  if (engine::Button* cannot = _canNotPurchaseBtn.Get()) cannot->GetGameObject().SetActive(!canPurchase);
}

// ---------------------------------------------------------------- ReputationLevelUI

ReputationLevelUI::ReputationLevelUI(const ReputationLevelUI& original)
    : engine::Behaviour(original),
      _reputationText(original._reputationText),
      _reputationProgressImage(original._reputationProgressImage) {}

void ReputationLevelUI::Redraw() {
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  // The type is empty until Initialize has run, and a redraw before that leaves the text and bar
  // alone.
  if (traders == nullptr || _traderType.empty()) return;
  const int level = (*traders)->GetReputationLevel(WithIdItemHashName(std::string_view(_traderType)));
  if (engine::Text* text = _reputationText.Get()) {
    text->SetText(GameLocalization::Of(GetWorld()).LocalizeFormat("resources_trader_reputation_key", {FormatArg(level)}));
  }
  if (engine::Image* bar = _reputationProgressImage.Get()) {
    bar->SetFillAmount(hud::BarFraction((*traders)->GetNormalizedProgressToNextReputationLvl(_traderType), 1.0f));
  }
}

// ---------------------------------------------------------------- TraderMessageUI

TraderMessageUI::TraderMessageUI(const TraderMessageUI& original)
    : engine::Behaviour(original), _dealDescription(original._dealDescription) {}

// Tweens are tagged with this object, so the kill reaches just this line's fades. A fade cut off
// midway would leave the text partly transparent, hence the alpha put back to 1.
void TraderMessageUI::StopFades() {
  engine::Tweens::Of(GetWorld()).Kill(this);
  if (engine::Text* label = _dealDescription.Get()) {
    engine::Color color = label->GetColor();
    color.a = 1.0f;
    label->SetColor(color);
  }
}

void TraderMessageUI::OnEnable() {
  StopFades();
  // A fade started while the line was hidden has just been stopped before it set its text: the
  // stored trigger's text is what the line says.
  if (engine::Text* label = _dealDescription.Get()) {
    label->SetText(GameLocalization::Of(GetWorld()).Localize(TriggerTextKey(_currentPhraseTrigger)));
  }
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&TraderMessageUI::SayAboutAddedItem>(this));
  subscribed_ = true;
}

// The fades are stopped before the core check, so they end even when there is nothing to
// unsubscribe from.
void TraderMessageUI::OnDisable() {
  StopFades();
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  subscribed_ = false;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&TraderMessageUI::SayAboutAddedItem>(this));
}

void TraderMessageUI::SayAboutAddedItem(const TrySendItemToTradeStorageEvent& event) {
  // Only a refused item gets a remark; an accepted one is left to the redraw that follows the
  // storage change.
  if (!event.CanReceive) DoChangeDescription(false, Trigger::InvalidCurrency);
}

void TraderMessageUI::DoChangeDescription(bool immediately, ResourcesTraderPurchaseTrigger trigger) {
  // Redraw repeats the same trigger at each storage event; returning here keeps the line from
  // flickering and lets a running fade finish.
  if (trigger == _currentPhraseTrigger) return;
  engine::Text* label = _dealDescription.Get();
  engine::World& world = GetWorld();
  // A fade still running for the previous trigger would otherwise finish later and put its old
  // text over the new one.
  engine::Tweens::Of(world).Kill(this);
  // Stored before the label check and before the text changes, because OnEnable restores the line
  // from this value.
  _currentPhraseTrigger = trigger;
  const std::string text = GameLocalization::Of(world).Localize(TriggerTextKey(trigger));
  if (label == nullptr) return;
  if (immediately) label->SetText(text);
  engine::Tweens& tweens = engine::Tweens::Of(world);
  // The fade can outlast the label, so its completion goes through a ref and checks it instead of
  // keeping the raw pointer.
  engine::Ref<engine::Text> line(label);
  tweens.Fade(*label, 0.0f, kFadeTime).SetId(this).OnComplete([line, text] {
    if (engine::Text* shown = line.Get()) shown->SetText(text);
  });
  tweens.Fade(*label, 1.0f, kFadeTime).SetId(this);
}

// ---------------------------------------------------------------- the tutorial

void ResourcesTraderTutorialStage::Show() {
  for (const engine::Ref<engine::GameObject>& ref : _stageObjects) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(true);
  }
}

void ResourcesTraderTutorialStage::Hide() {
  for (const engine::Ref<engine::GameObject>& ref : _stageObjects) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(false);
  }
}

ResourcesTraderTutorial::ResourcesTraderTutorial(const ResourcesTraderTutorial& original)
    : engine::Behaviour(original), _clickButton(original._clickButton), _stages(original._stages) {}

// Called from both Awake and TryShow, since either may come first. The flag makes sure the click
// listener is added once; a second one would skip a stage at each click.
void ResourcesTraderTutorial::Bind() {
  if (bound_) return;
  bound_ = true;
  if (engine::Button* click = _clickButton.Get()) click->OnClick().AddListener([this] { NextStageClick(); });
}

void ResourcesTraderTutorial::Awake() { Bind(); }

// A finished tutorial, or no trader commands to ask, switches the whole object off. Otherwise it
// starts from the first stage at each opening until it has been completed.
void ResourcesTraderTutorial::TryShow() {
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  if (traders == nullptr || (*traders)->IsTutorialComplete()) {
    GetGameObject().SetActive(false);
    return;
  }
  Bind();
  GetGameObject().SetActive(true);
  Show();
}

void ResourcesTraderTutorial::Show() {
  for (const engine::Ref<ResourcesTraderTutorialStage>& ref : _stages) {
    // Hides each stage first, because an earlier opening may have been closed with a later stage
    // on show.
    if (ResourcesTraderTutorialStage* stage = ref.Get()) stage->Hide();
  }
  _currentStage = 0;
  if (!_stages.empty()) {
    if (ResourcesTraderTutorialStage* stage = _stages.front().Get()) stage->Show();
  }
}

// With three stages, the first two clicks show stages 1 and 2; the third hides stage 2, raises the
// counter to 3 and completes the tutorial. The range checks let an empty stage list complete at
// the first click.
void ResourcesTraderTutorial::NextStageClick() {
  if (_currentStage < static_cast<int>(_stages.size())) {
    if (ResourcesTraderTutorialStage* stage = _stages[static_cast<std::size_t>(_currentStage)].Get()) stage->Hide();
  }
  ++_currentStage;
  if (_currentStage < static_cast<int>(_stages.size())) {
    if (ResourcesTraderTutorialStage* stage = _stages[static_cast<std::size_t>(_currentStage)].Get()) stage->Show();
    return;
  }
  // Completion is recorded only here, past the last stage, so closing the window earlier does not
  // count.
  if (ResourcesTraderModuleCmd* traders = Traders(GetWorld())) traders->SetTutorialComplete();
  GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------- ResourcesTraderSideUI

namespace resources_trader {

// Which speech line answers which purchase check; the window is initialised before it is first
// shown, so the map is made with the object.
std::map<Result, Trigger> ReactionMessages() {
  // Redraw looks results up with at(), which throws for a missing key, so each result that
  // CheckCanPurchase can return needs an entry here.
  return {
      {Result::CanPurchase, Trigger::CanPurchase},
      {Result::NotEnoughReputation, Trigger::NotEnoughReputation},
      {Result::AlreadyPurchased, Trigger::AlreadyPurchased},
      {Result::NotEnoughResources, Trigger::NotEnoughResources},
      {Result::NotEnoughResourcesLittle, Trigger::NotEnoughResourcesLittle},
      {Result::InventoryFull, Trigger::InventoryFull},
  };
}

}  // namespace resources_trader

using resources_trader::ReactionMessages;

ResourcesTraderSideUI::ResourcesTraderSideUI() : _traderPurchaseReactionMessages(ReactionMessages()) {}

// Copies the links to the parts but not the trader type, the storage id or the subscription; a
// copy has to be initialized for its own trader. The reaction map is built again instead of
// copied.
ResourcesTraderSideUI::ResourcesTraderSideUI(const ResourcesTraderSideUI& original)
    : engine::Behaviour(original),
      _traderIcon(original._traderIcon),
      _noResourcesPanel(original._noResourcesPanel),
      _traderMessage(original._traderMessage),
      _refreshGoodsTimer(original._refreshGoodsTimer),
      _reputationLevel(original._reputationLevel),
      _purchaseButtons(original._purchaseButtons),
      _goodsStepScroll(original._goodsStepScroll),
      _dealSuccessIndicator(original._dealSuccessIndicator),
      _tradeStorage(original._tradeStorage),
      _showTradeRulesButton(original._showTradeRulesButton),
      _traderPurchaseReactionMessages(ReactionMessages()) {}

void ResourcesTraderSideUI::Awake() {
  if (engine::Button* rules = _showTradeRulesButton.Get()) rules->OnClick().AddListener([this] { ShowTradeRulesView(); });
}

void ResourcesTraderSideUI::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && !subscribed_) {
    // Redraw is overloaded, so the cast selects the version for each event type. OnDisable has to
    // name the same two overloads to undo this.
    core->GameEvents().SubscribeTo(BindEventHandler<static_cast<void (ResourcesTraderSideUI::*)(const StorageChangeEvent&)>(
                                       &ResourcesTraderSideUI::Redraw)>(this));
    core->GameEvents().SubscribeTo(
        BindEventHandler<static_cast<void (ResourcesTraderSideUI::*)(const ResourcesTraderModuleUpdate&)>(
            &ResourcesTraderSideUI::Redraw)>(this));
    subscribed_ = true;
  }
  if (PurchaseButtonsUI* buttons = _purchaseButtons.Get()) {
    // These callbacks are assigned, not added, so enabling again replaces them and cannot make one
    // click act twice.
    buttons->PurchaseButtonClicked = [this] { TryPurchase(); };
    buttons->NotPurchaseButtonClicked = [this] { CanNotPurchaseButtonClickAction(); };
  }
  if (GoodsStepScrollUI* scroll = _goodsStepScroll.Get()) scroll->CanBuyStateChanged = [this] { Redraw(); };
  // TimerEnded keeps a list of listeners, unlike the single callbacks around it, so the connection
  // is stored for OnDisable to remove.
  if (RefreshGoodsTimerUI* timer = _refreshGoodsTimer.Get()) _timerConnection = timer->TimerEnded.Add([this] { ResetGoodsList(); });
  if (TradeStorageUI* storage = _tradeStorage.Get()) storage->AnyElementSelected = [this] { OnAnyElementSelected(); };
}

void ResourcesTraderSideUI::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && subscribed_) {
    subscribed_ = false;
    core->GameEvents().UnSubscribeTo(BindEventHandler<static_cast<void (ResourcesTraderSideUI::*)(const StorageChangeEvent&)>(
                                         &ResourcesTraderSideUI::Redraw)>(this));
    core->GameEvents().UnSubscribeTo(
        BindEventHandler<static_cast<void (ResourcesTraderSideUI::*)(const ResourcesTraderModuleUpdate&)>(
            &ResourcesTraderSideUI::Redraw)>(this));
  }
  if (PurchaseButtonsUI* buttons = _purchaseButtons.Get()) {
    // An empty lambda instead of a null callback, since PurchaseButtonsUI calls it without
    // checking.
    buttons->PurchaseButtonClicked = [] {};
    buttons->NotPurchaseButtonClicked = [] {};
  }
  if (GoodsStepScrollUI* scroll = _goodsStepScroll.Get()) scroll->CanBuyStateChanged = [] {};
  if (RefreshGoodsTimerUI* timer = _refreshGoodsTimer.Get()) timer->TimerEnded.Remove(_timerConnection);
  if (TradeStorageUI* storage = _tradeStorage.Get()) storage->AnyElementSelected = [] {};
}

void ResourcesTraderSideUI::Initialize(const ResourcesTraderType& type, int characterInventoryStorageId) {
  // Only the address is kept, so the type must outlive this object's use of it; the window passes
  // one owned by the definitions.
  _resourcesTraderType = &type;
  _characterInventoryStorageId = characterInventoryStorageId;
  engine::World& world = GetWorld();
  Commands* commands = hud::Facade(world);
  const ResourcesTraderTypeState* state = TraderTypeState(world, type.Id);
  if (commands != nullptr) {
    if (RefreshGoodsTimerUI* timer = _refreshGoodsTimer.Get()) timer->Initialize(type, *commands);
  }
  if (ReputationLevelUI* reputation = _reputationLevel.Get()) reputation->Initialize(type.Id);
  if (PurchaseButtonsUI* buttons = _purchaseButtons.Get()) buttons->Initialize();
  if (GoodsStepScrollUI* scroll = _goodsStepScroll.Get()) scroll->Initialize(type.Id);
  if (TradeStorageUI* storage = _tradeStorage.Get()) storage->Initialize(type.Id);
  const IDefinitions* definitions = hud::Definitions(world);
  // The type says what kind of trader this is, while its state names the actual trader, whose icon
  // becomes the portrait. Without a state, a definition or a loadable icon, the present portrait
  // stays.
  const ResourcesTrader* trader =
      definitions == nullptr || state == nullptr ? nullptr : definitions->Get<ResourcesTrader>(state->TraderId.Value);
  if (engine::Image* portrait = _traderIcon.Get(); portrait != nullptr && trader != nullptr) {
    if (auto sprite = GameItemExtensions::TryLoadIcon(world, trader->GetIconName())) portrait->SetSprite(sprite);
  }
  // Has to come last: the parts redrawn here need the trader type they were given above.
  Redraw();
}

void ResourcesTraderSideUI::Say(ResourcesTraderPurchaseTrigger trigger) {
  if (TraderMessageUI* message = _traderMessage.Get()) message->DoChangeDescription(false, trigger);
}

void ResourcesTraderSideUI::SetDealTarget(float value) {
  if (DealSuccessIndicator* indicator = _dealSuccessIndicator.Get()) indicator->Redraw(value);
}

// Refreshes the parts first and then judges the selected goods. Events can arrive between OnEnable
// and Initialize, when no trader type is set, and are ignored until then.
void ResourcesTraderSideUI::Redraw() {
  if (_resourcesTraderType == nullptr) return;
  TradeStorageUI* storage = _tradeStorage.Get();
  const bool anyResource = storage != nullptr && storage->HasEnyResource();
  if (engine::GameObject* panel = _noResourcesPanel.Get()) panel->SetActive(!anyResource);
  if (ReputationLevelUI* reputation = _reputationLevel.Get()) reputation->Redraw();
  if (storage != nullptr) storage->Redraw();
  GoodsStepScrollUI* scroll = _goodsStepScroll.Get();
  if (scroll != nullptr) scroll->Redraw();
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  PurchaseButtonsUI* buttons = _purchaseButtons.Get();
  // Read after the scroll has redrawn itself, so that the check below applies to the selection now
  // on show.
  ResourcesTradeGoodsElement* selected = scroll == nullptr ? nullptr : scroll->SelectedSlot();
  if (selected != nullptr && selected->Goods() != nullptr && traders != nullptr) {
    const std::string& type = _resourcesTraderType->Id;
    const std::string& goods = selected->Goods()->Id;
    const Result result = (*traders)->CheckCanPurchase(type, goods, _characterInventoryStorageId);
    if (buttons != nullptr) buttons->SetCanPurchaseState(result == Result::CanPurchase);
    Say(_traderPurchaseReactionMessages.at(result));
    // Results for which CanShowDealIndicator is false put the indicator at 0 instead of showing
    // how far the offered resources reach towards the price.
    SetDealTarget(ResourcesTraderModule::CanShowDealIndicator(result) ? (*traders)->GetNormalizedPriceProgress(type, goods) : 0.0f);
    return;
  }
  // Reached without selected goods or without trader commands: nothing can be bought, so the
  // purchase button is hidden and the indicator returns to 0.
  if (buttons != nullptr) buttons->SetCanPurchaseState(false);
  SetDealTarget(0.0f);
  Say(anyResource ? Trigger::NeedSelectResource : Trigger::NoGoodsChosen);
}

// Sends the type, the goods, their place in the list and the receiving storage to the trader
// module, which has the final say. If it refuses, the window stays exactly as it is.
void ResourcesTraderSideUI::TryPurchase() {
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  GoodsStepScrollUI* scroll = _goodsStepScroll.Get();
  ResourcesTradeGoodsElement* selected = scroll == nullptr ? nullptr : scroll->SelectedSlot();
  if (traders == nullptr || _resourcesTraderType == nullptr || selected == nullptr || selected->Goods() == nullptr) return;
  if (!traders->ProcessPurchase(_resourcesTraderType->Id, selected->Goods()->Id, selected->Index(), _characterInventoryStorageId)) {
    return;
  }
  Say(Trigger::ItemPurchased);
  TradeStorageUI* storage = _tradeStorage.Get();
  if (storage != nullptr) {
    // The resources just paid may have been selected, so the selection is dropped before the trade
    // storage is drawn again.
    storage->DeselectAll();
    storage->Redraw();
  }
  // The parts are redrawn one by one because the full Redraw would check the goods again and have
  // the trader say another line in place of the thanks for the purchase.
  if (GoodsStepScrollUI* goods = _goodsStepScroll.Get()) goods->Redraw();
  if (ReputationLevelUI* reputation = _reputationLevel.Get()) reputation->Redraw();
  SetDealTarget(0.0f);
}

void ResourcesTraderSideUI::CanNotPurchaseButtonClickAction() { Say(Trigger::ClickCanNotPurchaseBtn); }

// Runs when the goods timer ends. The redraw follows whether or not the trader was refreshed, so
// the list matches the module's state in either case.
void ResourcesTraderSideUI::ResetGoodsList() {
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  if (traders == nullptr || _resourcesTraderType == nullptr) return;
  traders->TryRefreshTrader(_resourcesTraderType->Id);
  Redraw();
}

void ResourcesTraderSideUI::ShowTradeRulesView() {
  // The rules are those of one trader type, so there is nothing to open before Initialize.
  if (_resourcesTraderType == nullptr) return;
  ShowWindowByKey(GetWorld(), ReceivedResourcesViewPopUp::Data{_resourcesTraderType}, true, "the trade rules");
}

void ResourcesTraderSideUI::TradeStorageDeselectAll() {
  if (TradeStorageUI* storage = _tradeStorage.Get()) storage->DeselectAll();
}

// ---------------------------------------------------------------- the window

ResourcesTraderWindow::ResourcesTraderWindow(const ResourcesTraderWindow& original)
    : ResourcesTraderUI(original),
      _traderSide(original._traderSide),
      _characterInventoryParent(original._characterInventoryParent),
      _tutorial(original._tutorial),
      _closeButton(original._closeButton) {}

// Places the panels at first need and reuses them as long as they exist. If placing fails, the ref
// stays empty, the next call tries again, and callers have to cope with null.
CharacterTradeInventoryUI* ResourcesTraderWindow::CharacterInventory() {
  if (_characterInventory) return _characterInventory.Get();
  _characterInventory = PlaceCharacterTradePanels(GetWorld(), _characterInventoryParent.Get(), "resources trader window");
  return _characterInventory.Get();
}

void ResourcesTraderWindow::Awake() {
  if (engine::Button* close = _closeButton.Get()) {
    // The window is addressed as ResourcesTraderUI, its base type, here and in UseBuildable.
    close->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Hide<ResourcesTraderUI>(); });
  }
}

// Ties the two sides together: selecting in the trade storage clears the player's panels, and
// selecting in the panels clears the trade storage. The listener handles are kept so that
// OnDisable removes exactly these two.
void ResourcesTraderWindow::OnEnable() {
  ResourcesTraderSideUI* side = _traderSide.Get();
  if (side != nullptr) side->TradeStorageElementSelected = [this] { DeselectCharacterInventory(); };
  if (CharacterTradeInventoryUI* inventory = CharacterInventory()) {
    _selectedListener = inventory->OnElementSelected.AddListener([this] {
      if (ResourcesTraderSideUI* trader = _traderSide.Get()) trader->TradeStorageDeselectAll();
    });
    _useBuildableListener = inventory->OnUseBuildable.AddListener([this](const BuildableObject& item) { UseBuildable(item); });
  }
}

void ResourcesTraderWindow::OnDisable() {
  if (ResourcesTraderSideUI* side = _traderSide.Get()) side->TradeStorageElementSelected = [] {};
  // Reads the ref directly instead of calling CharacterInventory(), which would build the panels
  // while the window is closing.
  if (CharacterTradeInventoryUI* inventory = _characterInventory.Get()) {
    inventory->OnElementSelected.RemoveListener(_selectedListener);
    inventory->OnUseBuildable.RemoveListener(_useBuildableListener);
  }
}

void ResourcesTraderWindow::SetParameters(const ResourcesTraderUIParameters& parameters) {
  engine::World& world = GetWorld();
  const IDefinitions* definitions = hud::Definitions(world);
  const ResourcesTraderType* type =
      definitions == nullptr ? nullptr : definitions->Get<ResourcesTraderType>(std::string_view(parameters.TraderType));
  // Both the type's definition and its current state are needed. On failure the method returns
  // before the trader side is touched, so that side keeps whatever it was initialized with before.
  if (type == nullptr || TraderTypeState(world, parameters.TraderType) == nullptr) {
    // The window would show a trader that is not there.
    world.Log().LogError("the resources trader window was opened for " + parameters.TraderType +
                         ", which is no trader type with a trader");
    return;
  }
  CharacterTradeInventoryUI* inventory = CharacterInventory();
  // Purchases go into the storage the player's panels show; without panels the player's own
  // storage, 0, is used.
  if (ResourcesTraderSideUI* side = _traderSide.Get()) side->Initialize(*type, inventory == nullptr ? 0 : inventory->CurrentStorageId());
  if (ResourcesTraderTutorial* tutorial = _tutorial.Get()) tutorial->TryShow();
}

void ResourcesTraderWindow::DeselectCharacterInventory() {
  if (CharacterTradeInventoryUI* inventory = _characterInventory.Get()) inventory->DeselectAll(false);
}

// Closes the trade window before build mode starts, so the player sees the place to build on.
// Without a BuildManager the window just closes.
void ResourcesTraderWindow::UseBuildable(const BuildableObject& buildable) {
  UiWindowsManager::Instance(GetWorld()).Hide<ResourcesTraderUI>();
  if (BuildManager* manager = BuildManager::Instance(GetWorld())) manager->ActivateForBuildableObject(buildable);
}

}  // namespace cairn::ui
