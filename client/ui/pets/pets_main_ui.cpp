/*
 * Fills the pets window and carries out its buttons. A selection in the enclosure arrives as a
 * slot view, and a slot holding a pet opens the card while an empty or null one opens the no-pet
 * view. The card keeps only the pet's id and looks its state up again for each redraw, so module
 * events, timer ticks and button clicks all work on current data. Clicks send commands to the pets
 * module. Init has to run before the card's buttons and countdown respond, and disabling the
 * window makes the card forget its pet.
 */
#include "client/ui/pets/pets_main_ui.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "client/character/components/pet_controller.h"
#include "client/ui/hud/hud_simple_widgets.h"
#include "client/ui/pets/new_pet_pop_ups.h"
#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/pets/pets_reach.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/model_render.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/slider.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/pets/pets_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// Works byte by byte, so with the default C locale only a to z change and the bytes of multi-byte
// UTF-8 letters pass through untouched. The unsigned char parameter matters: std::toupper is
// undefined for negative values, which a plain char can hold for non-ASCII bytes.
std::string InvariantUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// ---- the model ----

PetModel::PetModel(const PetModel& o)
    : engine::Behaviour(o),
      _modelRenderController(o._modelRenderController),
      _prefabType(o._prefabType),
      _smallModelOffset(o._smallModelOffset) {}

// The prefab name decides whether anything is rebuilt: an empty name or the one already shown
// returns early, so frequent card refreshes do not load or instantiate again.
void PetModel::Setup(const PetState& petState) {
  engine::World& world = GetWorld();
  const std::string name = PetsUtils::GetPrefabName(world, petState, _prefabType);
  if (name.empty() || name == _lastPrefabName) return;
  ModelRenderController* render = _modelRenderController.Get();
  engine::GameObject* source = world.App().Resources().Load<engine::GameObject>(name);
  if (render == nullptr || source == nullptr) return;
  // Recorded only once the renderer and the source are both there, so a failed load leaves the old
  // name and the next call tries again.
  _lastPrefabName = name;
  engine::GameObject& model = world.Instantiate(*source, nullptr);
  model.SetActive(true);
  if (auto* look = model.GetComponent<PetViewController>()) look->ChangeView(petState);
  render->SetModel(&model, petState.IsAdult() ? engine::Vector3{} : _smallModelOffset);
}

// Forgetting the name is as important as destroying the model: with the name kept, the next Setup
// for the same prefab would return early and leave the view empty.
void PetModel::Clear() {
  if (ModelRenderController* render = _modelRenderController.Get()) render->Destroy();
  _lastPrefabName.clear();
}

// ---- the tabs ----

PetsViewButtonsGroup::PetsViewButtonsGroup(const PetsViewButtonsGroup& o)
    : engine::Behaviour(o), _infoView(o._infoView), _feederView(o._feederView), _petsView(o._petsView) {}

// The window is kept as a raw pointer and must outlive the strip's clicks. It is stored first
// because SetupBtn compares its type name with each key to find the tab that is on.
void PetsViewButtonsGroup::Setup(IUiWindow& parentWindow) {
  _parentWindow = &parentWindow;
  SetupBtn(_infoView, window_keys::kEnclosureUI);
  SetupBtn(_feederView, window_keys::kEnclosureFeederUI);
  SetupBtn(_petsView, window_keys::kPetsMainUI);
}

// The click handler keeps the key as a string_view, so the characters behind it must live as long
// as the button; the callers here pass window_keys constants. On a click the current window is
// hidden before the other is shown, and if hiding throws, nothing new opens.
void PetsViewButtonsGroup::SetupBtn(PetsViewBtn& tab, std::string_view windowKey) {
  engine::Button* button = tab.ViewBtn.Get();
  if (button == nullptr) return;
  ReplaceClick(button, [this, windowKey] {
    HideCurrent();
    ShowWindowByKey(GetWorld(), windowKey, "the enclosure's tabs");
  });
  SetIsOn(tab, _parentWindow != nullptr && _parentWindow->OwnWindowType().Name() == windowKey);
}

// The tab that is on cannot be pressed, which keeps a click from hiding the window and opening the
// same one again.
void PetsViewButtonsGroup::SetIsOn(PetsViewBtn& tab, bool on) {
  SetShown(tab.OnState.Get(), on);
  SetShown(tab.OffState.Get(), !on);
  if (engine::Button* button = tab.ViewBtn.Get()) button->SetInteractable(!on);
}

// A strip without a parent gets an empty name and takes the throwing path like any foreign window,
// so the dereference in the last line is reached only with a window set.
void PetsViewButtonsGroup::HideCurrent() {
  const std::string name = _parentWindow == nullptr ? std::string() : _parentWindow->OwnWindowType().Name();
  if (name != window_keys::kEnclosureFeederUI && name != window_keys::kEnclosureUI && name != window_keys::kPetsMainUI)
    throw std::logic_error("not implemented: the enclosure's tabs in the window \"" + name + "\"");
  UiWindowsManager::Instance(GetWorld()).Hide(_parentWindow->OwnWindowType());
}

// ---- the card ----

MainPetView::MainPetView(const MainPetView& o)
    : engine::Behaviour(o),
      _name(o._name),
      _rarityLabel(o._rarityLabel),
      _level(o._level),
      _femaleIcon(o._femaleIcon),
      _maleIcon(o._maleIcon),
      _abilities(o._abilities),
      _petModel(o._petModel),
      _stats(o._stats),
      _expProgress(o._expProgress),
      _expProgressIndication(o._expProgressIndication),
      _speedUpCostLabel(o._speedUpCostLabel),
      _raiseTimerLabel(o._raiseTimerLabel),
      _raisePetBtn(o._raisePetBtn),
      _changeNameBtn(o._changeNameBtn),
      _showAllAbilitiesBtn(o._showAllAbilitiesBtn),
      _growthTimer(*this) {}

// Null when no pet was chosen, the pets module is not available or the module does not know the
// id. Callers fetch it anew instead of storing it.
const PetState* MainPetView::State() const {
  const PetsModule* pets = _petId ? PetsRead(GetWorld()) : nullptr;
  return pets == nullptr ? nullptr : pets->GetPetState(*_petId);
}

// The earlier tick connection is removed first, so a second Init does not make each tick draw
// twice. Of the shared controls only remove and speed-up get their clicks here.
void MainPetView::Init(const Controls& controls) {
  _controls = controls;
  if (_tickConnection) _growthTimer.Tick.Remove(*_tickConnection);
  _tickConnection = _growthTimer.Tick.Add([this] { DrawGrowthData(); });
  ReplaceClick(_showAllAbilitiesBtn.Get(), [this] {
    UiWindowsManager::Instance(GetWorld()).GetOrCreate<PetsAbilitiesPopUp>().Show();
  });
  ReplaceClick(_changeNameBtn.Get(), [this] { SetupAndShowNameChangeView(); });
  ReplaceClick(_raisePetBtn.Get(), [this] {
    PetsModuleCmd* pets = PetsCmd(GetWorld());
    if (pets != nullptr && _petId) pets->RaisePetStage(*_petId);
  });
  ReplaceClick(_controls.RemoveBtn.Get(), [this] { ConfirmRemove(); });
  ReplaceClick(_controls.SpeedUpBtn.Get(), [this] { SpeedUp(); });
}

// The countdown's format text is localized here once and reused by every tick, so the card has to
// be enabled before its countdown is drawn.
void MainPetView::OnEnable() {
  hud::Subscribe<&MainPetView::OnPetStateChanged, &MainPetView::OnExhaustion>(*this, subscribed_);
  _canRaiseAfterText = GameLocalization::Of(GetWorld()).TryLocalize(GROWTH_TIMER_KEY);
}

void MainPetView::OnDisable() {
  hud::Unsubscribe<&MainPetView::OnPetStateChanged, &MainPetView::OnExhaustion>(*this, subscribed_);
  if (hud::GlintProgressIndication* glint = _expProgressIndication.Get()) glint->Stop();
}

void MainPetView::OnPetStateChanged(const PetStateChanged& e) {
  if (_petId && *_petId == e.PetId) RefreshPetData();
}

// Not filtered by pet, unlike the state change above: the event names none, and missing provision
// can change the growth text of whichever pet is shown.
void MainPetView::OnExhaustion(const EnclosureExhaustionEvent&) { RefreshPetData(); }

// Selecting the same pet again only refreshes what can change. Another pet also gets its rarity,
// gender and abilities drawn and its countdown started or stopped. The id is stored before State()
// is asked, since State() looks up that id; if the pet is unknown, the card's contents stay as
// they were and a later call for the same id takes the full path again.
void MainPetView::Show(int32_t petId) {
  if (_petId && *_petId == petId && State() != nullptr) {
    RefreshPetData();
    return;
  }
  _petId = petId;
  const PetState* pet = State();
  if (pet == nullptr) return;
  engine::World& world = GetWorld();
  if (engine::Text* rarity = _rarityLabel.Get()) rarity->SetText(PetsUtils::GetFormattedRarity(world, pet->Rarity, true));
  SetShown(_femaleIcon.Get(), pet->Gender == PetGender::Female);
  SetShown(_maleIcon.Get(), pet->Gender == PetGender::Male);
  if (engine::Text* stats = _stats.Get()) stats->SetText(std::string());
  if (PetAbilitiesView* abilities = _abilities.Get()) abilities->Setup(pet);
  RefreshPetData();
  UpdateGrowthTimer();
}

void MainPetView::RefreshPetData() {
  const PetState* pet = State();
  if (pet == nullptr) return;
  if (engine::Text* name = _name.Get()) name->SetText(pet->Name.value_or(std::string()));
  ChangeControlsActivity();
  SetupLevel(*pet);
  if (PetModel* model = _petModel.Get()) model->Setup(*pet);
  DrawGrowthData();
}

// For a baby the companion and guard buttons are hidden, but for a grown pet they are left as they
// are, never shown from here. Raise and speed-up follow the growth provider and not the stage
// alone.
void MainPetView::ChangeControlsActivity() {
  const PetState* pet = State();
  const PetsModule* pets = PetsRead(GetWorld());
  if (pet == nullptr || pets == nullptr) return;
  const bool baby = pet->Stage == PetStage::Baby;
  if (baby) {
    SetShown(_controls.SetCompanionBtn.Get(), false);
    SetShown(_controls.SetGuardBtn.Get(), false);
  }
  SetShown(_raisePetBtn.Get(), pets->GetGrowthInfoProvider().CanRaisePetStage(pet->PetId));
  SetShown(_controls.SpeedUpBtn.Get(), pets->GetGrowthInfoProvider().IsGrowing(pet->PetId));
  SetShown(_controls.RemoveBtn.Get(), !baby);
  SetShown(_showAllAbilitiesBtn.Get(), !baby);
}

// Level 0 counts as not levelled and hides both bar and label. The bar is set without notifying,
// so a redraw does not look like a change made by the user.
void MainPetView::SetupLevel(const PetState& pet) {
  const bool levelled = pet.Level > 0;
  SetShown(_expProgress.Get(), levelled);
  SetShown(_level.Get(), levelled);
  if (!levelled) return;
  const PetsModule* pets = PetsRead(GetWorld());
  if (pets == nullptr) return;
  if (engine::Slider* bar = _expProgress.Get()) bar->SetValueWithoutNotify(pets->GetProgressInfoProvider().GetLevelProgress(pet));
  if (engine::Text* level = _level.Get()) level->SetText(PetsUtils::GetFormattedPetLevel(GetWorld(), pet.Level));
  if (hud::GlintProgressIndication* glint = _expProgressIndication.Get()) {
    if (pets->IsGettingExperience(pet.PetId)) {
      glint->Play(false);
    } else {
      glint->Stop();
    }
  }
}

// Runs on each timer tick as well as on refreshes. At 0 seconds left it hides the label, stops the
// timer and updates the buttons, so a pet that has just finished can swap speed-up for raise
// without waiting for an event. Otherwise it redraws time and cost and hands the remaining seconds
// back to the timer.
void MainPetView::DrawGrowthData() {
  const PetsModule* pets = PetsRead(GetWorld());
  if (pets == nullptr || !_petId) return;
  const int64_t left = pets->GetGrowthInfoProvider().GetTimeToGrowthFinish(*_petId);
  SetShown(_raiseTimerLabel.Get(), left > 0);
  if (left < 1) {
    _growthTimer.Stop();
    ChangeControlsActivity();
    return;
  }
  if (engine::Text* timer = _raiseTimerLabel.Get()) timer->SetText(GetGrowthTimerText(left));
  if (engine::Text* cost = _speedUpCostLabel.Get())
    cost->SetText(std::to_string(pets->GetGrowthInfoProvider().GetGrowthSpeedUpCost(*_petId)));
  _growthTimer.UpdateTimerTick(left);
}

// A reason replaces the time only while growth is paused and provision is lacking. With food but
// no water, for example, the no-water text is returned; with neither, the combined one. If both
// turn out to be supplied the text is empty.
std::string MainPetView::GetGrowthTimerText(int64_t left) {
  engine::World& world = GetWorld();
  const PetsModule* pets = PetsRead(world);
  GameLocalization& texts = GameLocalization::Of(world);
  if (pets != nullptr && pets->GetGrowthInfoProvider().GrowthIsPaused() && pets->HasLackOfProvision()) {
    const bool food = pets->GetProvisionInfoProvider().HasSupply(PetsProvisionType::Food);
    const bool water = pets->GetProvisionInfoProvider().HasSupply(PetsProvisionType::Water);
    if (food && water) return {};
    if (food) return texts.TryLocalize(GROWTH_NO_WATER_KEY);
    if (water) return texts.TryLocalize(GROWTH_NO_FOOD_KEY);
    return texts.TryLocalize(GROWTH_NO_WATER_FOOD_KEY);
  }
  return FormatComposite(_canRaiseAfterText, {FormatArg(GameItemExtensions::GetShortTimerText(world, left))});
}

// The text is drawn before the timer starts, so the label is filled at once and not only after the
// first tick.
void MainPetView::UpdateGrowthTimer() {
  const PetsModule* pets = PetsRead(GetWorld());
  const bool growing = pets != nullptr && _petId && pets->GetGrowthInfoProvider().IsGrowing(*_petId);
  SetShown(_raiseTimerLabel.Get(), growing);
  if (growing) {
    DrawGrowthData();
    _growthTimer.Start();
  } else {
    _growthTimer.Stop();
  }
}

// The validator, the current name and the callback are all set before the window is shown. The
// callback holds a Ref to the card and not this, because the card may be gone when the name is
// confirmed; it then does nothing.
void MainPetView::SetupAndShowNameChangeView() {
  const PetState* pet = State();
  if (pet == nullptr) return;
  auto* rename = WindowByKey<ChangeNameView>(GetWorld(), window_keys::kChangeNameView, "the pet card's rename");
  if (rename == nullptr) return;
  rename->OverrideValidator = PetNamePattern();
  rename->SetName(pet->Name.value_or(std::string()));
  const engine::Ref<MainPetView> self(*this);
  rename->NameChanged = [self](const std::string& name) {
    if (MainPetView* card = self.Get()) card->UpdatePetName(name);
  };
  UiWindowsManager::Instance(GetWorld()).Show(WindowType::Of<ChangeNameView>());
}

// The label is set right after the command, without waiting for a state event to redraw it.
void MainPetView::UpdatePetName(const std::string& name) {
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  if (pets == nullptr || !_petId) return;
  pets->ChangePetName(*_petId, name);
  if (engine::Text* label = _name.Get()) label->SetText(name);
}

// The id is copied when the dialog opens, so the pet asked about is the one removed even if the
// selection changes meanwhile. On confirmation the card and the pet are both checked again, as
// either may have gone while the dialog was open.
void MainPetView::ConfirmRemove() {
  if (!_petId) return;
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  const int32_t petId = *_petId;
  const engine::Ref<MainPetView> self(*this);
  YesNoDialog::Show(world, texts.Localize("remove_pet_title_key"), texts.Localize("remove_pet_description_key"),
                    InvariantUpper(texts.Localize("yes_button_key")),
                    [self, petId] {
                      MainPetView* card = self.Get();
                      PetsModuleCmd* pets = card == nullptr ? nullptr : PetsCmd(card->GetWorld());
                      if (pets != nullptr && (*pets)->GetPetState(petId) != nullptr) pets->RemovePet(petId);
                    },
                    texts.Localize("cancel_key"));
}

// The cost is asked for at the click and not taken from the label, since it may have changed since
// the last draw. Having exactly the cost is enough: with a cost of 50, 50 goes through and 49
// opens the not-enough-money dialog.
void MainPetView::SpeedUp() {
  engine::World& world = GetWorld();
  PetsModuleCmd* pets = PetsCmd(world);
  Commands* commands = hud::Facade(world);
  if (pets == nullptr || commands == nullptr || !_petId) return;
  const int32_t cost = (*pets)->GetGrowthInfoProvider().GetGrowthSpeedUpCost(*_petId);
  if (MemberOf<MoneyModuleCmd>(*commands)->GetMoneyAmount() < cost) {
    YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(world);
    return;
  }
  pets->SpeedUpPetGrowth(*_petId);
  DrawGrowthData();
}

// With the id gone, the next Show takes its full path even for the same pet, which rebuilds the
// cleared model and restarts the stopped timer.
void MainPetView::HandleDisabled() {
  _petId.reset();
  _growthTimer.Stop();
  if (PetModel* model = _petModel.Get()) model->Clear();
}

// ---- the window ----

PetsMainUI::PetsMainUI(const PetsMainUI& o)
    : UiWindow<PetsMainUI>(o),
      _closeBtn(o._closeBtn),
      _viewButtons(o._viewButtons),
      _petView(o._petView),
      _noPetView(o._noPetView),
      _controls(o._controls),
      _shopRedirectBtn(o._shopRedirectBtn),
      _enclosureView(o._enclosureView) {}

// The storages and the card receive the same set of control buttons, so a change to one of those
// buttons affects both. Each part is optional and skipped when the template lacks it.
void PetsMainUI::Awake() {
  PetsEnclosureView* enclosure = _enclosureView.Get();
  if (enclosure != nullptr) enclosure->Init(_controls);
  if (MainPetView* card = _petView.Get()) card->Init(_controls);
  if (enclosure != nullptr) enclosure->ElementChanged.Add([this](PetStorageElement* pet) { UpdateCurrentPetView(pet); });
  ReplaceClick(_shopRedirectBtn.Get(), [this] { OpenShop(); });
  ReplaceClick(_closeBtn.Get(), [this] { UiWindowsManager::Instance(GetWorld()).Hide<PetsMainUI>(); });
  if (PetsViewButtonsGroup* tabs = _viewButtons.Get()) tabs->Setup(*this);
}

// The old selection and highlight are dropped before the storages are redrawn, so a new showing
// does not carry over a pet chosen earlier.
void PetsMainUI::OnEnable() {
  if (PetsEnclosureView* enclosure = _enclosureView.Get()) {
    enclosure->ResetStorages();
    enclosure->Redraw();
  }
  hud::Subscribe<&PetsMainUI::ResetCurrentPet>(*this, subscribed_);
}

void PetsMainUI::OnDisable() {
  hud::Unsubscribe<&PetsMainUI::ResetCurrentPet>(*this, subscribed_);
  if (MainPetView* card = _petView.Get()) card->HandleDisabled();
}

void PetsMainUI::UpdateCurrentPetView(PetStorageElement* pet) {
  const bool shown = pet != nullptr && pet->HasItem();
  SetShown(_noPetView.Get(), !shown);
  MainPetView* card = _petView.Get();
  // The card is shown before it is filled, so that its OnEnable can load the countdown format that
  // Show draws with.
  SetShown(card, shown);
  if (shown && card != nullptr) card->Show(pet->PetId());
}

void PetsMainUI::OpenShop() {
  OpenShopWithType(GetWorld(), Shop::ShopType::Pets);
  UiWindowsManager::Instance(GetWorld()).Hide<PetsMainUI>();
}

// The event's pet is not looked at: any release clears the selection, whichever pet the card is
// showing.
void PetsMainUI::ResetCurrentPet(const ReleasePetEvent&) {
  if (PetsEnclosureView* enclosure = _enclosureView.Get()) enclosure->ResetStorages();
}

}  // namespace cairn::ui
