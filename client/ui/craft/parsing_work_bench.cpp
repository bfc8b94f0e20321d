/*
 * Shows one placed bench, found by its number, and turns a tap on the take button into commands on
 * it. SetParameters checks that the bench exists, resets the inventory to the player's storage and
 * hands the panel the number with a getter for the chosen storage; the panel then binds its slots
 * and buttons. After that Update redraws the time, buttons and description each frame, while bench
 * events refresh the slots. The copy constructors take over the widget references, but leave the
 * bench number, getter and subscription flags at their defaults.
 */
#include "client/ui/craft/parsing_work_bench.h"

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/recipe_category_panels.h"
#include "client/ui/craft/speed_up_buttons.h"
#include "client/ui/craft/work_bench_window.h"
#include "client/ui/items/craft_ui_helper.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_windows_manager.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/recipe_categories_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/storage_events.h"

namespace cairn::ui {

// ---------------------------------------------------------------- the panel

ParsingView::ParsingView(const ParsingView& original)
    : engine::Behaviour(original),
      _refineryIcon(original._refineryIcon),
      _upgradeButton(original._upgradeButton),
      _refineryName(original._refineryName),
      _requirementSlot(original._requirementSlot),
      _resultSlots(original._resultSlots),
      _timeLeftText(original._timeLeftText),
      _takeButton(original._takeButton),
      _descriptionText(original._descriptionText),
      _currentCategoryInCraft(original._currentCategoryInCraft),
      _currentCategoryPanel(original._currentCategoryPanel),
      _speedUpAbstractButtons(original._speedUpAbstractButtons) {}

// Gives null while the number is still -1, when the commands cannot be reached or when the lookup
// finds nothing, so callers test the result. They look the bench up at each use instead of storing
// the pointer.
const WorkBenchStateWrapper* ParsingView::Bench() const {
  Commands* commands = reach::Facade(const_cast<ParsingView*>(this)->GetWorld());
  return commands == nullptr || _factoryId < 0 ? nullptr : MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_factoryId);
}

// The getter and number are stored before the lookup, because Bench reads the number and
// TakeItemActiveCheck calls the getter. The getter must not be empty, as it is called without a
// test. If the bench is not found, the widgets stay as they were.
void ParsingView::TrySetup(int32_t factoryId, std::function<int()> currentStorageIdGetter) {
  engine::World& world = GetWorld();
  _currentStorageIdGetter = std::move(currentStorageIdGetter);
  _factoryId = factoryId;
  const WorkBenchStateWrapper* bench = Bench();
  if (bench == nullptr) return;
  ShowUpgradeButton(world, _upgradeButton.Get(), factoryId);
  for (const engine::Ref<SpeedUpAbstract>& button : _speedUpAbstractButtons) {
    if (button) button->ChangeFactoryId(factoryId);
  }
  if (engine::Button* take = _takeButton.Get()) {
    // Setup can run again for a later opening; without this, one tap would call Take once per
    // earlier setup.
    take->OnClick().RemoveAllListeners();
    take->OnClick().AddListener([this] { Take(); });
  }
  const FactoryDef* def = bench->Def();
  if (def != nullptr) {
    if (engine::Image* icon = _refineryIcon.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(world, def));
    if (engine::Text* name = _refineryName.Get()) name->SetText(GameLocalization::Of(world).TryLocalize(def->GetNameKey()));
  }
  // Result slots take their index from their place in the vector, and Take counts the same way, so
  // the vector's order must match the bench's results.
  if (RefineryItemTouchHandler* slot = _requirementSlot.Get()) slot->Setup(world, factoryId, 0);
  for (std::size_t i = 0; i < _resultSlots.size(); ++i) {
    if (RefineryItemTouchHandler* slot = _resultSlots[i].Get()) slot->SetupResult(world, factoryId, static_cast<int32_t>(i));
  }
  TakeItemActiveCheck();
  DrawTime();
  UpdateState();
}

void ParsingView::UpdateState() {
  if (RefineryItemTouchHandler* slot = _requirementSlot.Get()) slot->UpdateInfo();
  for (const engine::Ref<RefineryItemTouchHandler>& slot : _resultSlots) {
    if (slot) slot->UpdateInfo();
  }
}

// Decides two things: having nothing to collect hides the button, while a lack of space leaves it
// visible but not pressable.
void ParsingView::TakeItemActiveCheck() {
  // The take button gives way to a speed-up the first button still offers.
  bool free = true;
  // With an empty list or an empty first reference, the bench's answer alone decides.
  if (!_speedUpAbstractButtons.empty()) {
    SpeedUpAbstract* first = _speedUpAbstractButtons.front().Get();
    free = first == nullptr || !(first->GetGameObject().ActiveInHierarchy() && first->Enabled());
  }
  const WorkBenchStateWrapper* bench = Bench();
  // Space depends on the storage chosen in the inventory, so the getter is asked at each check.
  const CanGetCraftResult r = bench == nullptr ? CanGetCraftResult::NoOneToGet : bench->CanGetCraftResult(_currentStorageIdGetter());
  if (engine::Button* take = _takeButton.Get()) {
    take->GetGameObject().SetActive(r != CanGetCraftResult::NoOneToGet && free);
    take->SetInteractable(r != CanGetCraftResult::NotEnoughSpace);
  }
}

void ParsingView::DrawTime() {
  const WorkBenchStateWrapper* bench = Bench();
  engine::Text* time = _timeLeftText.Get();
  if (bench == nullptr || time == nullptr) return;
  // Hides the text both for an idle bench and for a recipe whose time has run out.
  const bool shown = bench->RecipeInProcess().Value != 0 && bench->TimeToEnd() != 0;
  time->SetEnabled(shown);
  if (shown) {
    // TimeToEnd counts milliseconds: 90000 is formatted as 90 seconds.
    time->SetText(TimeFormat::BeautifulFormat(GetWorld(), std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(bench->TimeToEnd()))));
  }
}

// Uses the texts OnEnable has localized, so it depends on the panel having been enabled. Without a
// description widget the category is not drawn either.
void ParsingView::DrawButtons() {
  const WorkBenchStateWrapper* bench = Bench();
  engine::Text* description = _descriptionText.Get();
  if (bench == nullptr || description == nullptr) return;
  switch (bench->CheckCraftIngredients()) {
    case CheckCraftIngredientsResult::NeedChangeIngredient: description->SetText(_needChangeCraftIngredientText); break;
    case CheckCraftIngredientsResult::NeedTakeResources: description->SetText(_needTakeCraftResultsText); break;
    case CheckCraftIngredientsResult::NeedAddIngredient:
    case CheckCraftIngredientsResult::IngredientSlotEmpty: description->SetText(_parsingDescriptionText); break;
    case CheckCraftIngredientsResult::RecipeInProcess: description->SetText(""); break;
  }
  // A running dismantling shows its category in the description's place.
  RecipeCategoryElement* element = _currentCategoryInCraft.Get();
  if (element == nullptr) return;
  const RecipeCategory* category = nullptr;
  if (Commands* commands = reach::Facade(GetWorld()); commands != nullptr && bench->RecipeInProcess().Value != 0) {
    category = MemberOf<RecipeCategoriesModuleCmd>(*commands)->GetRecipeCategory(bench->RecipeInProcess());
  }
  // Draw must come first, because the next line reads the active flag it leaves on the element.
  // The category is null when no recipe runs.
  element->Draw(category, _factoryId);
  description->SetEnabled(!element->GetGameObject().ActiveSelf());
}

// The storage is read once, so the whole collection is sent to the one chosen at the tap. With
// results in unlocked slots 0 and 2 of four, two commands go out.
void ParsingView::Take() {
  Commands* commands = reach::Facade(GetWorld());
  const WorkBenchStateWrapper* bench = Bench();
  if (commands == nullptr || bench == nullptr) return;
  const int storage = _currentStorageIdGetter();
  // Each unlocked slot with a result, in slot order: a locked or empty slot would yield nothing.
  for (std::size_t i = 0; i < _resultSlots.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    // The previous command may have changed the bench, so it is looked up again. The size test
    // ends the loop when the panel has more slots than the bench has results.
    bench = Bench();
    if (bench == nullptr || index >= static_cast<int32_t>(bench->Results().GetAllElements().size())) break;
    if (bench->IsResultSlotLocked(index) || bench->Results().GetAt(index).IsEmpty()) continue;
    MemberOf<WorkBenchesModuleCmd>(*commands).TakeCraftResult(_factoryId, storage, index);
  }
  TakeItemActiveCheck();
}

// The texts are loaded before the subscription test, so they are refreshed at each enabling.
void ParsingView::OnEnable() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  _needTakeCraftResultsText = texts.TryLocalize(kNeedTakeKey);
  _parsingDescriptionText = texts.TryLocalize(kParsingKey);
  _needChangeCraftIngredientText = texts.TryLocalize(kNeedChangeKey);
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&ParsingView::OnStorageChange>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&ParsingView::OnBenchesUpdate>(this));
  subscribed_ = true;
}

// Clearing the flag after both handlers are off lets the next enabling subscribe again, and makes
// a repeated disable harmless.
void ParsingView::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&ParsingView::OnStorageChange>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&ParsingView::OnBenchesUpdate>(this));
  subscribed_ = false;
}

// A storage change can make or use up room for the results, which concerns the take button alone.
void ParsingView::OnStorageChange(const StorageChangeEvent&) { TakeItemActiveCheck(); }

void ParsingView::OnBenchesUpdate(const WorkBenchModuleUpdateEvent&) {
  TakeItemActiveCheck();
  UpdateState();
}

// The time left changes without an event, so it is polled. The speed-up buttons are drawn before
// the take check, which reads the first one's state.
void ParsingView::Update() {
  DrawTime();
  for (const engine::Ref<SpeedUpAbstract>& button : _speedUpAbstractButtons) {
    if (button) button->DrawSpeedUp();
  }
  TakeItemActiveCheck();
  DrawButtons();
}

// ---------------------------------------------------------------- the window

ParsingWindow::ParsingWindow(const ParsingWindow& original)
    : ParsingWorkBenchUI(original),
      _parsingView(original._parsingView),
      _inventoryViewRefinery(original._inventoryViewRefinery),
      _closeBtn(original._closeBtn) {}

// A window that already holds an inventory, such as one copied with the reference set, places no
// second one. The callback lets the inventory ask for a new take check.
void ParsingWindow::Awake() {
  if (_inventoryViewRefinery) return;
  _inventoryViewRefinery = PlaceRefineryInventory(*this, WindowType::Of<ParsingWorkBenchUI>(), [this] {
    if (ParsingView* view = _parsingView.Get()) view->TakeItemActiveCheck();
  });
}

// OnDisable does not undo this subscription, so bench updates can arrive while the window is
// disabled; OnBenchesUpdate tests _isSetup for that reason.
void ParsingWindow::Start() {
  BindCloseButton(_closeBtn.Get(), GetGameObject());
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && !subscribedForLife_) {
    core->GameEvents().SubscribeTo(BindEventHandler<&ParsingWindow::OnBenchesUpdate>(this));
    subscribedForLife_ = true;
  }
}

// Needed again after each disabling, since OnDisable clears _isSetup. An unknown bench is logged
// and the panel is not touched.
void ParsingWindow::SetParameters(const ParsingWorkBenchData& parameters) {
  _factoryId = parameters.FactoryId;
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr || MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_factoryId) == nullptr) {
    GetWorld().Log().LogError("the dismantling window has no bench " + std::to_string(_factoryId) + " to show");
    _isSetup = false;
    return;
  }
  // Comes before TrySetup, whose first take check already asks for the current storage; in the
  // other order it would use the one left from the last opening.
  if (InventoryViewRefinery* inventory = _inventoryViewRefinery.Get()) inventory->ResetToPlayerStorage();
  if (ParsingView* view = _parsingView.Get()) {
    // The getter keeps its own copy of the reference and tests it at each call, giving 0 when
    // there is no inventory.
    const engine::Ref<InventoryViewRefinery> inventory = _inventoryViewRefinery;
    view->TrySetup(_factoryId, [inventory] { return inventory ? inventory->CurrentStorageId() : 0; });
  }
  _isSetup = true;
}

void ParsingWindow::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&ParsingWindow::OnUpgrade>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&ParsingWindow::OnRecipeOpen>(this));
  subscribed_ = true;
}

// _isSetup is cleared ahead of the early return, so it is reset even when nothing was subscribed.
void ParsingWindow::OnDisable() {
  _isSetup = false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&ParsingWindow::OnUpgrade>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&ParsingWindow::OnRecipeOpen>(this));
  subscribed_ = false;
}

void ParsingWindow::OnBenchesUpdate(const WorkBenchModuleUpdateEvent&) {
  if (!_isSetup) return;
  if (ParsingView* view = _parsingView.Get()) view->UpdateState();
}

// With bench 7 on screen, an upgrade of bench 9 is ignored and one of bench 7 closes the window.
void ParsingWindow::OnUpgrade(const UpgradeFactoryEvent& event) {
  if (event.FactoryId == _factoryId) UiWindowsManager::Instance(GetWorld()).Hide<ParsingWorkBenchUI>();
}

void ParsingWindow::OnRecipeOpen(const OnRecipeOpenEvent& event) {
  CraftUIHelper::HandleRecipeOpenEvent<ParsingWorkBenchUI>(GetWorld(), event);
}

}  // namespace cairn::ui
