/*
 * Holds one selected cell for a concrete item view and turns presses on four buttons into commands
 * on the game logic. A selection enters through SetSelected, which recomputes the buttons from the
 * cell and the logic; Update then refreshes only whether the use button can be pressed. The
 * handlers start from that same selection and read storage stacks from the logic again, because a
 * cell may show an older state. Most paths end in DeselectAll, which also hides the buttons. The
 * concrete view supplies the grid, the showing of buttons and the handling of buildables through
 * virtual hooks.
 */
#include "client/ui/items/inventory_view_abstract.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_simple_widgets.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/item_types.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/survival/consumables.h"

namespace cairn::ui {
namespace {

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

// The slot's stack as the logic holds it now; none when the slot is gone.
const GameItemsStack* CurrentStack(const Commands& commands, int storageId, int index) {
  // The result points into the logic's list, so a caller that needs the stack after sending a
  // command copies it first, as UseHandler does.
  const List<GameItemsStack>& stacks = MemberOf<StoragesModuleCmd>(commands)->GetAllElements(storageId);
  if (index < 0 || index >= static_cast<int>(stacks.size())) return nullptr;
  return &stacks[static_cast<std::size_t>(index)];
}

}  // namespace

// Copies the wired widgets but leaves _selected out, so a copy starts with nothing selected
// instead of referring to the original's cell.
InventoryViewAbstract::InventoryViewAbstract(const InventoryViewAbstract& original)
    : engine::Behaviour(original),
      _failUseEffect(original._failUseEffect),
      _useButton(original._useButton),
      _useButtonText(original._useButtonText),
      _separateButton(original._separateButton),
      _separateButtonText(original._separateButtonText),
      _deleteButton(original._deleteButton),
      _equipToFastUsageBtn(original._equipToFastUsageBtn) {}

// May be null, so callers test the result before sending or asking anything.
Commands* InventoryViewAbstract::Facade() const { return reach::Facade(GetWorld()); }

void InventoryViewAbstract::Awake() { OnAwake(); }

void InventoryViewAbstract::Start() {
  // Initialize goes first: if the cells were filled before it, a selection made during the filling
  // would have its buttons hidden again.
  Initialize();
  ShowInventory();
}

// Meant to run once, from Start. Each call adds another listener to every button, so a second call
// would make one press run its handler twice.
void InventoryViewAbstract::Initialize() {
  SetButtonActiveUse(false);
  SetButtonActiveSeparate(false);
  SetButtonActiveDelete(false);
  SetButtonActiveEquipFastUsage(false);
  auto bind = [this](const engine::Ref<engine::Button>& button, void (InventoryViewAbstract::*handler)()) {
    if (engine::Button* b = button.Get()) {
      b->OnClick().AddListener([this, handler] {
        (this->*handler)();
        // Played after the handler whichever way it returned, so a press that sends no command
        // still gives its sound.
        PlayGUISound();
      });
    }
  };
  bind(_separateButton, &InventoryViewAbstract::SeparateHandler);
  bind(_useButton, &InventoryViewAbstract::UseHandler);
  bind(_deleteButton, &InventoryViewAbstract::DeleteHandler);
  bind(_equipToFastUsageBtn, &InventoryViewAbstract::EquipFastUsageHandler);
}

void InventoryViewAbstract::Localize() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (engine::Text* use = _useButtonText.Get()) use->SetText(StringFormat::NormalizeCaps(texts.TryLocalize(USE_KEY)));
  if (engine::Text* separate = _separateButtonText.Get()) {
    separate->SetText(StringFormat::NormalizeCaps(texts.TryLocalize(SEPARATE_KEY)));
  }
}

void InventoryViewAbstract::OnEnable() {
  Localize();
  engine::Input::Of(GetWorld()).SetMultiTouchEnabled(false);
  // The button objects are hidden directly here, not through the SetButtonActive hooks.
  // ProcessOnEnable comes last, so a concrete view can still change the outcome.
  ShowButton(_useButton, false);
  ShowButton(_separateButton, false);
  ShowButton(_deleteButton, false);
  ShowButton(_equipToFastUsageBtn, false);
  ProcessOnEnable();
}

void InventoryViewAbstract::OnDisable() {
  // False rules out the branch that selects a filled cell again; a view being hidden has to let go
  // of its selection.
  DeselectAll(false);
  engine::Input::Of(GetWorld()).SetMultiTouchEnabled(true);
  ProcessOnDisable();
}

// Polls the cooldown, since time running out raises no call here. With 3.5 seconds left the button
// is blocked, and at 0 it is freed. No selection, an item that is not a consumable, or no facade
// leaves it pressable.
void InventoryViewAbstract::Update() {
  engine::Button* use = _useButton.Get();
  if (use == nullptr) return;
  bool interactable = true;
  if (IGameItemReceiver* selected = Selected()) {
    const auto* consumable = dynamic_cast<const Consumables*>(selected->Item());
    const Commands* commands = Facade();
    if (consumable != nullptr && commands != nullptr) {
      interactable = !(MemberOf<ItemsCooldownModuleCmd>(*commands)->GetLeftTime(*consumable) > 0.0);
    }
  }
  // Written only on a change, so the button is not set again on every update.
  if (use->Interactable() != interactable) use->SetInteractable(interactable);
}

// The order matters. DeselectAll is virtual and may clear highlights, so it precedes marking the
// new cell, and SetupButtons reads Selected(), so _selected is set before it. Passing the cell
// already selected is fine.
void InventoryViewAbstract::SetSelected(IGameItemReceiver& elem) {
  DeselectAll(false);
  elem.SetSelected(true);
  _selected = &elem;
  SetupButtons();
  OnSetSelect(elem);
}

void InventoryViewAbstract::DeselectAll(bool byStorageRecalc) {
  // After a grid rebuild a cell that still holds something is selected anew, which recomputes its
  // buttons for the new count. SetSelected calls back with false, so this goes one level deep. An
  // emptied cell, or a selection that is not an InventoryElement, falls through and is dropped.
  if (byStorageRecalc) {
    auto* cell = dynamic_cast<InventoryElement*>(Selected());
    if (cell != nullptr && !cell->StorageStack().IsEmpty()) {
      SetSelected(*cell);
      return;
    }
  }
  // Only the reference and the buttons are reset here; the cell's own SetSelected(false) is not
  // called, so a view that draws highlights clears them in its override.
  _selected = nullptr;
  SetButtonActiveDelete(false);
  SetButtonActiveSeparate(false);
  SetButtonActiveUse(false);
  SetButtonActiveEquipFastUsage(false);
}

void InventoryViewAbstract::SetupButtons() {
  auto* cell = dynamic_cast<InventoryElement*>(Selected());
  bool deletable = cell != nullptr;
  if (const auto* slot = dynamic_cast<const IEquipmentSlot*>(Selected())) {
    // The bag goes only while every bag slot is empty: what lay in them would be lost.
    const Commands* commands = Facade();
    // For any type but a bag the first test settles it and the logic is not asked. For a bag
    // without a facade the button stays hidden.
    deletable = slot->GetTypeOfEquippedItem() != EquipType::Bag ||
                (commands != nullptr && MemberOf<PlayerInventoryModuleCmd>(*commands)->CanRemoveBug());
  }
  SetButtonActiveDelete(deletable);
  // Five units with one free slot show the button; a single unit, or no free slot, hides it. This
  // decides the display only, and SeparateHandler checks again on the press.
  SetButtonActiveSeparate(cell != nullptr && cell->Storage() != nullptr && cell->Storage()->GetFreeStacksCount() > 0 &&
                          cell->GetCount() > 1);
  SetButtonActiveUse(CanUse(Selected()));
  SetButtonActiveEquipFastUsage(IsEquipFastUsageBtnActive() && CanEquipFastUsage(Selected()));
}

// Decides by the kind of cell first, then by the item. A null elem fails both casts and gives
// false.
bool InventoryViewAbstract::CanUse(IGameItemReceiver* elem) const {
  const Commands* commands = Facade();
  if (dynamic_cast<const IEquipmentSlot*>(elem) != nullptr) {
    // Of the equipment only what a fast slot holds is used from here.
    const GameItemDef* item = elem->Item();
    return dynamic_cast<const Consumables*>(item) != nullptr && commands != nullptr &&
           MemberOf<ItemsUsingModuleCmd>(*commands)->CanUse(item->Id);
  }
  auto* cell = dynamic_cast<InventoryElement*>(elem);
  if (cell == nullptr || cell->Item() == nullptr) return false;
  const GameItemDef* item = cell->Item();
  // The hook is not const while this query is, hence the cast; an override may therefore change
  // the view's state while being asked.
  if (dynamic_cast<const BuildableObject*>(item) != nullptr) return const_cast<InventoryViewAbstract*>(this)->CanUseBuildableObject();
  // Offered without asking the logic: a cooldown merely blocks the button in Update, and a use the
  // logic refuses ends in HandleFailedUse.
  if (dynamic_cast<const Consumables*>(item) != nullptr) return true;
  return commands != nullptr && MemberOf<ItemsUsingModuleCmd>(*commands)->CanUse(item->Id);
}

bool InventoryViewAbstract::CanEquipFastUsage(IGameItemReceiver* elem) const {
  auto* cell = dynamic_cast<InventoryElement*>(elem);
  return cell != nullptr && dynamic_cast<const Consumables*>(cell->Item()) != nullptr;
}

// Picks the label by item type: a drink gives DrinkUseBtnKey, while a consumable that is neither
// drink nor food, or no item, keeps UseBtnKey.
std::string InventoryViewAbstract::GetUseBtnText() const {
  const GameItemDef* item = Selected() == nullptr ? nullptr : Selected()->Item();
  const char* key = UseBtnKey;
  if (dynamic_cast<const ArmorDef*>(item) != nullptr || dynamic_cast<const BagDef*>(item) != nullptr ||
      dynamic_cast<const Weapon*>(item) != nullptr) {
    key = EquipUseBtnKey;
  } else if (const auto* consumable = dynamic_cast<const Consumables*>(item)) {
    if (consumable->ConsumableType == ConsumableType::Drink) key = DrinkUseBtnKey;
    else if (consumable->ConsumableType == ConsumableType::Food) key = EatUseBtnKey;
  }
  return GameLocalization::Of(GetWorld()).TryLocalize(key);
}

void InventoryViewAbstract::UpdateUseBtnState() { SetButtonActiveUse(Selected() != nullptr && CanUse(Selected())); }

// Takes one of three routes: a buildable goes to the concrete view, an equipment cell uses its
// fast slot, and a storage cell opens a loot box or uses the stack.
void InventoryViewAbstract::UseHandler() {
  IGameItemReceiver* selected = Selected();
  Commands* commands = Facade();
  if (selected == nullptr || commands == nullptr) return;
  const GameItemDef* item = selected->Item();
  // Tested before the kind of cell, so no command is sent from here for a buildable and the
  // selection is left for the view to handle.
  if (dynamic_cast<const BuildableObject*>(item) != nullptr) {
    OnUseBuildableObject();
    return;
  }
  auto* slot = dynamic_cast<IStoragableSlot*>(selected);
  if (slot == nullptr) {
    const auto* equipment = dynamic_cast<const IEquipmentSlot*>(selected);
    if (equipment == nullptr || !EquipTypeExtensions::IsFastSlot(equipment->GetTypeOfEquippedItem())) {
      DeselectAll(false);
      return;
    }
    const EquipType type = equipment->GetTypeOfEquippedItem();
    MemberOf<ItemsUsingModuleCmd>(*commands).UseFastUsageSlot(type);
    // The slot is read again after the use. If that emptied it, even a consumable is deselected,
    // since nothing remains to use again.
    if (MemberOf<EquipmentModuleCmd>(*commands)->GetEquip(type).IsEmpty()) {
      DeselectAll(false);
      return;
    }
    if (dynamic_cast<const Consumables*>(item) == nullptr) DeselectAll(false);
    return;
  }
  const int storage = slot->StorageIndex();
  const int index = slot->IndexOfStack();
  const GameItemsStack* stack = CurrentStack(*commands, storage, index);
  if (stack == nullptr || stack->IsEmpty()) {
    DeselectAll(false);
    return;
  }
  const GameItemDef* current = stack->Item();
  if (const auto* box = dynamic_cast<const LootBoxDef*>(current)) {
    // The box is opened before the window is asked for, so the command runs even if no window
    // appears. Without a result the window gets an empty LootBoxResult.
    const Nullable<LootBoxResult> rewards = MemberOf<LootBoxModuleSystemCmd>(*commands).OpenFromStorage(storage, index);
    if (auto* window = dynamic_cast<loot_box::LootBoxRewardWindow*>(
            ShowWindowByKey(GetWorld(), window_keys::kLootBoxRewardWindow, "the inventory's use of a loot box"))) {
      window->StartAnim(*box, rewards.value_or(LootBoxResult()), {});
    }
  } else {
    // Copied before the command, because stack points into a list that UseItem may change, and the
    // failure message needs the item as it was.
    const GameItemsStack used = *stack;
    if (!MemberOf<ItemsUsingModuleCmd>(*commands).UseItem(storage, index)) {
      // Returns before the deselection below, so after a refused use the item stays selected.
      HandleFailedUse(used);
      return;
    }
  }
  // A consumable stays selected, to be used again at once.
  if (dynamic_cast<const Consumables*>(item) == nullptr) DeselectAll(false);
}

// Shows the item's own failure message; without an effect wired, or for a stack with no item, it
// does nothing.
void InventoryViewAbstract::HandleFailedUse(const GameItemsStack& stack) {
  hud::UITextEffect* effect = _failUseEffect.Get();
  const GameItemDef* item = stack.Item();
  if (effect == nullptr || item == nullptr) return;
  effect->SetupAndStart(GameItemExtensions::GetFailUseMessage(GetWorld(), *item));
}

void InventoryViewAbstract::SeparateHandler() {
  auto* cell = dynamic_cast<InventoryElement*>(Selected());
  Commands* commands = Facade();
  if (cell == nullptr || cell->Storage() == nullptr || commands == nullptr) return;
  // The logic fails a separation without a free slot or of a single unit, and a failed command
  // stops the game: both are read afresh before it is sent.
  const GameItemsStack* stack = CurrentStack(*commands, cell->StorageIndex(), cell->IndexOfStack());
  if (stack != nullptr && stack->Count > 1 && cell->Storage()->GetFreeStacksCount() > 0) {
    cell->Storage()->Separate(cell->IndexOfStack());
  }
  // Reached whether or not the stack was split, so one press never leads to a second split of the
  // same selection.
  DeselectAll(false);
}

void InventoryViewAbstract::DeleteHandler() {
  IGameItemReceiver* selected = Selected();
  auto* slot = dynamic_cast<IStoragableSlot*>(selected);
  const auto* equipment = dynamic_cast<const IEquipmentSlot*>(selected);
  // With nothing selected both casts are null, so this returns before selected is dereferenced.
  if ((slot == nullptr && equipment == nullptr) || selected->Item() == nullptr) return;
  engine::World& world = GetWorld();
  const std::string itemId = selected->Item()->Id;
  // The removal is prepared now but runs at the dialog's yes. It captures the slot's numbers or
  // the equipment type by value, not the cell, which a grid refresh may have changed by then.
  std::function<void(Commands&)> remove;
  if (slot != nullptr) {
    const int storage = slot->StorageIndex();
    const int index = slot->IndexOfStack();
    remove = [storage, index](Commands& commands) {
      // The index is tested again at that moment, as the storage may have become shorter while the
      // question was open.
      if (CurrentStack(commands, storage, index) != nullptr) MemberOf<StoragesModuleCmd>(commands).RemoveAt(storage, index, false);
    };
  } else {
    // The logic keeps what it may not delete (a main-hand weapon with an off-hand one, say).
    const EquipType type = equipment->GetTypeOfEquippedItem();
    remove = [type](Commands& commands) { MemberOf<EquipmentModuleCmd>(commands).DeleteSlotItem(type); };
  }
  auto deleteAction = [&world, remove, itemId] {
    GameCore* core = GameCore::Instance(world);
    if (core == nullptr) return;
    remove(core->SharedLogicCommands());
    core->GameEvents().PushEvent(DeleteFromInventoryViewEvent{itemId});
  };
  GameLocalization& texts = GameLocalization::Of(world);
  std::string yes = texts.Localize("yes_button_key");
  // Goes through unsigned char because toupper is undefined for negative char values.
  std::transform(yes.begin(), yes.end(), yes.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The view may be gone when the answer comes. The removal does not depend on it; only the
  // deselection is skipped then.
  engine::Ref<InventoryViewAbstract> self(this);
  YesNoDialog::Show(
      world, texts.Localize("delete_item_confirm_title"), texts.Localize("delete_item_confirm_descr"), yes,
      [deleteAction, self] {
        deleteAction();
        if (InventoryViewAbstract* view = self.Get()) view->DeselectAll(false);
      },
      texts.Localize("cancel_key"), {});
}

// The logic chooses the slot. The selection is not cleared here: a later DeselectAll(true) keeps
// the cell if it is still filled and drops it if it was emptied.
void InventoryViewAbstract::EquipFastUsageHandler() {
  auto* slot = dynamic_cast<IStoragableSlot*>(Selected());
  Commands* commands = Facade();
  if (slot == nullptr || commands == nullptr || dynamic_cast<const Consumables*>(slot->Item()) == nullptr) return;
  MemberOf<EquipmentModuleCmd>(*commands).EquipFirstCompatibleFastUsageSlot(slot->StorageIndex(), slot->IndexOfStack());
}

void InventoryViewAbstract::PlayGUISound() { UISounds::PlayBtnClick(); }

}  // namespace cairn::ui
