/*
 * Draws one equipment slot from the equipment module and turns touches on it into equipment
 * commands. One method rebuilds the whole cell, both look and touch listeners, and runs when the
 * cell is enabled, on the equipment events and after a drop or a failed drag. Touches reach
 * private handlers through the touch handler's events, and a drop ends in the receiving cell,
 * which asks the logic before it sends a command. The item pointer, the durability reader and the
 * flags set by the rebuild are what the per-frame drawing and the drag hiding work from.
 */
#include "client/ui/items/equipment_slot.h"

#include <cmath>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/items/item_interfaces.h"
#include "logic/survival/consumables.h"

namespace cairn::ui {
namespace {

// The storage id for a source that is itself an equipment slot. The index that goes with it is
// then the EquipType's number.
constexpr int kEquipmentStorage = 1;

void ShowSlotPart(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// The stack's durability over its item's full durability; 0 for an empty stack.
float SlotDurability(const GameItemsStack& stack) {
  // A dynamic_cast of a null item gives null, so an empty stack needs no test before it. The full
  // durability is also tested against 0, which keeps the division defined. A stack at 30 of 120
  // gives 0.25.
  const auto* durable = dynamic_cast<const IDurabityble*>(stack.Item());
  if (stack.IsEmpty() || durable == nullptr || durable->GetDurability() <= 0) return 0.0f;
  return static_cast<float>(stack.Durability()) / static_cast<float>(durable->GetDurability());
}

}  // namespace

// Copies the template's references and settings only. Item, stack, selection memory and durability
// reader start fresh: the reader captures the original's this, and a copied subscribed_ would keep
// the new cell from subscribing in OnEnable.
EquipmentSlot::EquipmentSlot(const EquipmentSlot& original)
    : engine::Behaviour(original),
      _icon(original._icon),
      _effectsIcons(original._effectsIcons),
      _count(original._count),
      _durabilityImage(original._durabilityImage),
      _setSelectedImage(original._setSelectedImage),
      _durabilityGo(original._durabilityGo),
      _touchHandler(original._touchHandler),
      _defaultImage(original._defaultImage),
      _equipType(original._equipType),
      _cooldownIndicator(original._cooldownIndicator),
      _lockedBGSprite(original._lockedBGSprite),
      _lock(original._lock),
      _bg(original._bg),
      _rarityFrame(original._rarityFrame),
      _gradient(original._gradient),
      _specialProperties(original._specialProperties) {}

UIGameItemTouchHandler* EquipmentSlot::GetTouchHandler() { return _touchHandler.Get(); }

bool EquipmentSlot::IsFastSlot(EquipType type) {
  return type == EquipType::Fastslot || type == EquipType::Fastslot2 || type == EquipType::Fastslot3;
}

IInventoryView* EquipmentSlot::InventoryView() {
  // Looked up on first use and again for as long as the reference is empty, so the cell also works
  // if the window was not registered at Start. Callers have to accept null.
  if (!_inventoryView) {
    if (auto* window = UiWindowsManager::Instance(GetWorld()).Get<PlayerInventoryUI>()) _inventoryView = window;
  }
  return _inventoryView.Get();
}

void EquipmentSlot::Start() { InventoryView(); }

void EquipmentSlot::OnEnable() {
  // Redraws before the subscription test, because changes made while the cell was disabled sent it
  // no events.
  ConfigureByModule();
  GameCore* core = GameCore::Instance(GetWorld());
  // The flag makes a repeated enable harmless: a second subscription would rebuild the cell twice
  // for one event.
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&EquipmentSlot::OnEquipmentChange>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&EquipmentSlot::OnBagChange>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&EquipmentSlot::OnWeaponChange>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&EquipmentSlot::OnFastSlotChange>(this));
  subscribed_ = true;
}

void EquipmentSlot::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  subscribed_ = false;
  // Has to name the same four handlers as OnEnable. One left out would go on calling this cell
  // after it is disabled.
  core->GameEvents().UnSubscribeTo(BindEventHandler<&EquipmentSlot::OnEquipmentChange>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&EquipmentSlot::OnBagChange>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&EquipmentSlot::OnWeaponChange>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&EquipmentSlot::OnFastSlotChange>(this));
}

// Resets the cell to its empty look, reads the module, then fills in what it finds. Each part
// switched on further down is switched off first, so nothing of the previous item remains when the
// slot is now empty.
void EquipmentSlot::ConfigureByModule() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  Commands& commands = core->SharedLogicCommands();
  // Cleared first, so that each touch event has exactly one subscriber of this cell.
  _item = nullptr;
  _isDurable = false;
  _isEmpty = true;
  _getDurability = nullptr;
  ShowSlotPart(_durabilityGo, false);
  if (engine::Image* icon = _icon.Get()) icon->SetEnabled(false);
  for (const engine::Ref<engine::Image>& ref : _effectsIcons) {
    if (engine::Image* image = ref.Get()) image->SetEnabled(false);
  }
  if (engine::Image* placeholder = _defaultImage.Get()) placeholder->SetEnabled(true);
  UIGameItemTouchHandler* touch = _touchHandler.Get();
  if (touch != nullptr) {
    touch->Clear();
    touch->ClearEvents();
  }
  // A count of 1 blanks the label, so this clears it; only a filled fast slot sets another number
  // below.
  SetCount(1);
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->Hide();

  const EquipmentModule& equipment = *MemberOf<EquipmentModuleCmd>(commands).operator->();
  // A copy, so GetStack stays valid between rebuilds but does not follow later changes by itself.
  _storageStack = equipment.GetEquip(_equipType);
  const GameItemsStack* shown = &_storageStack;
  if (IsFastSlot(_equipType)) {
    if (!_storageStack.IsEmpty()) {
      SetCount(_storageStack.Count);
      const auto* durable = dynamic_cast<const IDurabityble*>(_storageStack.Item());
      // Only an item with a full durability above 0 gets a bar in a fast slot; other items show
      // just their count.
      if (durable != nullptr && durable->GetDurability() > 0) {
        _isDurable = true;
        const EquipType type = _equipType;
        // Reads the slot again by type on each call instead of keeping the stack, so the bar
        // follows wear that happens between two rebuilds.
        _getDurability = [this, type] { return SlotDurability(MemberOf<EquipmentModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())->GetEquip(type)); };
      }
    }
  } else if (_equipType == EquipType::OffhandWeapon || _equipType == EquipType::Shield) {
    const GameItemsStack& offhand = equipment.GetEquip(EquipType::OffhandWeapon);
    // The off-hand and shield cells show the same thing: the off-hand weapon if there is one,
    // otherwise the shield. Only what is shown changes; _storageStack still holds the stack of the
    // cell's own type.
    shown = offhand.IsEmpty() ? &equipment.GetEquip(EquipType::Shield) : &offhand;
    _isDurable = true;
    if (!offhand.IsEmpty()) {
      _getDurability = [this] {
        return MemberOf<EquipmentModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())->GetOffHandWeaponDurabilityNormalized();
      };
    } else {
      _getDurability = [this] { return SlotDurability(MemberOf<EquipmentModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())->GetEquip(EquipType::Shield)); };
    }
  } else if (_equipType == EquipType::MainWeapon) {
    _isDurable = true;
    _getDurability = [this] {
      return MemberOf<EquipmentModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())->GetMainWeaponDurabilityNormalized();
    };
  } else if (_equipType != EquipType::Bag) {
    _isDurable = true;
    const EquipType type = _equipType;
    _getDurability = [this, type] { return SlotDurability(MemberOf<EquipmentModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())->GetEquip(type)); };
  }
  // _isDurable may already be true for an empty slot, as with the main weapon, so the bar is
  // switched on only here, where an item is present.
  if (!shown->IsEmpty() && shown->Item() != nullptr) {
    _item = shown->Item();
    SetImage(GameItemExtensions::LoadIcon(GetWorld(), _item));
    _isEmpty = false;
    if (touch != nullptr) touch->Configure(this, _item, nullptr, nullptr);
    ShowSlotPart(_durabilityGo, _isDurable);
  }
  const bool locked = equipment.IsSlotLocked(_equipType);
  ShowSlotPart(_lock, locked);
  if (engine::Image* bg = _bg.Get()) bg->SetOverrideSprite(locked ? _lockedBGSprite : nullptr);
  if (IsFastSlot(_equipType)) GetWorld().Log().Log("Set empty " + std::string(_isEmpty ? "True" : "False") + " fast slot");
  // An empty cell gets no listeners, so it cannot be dragged or tapped, but it can still receive a
  // drop, since that comes in through ReceiveGameItem.
  if (!_isEmpty && touch != nullptr) {
    touch->DragStartedEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) {
      if (IInventoryView* view = InventoryView()) view->DeselectAll(false);
    });
    // A drag that ends on nothing changes no equipment, so the cell restores its look itself.
    touch->DragEndedNotHittedEvent.AddListener([this](IGameItemReceiver*) { ConfigureByModule(); });
    touch->DragEndHitted.AddListener([this](const GameItemDef*, IGameItemReceiver*, IGameItemReceiver* receiver) { OnDragHit(receiver); });
    touch->DoubleClickEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) { OnDoubleTap(); });
    touch->OneClickEvent.AddListener([this](IGameItemReceiver* tapped, const GameItemDef*) { OnTapDown(tapped); });
    touch->DragStartedEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) { OnDragStart(); });
    touch->DragEndedEvent.AddListener([this](IGameItemReceiver*) { OnDragEnd(); });
    touch->OneClickPointerUpEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) { OnTapUp(); });
  }
  if (engine::Image* frame = _rarityFrame.Get()) {
    // An empty cell has a null _item, the cast then gives null, and the frame is hidden together
    // with that of items without an id.
    const auto* withId = dynamic_cast<const WithIdItemDef*>(_item);
    if (withId != nullptr) GameItemExtensions::SetupRarity(*core->GetDefinitions(), *withId, frame);
    else frame->GetGameObject().SetActive(false);
  }
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SetupProperties(&_storageStack);
}

bool EquipmentSlot::CanReceive(IGameItemReceiver& sender) {
  if (&sender == this) return false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return false;
  const EquipmentModule& equipment = *MemberOf<EquipmentModuleCmd>(core->SharedLogicCommands()).operator->();
  // Asked before the kind of sender matters, so a locked slot refuses both equipment cells and
  // inventory cells.
  if (equipment.IsSlotLocked(_equipType)) return false;
  if (auto* slot = dynamic_cast<EquipmentSlot*>(&sender)) {
    // Passes the sending slot as storage 1 with its type number as index, the same pair that
    // ReceiveGameItem later hands to Equip.
    return equipment.CanEquip(kEquipmentStorage, static_cast<int32_t>(slot->_equipType), _equipType);
  }
  if (auto* cell = dynamic_cast<InventoryElement*>(&sender)) {
    if (cell->Storage() == nullptr) return false;
    return equipment.CanEquip(cell->Storage()->StorageId(), cell->IndexOfStack(), _equipType);
  }
  return false;
}

// Picks the command by this cell's type, not by the item's, so the caller has to have asked
// CanReceive first. Types without a command, such as the shield, return false and send nothing.
bool EquipmentSlot::Equip(int storage, int index) {
  EquipmentModuleCmd& cmd = MemberOf<EquipmentModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands());
  switch (_equipType) {
    case EquipType::Helm:
    case EquipType::Braces:
    case EquipType::Plate:
    case EquipType::Pants:
    case EquipType::Boots:
      cmd.EquipArmor(storage, index, _equipType);
      return true;
    case EquipType::MainWeapon:
      cmd.EquipMainWeaponOnUse(storage, index);
      return true;
    case EquipType::OffhandWeapon:
      cmd.EquipOffHandWeapon(storage, index);
      return true;
    case EquipType::Fastslot:
    case EquipType::Fastslot2:
    case EquipType::Fastslot3:
      cmd.EquipFastUsageSlot(_equipType, storage, index);
      return true;
    case EquipType::Bag:
      cmd.EquipBag(storage, index);
      return true;
    default:
      return false;
  }
}

void EquipmentSlot::ReceiveGameItem(IGameItemReceiver& sender) {
  // Asks again even though OnDragHit already did, because other callers can reach this method
  // directly. It also guarantees that the sending cell's Storage() is not null below.
  if (!CanReceive(sender)) return;
  if (auto* slot = dynamic_cast<EquipmentSlot*>(&sender)) {
    Equip(kEquipmentStorage, static_cast<int>(slot->_equipType));
  } else if (auto* cell = dynamic_cast<InventoryElement*>(&sender)) {
    Equip(cell->Storage()->StorageId(), cell->IndexOfStack());
  }
  // Redraws at once, whether or not Equip found a command for this type.
  ConfigureByModule();
}

void EquipmentSlot::OnDoubleTap() {
  if (_equipType == EquipType::Bag) return;
  Commands& commands = GameCore::Instance(GetWorld())->SharedLogicCommands();
  // Fast slots leave before the search for a free place, so the check for a full inventory below
  // does not stop them; where the stack goes is up to AddFrom.
  if (IsFastSlot(_equipType)) {
    MemberOf<StoragesModuleCmd>(commands).AddFrom(kEquipmentStorage, 0, static_cast<int32_t>(_equipType));
    return;
  }
  const int index = MemberOf<PlayerInventoryModuleCmd>(commands)->GetFreeStackIndex();
  // -1 means that no inventory place is free, and the item stays on.
  if (index == -1) return;
  // The logic's UnEquipSlot skips what it may not take off (shield, rings, amulet); asking
  // first keeps the command log free of commands that change nothing.
  if (!MemberOf<EquipmentModuleCmd>(commands)->CanUnEquipSlot(0, index, _equipType)) return;
  MemberOf<EquipmentModuleCmd>(commands).UnEquipSlot(0, index, _equipType);
}

void EquipmentSlot::OnTapDown(IGameItemReceiver* tapped) {
  // Has to be compared before _sender is overwritten. On the first tap _sender is null, so the
  // cell may be selected; on the second it equals the tapped cell and may not; OnTapUp then clears
  // it, and the third tap selects again.
  _canSelect = _sender.Get() != tapped;
  _sender = tapped;
  if (IInventoryView* view = InventoryView()) view->DeselectAll(false);
  PlayGUISound();
}

void EquipmentSlot::OnTapUp() {
  if (_canSelect) {
    if (IInventoryView* view = InventoryView()) view->SetSelected(*this);
  } else {
    // Forgetting the cell here is what lets the next tap select it again. The mark itself was
    // already taken off by DeselectAll on the way down.
    _sender = nullptr;
  }
}

void EquipmentSlot::OnDragStart() {
  IInventoryView* view = InventoryView();
  if (view != nullptr) view->DeselectAll(false);
  // The placeholder fills the cell while its item is being dragged; a later rebuild hides it again
  // if the item is still there.
  if (engine::Image* placeholder = _defaultImage.Get()) placeholder->SetEnabled(true);
  if (view != nullptr) view->ColoriseReceivers(*this);
}

void EquipmentSlot::OnDragEnd() {
  if (IInventoryView* view = InventoryView()) view->DeselectAll(false);
}

void EquipmentSlot::OnDragHit(IGameItemReceiver* receiver) {
  // The receiver does the equipping and redraws itself. Only a refused drop, or one without a
  // receiver, needs this cell to restore its look here.
  if (receiver != nullptr && receiver->CanReceive(*this)) receiver->ReceiveGameItem(*this);
  else ConfigureByModule();
}

// Answers from the touch handler, while Item() answers from the cell's last rebuild; without a
// touch handler this gives null.
const GameItemDef* EquipmentSlot::GetCurrentItem() const {
  const UIGameItemTouchHandler* touch = _touchHandler.Get();
  return touch == nullptr ? nullptr : touch->Item();
}

void EquipmentSlot::SetCount(int count) {
  // 1 is shown as no text, so a single item carries no number, while 5 shows "5" and 0 shows "0".
  if (engine::Text* label = _count.Get()) label->SetText(count == 1 ? std::string() : std::to_string(count));
}

void EquipmentSlot::SetImage(std::shared_ptr<const engine::Sprite> sprite) {
  if (engine::Image* placeholder = _defaultImage.Get()) placeholder->SetEnabled(false);
  if (engine::Image* icon = _icon.Get()) {
    icon->SetEnabled(true);
    icon->SetSprite(std::move(sprite));
  }
  RedrawEffects();
}

void EquipmentSlot::RedrawEffects() {
  if (_item == nullptr) return;
  for (const engine::Ref<engine::Image>& ref : _effectsIcons) {
    if (engine::Image* image = ref.Get()) image->SetEnabled(false);
  }
  const auto sprites = GameItemExtensions::GetEffectsSprites(GetWorld(), *_item);
  // Stops at the shorter of the two lists: three sprites with two icons show the first two, and
  // one sprite leaves the second icon off.
  for (std::size_t i = 0; i < sprites.size() && i < _effectsIcons.size(); ++i) {
    if (engine::Image* image = _effectsIcons[i].Get()) {
      image->SetEnabled(true);
      image->SetSprite(sprites[i]);
    }
  }
}

void EquipmentSlot::ClearEvents() {
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) touch->ClearEvents();
}

void EquipmentSlot::PlayGUISound() { UISounds::PlayBtnClick(); }

void EquipmentSlot::SetSelected(bool value) {
  if (engine::Image* mark = _setSelectedImage.Get()) mark->SetEnabled(value);
}

bool EquipmentSlot::IsSelected() const {
  const engine::Image* mark = _setSelectedImage.Get();
  // The mark image is the only record of the selection, so a cell without one never counts as
  // selected.
  return mark != nullptr && mark->Enabled();
}

void EquipmentSlot::HideForDrag(bool hide) {
  const bool visible = !hide;
  // On the way back this also switches on an overlay with nothing to count; LateUpdate turns it
  // off again.
  if (CooldownIndicator* overlay = _cooldownIndicator.Get()) overlay->GetGameObject().SetActive(visible);
  if (hide) {
    for (const engine::Ref<engine::Image>& ref : _effectsIcons) {
      if (engine::Image* image = ref.Get()) image->SetEnabled(false);
    }
  } else {
    // The icons are not simply enabled again, because some may have no sprite for this item; the
    // redraw enables just those that have one.
    RedrawEffects();
  }
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SwitchVisibility(visible);
  if (engine::Image* icon = _icon.Get()) icon->SetEnabled(visible);
  if (_isDurable) ShowSlotPart(_durabilityGo, visible);
}

void EquipmentSlot::LateUpdate() {
  float alpha = 1.0f;
  CooldownIndicator* overlay = _cooldownIndicator.Get();
  // Null for an empty cell and for anything that is not a consumable; both end with the overlay
  // off and the icon at full alpha.
  const auto* consumable = dynamic_cast<const Consumables*>(_item);
  GameCore* core = GameCore::Instance(GetWorld());
  if (consumable != nullptr && core != nullptr) {
    const double left = MemberOf<ItemsCooldownModuleCmd>(core->SharedLogicCommands())->GetLeftTime(*consumable);
    if (left > 0.0) {
      if (overlay != nullptr) {
        engine::GameObject& object = overlay->GetGameObject();
        // HideForDrag has switched the overlay off during a drag, and without this test the next
        // frame would bring it back.
        const bool hidden = _touchHandler && _touchHandler->Hided();
        if (!object.ActiveSelf() && !hidden) object.SetActive(true);
        overlay->SetColor(engine::ParseHtmlColor(consumable->CooldownColor).value_or(kItemCellCooldown));
        // The fill grows as the wait runs down, and the number is the whole seconds left plus one.
        // With 3.2 of 10 seconds left the fill is 0.68 and the number 4, so it does not show 0
        // while time remains.
        overlay->SetValue(1.0f - static_cast<float>(left / static_cast<double>(consumable->CooldownTime)),
                          static_cast<int>(std::trunc(left)) + 1);
      }
      alpha = 0.5f;
    } else if (overlay != nullptr) {
      overlay->GetGameObject().SetActive(false);
    }
  } else if (overlay != nullptr) {
    overlay->GetGameObject().SetActive(false);
  }
  if (engine::Image* icon = _icon.Get()) {
    // Only the alpha changes and the rest of _iconColor stays white. It is written on every frame,
    // so a colour set on the icon elsewhere does not last.
    _iconColor.a = alpha;
    icon->SetColor(_iconColor);
  }
  engine::GameObject* holder = _durabilityGo.Get();
  // While the bar is hidden, by a drag or for an empty slot, the reader is not called. The same
  // value from 0 to 1 picks the gradient colour and the fill.
  if (holder != nullptr && holder->ActiveSelf() && _getDurability && _isDurable) {
    const float t = _getDurability();
    if (engine::Image* bar = _durabilityImage.Get()) {
      bar->SetColor(_gradient.Evaluate(t));
      bar->SetFillAmount(t);
    }
  }
}

}  // namespace cairn::ui
