#pragma once
// One cell of the player inventory window's equipment panel, bound to one equipment slot (an
// EquipType): the item's icon, a fast slot's count, a durability bar, a consumable's cooldown,
// a weapon's effect icons, the rarity frame, special properties and a lock mark. As a drop
// target it equips what the slot's rule accepts (one command); its own item can be dragged
// onto another holder or double-tapped off.
//
//   cell._equipType = EquipType::Helm;   // in the window's template
//
// Drops: never from itself, never on a locked slot; from another equipment cell or an inventory
// cell as the equipment logic's CanEquip says (so cell to cell only between fast slots and
// between the two weapon cells; shield, rings and amulet take nothing). A double tap takes a
// fast slot's stack into the inventory by AddFrom, any other item into the first free
// inventory slot, and does nothing with a full inventory or on the bag cell. Each tap toggles
// the cell's own selection memory (A, B, A leaves nothing selected). The cell redraws on the
// equipment, bag, weapon and fast-slot events while shown, and its durability and cooldown
// every frame.

#include <functional>

#include "client/ui/items/item_cell_contracts.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/gradient.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/item_types.h"

namespace cairn {
struct BagChangeEvent;
struct EquipmentChangeEvent;
struct FastUsageSlotChangeEvent;
struct WeaponChangeEvent;
namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CooldownIndicator;
class ItemSpecialPropertiesGroup;

class EquipmentSlot final : public engine::Behaviour, public IEquipmentSlot {
 public:
  EquipmentSlot() = default;
  EquipmentSlot(const EquipmentSlot& original);

  engine::Ref<engine::Image> _icon;
  std::vector<engine::Ref<engine::Image>> _effectsIcons;
  engine::Ref<engine::Text> _count;
  engine::Ref<engine::Image> _durabilityImage;
  engine::Ref<engine::Image> _setSelectedImage;
  engine::Ref<engine::GameObject> _durabilityGo;
  engine::Ref<UIGameItemTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _defaultImage;
  EquipType _equipType = EquipType::None;
  engine::Ref<CooldownIndicator> _cooldownIndicator;
  std::shared_ptr<const engine::Sprite> _lockedBGSprite;
  engine::Ref<engine::GameObject> _lock;
  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::Image> _rarityFrame;
  engine::Gradient _gradient;
  engine::Ref<ItemSpecialPropertiesGroup> _specialProperties;  // optional

  void ConfigureByModule();

  // ---- IEquipmentSlot ----
  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  UIGameItemTouchHandler* GetTouchHandler() override;
  void SetSelected(bool value) override;
  void HideForDrag(bool hide) override;
  const GameItemDef* Item() const override { return _item; }
  bool IsSelected() const override;

  const GameItemsStack& GetStack() const { return _storageStack; }
  const GameItemsStack& GetStorageStack() const override { return _storageStack; }
  const GameItemDef* GetCurrentItem() const;
  EquipType GetTypeOfEquippedItem() const override { return _equipType; }
  bool IsEmpty() const { return _isEmpty; }
  void SetCount(int count);
  void ClearEvents();
  void PlayGUISound();

  void OnEquipmentChange(const EquipmentChangeEvent&) { ConfigureByModule(); }
  void OnBagChange(const BagChangeEvent&) { ConfigureByModule(); }
  void OnWeaponChange(const WeaponChangeEvent&) { ConfigureByModule(); }
  void OnFastSlotChange(const FastUsageSlotChangeEvent&) { ConfigureByModule(); }
  const Lifetime& GetLifetime() const { return lifetime_; }

  static bool IsFastSlot(EquipType type);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  IInventoryView* InventoryView();
  void SetImage(std::shared_ptr<const engine::Sprite> sprite);
  void RedrawEffects();
  void OnDoubleTap();
  void OnTapDown(IGameItemReceiver* tapped);
  void OnTapUp();
  void OnDragStart();
  void OnDragEnd();
  void OnDragHit(IGameItemReceiver* receiver);
  // The command that equips from (storage, index) into this cell's slot; false when none.
  bool Equip(int storage, int index);

  GameItemsStack _storageStack;
  const GameItemDef* _item = nullptr;
  bool _isDurable = false;
  engine::Ref<IInventoryView> _inventoryView;
  engine::Ref<IGameItemReceiver> _sender;
  bool _canSelect = false;
  bool _isEmpty = true;
  std::function<float()> _getDurability;
  engine::Color _iconColor = engine::Color::White();
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
