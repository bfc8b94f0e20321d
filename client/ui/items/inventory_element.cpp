/*
 * Binds a cell to one slot of a storage, draws what the slot holds, and turns drops into logic
 * commands. SetStorage takes a copy of the stack and resolves its item definition; the other
 * drawing methods work from that cached state, while LateUpdate asks the logic for the cooldown on
 * each frame. A drop goes through CanReceive and then ReceiveGameItem, both called on the target
 * cell with the source as sender. Neither changes the cached stack, so the cell shows the old
 * content until SetStorage is called again.
 */
#include "client/ui/items/inventory_element.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/small_components.h"
#include "core/defs/definitions.h"
#include "core/records/enum.h"
#include "engine/engine_log.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/item_types.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/item_interfaces.h"
#include "logic/survival/consumables.h"

namespace cairn::ui {
namespace {

// The cooldown colours of the consumables, parsed once per id for the world.
struct CooldownColours {
  // The transparent comparison lets ids be looked up without first building a std::string.
  std::map<std::string, engine::Color, std::less<>> ById;
};

// The first parse of an id is kept, fallback included, so an unreadable colour is not parsed again
// on every frame of a cooldown.
engine::Color CooldownColourOf(engine::World& world, const Consumables& item) {
  auto& colours = world.Statics().Get<CooldownColours>().ById;
  if (auto it = colours.find(item.Id); it != colours.end()) return it->second;
  const engine::Color colour = engine::ParseHtmlColor(item.CooldownColor).value_or(kItemCellCooldown);
  colours.emplace(item.Id, colour);
  return colour;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Copies the references to the parts and the gradient but not the binding: the copy starts with no
// storage, no item, index -1 and the empty flag set, and needs its own SetStorage.
InventoryElement::InventoryElement(const InventoryElement& original)
    : engine::Behaviour(original),
      _effectsIcons(original._effectsIcons),
      _icon(original._icon),
      _count(original._count),
      _durabilityImage(original._durabilityImage),
      _setSelectedImage(original._setSelectedImage),
      _durabilityGo(original._durabilityGo),
      _activeState(original._activeState),
      _inActiveState(original._inActiveState),
      _touchHandler(original._touchHandler),
      _iconBuildable(original._iconBuildable),
      _cooldownIndicator(original._cooldownIndicator),
      _bgEffect(original._bgEffect),
      _rarityImage(original._rarityImage),
      _gradient(original._gradient),
      _specialProperties(original._specialProperties) {}

UIGameItemTouchHandler* InventoryElement::GetTouchHandler() { return _touchHandler.Get(); }

// Returns -1 while the cell is bound to no storage.
int InventoryElement::StorageIndex() const { return _storage == nullptr ? -1 : _storage->StorageId(); }

// Called again on the same cell whenever its grid refreshes, so anything left from the previous
// item must be overwritten or switched off here. The storage is kept as a plain pointer and must
// outlive the binding.
void InventoryElement::SetStorage(const GameItemsStack& stack, int index, IInventoryStorage& storage) {
  _stack = stack;
  _storage = &storage;
  _indexOfStack = index;
  // The background effect is cleared before the item is known, because only the weapon branch sets
  // it: a cell that goes from a weapon to wood would otherwise keep the weapon's glow.
  _isBgEffectActive = false;
  if (engine::Image* effect = _bgEffect.Get()) {
    effect->SetMaterial(nullptr);
    effect->SetEnabled(false);
  }
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  const IDefinitions* definitions = core == nullptr ? nullptr : core->GetDefinitions().get();
  const GameItemDef* item = nullptr;
  // An empty stack, missing definitions and a hash with no definition all leave item null, and the
  // cell is then drawn as empty.
  if (!stack.IsEmpty() && definitions != nullptr) item = definitions->Get<GameItemDef>(static_cast<int32_t>(stack.ItemHash));
  if (item != nullptr) {
    Show(_inActiveState, false);
    Show(_activeState, true);
    // Set before SetCount and RedrawEffects, which both read _item.
    _item = item;
    if (engine::Image* icon = _icon.Get()) {
      icon->SetSprite(GameItemExtensions::LoadIcon(world, _item));
      icon->SetEnabled(true);
    }
    if (engine::Image* buildable = _iconBuildable.Get()) buildable->SetEnabled(dynamic_cast<const BuildableObject*>(_item) != nullptr);
    SetCount(stack.Count);
    const auto* durable = dynamic_cast<const IDurabityble*>(_item);
    _isDurable = durable != nullptr;
    Show(_durabilityGo, _isDurable);
    if (_isDurable) {
      // The fraction drives both colour and length: 30 left of 120 gives 0.25, a quarter-full bar
      // in the gradient's colour at 0.25.
      const float fraction = static_cast<float>(stack.Durability()) / static_cast<float>(durable->GetDurability());
      if (engine::Image* bar = _durabilityImage.Get()) {
        bar->SetColor(_gradient.Evaluate(fraction));
        bar->SetFillAmount(fraction);
      }
    }
    _isEmpty = false;
    RedrawEffects();
    const auto* weapon = dynamic_cast<const Weapon*>(_item);
    if (weapon != nullptr && _bgEffect) {
      std::shared_ptr<engine::Material> material;
      // core needs no null check here: a non-null item can only have come from the definitions,
      // and those only from the core.
      if (auto resources = core->GetService<ResourceManager>()) {
        const std::string preset(EnumName(weapon->VisualPreset).value_or(""));
        material = resources->TryLoad<engine::Material>("VisualPreset_" + preset + "_mat");
      }
      // Remembered so that HideForDrag can bring the effect back after a drag only if a material
      // was really loaded.
      _isBgEffectActive = material != nullptr;
      _bgEffect->SetMaterial(material);
      _bgEffect->SetEnabled(_isBgEffectActive);
    }
  } else {
    Show(_inActiveState, true);
    Show(_activeState, false);
    _isEmpty = true;
    // Cleared before SetCount so that the count is not judged by the previous item's stack size.
    _item = nullptr;
    SetCount(0);
  }
  if (engine::Image* rarity = _rarityImage.Get()) {
    if (_item != nullptr && definitions != nullptr) GameItemExtensions::SetupRarity(*definitions, *_item, rarity);
    else rarity->GetGameObject().SetActive(false);
  }
  // Passes the cell's own copy, which lives as long as the cell, and not the caller's argument.
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SetupProperties(&_stack);
}

// The count is stored even when there is no label. A count of 1 with a stack size of 1 gives a
// blank label, while 1 of an item that stacks to 20 still shows its number.
void InventoryElement::SetCount(int count) {
  _countOfItem = count;
  engine::Text* label = _count.Get();
  if (label == nullptr) return;
  // A single unstackable item shows no number.
  if (count == 1 && _item != nullptr && _item->StackSize == 1) label->SetText(std::string());
  else label->SetText(IntToStringCacher::GetString(GetWorld(), count));
}

// Switches all icons off first, since the new item may have fewer effects than the last one.
// Sprites beyond the available icons are dropped: three effects on a cell with two icons show the
// first two.
void InventoryElement::RedrawEffects() {
  if (_item == nullptr) return;
  for (const engine::Ref<engine::Image>& ref : _effectsIcons) {
    if (engine::Image* image = ref.Get()) image->SetEnabled(false);
  }
  const std::vector<GameItemExtensions::SpriteRef> sprites = GameItemExtensions::GetEffectsSprites(GetWorld(), *_item);
  for (std::size_t i = 0; i < sprites.size() && i < _effectsIcons.size(); ++i) {
    if (engine::Image* image = _effectsIcons[i].Get()) {
      image->SetEnabled(true);
      image->SetSprite(sprites[i]);
    }
  }
}

engine::Image* InventoryElement::StateImage() const {
  engine::GameObject* active = _activeState.Get();
  return active == nullptr || _isEmpty ? nullptr : active->GetComponent<engine::Image>();
}

// Runs late in the frame and sets the icon's alpha each time, so an alpha written elsewhere does
// not last.
void InventoryElement::LateUpdate() {
  float alpha = 1.0f;
  CooldownIndicator* overlay = _cooldownIndicator.Get();
  // _isEmpty is tested first because SetEmpty leaves _item in place.
  const auto* consumable = _isEmpty ? nullptr : dynamic_cast<const Consumables*>(_item);
  GameCore* core = consumable == nullptr ? nullptr : GameCore::Instance(GetWorld());
  // The value -1 stands for no consumable or no core, and takes the same path as a cooldown that
  // has run out.
  const double left = core == nullptr ? -1.0 : MemberOf<ItemsCooldownModuleCmd>(core->SharedLogicCommands())->GetLeftTime(*consumable);
  if (left > 0.0 && consumable != nullptr) {
    if (overlay != nullptr) {
      engine::GameObject& object = overlay->GetGameObject();
      // While the touch handler reports the cell as hidden the overlay is not reactivated; without
      // this test the next frame would undo HideForDrag.
      const bool hidden = _touchHandler && _touchHandler->Hided();
      if (!object.ActiveSelf() && !hidden) object.SetActive(true);
      overlay->SetColor(CooldownColourOf(GetWorld(), *consumable));
      // The fill grows as the wait shrinks: with a cooldown of 10 and 2.5 left it is 1 - 0.25 =
      // 0.75.
      const float fill = 1.0f - static_cast<float>(left / static_cast<double>(consumable->CooldownTime));
      // Whole seconds still to wait, plus one: 2.4 s and 2.0 s both read 3.
      overlay->SetValue(fill, static_cast<int>(std::trunc(left)) + 1);
    }
    alpha = 0.5f;
  } else if (overlay != nullptr && overlay->GetGameObject().ActiveSelf()) {
    overlay->GetGameObject().SetActive(false);
  }
  if (engine::Image* icon = _icon.Get()) {
    _iconColor.a = alpha;
    icon->SetColor(_iconColor);
  }
}

// Called with true when the overlays must disappear and with false to restore them. Restoring
// activates the cooldown overlay whatever the item is; the next LateUpdate switches it off again
// if no cooldown is running.
void InventoryElement::HideForDrag(bool val) {
  if (CooldownIndicator* overlay = _cooldownIndicator.Get()) overlay->GetGameObject().SetActive(!val);
  if (_isDurable) Show(_durabilityGo, !val);
  if (engine::Image* effect = _bgEffect.Get()) effect->SetEnabled(!val && _isBgEffectActive);
  if (val) {
    for (const engine::Ref<engine::Image>& ref : _effectsIcons) {
      if (engine::Image* image = ref.Get()) image->SetEnabled(false);
    }
  } else {
    // The effect icons are rebuilt from _item, since which of them were on was not recorded.
    RedrawEffects();
  }
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SwitchVisibility(!val);
}

void InventoryElement::SetSelected(bool value) {
  if (engine::Image* mark = _setSelectedImage.Get()) mark->SetEnabled(value);
}

// The mark's enabled flag is the only record of the selection, so a cell without a mark never
// counts as selected.
bool InventoryElement::IsSelected() const {
  const engine::Image* mark = _setSelectedImage.Get();
  return mark != nullptr && mark->Enabled();
}

// Changes the look, the touch events and the empty flag only. The stack, item and storage binding
// stay until the next SetStorage, and CanReceive goes by the stack, not by this flag.
void InventoryElement::SetEmpty() {
  Show(_inActiveState, true);
  Show(_activeState, false);
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) touch->ClearEvents();
  _isEmpty = true;
}

void InventoryElement::ClearEvents() {
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) touch->ClearEvents();
}

namespace {
}  // namespace

// Asks whether this cell would take what sender holds. Where the cell is occupied the question is
// usually turned round, sender.CanReceive(*this), because the drop is then an exchange and the
// other side must accept this cell's item.
bool InventoryElement::CanReceive(IGameItemReceiver& sender) {
  GetWorld().Log().Log("Trying recieve " + engine::detail::SimpleTypeName(typeid(sender)));
  // Accepted without looking at the contents: the storage's Swap settles what happens between two
  // inventory cells.
  if (dynamic_cast<InventoryElement*>(&sender) != nullptr) return true;
  const bool empty = _stack.IsEmpty();
  if (auto* slot = dynamic_cast<IEquipmentSlot*>(&sender)) {
    const EquipType type = slot->GetTypeOfEquippedItem();
    if (type == EquipType::MainWeapon || type == EquipType::OffhandWeapon) {
      if (!empty) return sender.CanReceive(*this);
      // An empty cell would make this a plain unequip, which the logic must allow for this exact
      // storage and index. With no command facade the answer is no.
      const Commands* commands = reach::Facade(GetWorld());
      return commands != nullptr && MemberOf<EquipmentModuleCmd>(*commands)->CanUnEquipSlot(StorageIndex(), _indexOfStack, type);
    }
    // The bag cannot go into one of its own slots: the bag slot decides.
    if (type == EquipType::Bag && _indexOfStack > 9) return sender.CanReceive(*this);
    return empty || sender.CanReceive(*this);
  }
  // A work bench slot: onto an occupied cell only when the slot takes this cell's item back.
  if (dynamic_cast<IWorkBenchSlot*>(&sender) != nullptr) return empty || sender.CanReceive(*this);
  if (auto* cell = dynamic_cast<IStorageElementCell*>(&sender)) return empty || cell->CanReceive(*this);
  return false;
}

// Carries out the drop without repeating the CanReceive checks, so callers ask first. Each kind of
// sender ends in at most one command or hand-over, and a missing storage or facade makes the drop
// do nothing.
void InventoryElement::ReceiveGameItem(IGameItemReceiver& sender) {
  if (auto* from = dynamic_cast<InventoryElement*>(&sender)) {
    if (from == this || _storage == nullptr || from->_storage == nullptr) return;
    // The source storage and index come first, then this cell's own.
    _storage->Swap(*from->_storage, from->_indexOfStack, *_storage, _indexOfStack);
    return;
  }
  if (auto* bench = dynamic_cast<IWorkBenchSlot*>(&sender)) {
    // Bench slots and storage cells move their item themselves; this cell only passes itself as
    // the destination.
    bench->ReceiveGameItemTo(*this);
    return;
  }
  if (auto* cell = dynamic_cast<IStorageElementCell*>(&sender)) {
    if (_storage != nullptr) cell->MoveToInventorySlot(*this);
    return;
  }
  auto* slot = dynamic_cast<IEquipmentSlot*>(&sender);
  Commands* commands = reach::Facade(GetWorld());
  if (slot == nullptr || commands == nullptr || _storage == nullptr) return;
  auto& equipment = MemberOf<EquipmentModuleCmd>(*commands);
  const EquipType type = slot->GetTypeOfEquippedItem();
  const int storage = StorageIndex();
  // Relies on the numeric order of EquipType: whatever lies above Fastslot3 is handled as armour.
  // A new enumerator placed there would go the same way without a test of its own.
  if (static_cast<int>(type) > static_cast<int>(EquipType::Fastslot3)) {
    equipment.EquipArmor(storage, _indexOfStack, type);
  } else if (EquipTypeExtensions::IsFastSlot(type)) {
    equipment.SwapFastUsageSlot(type, storage, _indexOfStack);
  } else if (type == EquipType::MainWeapon || type == EquipType::OffhandWeapon) {
    // Onto a weapon this cell's goes to the main hand and the main hand's comes here.
    if (_stack.IsEmpty()) equipment.UnEquipSlot(storage, _indexOfStack, type);
    else equipment.EquipWeapon(storage, _indexOfStack);
  } else if (type == EquipType::Bag) {
    // Only an empty bag comes off: what its slots hold would have nowhere to go.
    const Nullable<List<GameItemsStack>> bag = MemberOf<PlayerInventoryModuleCmd>(*commands)->GetBagElements();
    // An absent bag list counts as empty, as does one in which each stack is empty; a single
    // filled slot makes the drop do nothing.
    const bool bagEmpty = !bag || std::all_of(bag->begin(), bag->end(), [](const GameItemsStack& s) { return s.IsEmpty(); });
    if (bagEmpty) equipment.EquipBag(storage, _indexOfStack);
  } else {
    equipment.EquipArmor(storage, _indexOfStack, type);
  }
}

}  // namespace cairn::ui
