/*
 * Shows one production bench on screen and lets the player take its result, open its upgrade
 * pop-up or see what it creates. WorkBenchWindow::ShowFor checks that the logic knows the bench,
 * shows the window, then hands the bench id and a storage getter to RefineryView::TrySetup, which
 * fills the panel and its slots. From then on game events trigger redraws, while the per-frame
 * Update moves the time and fuel gauges. The panel keeps only the bench id and asks the logic for
 * the bench's state each time it needs it. The free functions at the top hold the setup that bench
 * windows share.
 */
#include "client/ui/craft/work_bench_window.h"

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/speed_up_buttons.h"
#include "client/ui/craft/work_bench_lines.h"
#include "client/ui/craft/what_creates_ui.h"
#include "client/ui/items/craft_ui_helper.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/storage_events.h"

namespace cairn::ui {
namespace {

constexpr const char* kAsker = "the work bench window";

// Switches the text component itself, leaving its game object alone; an unset reference is
// skipped.
void Enable(const engine::Ref<engine::Text>& text, bool on) {
  if (engine::Text* t = text.Get()) t->SetEnabled(on);
}

}  // namespace

// ---------------------------------------------------------------- shared by the bench windows

InventoryViewRefinery* PlaceRefineryInventory(engine::Behaviour& window, WindowType shown, std::function<void()> onSwitchStorage) {
  engine::World& world = window.GetWorld();
  auto* made = world.App().Resources().Load<engine::GameObject>("UI/InventoryViewRefinery");
  if (made == nullptr) {
    world.Log().LogError("a work bench window has no refinery inventory: UI/InventoryViewRefinery is missing");
    return nullptr;
  }
  // The panel becomes a child of the window, so it is shown, hidden and moved along with it.
  engine::GameObject& panel = world.Instantiate(*made, &window.GetTransform());
  if (auto* rect = panel.GetComponent<engine::RectTransform>()) {
    // Both anchors and the pivot sit at the bottom centre, so the position {0, 10} puts the
    // panel's lower edge 10 units above the parent's bottom edge, whatever the screen width.
    rect->SetAnchorMin({0.5f, 0});
    rect->SetAnchorMax({0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, 10});
    // Scaled to leave the upper part of the screen to the bench.
    panel.GetTransform().SetLocalScale({0.7f, 0.7f, 1.0f});
  }
  auto* inventory = panel.GetComponent<InventoryViewRefinery>();
  if (inventory == nullptr) return nullptr;
  // Using a buildable item leaves the bench for build mode; another storage re-asks the take rule.
  inventory->OnUseBuildable.AddListener([&world, shown](const BuildableObject& item) {
    UiWindowsManager::Instance(world).Hide(shown);
    if (BuildManager* manager = BuildManager::Instance(world)) manager->ActivateForBuildableObject(item);
  });
  // The id passed by the event is dropped: the callback is expected to ask for the current storage
  // itself, as the getter given to TrySetup does.
  inventory->OnSwitchStorage.AddListener([onSwitchStorage](int) { onSwitchStorage(); });
  return inventory;
}

// Adds a listener without clearing earlier ones, so call it once per button; a second call would
// play the sound twice. The window is captured by reference and must outlive the button's clicks.
void BindCloseButton(engine::Button* close, engine::GameObject& window) {
  if (close == nullptr) return;
  // The window object itself goes inactive, not through the window manager.
  close->OnClick().AddListener([&window] {
    UISounds::PlayBtnClick();
    window.SetActive(false);
  });
}

void OpenFactoryUpgrade(engine::World& world, int32_t factoryId) {
  Commands* commands = reach::Facade(world);
  if (commands == nullptr) return;
  UISounds::PlayBtnClick();
  // The pop-up is opened for a container, not a factory, so the factory id is translated first.
  const int32_t container = MemberOf<BuildingModuleCmd>(*commands)->GetFactoryContainerId(factoryId);
  ShowWindowByKey(world, UpgradePopUpData{container}, true, kAsker);
}

// The return value depends on the factory alone, so it is meaningful even when button is null.
// Without a command facade the factory counts as not upgradable and the button is hidden.
bool ShowUpgradeButton(engine::World& world, engine::Button* button, int32_t factoryId) {
  Commands* commands = reach::Facade(world);
  const bool upgradable = commands != nullptr &&
                          MemberOf<BuildingModuleCmd>(*commands)->GetFactoryUpgradeState(factoryId) != BuildObjectUpgradeState::FullUpgrade;
  if (button != nullptr) {
    button->GetGameObject().SetActive(upgradable);
    button->SetInteractable(upgradable);
    // The same button serves whichever bench is shown next. Without this, showing bench 4 and then
    // bench 7 would leave two listeners, and one click would open both upgrade pop-ups.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([&world, factoryId] { OpenFactoryUpgrade(world, factoryId); });
  }
  return upgradable;
}

// ---------------------------------------------------------------- the slots

void WorkBenchSlots::Setup(engine::World& world, int32_t factoryId) {
  // Setup runs again for each bench shown, so the count starts from zero instead of adding to the
  // previous bench's.
  SlotCount = 0;
  // The two ingredients and the fuel share one run of indices, 0, 1 and 2, while the result is set
  // up through its own call and numbered from 0 again.
  if (First) First->Setup(world, factoryId, 0);
  if (Second) Second->Setup(world, factoryId, 1);
  if (Fuel) Fuel->Setup(world, factoryId, 2);
  if (Result) Result->SetupResult(world, factoryId, 0);
  if (_itemsComparer) _itemsComparer->Setup(world, factoryId);
  // Read only after the slots were set up for this factory. The fuel and result slots are not
  // counted, so the range is 0 to 2: with First active and Second inactive the count is 1.
  if (First && First->IsActive()) ++SlotCount;
  if (Second && Second->IsActive()) ++SlotCount;
}

// This struct is not a Behaviour, so the engine does not call this; RefineryView does, from Redraw
// and UpdateState. Slots left unset in the template are skipped.
void WorkBenchSlots::Update() {
  for (const engine::Ref<RefineryItemTouchHandler>* slot : {&First, &Second, &Fuel, &Result}) {
    if (*slot) (*slot)->UpdateInfo();
  }
  if (_itemsComparer) _itemsComparer->UpdateState();
}

// ---------------------------------------------------------------- the panel

RefineryView::RefineryView(const RefineryView& original)
    : engine::Behaviour(original),
      _refineryIcon(original._refineryIcon),
      _leftFuelFill(original._leftFuelFill),
      _whatCreatesButton(original._whatCreatesButton),
      _upgradeButton(original._upgradeButton),
      _takeButton(original._takeButton),
      _speedUpAbstractButtons(original._speedUpAbstractButtons),
      _refineryName(original._refineryName),
      _whatCreatesButtonText(original._whatCreatesButtonText),
      _upgradeButtonText(original._upgradeButtonText),
      _takeButtonText(original._takeButtonText),
      _leftFuelAmountText(original._leftFuelAmountText),
      _timeLeftText(original._timeLeftText),
      _timeLeftFill(original._timeLeftFill),
      _slots(original._slots),
      viewAnimator(original.viewAnimator),
      linesController(original.linesController) {}

// Looks the bench up afresh on each call, so callers must handle null: there may be no facade, no
// bench chosen yet (the id starts at -1, also in a copied panel) or no such bench in the logic.
// The const_cast serves only to reach GetWorld from a const method.
const WorkBenchStateWrapper* RefineryView::Bench() const {
  Commands* commands = reach::Facade(const_cast<RefineryView*>(this)->GetWorld());
  return commands == nullptr || _factoryId < 0 ? nullptr : MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_factoryId);
}

// Points the panel at a bench and may be called again for another one. Without a facade nothing
// changes; with an unknown bench the id and getter are replaced but the widgets stay as they were.
void RefineryView::TrySetup(int32_t factoryId, std::function<int()> currentStorageIdGetter) {
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  if (commands == nullptr) return;
  // The getter and id must be stored before anything below runs: Bench reads the id, and Redraw
  // reaches TakeItemActiveCheck, which calls the getter.
  _currentStorageIdGetter = std::move(currentStorageIdGetter);
  _factoryId = factoryId;
  const WorkBenchStateWrapper* bench = Bench();
  if (bench == nullptr) return;
  ShowUpgradeButton(world, _upgradeButton.Get(), factoryId);
  SetupNeedFuel(bench->WorkBenchNeedFuel());
  const FactoryDef* def = bench->Def();
  if (engine::Image* icon = _refineryIcon.Get(); icon != nullptr && def != nullptr) {
    icon->SetSprite(GameItemExtensions::LoadIcon(world, def));
  }
  for (const engine::Ref<SpeedUpAbstract>& button : _speedUpAbstractButtons) {
    if (button) button->ChangeFactoryId(factoryId);
  }
  // The slots come before SetupSlotCount because this call computes the SlotCount passed on there.
  _slots.Setup(world, factoryId);
  SetupSlotCount(_slots.SlotCount);
  Redraw();
  if (engine::Text* name = _refineryName.Get(); name != nullptr && def != nullptr) {
    name->SetText(GameLocalization::Of(world).TryLocalize(def->GetNameKey()));
  }
  // Listeners are cleared before being added, since this method runs on each showing and one click
  // must act once.
  if (engine::Button* what = _whatCreatesButton.Get()) {
    what->OnClick().RemoveAllListeners();
    what->OnClick().AddListener([this] { OpenWhatCreates(); });
  }
  if (engine::Button* take = _takeButton.Get()) {
    take->OnClick().RemoveAllListeners();
    take->OnClick().AddListener([this] { Take(); });
  }
  TakeItemActiveCheck();
}

// TrySetup calls this before SetupSlotCount: the lines receive the factory id here, while
// RefreshLines there is given none.
void RefineryView::SetupNeedFuel(bool value) {
  if (engine::Animator* animator = viewAnimator.Get()) animator->SetBool("IsNeedFuel", value);
  if (WorkBenchLinesRendererController* lines = linesController.Get()) lines->Setup(value, _factoryId);
}

void RefineryView::SetupSlotCount(int slotCount) {
  if (engine::Animator* animator = viewAnimator.Get()) animator->SetFloat("SlotCount", static_cast<float>(slotCount));
  if (WorkBenchLinesRendererController* lines = linesController.Get()) lines->RefreshLines();
}

// Three outcomes for the take button: hidden when there is nothing to get, visible but not
// clickable when the storage lacks space, and clickable otherwise, including a partial take. The
// answer depends on the storage chosen in the inventory, so it must be asked again when either the
// storage or the bench changes.
void RefineryView::TakeItemActiveCheck() {
  const WorkBenchStateWrapper* bench = Bench();
  const CanGetCraftResult r = bench == nullptr ? CanGetCraftResult::NoOneToGet : bench->CanGetCraftResult(_currentStorageIdGetter());
  if (engine::Button* take = _takeButton.Get()) {
    take->GetGameObject().SetActive(r != CanGetCraftResult::NoOneToGet);
    take->SetInteractable(r != CanGetCraftResult::NotEnoughSpace);
  }
}

// Refreshes what changes with events rather than with time. The time text and bar have their game
// objects shown only while the bench has a recipe; DrawTime separately switches the text
// component, so the text is visible only when both are on.
void RefineryView::Redraw() {
  const WorkBenchStateWrapper* bench = Bench();
  const bool running = bench != nullptr && bench->RecipeDef() != nullptr;
  if (engine::Text* time = _timeLeftText.Get()) time->GetGameObject().SetActive(running);
  if (engine::Image* fill = _timeLeftFill.Get()) fill->GetGameObject().SetActive(running);
  TakeItemActiveCheck();
  _slots.Update();
}

void RefineryView::DrawTime() {
  const WorkBenchStateWrapper* bench = Bench();
  if (bench == nullptr) return;
  // The gauge shows the complement of the normalized fuel time: 0.25 gives a fill of 0.75. It is
  // set before the recipe check below so that it stays current on an idle bench too.
  if (engine::Image* fuel = _leftFuelFill.Get()) fuel->SetFillAmount(1.0f - bench->NormalizedFuelTime());
  if (bench->RecipeInProcess().Value == 0) return;
  const int64_t t = bench->TimeToEnd();
  // TimeToEnd is in milliseconds. At zero the text is disabled below instead of showing a zero
  // time, and the bar's fill is left as last set.
  if (t != 0) {
    if (engine::Text* time = _timeLeftText.Get()) {
      time->SetText(TimeFormat::BeautifulFormat(GetWorld(), std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(t))));
    }
    if (engine::Image* fill = _timeLeftFill.Get()) fill->SetFillAmount(1.0f - bench->NormalizedTimeToEnd());
  }
  Enable(_timeLeftText, t != 0);
}

void RefineryView::Localize() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  const int language = static_cast<int>(texts.CurrentLanguage());
  // The optional is empty until the first run, so the texts are set at least once; later calls do
  // work only after a language change.
  if (_lastLocalizeLang && *_lastLocalizeLang == language) return;
  _lastLocalizeLang = language;
  if (engine::Text* what = _whatCreatesButtonText.Get()) what->SetText(texts.TryLocalize(WHAT_CREATES_KEY));
  if (engine::Text* upgrade = _upgradeButtonText.Get()) upgrade->SetText(StringFormat::NormalizeCaps(texts.TryLocalize(UPGRADE_FURNITURE_BTN_KEY)));
  if (engine::Text* take = _takeButtonText.Get()) take->SetText(StringFormat::NormalizeCaps(texts.TryLocalize(COMPLETE_CRAFT_KEY)));
  if (engine::Text* left = _leftFuelAmountText.Get()) left->SetText(StringFormat::NormalizeCaps(texts.TryLocalize(LEFT_AMOUNT_KEY)) + ":");
}

// Localizing on each enable picks up a language changed while the panel was hidden. The flag
// prevents double subscription, and since it stays false when there is no GameCore, the next
// enable tries again.
void RefineryView::OnEnable() {
  Localize();
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&RefineryView::OnStorageChange>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&RefineryView::OnBenchesUpdate>(this));
  subscribed_ = true;
}

// A disabled panel receives no events, so it can be out of date when enabled again; the window's
// ShowFor brings it up to date through TrySetup.
void RefineryView::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&RefineryView::OnStorageChange>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&RefineryView::OnBenchesUpdate>(this));
  subscribed_ = false;
}

// A storage change affects only whether the result fits, so the slots are not redrawn here.
void RefineryView::OnStorageChange(const StorageChangeEvent&) { TakeItemActiveCheck(); }

void RefineryView::OnBenchesUpdate(const WorkBenchModuleUpdateEvent&) { Redraw(); }

// Time passes between events, so the gauges and speed-up buttons are drawn each frame.
void RefineryView::Update() {
  DrawTime();
  for (const engine::Ref<SpeedUpAbstract>& button : _speedUpAbstractButtons) {
    if (button) button->DrawSpeedUp();
  }
}

void RefineryView::Take() {
  Commands* commands = reach::Facade(GetWorld());
  const WorkBenchStateWrapper* bench = Bench();
  // Only what the logic would hand over: a take of nothing is not sent.
  if (commands != nullptr && bench != nullptr) {
    // Read once, so the storage that was checked is the same one the command delivers to.
    const int storage = _currentStorageIdGetter();
    const CanGetCraftResult r = bench->CanGetCraftResult(storage);
    if (r == CanGetCraftResult::Can || r == CanGetCraftResult::CanPartial) {
      MemberOf<WorkBenchesModuleCmd>(*commands).TakeCraftResult(_factoryId, storage, 0);
    }
  }
  // Runs even when nothing was sent, so a button that had fallen out of date is corrected by the
  // click.
  TakeItemActiveCheck();
}

void RefineryView::OpenWhatCreates() {
  engine::World& world = GetWorld();
  const WorkBenchStateWrapper* bench = Bench();
  const FactoryDef* def = bench == nullptr ? nullptr : bench->Def();
  if (def == nullptr) return;
  UISounds::PlayBtnClick();
  // The window is shown first and told what to display afterwards. If the lookup finds none,
  // nothing is shown.
  if (auto* what = WindowByKey<IWhatCreatesUI>(world, window_keys::kWhatCreatesUI, kAsker)) {
    ShowWindowByKey(world, window_keys::kWhatCreatesUI, kAsker);
    what->ShowFor(def->Id, false, "");
  }
}

// ---------------------------------------------------------------- the window

WorkBenchWindow::WorkBenchWindow(const WorkBenchWindow& original)
    : WorkBenchView(original),
      _refineryView(original._refineryView),
      _inventoryViewRefinery(original._inventoryViewRefinery),
      _closeBtn(original._closeBtn) {}

void WorkBenchWindow::Awake() {
  // An inventory that is already set, for example one carried over by the copy constructor, is
  // kept rather than joined by a second.
  if (_inventoryViewRefinery) return;
  // The callback looks up the refinery view at the moment of the switch, so it copes with a view
  // that is gone by then. It re-checks the take button because the new storage may have room where
  // the old one had none.
  _inventoryViewRefinery = PlaceRefineryInventory(*this, WindowType::Of<WorkBenchView>(), [this] {
    if (RefineryView* view = _refineryView.Get()) view->TakeItemActiveCheck();
  });
}

void WorkBenchWindow::Start() {
  BindCloseButton(_closeBtn.Get(), GetGameObject());
  GameCore* core = GameCore::Instance(GetWorld());
  // Unlike the subscriptions in OnEnable, this one is not dropped in OnDisable, so the handler
  // also runs while the window is hidden and must check _isSetuped.
  if (core != nullptr && !subscribedForLife_) {
    core->GameEvents().SubscribeTo(BindEventHandler<&WorkBenchWindow::OnBenchesUpdate>(this));
    subscribedForLife_ = true;
  }
}

void WorkBenchWindow::ShowFor(int32_t fabriqueId) {
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  // Checked before any state changes, so a bad id leaves a window that is already open showing its
  // current bench.
  if (commands == nullptr || MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(fabriqueId) == nullptr) {
    world.Log().LogError("the work bench window cannot show the bench " + std::to_string(fabriqueId) + ": the logic has no such bench");
    return;
  }
  _factoryId = fabriqueId;
  UiWindowsManager::Instance(world).Show<WorkBenchView>();
  // Must precede TrySetup, whose take check already asks for the current storage; otherwise the
  // button would first be judged against the storage left from the last visit.
  if (InventoryViewRefinery* inventory = _inventoryViewRefinery.Get()) inventory->ResetToPlayerStorage();
  if (RefineryView* view = _refineryView.Get()) {
    // The getter holds its own reference to the inventory instead of the window, and answers 0
    // when the inventory is missing or gone.
    const engine::Ref<InventoryViewRefinery> inventory = _inventoryViewRefinery;
    view->TrySetup(fabriqueId, [inventory] { return inventory ? inventory->CurrentStorageId() : 0; });
  }
  // Set last, so OnBenchesUpdate leaves the slots alone until they belong to this bench.
  _isSetuped = true;
}

void WorkBenchWindow::HandleBackButton() {
  // Back goes through the close button's own click, so it sounds and closes the same way. Without
  // a button the window is deactivated directly, with no sound.
  if (engine::Button* close = _closeBtn.Get()) close->OnClick().Invoke();
  else GetGameObject().SetActive(false);
}

// Upgrade and recipe events matter only while the window is open, so these subscriptions follow
// its visibility.
void WorkBenchWindow::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&WorkBenchWindow::OnUpgrade>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&WorkBenchWindow::OnRecipeOpen>(this));
  subscribed_ = true;
}

void WorkBenchWindow::OnDisable() {
  // Cleared before the early return below, so a hidden window counts as not set up even when there
  // is no GameCore or subscription.
  _isSetuped = false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&WorkBenchWindow::OnUpgrade>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&WorkBenchWindow::OnRecipeOpen>(this));
  subscribed_ = false;
}

void WorkBenchWindow::OnBenchesUpdate(const WorkBenchModuleUpdateEvent&) {
  if (!_isSetuped) return;
  // Refreshes the slots only; the time widgets and take button are handled by the view's own
  // subscription to the same event.
  if (RefineryView* view = _refineryView.Get()) view->UpdateState();
}

void WorkBenchWindow::OnUpgrade(const UpgradeFactoryEvent& event) {
  // Closes only for the bench on display: with bench 4 open, an upgrade of bench 7 changes nothing
  // here.
  if (event.FactoryId == _factoryId) UiWindowsManager::Instance(GetWorld()).Hide<WorkBenchView>();
}

void WorkBenchWindow::OnRecipeOpen(const OnRecipeOpenEvent& event) {
  CraftUIHelper::HandleRecipeOpenEvent<WorkBenchView>(GetWorld(), event);
}

}  // namespace cairn::ui
