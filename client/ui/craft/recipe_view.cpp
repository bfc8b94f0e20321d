/*
 * Draws a recipe card with its requirement cells and craft queue, and wires the inventory's close
 * button. The card's draws run through Draw, whether the cause is a new recipe, a storage change,
 * a finished craft or the card being shown again. Clicks travel the other way: a queue slot calls
 * the handler its queue gave it, the queue raises OnQueueClick, and the card marks its state as
 * overridden until the next Draw. A cell keeps its own model and redraws itself whenever that is
 * set or cleared.
 */
#include "client/ui/craft/recipe_view.h"

#include <stdexcept>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"

namespace cairn::ui {

// ---------------------------------------------------------------- the requirement cell

namespace craft {

RecipeElement::RecipeElement(const RecipeElement& original)
    : engine::Behaviour(original),
      _itemImage(original._itemImage),
      _countLabel(original._countLabel),
      _neededCountColor(original._neededCountColor),
      _defaultColor(original._defaultColor),
      _errorColor(original._errorColor) {}

// Builds the rich text "owned/needed". Owning 3 of 5 gives a 3 in errorColor at 110% size, then /5
// in neededColor at 100%; owning 5 of 5 uses defaultColor for the first number. The tags are not
// closed: the second pair takes over from the first and runs to the end of the label.
std::string RecipeElement::CountText(const RecipeElementModel& model, engine::Color defaultColor, engine::Color errorColor,
                                     engine::Color neededColor) {
  // A strip recipe yields items instead of using them, so a count of 5 reads +5, without colours
  // or the owned count.
  if (model.isStripRecipe) return "+" + std::to_string(model.NeededCount);
  const engine::Color own = model.OwnedCount < model.NeededCount ? errorColor : defaultColor;
  return "<color=#" + engine::ToHtmlStringRGBA(own) + "><size=110%>" + std::to_string(model.OwnedCount) + "<color=#" +
         engine::ToHtmlStringRGBA(neededColor) + "><size=100%>/" + std::to_string(model.NeededCount);
}

void RecipeElement::SetModel(const RecipeElementModel& model) {
  // The cell works on its own copy, so a changed owned count shows only after another SetModel.
  _model = model;
  _hasModel = true;
  Draw();
}

// Only the flag is cleared; Draw goes by it and not by what _model still holds.
void RecipeElement::ClearModel() {
  _hasModel = false;
  Draw();
}

void RecipeElement::Draw() {
  engine::Image* image = _itemImage.Get();
  engine::RichText* label = _countLabel.Get();
  // Both objects are switched before the early return, so a cleared cell hides its old icon and
  // count.
  if (label != nullptr) label->GetGameObject().SetActive(_hasModel);
  if (image != nullptr) image->GetGameObject().SetActive(_hasModel);
  if (!_hasModel) return;
  HintTouchHandler& hint = GetGameObject().GetOrAddComponent<HintTouchHandler>();
  hint.Setup(_model.Item, true);
  if (label != nullptr) label->SetText(CountText(_model, _defaultColor, _errorColor, _neededCountColor));
  // A model without an item clears the sprite, so that the previous item's icon does not stay.
  if (image != nullptr) image->SetSprite(_model.Item == nullptr ? nullptr : GameItemExtensions::LoadIcon(GetWorld(), _model.Item));
}

}  // namespace craft

// ---------------------------------------------------------------- the queue

CraftQueueElement::CraftQueueElement(const CraftQueueElement& original)
    : engine::Behaviour(original), _icon(original._icon), _craftCompletedIndicator(original._craftCompletedIndicator) {}

void CraftQueueElement::Setup(std::shared_ptr<const engine::Sprite> sprite, bool isCompleted) {
  if (engine::Image* icon = _icon.Get()) {
    // SetEmpty disables the image, so a slot that is filled again must enable it.
    icon->SetEnabled(true);
    icon->SetSprite(std::move(sprite));
  }
  if (engine::Image* done = _craftCompletedIndicator.Get()) done->SetEnabled(isCompleted);
}

// Disables just the two images; the slot's object stays active and the old sprite stays assigned.
void CraftQueueElement::SetEmpty() {
  if (engine::Image* icon = _icon.Get()) icon->SetEnabled(false);
  if (engine::Image* done = _craftCompletedIndicator.Get()) done->SetEnabled(false);
}

void CraftQueueElement::OnPointerClick(engine::PointerEventData&) {
  GetWorld().Log().Log("craft queue click");
  // The handler is set by the queue's Start, so a slot outside a queue may have none.
  if (OnClick) OnClick();
}

CraftQueue::CraftQueue(const CraftQueue& original) : engine::Behaviour(original), _queueElements(original._queueElements) {}

void CraftQueue::Start() {
  for (const engine::Ref<CraftQueueElement>& element : _queueElements) {
    if (!element) continue;
    // Assigned, not added, so it replaces any earlier handler. All slots raise the same event
    // without arguments, and listeners cannot tell which slot was clicked.
    element->OnClick = [this] {
      if (OnQueueClick.ListenerCount() > 0) OnQueueClick.Invoke();
    };
  }
}

// ---------------------------------------------------------------- the card

RecipeView::RecipeView(const RecipeView& original)
    : engine::Behaviour(original),
      _productImage(original._productImage),
      _recipeElements(original._recipeElements),
      _craftButton(original._craftButton),
      _completeButtom(original._completeButtom),
      _speedUpButton(original._speedUpButton),
      _craftQueue(original._craftQueue),
      _requiresSourcesButton(original._requiresSourcesButton) {}

void RecipeView::Awake() {
  if (engine::Image* product = _productImage.Get()) {
    _productImageHint = &product->GetGameObject().GetOrAddComponent<HintTouchHandler>();
    // The product hint starts switched off, whatever state the component had.
    _productImageHint->SetEnabled(false);
  }
  GameCore* core = GameCore::Instance(GetWorld());
  // Subscribed from Awake until OnDestroy, not per showing. Events therefore also reach a hidden
  // card, where Draw returns early and OnEnable makes up for it.
  if (core != nullptr && !subscribed_) {
    core->GameEvents().SubscribeTo(BindEventHandler<&RecipeView::OnStorageChanged>(this));
    core->GameEvents().SubscribeTo(BindEventHandler<&RecipeView::OnCraftComplete>(this));
    subscribed_ = true;
  }
  if (engine::Button* craftButton = _craftButton.Get()) craftButton->OnClick().AddListener([] { UISounds::PlayBtnClick(); });
  if (engine::Button* speedUp = _speedUpButton.Get()) speedUp->OnClick().AddListener([] { UISounds::PlayBtnClick(); });
  if (engine::Button* sources = _requiresSourcesButton.Get()) {
    sources->OnClick().AddListener([this] {
      // Checked at the click, since a recipe may be set long after Awake.
      if (!HasActualModel()) return;
      if (auto* view = WindowByKey<RequiresSourcesView>(GetWorld(), window_keys::kRequiresSourcesView, "the recipe card")) {
        ShowWindowByKey(GetWorld(), window_keys::kRequiresSourcesView, "the recipe card");
        view->ShowForRecipe(_model->Id);
      }
    });
  }
}

void RecipeView::OnDestroy() {
  GameCore* core = GameCore::Instance(GetWorld());
  // The events are touched only while the core still has them, as it may outlast them during
  // teardown.
  if (core == nullptr || !subscribed_ || !core->HasGameEvents()) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&RecipeView::OnStorageChanged>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&RecipeView::OnCraftComplete>(this));
  subscribed_ = false;
}

void RecipeView::OnEnable() {
  if (HasActualModel()) Draw();
}

void RecipeView::SetFactoryOwner(int factoryId) {
  _factoryId = factoryId;
  if (CraftQueue* queue = _craftQueue.Get()) {
    queue->SetFactoryOwner(factoryId);
    // The mark lasts only until the next Draw, which clears it.
    queue->OnQueueClick.AddListener([this] { _stateOverrided = true; });
  }
}

// Null is refused before anything is stored, so the card keeps its earlier recipe. Only the
// pointer is kept: the definition must outlive its use here.
void RecipeView::SetModel(const RecipeDef* recipe) {
  if (recipe == nullptr) throw std::invalid_argument("recipe cannot be null");
  _model = recipe;
  Draw();
}

void RecipeView::Draw() {
  // Cleared even when the card is hidden or has no recipe; _draws counts only the draws that pass
  // the check below.
  _stateOverrided = false;
  if (!GetGameObject().ActiveInHierarchy() || !HasActualModel()) return;
  // How a card draws its craft states is for the screen that gives it a bench.
  ++_draws;
  DrawRecipe();
}

void RecipeView::DrawRecipe() {
  // Empties every assigned cell, so no requirement of an earlier recipe stays visible.
  for (const engine::Ref<craft::RecipeElement>& cell : _recipeElements) {
    if (cell) cell->ClearModel();
  }
}

// The event is not examined: any storage change redraws the card.
void RecipeView::OnStorageChanged(const PlayerStorageChangedEvent&) { Draw(); }
void RecipeView::OnCraftComplete(const in_hand_craft_events::CraftCompleteEvent&) { Draw(); }

// ---------------------------------------------------------------- the inventory's close button

void PlayerInventoryUICloseBtn::Awake() {
  if (auto* button = GetComponent<engine::Button>()) {
    button->OnClick().AddListener([this] {
      // Looked up at each click, not in Awake, so the inventory window may be registered after
      // this button wakes. If it is not registered, the click is logged and hides nothing.
      const WindowType type = WindowTypes::Of(GetWorld()).Find(window_keys::kPlayerInventoryUI);
      if (type.IsWindow()) UiWindowsManager::Instance(GetWorld()).Hide(type);
      else LogWindowNotHad(GetWorld(), window_keys::kPlayerInventoryUI, "the inventory's close button", "no installer registered it");
    });
  }
}

}  // namespace cairn::ui
