/*
 * Draws the stacks of one work bench and turns drops on its slots into work bench commands. A slot
 * is bound by Setup or SetupResult to a factory id and an index, and from then on each refresh
 * reads the bench state anew through State(), so nothing about the bench is cached except the last
 * drawn item and a few flags. Drags leave through TrySend, which asks the receiver first; drops
 * arrive in Receive, which picks a command by the kind of sender and the direction. The comparer
 * follows the same pattern: Setup binds it to a factory and UpdateState redraws it from the
 * running recipe.
 */
#include "client/ui/craft/work_bench_slot.h"

#include <cstdio>
#include <typeinfo>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_interfaces.h"

namespace cairn::ui {
namespace {

// An empty reference is skipped, which is what lets optional objects such as the durability bar be
// left unset.
void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void ShowObjects(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const engine::Ref<engine::GameObject>& object : objects) ShowObject(object, shown);
}

// A null item fails the cast just like an item without an id, so passing null is the way to hide
// the frame. The frame's object is switched on before SetupRarity draws into it.
void DrawRarity(engine::World& world, engine::Image* frame, const GameItemDef* item) {
  if (frame == nullptr) return;
  const auto* withId = dynamic_cast<const WithIdItemDef*>(item);
  GameCore* core = GameCore::Instance(world);
  if (withId != nullptr && core != nullptr) {
    frame->GetGameObject().SetActive(true);
    GameItemExtensions::SetupRarity(*core->GetDefinitions(), *withId, frame);
  } else {
    frame->GetGameObject().SetActive(false);
  }
}

// Gives null both when there is no game core and when the id is not among the definitions, so
// callers have one case to test.
const GameItemDef* ItemById(engine::World& world, const std::string& id) {
  GameCore* core = GameCore::Instance(world);
  const GameItemDef* item = nullptr;
  if (core == nullptr || !core->GetDefinitions()->TryGetValue<GameItemDef>(id, item)) return nullptr;
  return item;
}

}  // namespace

// ---------------------------------------------------------------- the slot

RefineryItemTouchHandler::RefineryItemTouchHandler(const RefineryItemTouchHandler& original)
    : engine::Behaviour(original),
      _touchHandler(original._touchHandler),
      _icon(original._icon),
      _rarityIcon(original._rarityIcon),
      _durabilityImage(original._durabilityImage),
      _durabilityGo(original._durabilityGo),
      _count(original._count),
      _activeWhenImageActive(original._activeWhenImageActive),
      _emptyHandlerObjects(original._emptyHandlerObjects),
      _lockIcons(original._lockIcons),
      _dropProbabilityText(original._dropProbabilityText),
      _gradient(original._gradient),
      _specialProperties(original._specialProperties) {}

UIGameItemTouchHandler* RefineryItemTouchHandler::GetTouchHandler() { return _touchHandler.Get(); }

std::string RefineryItemTouchHandler::DropChanceText(float chance) {
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", static_cast<double>(chance) * 100.0);
  return text;
}

Commands* RefineryItemTouchHandler::Facade() const { return reach::Facade(const_cast<RefineryItemTouchHandler*>(this)->GetWorld()); }

// Looked up on each call instead of being kept, so a slot follows the bench's present state.
// Callers must handle null, which is certain when there is no facade.
const WorkBenchStateWrapper* RefineryItemTouchHandler::State() const {
  const Commands* commands = Facade();
  return commands == nullptr ? nullptr : MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_factoryId);
}

// Old listeners are dropped before a new one is added. Without that, a second Setup would leave
// two listeners and one drop would be sent twice.
void RefineryItemTouchHandler::ResetTouchHandler(bool enabled) {
  UIGameItemTouchHandler* touch = _touchHandler.Get();
  if (touch == nullptr) return;
  touch->Clear();
  touch->ClearEvents();
  if (enabled) {
    // The listener holds a plain pointer to this slot, and of the three event arguments it needs
    // just the last, the receiver under the pointer.
    touch->DragEndHitted.AddListener([this](const GameItemDef*, IGameItemReceiver*, IGameItemReceiver* receiver) { TrySend(receiver); });
  }
  touch->SetEnabled(enabled);
}

void RefineryItemTouchHandler::Setup(engine::World&, int32_t factoryId, int32_t elementIndex) {
  _isResultStack = false;
  _factoryId = factoryId;
  _elementIndex = elementIndex;
  ResetTouchHandler(true);
  _isActive = true;
  const WorkBenchStateWrapper* state = State();
  // Indices 0 and 1 are ingredients, so the fuel slot at 2 is never hidden here. On a bench with
  // one ingredient, slot 0 stays (0 < 1) and slot 1 is hidden, unless it still holds a stack,
  // which must remain reachable.
  if (state != nullptr && elementIndex < 2 && elementIndex >= state->GetMaxIngredientsCount() &&
      state->Items().GetAt(elementIndex).IsEmpty()) {
    _isActive = false;
  }
  GetGameObject().SetActive(_isActive);
  ShowObject(_durabilityGo, false);
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->Hide();
  UpdateInfoAsStack();
}

void RefineryItemTouchHandler::SetupResult(engine::World&, int32_t factoryId, int32_t resultSlotIndex) {
  _isResultStack = true;
  _factoryId = factoryId;
  _resultSlotIndex = resultSlotIndex;
  _elementIndex = 0;
  // Dragging starts switched off; UpdateInfoAsResult turns it on once it finds an unlocked result
  // on a dismantling bench.
  ResetTouchHandler(false);
  _hintTouchHandler = GetGameObject().GetComponent<HintTouchHandler>();
  // The hint component is added on demand, so a template need not carry one, and a repeated
  // SetupResult reuses the one already there.
  if (!_hintTouchHandler) _hintTouchHandler = &GetGameObject().AddComponent<HintTouchHandler>();
  _hintTouchHandler->Setup(nullptr, false);
  UpdateInfoAsResult();
}

void RefineryItemTouchHandler::UpdateInfo() {
  if (_isResultStack) UpdateInfoAsResult();
  else UpdateInfoAsStack();
}

void RefineryItemTouchHandler::ShowIconAndCount(bool shown) {
  if (engine::Text* count = _count.Get()) {
    count->GetGameObject().SetActive(shown);
    count->SetEnabled(shown);
  }
  if (engine::Image* icon = _icon.Get()) {
    icon->GetGameObject().SetActive(shown);
    icon->SetEnabled(shown);
  }
}

// The fill argument counts only when there is no stack to read the durability from. With coloured
// false the bar keeps the colour it already has.
void RefineryItemTouchHandler::DrawDurability(const GameItemsStack* stack, float fill, bool coloured) {
  ShowObject(_durabilityGo, true);
  if (engine::Image* bar = _durabilityImage.Get()) {
    const float value = stack != nullptr ? stack->DurabilityNormalized() : fill;
    bar->SetFillAmount(value);
    if (coloured) bar->SetColor(_gradient.Evaluate(value));
  }
}

void RefineryItemTouchHandler::UpdateInfoAsStack() {
  ShowObject(_durabilityGo, false);
  const WorkBenchStateWrapper* state = State();
  UIGameItemTouchHandler* touch = _touchHandler.Get();
  // Static because its address is handed to the touch handler and the properties below, so it has
  // to outlive this call when the bench has no state.
  static const GameItemsStack kEmpty;
  const GameItemsStack& stack = state == nullptr ? kEmpty : state->Items().GetAt(_elementIndex);
  if (stack.IsEmpty()) {
    ShowObjects(_emptyHandlerObjects, true);
    ShowIconAndCount(false);
    SetSameActiveObjects(false, 0);
  } else {
    ShowObjects(_emptyHandlerObjects, false);
    // A refresh may arrive while this slot's item is being dragged. The flag set by HideForDrag
    // keeps the icon and count from popping back in the slot during the drag.
    const bool hiding = _hiddenForDrag;
    ShowIconAndCount(!hiding);
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), stack.Item()));
    // A single item shows no number: a count of 1 gives an empty text, 5 gives "5".
    if (engine::Text* count = _count.Get()) count->SetText(stack.Count > 1 ? std::to_string(stack.Count) : std::string());
    SetSameActiveObjects(!hiding, 0);
    if (dynamic_cast<const IDurabityble*>(stack.Item()) != nullptr && _durabilityGo) DrawDurability(&stack, 1.0f, false);
  }
  if (touch != nullptr) touch->Configure(this, stack.IsEmpty() ? nullptr : stack.Item(), nullptr, &stack);
  DrawRarity(GetWorld(), _rarityIcon.Get(), stack.IsEmpty() ? nullptr : stack.Item());
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SetupProperties(&stack);
  // This is what Item() answers, and so what another receiver's CanReceive judges when this slot
  // is the sender.
  _currItem = stack.IsEmpty() ? nullptr : stack.Item();
}

// The slot is first blanked and then built up again, so leaving early for a missing state shows an
// empty slot and not the previous content. After that there are three outcomes: a real stack, a
// preview of a recipe's product, or nothing.
void RefineryItemTouchHandler::UpdateInfoAsResult() {
  engine::World& world = GetWorld();
  ShowObject(_durabilityGo, false);
  ShowIconAndCount(false);
  SetSameActiveObjects(false, 0);
  const WorkBenchStateWrapper* state = State();
  if (state == nullptr) return;
  const GameItemsStack& stack = state->Results().GetAt(_resultSlotIndex);
  if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->Setup(stack.IsEmpty() ? nullptr : stack.Item(), true);

  _isLocked = state->IsResultSlotLocked(_resultSlotIndex);
  for (const engine::Ref<engine::Image>& lock : _lockIcons) {
    if (engine::Image* image = lock.Get()) image->SetEnabled(_isLocked);
  }

  const RecipeDef* recipe = state->RecipeDef();
  // With no craft running, the recipe that the present ingredients would start is used, so the
  // preview and the chance appear before the craft begins.
  if (recipe == nullptr) recipe = state->GetRecipeFromItemsAndWorkBench();
  // Slots past the recipe's products get nothing: with two products, indices 0 and 1 pass and 2
  // does not.
  const bool toSlot = recipe != nullptr && _resultSlotIndex < static_cast<int32_t>(recipe->Products.size());
  // Listeners hear about changes only, not about each refresh. The function is tested before the
  // call because calling an empty std::function throws.
  if (toSlot != _isRecipeInProcessToSlot) {
    _isRecipeInProcessToSlot = toSlot;
    if (OnChangeRecipeInProcessEvent) OnChangeRecipeInProcessEvent();
  }
  if (engine::Text* chance = _dropProbabilityText.Get()) {
    chance->SetEnabled(_isRecipeInProcessToSlot);
    chance->SetText(_isRecipeInProcessToSlot
                        ? DropChanceText(state->GetDropToResultSlotProbability(WithIdItemHashName::FromWithIdItemItem(*recipe), _resultSlotIndex))
                        : std::string());
  }
  // Drawn from the stack first; for an empty slot this hides the frame, and the preview below may
  // show it again for the product.
  DrawRarity(world, _rarityIcon.Get(), stack.IsEmpty() ? nullptr : stack.Item());
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->Hide();

  engine::Image* icon = _icon.Get();
  if (!stack.IsEmpty()) {
    if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->SetupForStack(&stack, true);
    ShowIconAndCount(true);
    if (icon != nullptr) {
      icon->SetColor(_isLocked ? kIconColorNoFuel : engine::Color::White());
      icon->SetSprite(GameItemExtensions::LoadIcon(world, stack.Item()));
    }
    if (engine::Text* count = _count.Get()) count->SetText(stack.Count > 1 ? std::to_string(stack.Count) : std::string());
    SetSameActiveObjects(true, 0);
    UIGameItemTouchHandler* touch = _touchHandler.Get();
    const bool draggable = !_isLocked && state->IsParsingFactory();
    if (touch != nullptr) {
      // The handler is reset only when the answer differs, so ordinary refreshes do not remove and
      // re-add the drop listener.
      if (touch->Enabled() != draggable) ResetTouchHandler(draggable);
      touch->Configure(this, stack.Item(), nullptr, &stack);
    }
    if (dynamic_cast<const IDurabityble*>(stack.Item()) != nullptr && _durabilityGo) DrawDurability(&stack, 1.0f, true);
    if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SetupProperties(&stack);
    // A real stack wins over the preview, and leaving here also keeps the drag that was just
    // enabled from being switched off at the end.
    return;
  }
  // The flag equals toSlot at this point, so recipe is not null and the result index lies within
  // its products; at() below relies on that.
  if (_isRecipeInProcessToSlot) {
    // A preview of what the recipe makes here, dimmed while it is only pending or locked.
    const bool dimmed = state->RecipeDef() == nullptr || _isLocked;
    if (icon != nullptr) {
      icon->SetColor(dimmed ? kIconColorNoFuel : engine::Color::White());
      icon->GetGameObject().SetActive(true);
      icon->SetEnabled(true);
    }
    SetSameActiveObjects(true, 0);
    const GameItemDef* product = ItemById(world, recipe->Products.at(static_cast<std::size_t>(_resultSlotIndex)).first);
    if (product != nullptr) {
      if (icon != nullptr) icon->SetSprite(GameItemExtensions::LoadIcon(world, product));
      DrawRarity(world, _rarityIcon.Get(), product);
      if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SetupUnknownProperties(*product);
      if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->Setup(product, true);
      if (dynamic_cast<const IDurabityble*>(product) != nullptr && _durabilityGo) {
        const GameItemsStack* processed = nullptr;
        const FactoryDef* def = state->Def();
        // Where the bench carries wear over to the product, the preview borrows the durability of
        // the first durable ingredient. If an axe at 0.4 goes in, the bar shows 0.4 in its
        // gradient colour; with no such ingredient or bench it is drawn full and uncoloured.
        if (def != nullptr && def->SaveDurability) {
          for (int32_t i = 0; i < static_cast<int32_t>(state->Items().GetAllElements().size()) && processed == nullptr; ++i) {
            const GameItemsStack& s = state->Items().GetAt(i);
            if (!s.IsEmpty() && dynamic_cast<const IDurabityble*>(s.Item()) != nullptr) processed = &s;
          }
        }
        DrawDurability(processed, 1.0f, processed != nullptr);
      }
    }
  }
  // Nothing real lies in the slot here, so a drag left enabled by an earlier stack is taken away.
  if (UIGameItemTouchHandler* touch = _touchHandler.Get(); touch != nullptr && touch->Enabled()) ResetTouchHandler(false);
}

// The event is raised even if nothing changes. The first object stands for the whole list: if it
// is missing or already has the wanted state, no object is switched. The offset skips leading
// entries, so with three objects and offset 1 just the second and third change.
void RefineryItemTouchHandler::SetSameActiveObjects(bool value, int offset) {
  _sameActiveObjectEnabled = value;
  SameActiveObjectsEnabledChanged.Invoke(value);
  if (_activeWhenImageActive.empty()) return;
  engine::GameObject* first = _activeWhenImageActive.front().Get();
  if (first == nullptr || first->ActiveSelf() == value) return;
  for (std::size_t i = static_cast<std::size_t>(offset); i < _activeWhenImageActive.size(); ++i) {
    ShowObject(_activeWhenImageActive[i], value);
  }
}

// While its item is dragged the slot looks empty, mark included, though the bench still holds the
// stack until a command moves it.
void RefineryItemTouchHandler::HideForDrag(bool val) {
  _hiddenForDrag = val;
  SetSameActiveObjects(!val, 0);
  ShowIconAndCount(!val);
  if (ItemSpecialPropertiesGroup* properties = _specialProperties.Get()) properties->SwitchVisibility(!val);
  ShowObjects(_emptyHandlerObjects, val);
}

// An inventory cell goes straight to the bench's own check. Other senders must be a different
// slot, and then a result slot refuses. The result test does not cover cells, because Receive
// handles a cell on a result slot before it asks here.
bool RefineryItemTouchHandler::CanReceive(IGameItemReceiver& sender) {
  if (dynamic_cast<InventoryElement*>(&sender) == nullptr) {
    auto* slot = dynamic_cast<RefineryItemTouchHandler*>(&sender);
    if (slot == nullptr || slot == this || _isResultStack) return false;
  }
  const WorkBenchStateWrapper* state = State();
  return state != nullptr && state->CanReceive(sender.Item(), _elementIndex);
}

// The flag gives the direction: true for an item dropped onto this slot, false when this slot's
// content goes to a storage cell. The result branch comes before CanReceive, since collecting a
// result does not depend on what the slot could take in.
void RefineryItemTouchHandler::Receive(IGameItemReceiver* sender, bool isFromStorageToWorkbench) {
  Commands* commands = Facade();
  if (sender == nullptr || commands == nullptr || State() == nullptr) return;
  auto& benches = MemberOf<WorkBenchesModuleCmd>(*commands);
  auto* cell = dynamic_cast<InventoryElement*>(sender);
  if (cell != nullptr && _isResultStack) {
    // A result slot only gives: a collect onto the cell, never a drop of the cell's item into it.
    if (!isFromStorageToWorkbench && !_isLocked) {
      benches.TakeCraftResultToStorageStack(_factoryId, cell->StorageIndex(), cell->IndexOfStack(), _resultSlotIndex);
    }
    return;
  }
  if (!CanReceive(*sender)) return;
  // Both directions are swaps, so CanReceive above has judged the cell's item even when the slot
  // is the one giving: that item ends up in the slot.
  if (cell != nullptr) {
    if (isFromStorageToWorkbench) benches.SwapFromStorage(cell->StorageIndex(), cell->IndexOfStack(), _factoryId, _elementIndex);
    else benches.SwapToStorage(cell->StorageIndex(), cell->IndexOfStack(), _factoryId, _elementIndex);
    return;
  }
  auto* slot = dynamic_cast<RefineryItemTouchHandler*>(sender);
  // A swap moves both stacks, so the other slot must accept this one's item too. This also stops a
  // drag from a result slot, whose CanReceive refuses slot senders.
  if (slot != nullptr && slot->CanReceive(*this)) benches.SwapInWorkbench(_factoryId, slot->_elementIndex, _elementIndex);
}

// A drag may end over nothing, which arrives as a null receiver. The receiver is asked first and
// then does the transfer itself.
void RefineryItemTouchHandler::TrySend(IGameItemReceiver* receiver) {
  if (receiver != nullptr && receiver->CanReceive(*this)) receiver->ReceiveGameItem(*this);
}

// ---------------------------------------------------------------- the locked slot's hint

void LockedCraftResultTouchHandler::OnPointerDown(engine::PointerEventData&) {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  const engine::Vector3 at = GetTransform().Position();
  HintView::ShowFor(world, texts.TryLocalize(kTitleKey), texts.TryLocalize(kDescriptionKey), {at.x, at.y}, 1.0f);
}

void LockedCraftResultTouchHandler::OnPointerUp(engine::PointerEventData&) { HintView::Hide(GetWorld()); }

// ---------------------------------------------------------------- the compare label

WorkBenchItemsComparer::WorkBenchItemsComparer(const WorkBenchItemsComparer& original)
    : engine::Behaviour(original), _label(original._label) {}

// The copy constructor carries over the label alone, so a copied comparer finds its own rectangle
// here. Until then ResizeByContent does nothing.
void WorkBenchItemsComparer::Awake() { _rectTransform = GetGameObject().GetComponent<engine::RectTransform>(); }

const WorkBenchStateWrapper* WorkBenchItemsComparer::State() const {
  Commands* commands = reach::Facade(const_cast<WorkBenchItemsComparer*>(this)->GetWorld());
  return commands == nullptr ? nullptr : MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_factoryId);
}

void WorkBenchItemsComparer::Show(bool shown) { GetGameObject().SetActive(shown); }

bool WorkBenchItemsComparer::IsShown() const { return const_cast<WorkBenchItemsComparer*>(this)->GetGameObject().ActiveSelf(); }

void WorkBenchItemsComparer::Setup(engine::World&, int32_t factoryId) {
  _factoryId = factoryId;
  const WorkBenchStateWrapper* state = State();
  const FactoryDef* def = state == nullptr ? nullptr : state->Def();
  // Whether this bench compares at all is settled here once; UpdateState returns at once while the
  // flag is false, so a bench whose state was missing needs another Setup.
  _active = def != nullptr && def->ShowResultCompareData;
  Show(_active);
  UpdateState();
}

// Works from the running recipe, not from one that the ingredients would merely allow, so the
// label stays hidden until a craft starts.
void WorkBenchItemsComparer::UpdateState() {
  if (!_active) return;
  const WorkBenchStateWrapper* state = State();
  const RecipeDef* recipe = state == nullptr ? nullptr : state->RecipeDef();
  Show(recipe != nullptr);
  if (recipe == nullptr) return;
  engine::World& world = GetWorld();
  const GameItemDef* input = nullptr;
  // The first requirement that is a weapon or an armour counts as the item being improved; other
  // requirements are passed over.
  for (const auto& [id, count] : recipe->Requirements) {
    const GameItemDef* item = ItemById(world, id);
    if (dynamic_cast<const Weapon*>(item) != nullptr || dynamic_cast<const ArmorDef*>(item) != nullptr) {
      input = item;
      break;
    }
  }
  const GameItemDef* product = recipe->Products.empty() ? nullptr : ItemById(world, recipe->Products.front().first);
  // The null tests must come first, as typeid on a null dereference throws. The exact classes must
  // match, so a weapon made from an armour, or from a different weapon subclass, gets no
  // comparison.
  if (input == nullptr || product == nullptr || typeid(*product) != typeid(*input)) {
    Show(false);
    return;
  }
  Show(true);
  // The order matters: the product is described, and the input is what its stats are set against.
  Compare(*product, *input);
  ResizeByContent();
}

void WorkBenchItemsComparer::Compare(const GameItemDef& one, const GameItemDef& two) {
  if (engine::RichText* label = _label.Get()) label->SetText(GameItemDescriptionPanel::GetDescription(GetWorld(), one, &two));
}

void WorkBenchItemsComparer::ResizeByContent() {
  engine::RectTransform* rect = _rectTransform.Get();
  engine::RichText* label = _label.Get();
  if (rect == nullptr || label == nullptr) return;
  // The width follows the text while the height stays as laid out.
  rect->SetSizeDelta({label->PreferredWidth(), rect->SizeDelta().y});
}

}  // namespace cairn::ui
