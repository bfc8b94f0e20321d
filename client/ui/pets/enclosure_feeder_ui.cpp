/*
 * Lets the player fill an enclosure's food and water feeders from the inventory beside them and
 * shows how long the supplies last. A drag or double click is first checked against the pets
 * module's provision storage, then sent to the module as a command; the slots are not changed on
 * the spot but set up again when a StorageChangeEvent arrives. Supply events redraw one feeder's
 * readout, and a loop redraws both about once a second while the window is enabled. The window
 * ties the parts together in Initialize, which waits until the pets module exists.
 */
#include "client/ui/pets/enclosure_feeder_ui.h"

#include <algorithm>

#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/pets/pets_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "logic/building/building_defs.h"
#include "logic/items/storage_events.h"
#include "logic/pets/pets_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {

// ---- a feeder's slot ----

FeederInventoryElement::FeederInventoryElement(const FeederInventoryElement& o)
    : engine::Behaviour(o),
      _touchHandler(o._touchHandler),
      _icon(o._icon),
      _rarityIcon(o._rarityIcon),
      _selectedImage(o._selectedImage),
      _highlightImage(o._highlightImage),
      _count(o._count),
      _activeState(o._activeState),
      _inactiveState(o._inactiveState) {}

UIGameItemTouchHandler* FeederInventoryElement::GetTouchHandler() { return _touchHandler.Get(); }

// The index is the slot's place in the provision storage, which the later checks and commands pass
// to the pets module, so it must be set even for an empty stack.
void FeederInventoryElement::Setup(const GameItemsStack& stack, int32_t index) {
  _indexOfStack = index;
  _stack = stack;
  Redraw();
}

void FeederInventoryElement::Redraw() {
  engine::World& world = GetWorld();
  const IDefinitions* definitions = hud::Definitions(world);
  // An empty stack, or missing definitions, leaves _item null, and a null _item is what makes the
  // slot show its inactive state.
  _item = nullptr;
  if (definitions != nullptr && !_stack.IsEmpty())
    definitions->TryGetValue<GameItemDef>(static_cast<int32_t>(_stack.ItemHash.Value), _item);
  SetShown(_activeState.Get(), _item != nullptr);
  SetShown(_inactiveState.Get(), _item == nullptr);
  if (_item == nullptr) return;
  SetCount(_stack.Count);
  if (engine::Image* icon = _icon.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(world, _item));
  GameItemExtensions::SetupRarity(*definitions, *_item, _rarityIcon.Get());
}

void FeederInventoryElement::SetCount(int32_t count) {
  engine::Text* label = _count.Get();
  if (label == nullptr) return;
  // A single item that cannot stack shows no number: count 1 with StackSize 1 gives an empty text,
  // while count 1 with StackSize 20 gives "1".
  label->SetText(count == 1 && _item != nullptr && _item->StackSize == 1 ? std::string()
                                                                        : IntToStringCacher::GetString(GetWorld(), count));
}

// The sender's concrete type picks the rule: an inventory cell needs a storage and must be allowed
// to send its stack here, another feeder slot must be allowed to swap, and a sender of another
// kind is refused.
bool FeederInventoryElement::CanReceive(IGameItemReceiver& sender) {
  const PetsModule* pets = PetsRead(GetWorld());
  if (pets == nullptr) return false;
  const PetsProvisionStorageController& provision = pets->GetProvisionStorageInfoProvider();
  if (auto* cell = dynamic_cast<InventoryElement*>(&sender)) {
    return cell->Storage() != nullptr &&
           provision.CanSendItemToProvisionStorage(_indexOfStack, cell->Storage()->StorageId(), cell->IndexOfStack());
  }
  if (auto* feeder = dynamic_cast<FeederInventoryElement*>(&sender))
    return provision.CanSwapProvisionInStorage(_indexOfStack, feeder->IndexOfStack());
  return false;
}

// Sends the command that matches the sender's type without asking CanReceive again, so callers
// check first.
void FeederInventoryElement::ReceiveGameItem(IGameItemReceiver& sender) {
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  if (pets == nullptr) return;
  if (auto* cell = dynamic_cast<InventoryElement*>(&sender)) {
    if (cell->Storage() != nullptr)
      pets->SetItemForProvision(_indexOfStack, cell->Storage()->StorageId(), cell->IndexOfStack());
  } else if (auto* feeder = dynamic_cast<FeederInventoryElement*>(&sender)) {
    pets->SwapProvision(_indexOfStack, feeder->IndexOfStack());
  }
}

void FeederInventoryElement::TrySend(IGameItemReceiver& receiver) {
  // The receiver decides whether the drop is allowed, but this slot issues the command, with the
  // receiver in the sender's place. A drop on cell 7 thus becomes SetItemForProvision with this
  // slot's index, that cell's storage and 7.
  if (receiver.CanReceive(*this)) ReceiveGameItem(receiver);
}

// Changes only what is shown; _stack and _item stay, so passing false brings the item back, and a
// slot that was empty stays empty.
void FeederInventoryElement::HideForDrag(bool hidden) {
  const bool empty = hidden || _item == nullptr;
  SetShown(_inactiveState.Get(), empty);
  SetShown(_activeState.Get(), !empty);
}

void FeederInventoryElement::SetSelected(bool value) { SetShown(_selectedImage.Get(), value); }
// The image's active flag is the only record of the selection, so a slot without that image never
// reports itself selected. The highlight works in the same way.
bool FeederInventoryElement::IsSelected() const { return _selectedImage && _selectedImage->ActiveSelf(); }
void FeederInventoryElement::SetHighlight(bool highlighted) { SetShown(_highlightImage.Get(), highlighted); }
bool FeederInventoryElement::IsHighlighted() const { return _highlightImage && _highlightImage->ActiveSelf(); }

// ---- the inventory beside the feeders ----

SimpleStorageView::SimpleStorageView(const SimpleStorageView& o)
    : StorageViewCommon(o),
      _showDescriptionPanel(o._showDescriptionPanel),
      _isStorageSwitchAvailable(o._isStorageSwitchAvailable),
      _isEquipFastUsageBtnActive(o._isEquipFastUsageBtnActive),
      _ignoreAsSibling(o._ignoreAsSibling) {}

// The window hooks DeselectAllAction to clear the feeders' highlights, so they go out together
// with the selection in the inventory.
void SimpleStorageView::DeselectAll(bool byStorageRecalc) {
  StorageViewCommon::DeselectAll(byStorageRecalc);
  DeselectAllAction();
}

void SimpleStorageView::OnSetSelect(IGameItemReceiver& element) {
  StorageViewCommon::OnSetSelect(element);
  OnSetSelected(element);
}

void SimpleStorageView::OnUseBuildableObject() {
  // The cast gives null for an item that cannot be built, and a missing selection is handled
  // before it, so both cases end without a call.
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  if (CanUseBuildableObject() && buildable != nullptr) OnUseBuildable(*buildable);
}

void SimpleStorageView::ProcessOnEnable() {
  StorageViewCommon::ProcessOnEnable();
  // The reset comes before ShowInventory, so what is shown after enabling starts from the player's
  // storage and not from one chosen earlier.
  ResetToPlayerStorage();
  ShowInventory();
}

void SimpleStorageView::ProcessOnDisable() {
  StorageViewCommon::ProcessOnDisable();
  ClearBags();
}

// ---- the window ----

EnclosureFeederUI::EnclosureFeederUI(const EnclosureFeederUI& o)
    : UiWindow<EnclosureFeederUI>(o),
      _closeBtn(o._closeBtn),
      _simpleStorageView(o._simpleStorageView),
      _viewButtons(o._viewButtons),
      _food(o._food),
      _water(o._water) {}

// Runs once, from the first OnEnable that finds the pets module. The hooks set here capture the
// window itself, so they count on it outliving their use by the inventory and the buttons.
void EnclosureFeederUI::Initialize() {
  _initialized = true;
  if (SimpleStorageView* inventory = _simpleStorageView.Get()) {
    inventory->OnUseBuildable = [this](const BuildableObject& buildable) { UseBuildable(buildable); };
    inventory->ColorizeReceivers = [this](IGameItemReceiver& sender) { HighlightFeeders(sender); };
    inventory->DeselectAllAction = [this] { ClearHighlights(); };
    inventory->OnDoubleClick = [this](IGameItemReceiver& sender) { AutoSend(sender); };
  }
  ReplaceClick(_closeBtn.Get(), [this] { UiWindowsManager::Instance(GetWorld()).Hide<EnclosureFeederUI>(); });
  if (PetsViewButtonsGroup* tabs = _viewButtons.Get()) tabs->Setup(*this);
  SetupFeederSlots();
  ReplaceClick(_food.UseItemBtn.Get(), [this] {
    // The module is looked up at each press rather than captured, so a press while it is absent
    // does nothing.
    if (PetsModuleCmd* pets = PetsCmd(GetWorld())) pets->FeedPets();
  });
  ReplaceClick(_water.UseItemBtn.Get(), [this] {
    if (PetsModuleCmd* pets = PetsCmd(GetWorld())) pets->WaterPets();
  });
}

void EnclosureFeederUI::OnEnable() {
  // If the module is not there yet, the window stays uninitialised and tries again the next time
  // it is enabled.
  if (!_initialized && PetsRead(GetWorld()) != nullptr) {
    Initialize();
    Redraw();
  }
  // Subscribing does not wait for Initialize; the handlers end up in methods that return early
  // when the module is missing.
  hud::Subscribe<&EnclosureFeederUI::OnStorageChange, &EnclosureFeederUI::OnWaterSupplyChanged,
                &EnclosureFeederUI::OnFoodSupplyChanged>(*this, subscribed_);
  // The check on the running loop keeps a repeated enable from starting a second one.
  if (_initialized && !_redrawLoop.IsRunning())
    _redrawLoop = StartRoutine([this](async::CancellationToken stop) { return RedrawLoop(std::move(stop)); });
}

void EnclosureFeederUI::OnDisable() {
  hud::Unsubscribe<&EnclosureFeederUI::OnStorageChange, &EnclosureFeederUI::OnWaterSupplyChanged,
                  &EnclosureFeederUI::OnFoodSupplyChanged>(*this, subscribed_);
  _redrawLoop.Stop();
}

// The remaining time runs down without an event of its own, so it has to be redrawn by the clock.
async::Task<void> EnclosureFeederUI::RedrawLoop(async::CancellationToken stop) {
  while (!stop.IsCancellationRequested()) {
    co_await WaitEndOfFrame(stop);
    // The window may have been disabled during the wait, so the token is checked again before
    // anything is drawn.
    if (stop.IsCancellationRequested()) co_return;
    Redraw();
    co_await WaitSeconds(1.0f, stop);
  }
}

void EnclosureFeederUI::Redraw() {
  DrawSupply(_water, PetsProvisionType::Water);
  DrawSupply(_food, PetsProvisionType::Food);
}

// The event's content is ignored: a change in one storage sets up both slots again.
void EnclosureFeederUI::OnStorageChange(const StorageChangeEvent&) { SetupFeederSlots(); }
void EnclosureFeederUI::OnWaterSupplyChanged(const WaterSupplyChanged&) { DrawSupply(_water, PetsProvisionType::Water); }
void EnclosureFeederUI::OnFoodSupplyChanged(const FoodSupplyChanged&) { DrawSupply(_food, PetsProvisionType::Food); }

void EnclosureFeederUI::SetupFeederSlots() {
  SetupFeederSlot(_food, PetsProvisionType::Food);
  SetupFeederSlot(_water, PetsProvisionType::Water);
}

void EnclosureFeederUI::SetupFeederSlot(Feeder& feeder, PetsProvisionType type) {
  const PetsModule* pets = PetsRead(GetWorld());
  FeederInventoryElement* slot = feeder.ItemElement.Get();
  if (pets == nullptr || slot == nullptr) return;
  const PetsProvisionStorageController& storage = pets->GetProvisionStorageInfoProvider();
  const auto [index, stack] = type == PetsProvisionType::Food ? storage.GetFoodStack() : storage.GetWaterStack();
  // A missing stack becomes an empty one at the same index, so the slot can still receive items.
  slot->Setup(stack != nullptr ? *stack : GameItemsStack(), index);
  if (UIGameItemTouchHandler* touch = slot->GetTouchHandler()) {
    // This method runs again on each storage change. Without clearing the old listeners they would
    // pile up, and one drop would send its command several times.
    touch->Clear();
    touch->ClearEvents();
    touch->DragEndHitted.AddListener([slot](const GameItemDef*, IGameItemReceiver*, IGameItemReceiver* receiver) {
      if (receiver != nullptr) slot->TrySend(*receiver);
    });
    touch->DragStartedEvent.AddListener([this](IGameItemReceiver* sender, const GameItemDef*) {
      if (sender != nullptr) HighlightFeeders(*sender);
    });
    touch->DragEndedEvent.AddListener([this](IGameItemReceiver*) { ClearHighlights(); });
    touch->SetEnabled(true);
    // Configure takes the item that Setup has just resolved, so the slot must be set up before its
    // touch handler.
    touch->Configure(slot, slot->Item(), nullptr, nullptr);
  }
  const PetsProvisionController& provision = pets->GetProvisionInfoProvider();
  // A new stack changes the expected fill even when the supply itself has not moved, so that bar
  // is redrawn here as well.
  DrawExpected(feeder, type, std::min(provision.GetSupply(type), provision.GetCapacity(type)), provision.GetCapacity(type));
}

void EnclosureFeederUI::DrawSupply(Feeder& feeder, PetsProvisionType type) {
  engine::World& world = GetWorld();
  const PetsModule* pets = PetsRead(world);
  if (pets == nullptr) return;
  const PetsProvisionController& provision = pets->GetProvisionInfoProvider();
  const int32_t cap = provision.GetCapacity(type);
  // Supply above the capacity is cut to it: 130 of 100 reads "100 / 100" with a full bar.
  const int32_t has = std::min(provision.GetSupply(type), cap);
  // An enclosure without a grade has no capacity: an empty bar, not a division by zero.
  if (engine::Slider* bar = feeder.FillRate.Get())
    bar->SetValueWithoutNotify(cap > 0 ? static_cast<float>(has) / static_cast<float>(cap) : 0.0f);
  if (engine::RichText* ratio = feeder.SupplyRatioText.Get()) {
    const char* sprite = type == PetsProvisionType::Food ? FOOD_SPRITE : WATER_SPRITE;
    ratio->SetText(GameItemExtensions::GetColorizedRichTextSprite(sprite, feeder.RatioTextColor) + " " +
                   UIExtensions::Colorize(IntToStringCacher::GetString(world, has) + " / " +
                                              IntToStringCacher::GetString(world, cap),
                                          feeder.RatioTextColor));
  }
  DrawExpected(feeder, type, has, cap);
  engine::Text* remains = feeder.RemainsText.Get();
  if (remains == nullptr) return;
  GameLocalization& texts = GameLocalization::Of(world);
  // Zero means nothing is left and picks the "no food" or "no water" text, -1 is shown as the
  // infinity sign, and other values become a short timer text.
  const int64_t left = provision.GetSupplyRemainsTime(type);
  if (left == 0) {
    remains->SetText(texts.TryLocalize(type == PetsProvisionType::Food ? NO_FOOD_REMAINS_KEY : NO_WATER_REMAINS_KEY));
    return;
  }
  remains->SetText(texts.LocalizeFormat(type == PetsProvisionType::Food ? FOOD_REMAINS_KEY : WATER_REMAINS_KEY,
                                        {FormatArg(left == -1 ? std::string("∞") : GameItemExtensions::GetShortTimerText(world, left))}));
}

// Shows how full the feeder would be once the whole stack in its slot is used. With 40 in supply,
// 4 items of 15 points each and a capacity of 200, the rate is (40 + 60) / 200 = 0.5. An empty
// slot, a capacity of zero or an item with no matching record gives 0, not the present supply. The
// rate is not capped here, so a large stack can exceed 1.
void EnclosureFeederUI::DrawExpected(Feeder& feeder, PetsProvisionType type, int32_t has, int32_t max) {
  engine::Slider* bar = feeder.ExpectedFillRate.Get();
  FeederInventoryElement* slot = feeder.ItemElement.Get();
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (bar == nullptr) return;
  float rate = 0.0f;
  if (slot != nullptr && definitions != nullptr && !slot->StorageStack().IsEmpty() && max > 0) {
    const std::optional<std::string_view> itemId = slot->StorageStack().ItemId();
    for (const PetsProvision* record : AllOrNone<PetsProvision>(*definitions)) {
      // The type must match as well as the item, so food lying in the water slot adds nothing; the
      // first matching record decides.
      if (!itemId || record->ConsumableId != *itemId || record->Type != type) continue;
      rate = static_cast<float>(has + record->ScalePoints * slot->StorageStack().Count) / static_cast<float>(max);
      break;
    }
  }
  bar->SetValueWithoutNotify(rate);
}

// Only switches highlights on, and relies on ClearHighlights to switch them off when a drag ends
// or the selection is dropped. The sending slot is skipped, so a feeder never offers itself as a
// target.
void EnclosureFeederUI::HighlightFeeders(IGameItemReceiver& sender) {
  for (Feeder* feeder : {&_food, &_water}) {
    FeederInventoryElement* slot = feeder->ItemElement.Get();
    if (slot != nullptr && slot != &sender && slot->CanReceive(sender)) slot->SetHighlight(true);
  }
}

void EnclosureFeederUI::ClearHighlights() {
  for (Feeder* feeder : {&_food, &_water})
    if (FeederInventoryElement* slot = feeder->ItemElement.Get()) slot->SetHighlight(false);
}

// Serves double clicks on inventory cells alone. Food is asked before water, and the return after
// the first slot that accepts keeps one click from sending the item twice.
void EnclosureFeederUI::AutoSend(IGameItemReceiver& sender) {
  if (dynamic_cast<InventoryElement*>(&sender) == nullptr) return;
  for (Feeder* feeder : {&_food, &_water}) {
    FeederInventoryElement* slot = feeder->ItemElement.Get();
    if (slot != nullptr && slot->CanReceive(sender)) {
      slot->ReceiveGameItem(sender);
      return;
    }
  }
}

void EnclosureFeederUI::UseBuildable(const BuildableObject& buildable) {
  // The world is fetched before the window hides itself, so the build mode is started without
  // touching the window's own state again.
  engine::World& world = GetWorld();
  UiWindowsManager::Instance(world).Hide<EnclosureFeederUI>();
  if (BuildManager* manager = BuildManager::Instance(world)) manager->ActivateForBuildableObject(buildable);
}

}  // namespace cairn::ui
