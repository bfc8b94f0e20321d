/*
 * Draws a resource trader's goods as a short row that scrolls one place at a time, the stacks
 * lying in that trader's inventory as draggable cells, and a slider that eases towards a value.
 * The cells keep no copy of a stack: they look it up by trader type on each draw, and moves go out
 * as commands on ResourcesTraderModuleCmd. Taps travel up through callbacks that the parent views
 * hook onto their slots in OnEnable and replace with empty ones in OnDisable. Initialize has to
 * supply the trader type first, since lookups with an empty type find nothing. Selection is held
 * twice, as the child's highlight image and as the parent's slot or index, so both must change
 * together.
 */
#include "client/ui/items/trader_goods_views.h"

#include <algorithm>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/slider.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/resources_trader_module_cmd.h"

namespace cairn::ui {
namespace trader_goods {
namespace {

// Null when the world has no command facade, so callers test the result. Reads go through the
// module's arrow operator, as in (*traders)->GetGoods, while commands such as Swap are called on
// the module itself.
ResourcesTraderModuleCmd* Traders(engine::World& world) {
  Commands* commands = hud::Facade(world);
  return commands == nullptr ? nullptr : &MemberOf<ResourcesTraderModuleCmd>(*commands);
}

void Show(engine::Component* component, bool shown) {
  if (component != nullptr) component->GetGameObject().SetActive(shown);
}

// A null item also ends in the disabled branch, because dynamic_cast of a null pointer gives null.
// An emptied cell therefore loses its frame without a separate check by the caller.
void Rarity(engine::World& world, const GameItemDef* item, engine::Image* frame) {
  const IDefinitions* definitions = hud::Definitions(world);
  const auto* withId = dynamic_cast<const WithIdItemDef*>(item);
  if (frame == nullptr) return;
  if (definitions == nullptr || withId == nullptr) {
    frame->SetEnabled(false);
    return;
  }
  frame->SetEnabled(true);
  GameItemExtensions::SetupRarity(*definitions, *withId, frame);
}

}  // namespace
}  // namespace trader_goods

using trader_goods::Rarity;
using trader_goods::Traders;

// The result points into the module's own state, so callers here fetch it again for each use
// instead of storing it. Null covers three cases alike: no facade, an empty type and a type
// without state.
const ResourcesTraderTypeState* TraderTypeState(engine::World& world, const std::string& traderType) {
  ResourcesTraderModuleCmd* traders = Traders(world);
  if (traders == nullptr || traderType.empty()) return nullptr;
  try {
    return &(*traders)->GetTraderTypeState(traderType);
  } catch (const KeyNotFoundError&) {
    return nullptr;  // no trader of that type was ever made
  }
}

// ---------------------------------------------------------------- DealSuccessIndicator

DealSuccessIndicator::DealSuccessIndicator(const DealSuccessIndicator& original)
    : engine::Behaviour(original), _slider(original._slider), _changeValueSpeed(original._changeValueSpeed) {}

// Only stores the target; the slider itself moves in Update. Clamping keeps the target within 0 to
// 1, so 1.3 becomes 1.
void DealSuccessIndicator::Redraw(float value) { _sliderTargetValue = std::clamp(value, 0.0f, 1.0f); }

void DealSuccessIndicator::Update() {
  engine::Slider* slider = _slider.Get();
  if (slider == nullptr) return;
  const float v = slider->Value();
  // The slider covers this share of the remaining distance each frame. With speed 5 and a frame of
  // 0.02 s the share is 0.1, so from 0 towards 1 it goes to 0.1, then 0.19. The upper clamp stops
  // a long frame from overshooting the target.
  const float k = std::clamp(_changeValueSpeed * GetWorld().Time().DeltaTime(), 0.0f, 1.0f);
  slider->SetValue(v + (_sliderTargetValue - v) * k);
}

// ---------------------------------------------------------------- ResourcesTradeGoodsElement

ResourcesTradeGoodsElement::ResourcesTradeGoodsElement(const ResourcesTradeGoodsElement& original)
    : engine::Behaviour(original),
      _button(original._button),
      _rewardElement(original._rewardElement),
      _selected(original._selected),
      _rarityImage(original._rarityImage),
      _neededReputationLvlText(original._neededReputationLvlText),
      _soldText(original._soldText) {}

void ResourcesTradeGoodsElement::Awake() {
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { OnClick(); });
  if (GetComponent<HintTouchHandler>() == nullptr) GetGameObject().AddComponent<HintTouchHandler>();
}

// The index is the slot's place in the row, not the place in the goods list; the scroll code
// relies on that when it moves the pick. Count and purchase flag are copied, so a change in the
// trader's state shows only after another Setup, while the goods are kept as a pointer and must
// outlive their use here.
void ResourcesTradeGoodsElement::Setup(int index, const ResourcesTradersGoods& goods, const std::string& traderType,
                                       const ResourcesTraderResourcesTraderGoodsState& state) {
  _index = index;
  _goods = &goods;
  _traderType = traderType;
  _count = state.Count;
  _isPurchased = state.IsPurchased;
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  _rewardDef = definitions == nullptr ? nullptr : definitions->Get<GameItemDef>(state.Item.Value);
  HintTouchHandler* hint = GetComponent<HintTouchHandler>();
  // Setup does not count on Awake having added the handler, so it adds one itself when none is
  // found.
  if (hint == nullptr) hint = &GetGameObject().AddComponent<HintTouchHandler>();
  hint->Setup(_rewardDef, true);
  // Clears the highlight on every redraw of the row; GoodsStepScrollUI::Redraw puts it back on the
  // picked slot afterwards.
  Deselect();
  Draw();
}

void ResourcesTradeGoodsElement::Draw() {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  ResourcesTraderModuleCmd* traders = Traders(world);
  const int needed = _goods == nullptr ? 0 : _goods->ReputationStageRequired;
  // Goods that need stage 3 are locked at level 2 and open at level 3. Without the trader module
  // nothing counts as locked.
  const bool lowReputation =
      traders != nullptr && (*traders)->GetReputationLevel(WithIdItemHashName(std::string_view(_traderType))) < needed;
  if (engine::Text* mark = _neededReputationLvlText.Get()) {
    mark->GetGameObject().SetActive(lowReputation);
    if (lowReputation) mark->SetText(texts.LocalizeFormat("required_reputation_key", {FormatArg(needed)}));
  }
  if (engine::Text* sold = _soldText.Get()) {
    sold->GetGameObject().SetActive(_isPurchased);
    if (_isPurchased) sold->SetText(texts.Localize("resource_sold_key"));
  }
  if (RewardElement* reward = _rewardElement.Get(); reward != nullptr && _rewardDef != nullptr) {
    // Either reason alone dims the reward, and the two marks above are switched independently, so
    // goods can show as both locked and sold.
    reward->SetReward(*_rewardDef, _count, lowReputation || _isPurchased ? kUnavailableAlpha : 1.0f);
  }
  Rarity(world, _rewardDef, _rarityImage.Get());
}

void ResourcesTradeGoodsElement::Select() {
  if (engine::Image* highlight = _selected.Get()) highlight->SetEnabled(true);
}

void ResourcesTradeGoodsElement::Deselect() {
  if (engine::Image* highlight = _selected.Get()) highlight->SetEnabled(false);
}

// The highlight image's enabled flag is the only record of the selection in this element; without
// an image it never counts as selected.
bool ResourcesTradeGoodsElement::IsSelected() const {
  const engine::Image* highlight = _selected.Get();
  return highlight != nullptr && highlight->Enabled();
}

void ResourcesTradeGoodsElement::OnClick() {
  if (IsSelected()) {
    Deselect();
    Deselected();
  } else {
    Select();
    Selected(*this);
  }
}

// ---------------------------------------------------------------- GoodsStepScrollUI

GoodsStepScrollUI::GoodsStepScrollUI(const GoodsStepScrollUI& original)
    : engine::Behaviour(original),
      _scrolLeftButton(original._scrolLeftButton),
      _scrolRightButton(original._scrolRightButton),
      _goodSlots(original._goodSlots) {}

void GoodsStepScrollUI::Awake() {
  if (engine::Button* left = _scrolLeftButton.Get()) left->OnClick().AddListener([this] { OnScrollLeftClick(); });
  if (engine::Button* right = _scrolRightButton.Get()) right->OnClick().AddListener([this] { OnScrollRightClick(); });
}

void GoodsStepScrollUI::OnEnable() {
  for (const engine::Ref<ResourcesTradeGoodsElement>& ref : _goodSlots) {
    ResourcesTradeGoodsElement* slot = ref.Get();
    if (slot == nullptr) continue;
    slot->Selected = [this](ResourcesTradeGoodsElement& tapped) { OnSlotSelected(tapped); };
    slot->Deselected = [this] { OnSlotDeselected(); };
  }
}

void GoodsStepScrollUI::OnDisable() {
  for (const engine::Ref<ResourcesTradeGoodsElement>& ref : _goodSlots) {
    ResourcesTradeGoodsElement* slot = ref.Get();
    if (slot == nullptr) continue;
    // Empty lambdas rather than nothing, because the slot's OnClick calls both callbacks without
    // testing them. They also drop the captured pointer to this view.
    slot->Selected = [](ResourcesTradeGoodsElement&) {};
    slot->Deselected = [] {};
  }
}

// Goods are stored under the trader's id, not its type, so the type's state is read first to get
// the id.
const std::vector<const ResourcesTradersGoods*>& GoodsStepScrollUI::Goods() const {
  // The function returns a reference, so the empty answer needs a list that outlives the call.
  static const std::vector<const ResourcesTradersGoods*> none;
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  const ResourcesTraderTypeState* state = TraderTypeState(GetWorld(), _traderType);
  if (traders == nullptr || state == nullptr) return none;
  try {
    return (*traders)->GetGoods(state->TraderId);
  } catch (const KeyNotFoundError&) {
    return none;  // a trader without goods
  }
}

// The type is stored before the pick is made because Goods() looks it up. The pick in turn comes
// before Redraw, which highlights whatever slot is picked.
void GoodsStepScrollUI::Initialize(const std::string& traderType) {
  _traderType = traderType;
  _startGoodsIndex = 0;
  // With no goods nothing is picked: a picked empty slot would send the purchase check after
  // goods that do not exist.
  _selectedSlot = nullptr;
  if (!_goodSlots.empty() && !Goods().empty()) _selectedSlot = _goodSlots.front();
  Redraw();
}

void GoodsStepScrollUI::Redraw() {
  const std::vector<const ResourcesTradersGoods*>& goods = Goods();
  const ResourcesTraderTypeState* state = TraderTypeState(GetWorld(), _traderType);
  for (std::size_t i = 0; i < _goodSlots.size(); ++i) {
    ResourcesTradeGoodsElement* slot = _goodSlots[i].Get();
    if (slot == nullptr) continue;
    // Slot i shows the goods at the scroll offset plus i. With offset 1, four slots and six goods,
    // slot 0 shows goods 1 and slot 3 shows goods 4. A slot past the end of the list, or whose
    // goods have no state, is hidden.
    const std::size_t index = static_cast<std::size_t>(_startGoodsIndex) + i;
    const ResourcesTraderResourcesTraderGoodsState* goodsState =
        index < goods.size() && state != nullptr ? state->Goods.Find(WithIdItemHashName(std::string_view(goods[index]->Id)))
                                                 : nullptr;
    slot->GetGameObject().SetActive(goodsState != nullptr);
    if (goodsState != nullptr) slot->Setup(static_cast<int>(i), *goods[index], _traderType, *goodsState);
  }
  DrawSwitchButtons(static_cast<int>(goods.size()));
  // Has to follow the loop, since each Setup in it switches the slot's highlight off.
  if (ResourcesTradeGoodsElement* selected = _selectedSlot.Get()) selected->Select();
}

void GoodsStepScrollUI::DeselectAll() {
  for (const engine::Ref<ResourcesTradeGoodsElement>& ref : _goodSlots) {
    if (ResourcesTradeGoodsElement* slot = ref.Get()) slot->Deselect();
  }
  _selectedSlot = nullptr;
}

// The arrows appear only when the goods outnumber the slots. With four slots and six goods, offset
// 0 allows only right (4 < 6), offset 1 allows both, and offset 2 allows only left, because 2 + 4
// is no longer below 6.
void GoodsStepScrollUI::DrawSwitchButtons(int goodsCount) {
  const int slots = static_cast<int>(_goodSlots.size());
  const bool shown = slots < goodsCount;
  engine::Button* left = _scrolLeftButton.Get();
  engine::Button* right = _scrolRightButton.Get();
  trader_goods::Show(left, shown);
  trader_goods::Show(right, shown);
  if (left != nullptr) left->SetInteractable(_startGoodsIndex > 0);
  if (right != nullptr) right->SetInteractable(_startGoodsIndex + slots < goodsCount);
}

// Needs at least one slot, or the clamp would get an upper bound of -1. The scroll handlers ensure
// this by calling it only while a slot is picked.
void GoodsStepScrollUI::Reselect(int slotIndex) {
  if (ResourcesTradeGoodsElement* selected = _selectedSlot.Get()) selected->Deselect();
  const int last = static_cast<int>(_goodSlots.size()) - 1;
  // The clamp keeps the pick inside the row. With four slots, a pick in slot 3 scrolled left asks
  // for slot 4 and stays on 3, which now shows different goods; this is one reason the handlers
  // raise CanBuyStateChanged after scrolling.
  _selectedSlot = _goodSlots[static_cast<std::size_t>(std::clamp(slotIndex, 0, last))];
  if (ResourcesTradeGoodsElement* selected = _selectedSlot.Get()) selected->Select();
}

void GoodsStepScrollUI::OnScrollLeftClick() {
  if (_startGoodsIndex <= 0) return;
  --_startGoodsIndex;
  Redraw();
  // The goods moved one place towards the end, so does the pick.
  if (ResourcesTradeGoodsElement* selected = _selectedSlot.Get()) Reselect(selected->Index() + 1);
  CanBuyStateChanged();
}

void GoodsStepScrollUI::OnScrollRightClick() {
  // Stops once the last goods are in view. This repeats the arrow's own limit against the current
  // list, which may have changed since the arrows were drawn.
  if (_startGoodsIndex + static_cast<int>(_goodSlots.size()) >= static_cast<int>(Goods().size())) return;
  ++_startGoodsIndex;
  Redraw();
  // The mirror of scrolling left: the goods moved one place towards the front, so a pick in slot 2
  // follows to slot 1, and a pick in slot 0 stays there.
  if (ResourcesTradeGoodsElement* selected = _selectedSlot.Get()) Reselect(selected->Index() - 1);
  CanBuyStateChanged();
}

void GoodsStepScrollUI::OnSlotSelected(ResourcesTradeGoodsElement& slot) {
  DeselectAll();
  _selectedSlot = &slot;
  CanBuyStateChanged();
}

// The pick is cleared before the notification, so a listener that reads it finds none.
void GoodsStepScrollUI::OnSlotDeselected() {
  _selectedSlot = nullptr;
  CanBuyStateChanged();
}

// ---------------------------------------------------------------- ResourcesTraderInventoryElement

ResourcesTraderInventoryElement::ResourcesTraderInventoryElement(const ResourcesTraderInventoryElement& original)
    : engine::Behaviour(original),
      _touchHandler(original._touchHandler),
      _icon(original._icon),
      _selectedImage(original._selectedImage),
      _rarityImage(original._rarityImage),
      _count(original._count),
      _specialProperties(original._specialProperties) {}

void ResourcesTraderInventoryElement::OnEnable() {
  UIGameItemTouchHandler* touch = _touchHandler.Get();
  if (touch == nullptr) return;
  // Clearing first keeps listeners from piling up when the cell is enabled again, as a doubled
  // drop listener would send the same move twice.
  touch->ClearEvents();
  // Sending is registered ahead of the redraw listener on the same event below. If listeners run
  // in the order they were added, that redraw already shows the result of the move.
  touch->DragEndHitted.AddListener([this](const GameItemDef*, IGameItemReceiver*, IGameItemReceiver* receiver) {
    if (receiver != nullptr) TrySend(*receiver);
  });
  touch->DragStartedEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) { DragStarted(); });
  touch->OneClickPointerUpEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) { OnClick(); });
  touch->DragEndedNotHittedEvent.AddListener([this](IGameItemReceiver*) { Redraw(); });
  touch->DragEndHitted.AddListener([this](const GameItemDef*, IGameItemReceiver*, IGameItemReceiver*) { Redraw(); });
}

void ResourcesTraderInventoryElement::OnDisable() {
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) touch->ClearEvents();
}

// Despite its name, traderID holds the trader type: it is the key given to TraderTypeState, and
// differs from the TraderId kept inside that state.
void ResourcesTraderInventoryElement::Setup(const std::string& traderID, int elementIndex) {
  _traderID = traderID;
  _elementIndex = elementIndex;
  // Switched off directly instead of through SetSelected, so no Deselected callback is raised;
  // TradeStorageUI::Initialize has already reset its own index by then.
  if (engine::Image* highlight = _selectedImage.Get()) highlight->SetEnabled(false);
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) {
    touch->SetEnabled(true);
    touch->Clear();
  }
  Redraw();
}

// Null for an unknown trader or an index outside the inventory; an existing but empty stack is
// still returned, so callers check IsEmpty too. The pointer leads into the trader's inventory and
// is meant for immediate use, as a move can change what lies there.
const GameItemsStack* ResourcesTraderInventoryElement::Stack() const {
  const ResourcesTraderTypeState* state = TraderTypeState(GetWorld(), _traderID);
  if (state == nullptr || _elementIndex < 0 || _elementIndex >= static_cast<int>(state->Inventory.Stacks.size())) return nullptr;
  return &state->Inventory.Stacks[static_cast<std::size_t>(_elementIndex)];
}

void ResourcesTraderInventoryElement::Redraw() {
  const GameItemsStack* stack = Stack();
  const bool empty = stack == nullptr || stack->IsEmpty();
  const GameItemDef* item = empty ? nullptr : stack->Item();
  engine::Image* icon = _icon.Get();
  engine::Text* count = _count.Get();
  if (empty) {
    if (icon != nullptr) icon->GetGameObject().SetActive(false);
    if (count != nullptr) count->GetGameObject().SetActive(false);
  } else {
    if (icon != nullptr) {
      // A redraw in the middle of a drag must not bring the icon back under the dragged copy.
      // HideForDrag(false) only enables the image again, so an object deactivated here returns
      // with the next Redraw after the flag is cleared.
      icon->GetGameObject().SetActive(!_hiddenForDrag);
      icon->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), item));
    }
    if (count != nullptr) {
      count->GetGameObject().SetActive(!_hiddenForDrag);
      count->SetText(IntToStringCacher::GetString(GetWorld(), stack->Count));
    }
  }
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SetupProperties(empty ? nullptr : stack);
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) touch->Configure(this, item, nullptr, nullptr);
  // Remembered for OnClick, which ignores taps on a cell without an item, and for HideForDrag.
  _currItem = item;
  Rarity(GetWorld(), item, _rarityImage.Get());
}

// Trader cells are always accepted, since that is a rearrangement within the inventory. Any other
// sender must be a storage slot, and then the trader's rules decide.
bool ResourcesTraderInventoryElement::CanReceive(IGameItemReceiver& sender) {
  if (dynamic_cast<ResourcesTraderInventoryElement*>(&sender) != nullptr) return true;
  auto* slot = dynamic_cast<IStoragableSlot*>(&sender);
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  if (slot == nullptr || traders == nullptr || TraderTypeState(GetWorld(), _traderID) == nullptr) return false;
  // The read tells the trader's speech line whether the resource is taken.
  return (*traders)->CanReceive(slot->StorageIndex(), slot->IndexOfStack(), WithIdItemHashName(std::string_view(_traderID)));
}

void ResourcesTraderInventoryElement::ReceiveGameItem(IGameItemReceiver& sender) {
  if (!CanReceive(sender)) return;
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  if (traders == nullptr) return;
  const WithIdItemHashName type{std::string_view(_traderID)};
  if (auto* cell = dynamic_cast<ResourcesTraderInventoryElement*>(&sender)) {
    // A drop on the cell itself sends no command. Both indexes are taken as positions in this
    // cell's trader type, the dragged cell first.
    if (cell != this) traders->Swap(type, cell->_elementIndex, _elementIndex);
  } else if (auto* slot = dynamic_cast<IStoragableSlot*>(&sender)) {
    traders->SwapFromStorage(slot->StorageIndex(), slot->IndexOfStack(), type, _elementIndex);
  }
}

// The opposite direction to SwapFromStorage: the storage address comes first, then the trader's
// cell. It makes no acceptance check of its own.
void ResourcesTraderInventoryElement::MoveToInventorySlot(IStoragableSlot& target) {
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  if (traders == nullptr) return;
  traders->MoveToStorage(target.StorageIndex(), target.IndexOfStack(), WithIdItemHashName(std::string_view(_traderID)),
                         _elementIndex);
}

// The sender only asks and hands itself over; the receiver issues the command. This lets one drop
// path serve both trader cells and other receivers.
void ResourcesTraderInventoryElement::TrySend(IGameItemReceiver& receiver) {
  if (receiver.CanReceive(*this)) receiver.ReceiveGameItem(*this);
}

void ResourcesTraderInventoryElement::OnClick() {
  if (_currItem != nullptr) SetSelected(!IsSelected());
}

// The callback is raised on every call, even when the value does not change. TradeStorageUI
// depends on it, because its index is reset by Deselected.
void ResourcesTraderInventoryElement::SetSelected(bool value) {
  if (engine::Image* highlight = _selectedImage.Get()) highlight->SetEnabled(value);
  if (value) Selected(_elementIndex);
  else Deselected(_elementIndex);
}

bool ResourcesTraderInventoryElement::IsSelected() const {
  const engine::Image* highlight = _selectedImage.Get();
  return highlight != nullptr && highlight->Enabled();
}

void ResourcesTraderInventoryElement::HideForDrag(bool hide) {
  // Kept as a flag so that a Redraw during the drag leaves the icon and count hidden.
  _hiddenForDrag = hide;
  if (engine::Image* icon = _icon.Get()) icon->SetEnabled(!hide);
  // An empty cell has no rarity frame to bring back, hence the extra test for an item.
  if (engine::Image* rarity = _rarityImage.Get()) rarity->SetEnabled(!hide && _currItem != nullptr);
  if (engine::Text* count = _count.Get()) count->SetEnabled(!hide);
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SwitchVisibility(!hide);
}

// ---------------------------------------------------------------- TradeStorageUI

TradeStorageUI::TradeStorageUI(const TradeStorageUI& original)
    : engine::Behaviour(original), _inventoryElements(original._inventoryElements), _splitButton(original._splitButton) {}

void TradeStorageUI::Awake() {
  if (engine::Button* split = _splitButton.Get()) split->OnClick().AddListener([this] { SplitStack(); });
}

void TradeStorageUI::OnEnable() {
  for (const engine::Ref<ResourcesTraderInventoryElement>& ref : _inventoryElements) {
    ResourcesTraderInventoryElement* cell = ref.Get();
    if (cell == nullptr) continue;
    cell->Selected = [this](int position) { OnSelectSlot(position); };
    cell->Deselected = [this](int position) { OnDeselectSlot(position); };
    // Starting a drag drops the current selection, which also hides the split button through
    // OnDeselectSlot.
    cell->DragStarted = [this] { DeselectAll(); };
  }
}

void TradeStorageUI::OnDisable() {
  for (const engine::Ref<ResourcesTraderInventoryElement>& ref : _inventoryElements) {
    ResourcesTraderInventoryElement* cell = ref.Get();
    if (cell == nullptr) continue;
    cell->Selected = [](int) {};
    cell->Deselected = [](int) {};
    cell->DragStarted = [] {};
  }
}

const ResourcesTraderTypeState* TradeStorageUI::State() const { return TraderTypeState(GetWorld(), _traderID); }

// Cells beyond the inventory's size are hidden: with 12 cells and 8 stacks, cells 0 to 7 are set
// up and the rest switched off. An unknown trader counts as size 0 and hides them all.
void TradeStorageUI::Initialize(const std::string& traderID) {
  _traderID = traderID;
  _selectedSlotIndex = -1;
  const ResourcesTraderTypeState* state = State();
  const std::size_t positions = state == nullptr ? 0 : state->Inventory.Stacks.size();
  for (std::size_t i = 0; i < _inventoryElements.size(); ++i) {
    ResourcesTraderInventoryElement* cell = _inventoryElements[i].Get();
    if (cell == nullptr) continue;
    cell->GetGameObject().SetActive(i < positions);
    if (i < positions) cell->Setup(traderID, static_cast<int>(i));
  }
  Redraw();
}

void TradeStorageUI::Redraw() {
  for (const engine::Ref<ResourcesTraderInventoryElement>& ref : _inventoryElements) {
    ResourcesTraderInventoryElement* cell = ref.Get();
    if (cell != nullptr && cell->GetGameObject().ActiveSelf()) cell->Redraw();
  }
  UpdateSplitButton();
}

void TradeStorageUI::UpdateSplitButton() {
  if (engine::Button* split = _splitButton.Get()) split->GetGameObject().SetActive(CanSplitStack());
}

// Does not touch the index itself: SetSelected(false) raises the cell's Deselected, and
// OnDeselectSlot sets the index to -1. That works only while the callbacks from OnEnable are in
// place. With nothing selected it returns at once.
void TradeStorageUI::DeselectAll() {
  if (_selectedSlotIndex < 0 || _selectedSlotIndex >= static_cast<int>(_inventoryElements.size())) return;
  if (ResourcesTraderInventoryElement* cell = _inventoryElements[static_cast<std::size_t>(_selectedSlotIndex)].Get()) {
    cell->SetSelected(false);
  }
}

bool TradeStorageUI::HasEnyResource() const {
  const ResourcesTraderTypeState* state = State();
  return state != nullptr &&
         std::any_of(state->Inventory.Stacks.begin(), state->Inventory.Stacks.end(), [](const GameItemsStack& s) { return !s.IsEmpty(); });
}

// The new index must be written after DeselectAll. With cell 2 selected and cell 5 tapped,
// deselecting 2 sets the index to -1 and only then does it become 5; the other way round, cell 5
// would be deselected.
void TradeStorageUI::OnSelectSlot(int position) {
  DeselectAll();
  _selectedSlotIndex = position;
  UpdateSplitButton();
  AnyElementSelected();
}

void TradeStorageUI::OnDeselectSlot(int) {
  _selectedSlotIndex = -1;
  UpdateSplitButton();
}

bool TradeStorageUI::CanSplitStack() const {
  const ResourcesTraderTypeState* state = State();
  // The index is checked against both the cells and the stacks, because the two lists can differ
  // in length and the stacks are read by it below.
  if (state == nullptr || _selectedSlotIndex < 0 || _selectedSlotIndex >= static_cast<int>(_inventoryElements.size()) ||
      _selectedSlotIndex >= static_cast<int>(state->Inventory.Stacks.size())) {
    return false;
  }
  // Splitting needs something to divide and somewhere to put it: a stack of 5 with one free
  // position qualifies, a single item or a full inventory does not.
  return state->Inventory.Stacks[static_cast<std::size_t>(_selectedSlotIndex)].Count > 1 &&
         state->Inventory.GetFreeStacksCount() > 0;
}

void TradeStorageUI::SplitStack() {
  ResourcesTraderModuleCmd* traders = Traders(GetWorld());
  if (traders == nullptr || !CanSplitStack()) return;
  // The copy keeps the command and the deselection on the same cell even if the selection changes
  // between them. CanSplitStack has already confirmed that it is in range.
  const int position = _selectedSlotIndex;
  traders->Separate(_traderID, position);
  // Deselecting resets the index through the callback, so the Redraw that follows shows the
  // divided stacks with the split button hidden.
  if (ResourcesTraderInventoryElement* cell = _inventoryElements[static_cast<std::size_t>(position)].Get()) cell->SetSelected(false);
  Redraw();
}

}  // namespace cairn::ui
