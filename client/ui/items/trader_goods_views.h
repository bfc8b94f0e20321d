#pragma once
// The two halves of a resources trader's deal that the trader window is made of:
//
//   - GoodsStepScrollUI: a fixed row of goods slots over the current trader's goods, stepped one
//     goods at a time by two buttons when there are more goods than slots; the player picks the
//     goods to buy with a tap, and every change of the pick is reported (CanBuyStateChanged);
//   - TradeStorageUI: the trader type's payment storage, one cell per position, filled by drag
//     from the player's cells; every move is one command of the trader module, which refuses a
//     resource the type does not accept (and says so by TrySendItemToTradeStorageEvent).
//
//   scroll.Initialize(state);            // first goods in the first slot, that slot picked
//   storage.Initialize("beach_trader", state);
//
// A trader without goods picks nothing, so no purchase check ever reads goods that do not exist.
// DealSuccessIndicator is the bar of offered value against the price: it eases towards the
// target it is given and never overshoots it.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/items/item_cell_contracts.h"
#include "engine/scene/component.h"

namespace cairn {
class GameItemDef;
class ResourcesTradersGoods;
struct ResourcesTraderResourcesTraderGoodsState;
struct ResourcesTraderTypeState;
namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;
class ItemSpecialPropertiesGroup;

class DealSuccessIndicator final : public engine::Behaviour {
 public:
  DealSuccessIndicator() = default;
  DealSuccessIndicator(const DealSuccessIndicator& original);

  engine::Ref<engine::Slider> _slider;
  float _changeValueSpeed = 6.0f;  // per second

  // The new target, clamped to 0..1.
  void Redraw(float value);
  float Target() const { return _sliderTargetValue; }

 protected:
  void Update() override;

 private:
  float _sliderTargetValue = 0;
};

// One goods slot: the item with its count and rarity, the required-reputation and sold marks.
class ResourcesTradeGoodsElement final : public engine::Behaviour {
 public:
  static constexpr float kUnavailableAlpha = 0.35f;

  ResourcesTradeGoodsElement() = default;
  ResourcesTradeGoodsElement(const ResourcesTradeGoodsElement& original);

  engine::Ref<engine::Button> _button;
  engine::Ref<RewardElement> _rewardElement;
  engine::Ref<engine::Image> _selected;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::Text> _neededReputationLvlText;
  engine::Ref<engine::Text> _soldText;

  std::function<void(ResourcesTradeGoodsElement&)> Selected = [](ResourcesTradeGoodsElement&) {};
  std::function<void()> Deselected = [] {};

  void Setup(int index, const ResourcesTradersGoods& goods, const std::string& traderType,
             const ResourcesTraderResourcesTraderGoodsState& state);
  void Draw();
  void Select();
  void Deselect();
  void OnClick();
  bool IsSelected() const;

  int Index() const { return _index; }
  const ResourcesTradersGoods* Goods() const { return _goods; }
  const GameItemDef* RewardDef() const { return _rewardDef; }

 protected:
  void Awake() override;

 private:
  int _index = 0;
  const ResourcesTradersGoods* _goods = nullptr;
  std::string _traderType;
  const GameItemDef* _rewardDef = nullptr;
  int _count = 0;
  bool _isPurchased = false;
};

class GoodsStepScrollUI final : public engine::Behaviour {
 public:
  GoodsStepScrollUI() = default;
  GoodsStepScrollUI(const GoodsStepScrollUI& original);

  engine::Ref<engine::Button> _scrolLeftButton;
  engine::Ref<engine::Button> _scrolRightButton;
  std::vector<engine::Ref<ResourcesTradeGoodsElement>> _goodSlots;

  std::function<void()> CanBuyStateChanged = [] {};

  void Initialize(const std::string& traderType);
  void Redraw();
  void DeselectAll();
  void DrawSwitchButtons(int goodsCount);
  void OnSlotSelected(ResourcesTradeGoodsElement& slot);
  void OnSlotDeselected();
  void OnScrollLeftClick();
  void OnScrollRightClick();

  ResourcesTradeGoodsElement* SelectedSlot() const { return _selectedSlot.Get(); }
  int StartGoodsIndex() const { return _startGoodsIndex; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const std::vector<const ResourcesTradersGoods*>& Goods() const;
  void Reselect(int slotIndex);

  std::string _traderType;
  int _startGoodsIndex = 0;
  engine::Ref<ResourcesTradeGoodsElement> _selectedSlot;
};

// One payment cell: the trader type storage's stack at its position.
class ResourcesTraderInventoryElement final : public engine::Behaviour, public IStorageElementCell {
 public:
  ResourcesTraderInventoryElement() = default;
  ResourcesTraderInventoryElement(const ResourcesTraderInventoryElement& original);

  engine::Ref<UIGameItemTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _selectedImage;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::Text> _count;
  engine::Ref<ItemSpecialPropertiesGroup> _specialProperties;  // optional

  std::function<void(int)> Selected = [](int) {};
  std::function<void(int)> Deselected = [](int) {};
  std::function<void()> DragStarted = [] {};

  void Setup(const std::string& traderID, int elementIndex);
  void Redraw();
  void MoveToInventorySlot(IStoragableSlot& target) override;
  void TrySend(IGameItemReceiver& receiver);
  int ElementIndex() const { return _elementIndex; }
  // The stack at the cell's position.
  const GameItemsStack* Stack() const;

  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  UIGameItemTouchHandler* GetTouchHandler() override { return _touchHandler.Get(); }
  void SetSelected(bool value) override;
  void HideForDrag(bool hide) override;
  const GameItemDef* Item() const override { return _currItem; }
  bool IsSelected() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClick();

  std::string _traderID;
  int _elementIndex = 0;
  const GameItemDef* _currItem = nullptr;
  bool _hiddenForDrag = false;
};

class TradeStorageUI final : public engine::Behaviour {
 public:
  TradeStorageUI() = default;
  TradeStorageUI(const TradeStorageUI& original);

  std::vector<engine::Ref<ResourcesTraderInventoryElement>> _inventoryElements;
  engine::Ref<engine::Button> _splitButton;

  std::function<void()> AnyElementSelected = [] {};

  void Initialize(const std::string& traderID);
  void Redraw();
  void DeselectAll();
  bool HasEnyResource() const;
  void OnSelectSlot(int position);
  void OnDeselectSlot(int position);
  bool CanSplitStack() const;
  void SplitStack();
  int SelectedSlotIndex() const { return _selectedSlotIndex; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const ResourcesTraderTypeState* State() const;
  void UpdateSplitButton();

  std::string _traderID;
  int _selectedSlotIndex = -1;
};

// The trader type's live state, or none without a game core or a state of that type.
const ResourcesTraderTypeState* TraderTypeState(engine::World& world, const std::string& traderType);

}  // namespace cairn::ui
