/*
 * Shows pets in three storages and lets the player select, drag and send them between storages.
 * The enclosure view hands its interaction processors to each storage view, which builds one
 * widget per slot and per locked place from the pets module's data. Moves are requested from the
 * module, and the widgets are redrawn when its change event arrives, not when the request is made.
 * Texts and icons are remembered with the values they were made from, so repeated redraws skip
 * unchanged ones. Copy constructors carry over scene references and settings but not pets, caches
 * or processors, so a copied slot or storage needs its Setup and a copied enclosure its Init.
 */
#include "client/ui/pets/pets_enclosure_view.h"

#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/pets/pets_reach.h"
#include "client/ui/pets/pets_utils.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/scroll_rect.h"
#include "logic/pets/pets_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// A pet's rarity as the rarity frame reads it.
struct PetRarityOf final : IWithPetRarity {
  explicit PetRarityOf(PetRarityType rarity) : Rarity(rarity) {}
  PetRarityType PetRarity() const override { return Rarity; }
  PetRarityType Rarity;
};

}  // namespace

// ---- a slot ----

PetStorageElement::PetStorageElement(const PetStorageElement& o)
    : engine::Behaviour(o),
      _selection(o._selection),
      _highlight(o._highlight),
      _touchHandler(o._touchHandler),
      _activeState(o._activeState),
      _inactiveState(o._inactiveState),
      _icon(o._icon),
      _name(o._name),
      _rarityImage(o._rarityImage),
      _maleSymbol(o._maleSymbol),
      _femaleSymbol(o._femaleSymbol),
      _raiseSymbol(o._raiseSymbol),
      _timerLabel(o._timerLabel),
      _level(o._level),
      _exhaustedIndicator(o._exhaustedIndicator),
      StorageType(o.StorageType),
      ElementIndex(o.ElementIndex),
      _growthTimer(*this) {}

// Looks the pet up afresh at each call, so callers don't hold a state across module changes. Id 0
// means an empty slot and gives null without a lookup, as does an unreadable module.
const PetState* PetStorageElement::State() const {
  const PetsModule* pets = _petId == 0 ? nullptr : PetsRead(GetWorld());
  return pets == nullptr ? nullptr : pets->GetPetState(_petId);
}

// Runs on each redraw of the storage, so it must cope with a widget that showed another pet
// before. The growth steps come last and in this order: RefreshStateData reaches DrawGrowth, which
// sets the tick interval, and SetupGrowth then starts the loop with it.
void PetStorageElement::Setup(int32_t petId, PetStorageType storageType, int32_t index) {
  _hasSlot = true;
  _petId = petId;
  StorageType = storageType;
  ElementIndex = index;
  const PetState* pet = State();
  // An id the module doesn't know is treated as an empty slot. Without this reset the timer
  // methods, which test the id alone, would go on asking about that pet.
  if (pet == nullptr) _petId = 0;
  ChangeActivity(pet != nullptr, false);
  SetShown(_icon.Get(), pet != nullptr);
  if (pet == nullptr) {
    // The widget may still be counting down for the pet it held before.
    UnsetTimer();
    return;
  }
  if (const IDefinitions* definitions = hud::Definitions(GetWorld()))
    GameItemExtensions::SetupRarity(*definitions, PetRarityOf(pet->Rarity), _rarityImage.Get());
  SetShown(_maleSymbol.Get(), pet->Gender == PetGender::Male);
  SetShown(_femaleSymbol.Get(), pet->Gender == PetGender::Female);
  RefreshStateData();
  SetupGrowth();
}

// Redraws what can change while the pet stays in its slot. Gender symbols and the rarity frame are
// left to Setup.
void PetStorageElement::RefreshStateData() {
  const PetState* pet = State();
  if (pet == nullptr) return;
  engine::World& world = GetWorld();
  if (engine::Text* name = _name.Get()) name->SetText(pet->Name.value_or(std::string()));
  // Exhaustion is marked in the guard and companion storages but not in the main one.
  SetShown(_exhaustedIndicator.Get(), pet->IsExhausted() && StorageType != PetStorageType::Main);
  // The icon depends on type, stage and gender, so it is set up again when one of these differs
  // from the last time, for example when a pet reaches its next stage.
  const std::tuple<int32_t, int32_t, int32_t> iconOf{static_cast<int32_t>(pet->Type), static_cast<int32_t>(pet->Stage),
                                                     static_cast<int32_t>(pet->Gender)};
  if (_iconOf != iconOf) {
    PetsUtils::SetupIcon(world, pet, _icon.Get());
    _iconOf = iconOf;
    // SetupIcon's outcome is read from the icon object's active flag and remembered, because Setup
    // switches the icon on for any pet and the cached path doesn't call SetupIcon again.
    _iconFound = _icon && _icon->GetGameObject().ActiveSelf();
  }
  SetShown(_icon.Get(), _iconFound);
  if (engine::Text* level = _level.Get()) {
    level->SetText(IntToStringCacher::GetString(world, pet->Level));
    // A level of 0 or below hides the label, though its text is still set.
    level->GetGameObject().SetActive(pet->Level > 0);
  }
  const PetsModule* pets = PetsRead(world);
  SetShown(_raiseSymbol.Get(), pets != nullptr && pets->GetGrowthInfoProvider().CanRaisePetStage(_petId));
  DrawGrowth();
}

// Serves both the refresh and each timer tick: it shows the time left, picks the next wait and
// stops the loop once nothing is left.
void PetStorageElement::DrawGrowth() {
  const PetsModule* pets = PetsRead(GetWorld());
  if (pets == nullptr || _petId == 0) return;
  const int64_t left = pets->GetGrowthInfoProvider().GetTimeToGrowthFinish(_petId);
  SetShown(_timerLabel.Get(), left > 0);
  // At the end of growth the tick stops itself. The raise symbol is asked for again here, since
  // the last refresh may date from when the pet was still growing.
  if (left < 1) {
    _growthTimer.Stop();
    SetShown(_raiseSymbol.Get(), pets->GetGrowthInfoProvider().CanRaisePetStage(_petId));
    return;
  }
  // The countdown reads whole seconds at the finest: a text only when they change.
  if (engine::Text* timer = _timerLabel.Get(); timer != nullptr && left / 1000 != _timerSeconds) {
    timer->SetText(GameItemExtensions::GetShortTimerTextFromMs(left));
    _timerSeconds = left / 1000;
  }
  // Above an hour the next wait is a minute, otherwise a second: 3,600,001 ms gives 60 s and
  // 3,600,000 ms gives 1 s. The running loop picks this up before its next wait.
  _growthTimer.UpdateTimerTick(left);
}

void PetStorageElement::SetupGrowth() {
  // Setup comes here on each redraw. Without removing the old connection, every redraw would add
  // one more DrawGrowth per tick.
  if (_tickConnection) _growthTimer.Tick.Remove(*_tickConnection);
  _tickConnection = _growthTimer.Tick.Add([this] { DrawGrowth(); });
  SetShown(_timerLabel.Get(), true);
  UpdateGrowthTimer();
}

// Matches label and loop to whether the pet is growing. It doesn't set the interval, so DrawGrowth
// should have run before for this pet. Starting an already running loop changes nothing.
void PetStorageElement::UpdateGrowthTimer() {
  const PetsModule* pets = PetsRead(GetWorld());
  const bool growing = pets != nullptr && _petId != 0 && pets->GetGrowthInfoProvider().IsGrowing(_petId);
  SetShown(_timerLabel.Get(), growing);
  if (growing) {
    _growthTimer.Start();
  } else {
    _growthTimer.Stop();
  }
}

// Stops the loop before deciding anew, so that a growing pet's wait begins again from this moment.
void PetStorageElement::UpdateTimer() {
  _growthTimer.Stop();
  if (_petId != 0) UpdateGrowthTimer();
}

void PetStorageElement::UnsetTimer() {
  _growthTimer.Stop();
  SetShown(_timerLabel.Get(), false);
}

void PetStorageElement::Clear() { UnsetTimer(); }

// The inactive picture shows when both flags are equal. (true, false) shows the active state
// alone, (false, false) the inactive one alone, and (false, true) hides both.
void PetStorageElement::ChangeActivity(bool isActive, bool inactiveAsActive) {
  SetShown(_activeState.Get(), isActive);
  SetShown(_inactiveState.Get(), isActive == inactiveAsActive);
}

// Hiding a slot with a pet hides both pictures, while a slot without one keeps its inactive
// picture whether visible or not.
void PetStorageElement::ChangeVisibility(bool visible) {
  if (visible || !HasItem()) {
    ChangeActivity(visible && HasItem(), false);
  } else {
    ChangeActivity(false, true);
  }
}

void PetStorageElement::SetSelected(bool selected) { SetShown(_selection.Get(), selected); }
void PetStorageElement::SetHighlighted(bool highlighted) { SetShown(_highlight.Get(), highlighted); }
bool PetStorageElement::IsSelected() const { return _selection && _selection->ActiveSelf(); }
bool PetStorageElement::IsHighlighted() const { return _highlight && _highlight->ActiveSelf(); }

// Asks whether this slot's pet may go to the other slot's storage; the other slot's index plays no
// part. A widget that has not been through Setup refuses, because its storage and index mean
// nothing yet.
bool PetStorageElement::CanSend(const IItemExchangeable& to) const {
  const auto* other = dynamic_cast<const PetStorageElement*>(&to);
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  return _hasSlot && other != nullptr && pets != nullptr &&
         pets->CanMovePetElement(StorageType, ElementIndex, other->StorageType);
}

// Puts the move question from the receiving side: Main slot 3 dragged onto a Guard slot asks
// CanMovePetElement(Main, 3, Guard). The source is the other element, the target storage is this
// one's.
bool PetStorageElement::CanReceive(IItemExchangeable& from) const {
  const auto* other = dynamic_cast<const PetStorageElement*>(&from);
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  return _hasSlot && other != nullptr && pets != nullptr &&
         pets->CanMovePetElement(other->StorageType, other->ElementIndex, StorageType);
}

// Passes this slot first and the source second. The widgets themselves aren't touched; they change
// when the storage is redrawn.
void PetStorageElement::ReceiveItem(IItemExchangeable& from) {
  const auto* other = dynamic_cast<const PetStorageElement*>(&from);
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  if (!_hasSlot || other == nullptr || pets == nullptr) return;
  pets->SwapPetsElements(static_cast<int32_t>(StorageType), ElementIndex, static_cast<int32_t>(other->StorageType),
                         other->ElementIndex);
}

// ---- a storage ----

PetsStorageView::PetsStorageView(const PetsStorageView& o)
    : engine::Behaviour(o),
      _label(o._label),
      _lockedIncluded(o._lockedIncluded),
      _templateElement(o._templateElement),
      _templateLockElement(o._templateLockElement),
      _elementsRoot(o._elementsRoot),
      _scrollRect(o._scrollRect),
      _noScrollElementsCount(o._noScrollElementsCount),
      _reservedFirstElementsCount(o._reservedFirstElementsCount) {}

// The type and processors must be stored before Redraw, which hands them to the new slot widgets.
// The processors are kept as plain pointers, so they must outlive their use by this view and its
// slots.
void PetsStorageView::Setup(PetStorageType type, IItemsInteractionProcessor<PetStorageElement>* processor,
                            IItemsInteractionProcessor<LockedElement>* lockedProcessor) {
  _type = type;
  _interactionProcessor = processor;
  _lockedProcessor = lockedProcessor;
  // Redraw decides this again from the number of places, so the value set here lasts only if
  // Redraw returns early for want of the module or the root.
  if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetEnabled(true);
  Redraw();
}

const PetsStorage* PetsStorageView::Storage() const {
  const PetsModule* pets = PetsRead(GetWorld());
  return pets == nullptr ? nullptr : pets->GetPetsStoragesInfoProvider().GetStorage(_type);
}

// A storage that can't be read counts as not filled.
bool PetsStorageView::IsFilled() const {
  const PetsStorage* storage = Storage();
  return storage != nullptr && storage->IsFilled();
}

// Works in a fixed order: copy the pet ids, draw the label, set the scrolling, create widgets,
// then fill them. Open slots come first and locked places follow. Without the module or the root
// it leaves the old picture as it is.
void PetsStorageView::Redraw() {
  const PetsModule* pets = PetsRead(GetWorld());
  engine::Transform* root = _elementsRoot.Get();
  if (pets == nullptr || root == nullptr) return;
  const PetsStoragesController& storages = pets->GetPetsStoragesInfoProvider();
  const int maxCapacity = storages.GetMaxCapacity(_type);
  // The ids are kept as a member because the label, the slot setup and TryRefreshPetElement read
  // them by slot index. Empty slots stay in the list as 0, so index and slot number agree.
  _petsElements.clear();
  if (const PetsStorage* storage = storages.GetStorage(_type); storage != nullptr && storage->Elements) {
    for (const ::cairn::PetStorageElement& slot : *storage->Elements) _petsElements.push_back(slot.PetId);
  }
  const int slots = static_cast<int>(_petsElements.size());
  if (engine::Text* label = _label.Get()) {
    int filled = 0;
    for (int32_t id : _petsElements) filled += id != 0 ? 1 : 0;
    // The language is part of the key, so a switch of language forms the label again even with
    // equal counts.
    const std::tuple<int, int, int> labelOf{static_cast<int>(GameLocalization::Of(GetWorld()).CurrentLanguage()), filled,
                                            maxCapacity};
    if (_labelOf != labelOf) {
      label->SetText(FormLabel(maxCapacity));
      _labelOf = labelOf;
    }
  }
  SetupScroll(slots, maxCapacity);
  if (PetStorageElement* templ = _templateElement.Get())
    PetsUtils::CreateElements(_elements, slots, *templ, *root, _interactionProcessor, _scrollRect.Get());
  // Places beyond the open slots up to the largest capacity are drawn locked: 3 slots of 5 give 2.
  // The lower bound of 0 covers a storage with more slots than that capacity.
  const int locked = _lockedIncluded ? std::max(0, maxCapacity - slots) : 0;
  if (LockedElement* templ = _templateLockElement.Get(); templ != nullptr && _lockedIncluded)
    PetsUtils::CreateElements(_lockedElements, locked, *templ, *root, _lockedProcessor, _scrollRect.Get());
  // Filling comes after creation, since it needs a widget for each slot. The index given to Setup
  // is the slot's index in the storage, which later move requests use.
  PetsUtils::SetupElements<PetStorageElement>(_elements, slots, _reservedFirstElementsCount,
                                              [this](PetStorageElement& element, int i) {
                                                element.Setup(_petsElements[static_cast<size_t>(i)], _type, i);
                                              });
  // The offset puts locked places behind the open ones: with 1 reserved element and 3 slots it is
  // 4.
  PetsUtils::SetupElements<LockedElement>(_lockedElements, locked, _reservedFirstElementsCount + slots,
                                          [this, slots](LockedElement& element, int i) {
                                            SetupLockedElement(element, i, slots);
                                          });
}

std::string PetsStorageView::FormLabel(int maxCapacity) const {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  switch (_type) {
    case PetStorageType::Companion:
      return texts.TryLocalize(COMPANION_STORAGE_LABEL_KEY);
    // Only the guard label carries numbers, filled first and capacity second. Ids {7, 0, 9} with
    // capacity 5 pass 2 and 5.
    case PetStorageType::Guard: {
      int filled = 0;
      for (int32_t id : _petsElements) filled += id != 0 ? 1 : 0;
      return texts.LocalizeFormat(GUARD_STORAGE_LABEL_KEY, {FormatArg(filled), FormatArg(maxCapacity)});
    }
    case PetStorageType::Main:
      return texts.TryLocalize(MAIN_STORAGE_LABEL_KEY);
    default:
      return {};
  }
}

// Counts the places drawn, locked ones included if they are shown. Scrolling starts one past the
// limit: with a limit of 6, six places keep it off and seven turn it on.
void PetsStorageView::SetupScroll(int slots, int maxCapacity) {
  engine::ScrollRect* scroll = _scrollRect.Get();
  if (scroll == nullptr) return;
  const int total = _lockedIncluded ? maxCapacity : slots;
  scroll->SetEnabled(_noScrollElementsCount < total);
}

// index counts from the first locked place and from is the number of open slots, so index 1 after
// 3 slots asks for the lock of storage place 4. index must be below the size of _lockedElements,
// because the cache grows to that size.
void PetsStorageView::SetupLockedElement(LockedElement& element, int index, int from) {
  engine::World& world = GetWorld();
  const PetsModule* pets = PetsRead(world);
  // -1 stands for an unknown level, shown as question marks in the texts below.
  const int level = pets == nullptr ? -1 : pets->GetPetsStoragesInfoProvider().GetStorageElementLock(_type, index + from);
  GameLocalization& texts = GameLocalization::Of(world);
  // New entries hold level -2, which differs from the -1 used for an unknown level, so a place
  // with an unknown level still gets its first text.
  if (_lockedOf.size() <= static_cast<size_t>(index)) _lockedOf.resize(_lockedElements.size(), {-1, -2});
  const std::pair<int, int> lockedOf{static_cast<int>(texts.CurrentLanguage()), level};
  // An element that has been unlocked since must be drawn again even if language and level are the
  // same, hence the check of IsLocked.
  if (_lockedOf[static_cast<size_t>(index)] == lockedOf && element.IsLocked) return;
  _lockedOf[static_cast<size_t>(index)] = lockedOf;
  element.SetLock(level == -1 ? texts.LocalizeFormat(LOCKED_SLOT_KEY, {FormatArg("???")})
                              : texts.LocalizeFormat(LOCKED_SLOT_KEY, {FormatArg(level)}));
  HintData hint;
  hint.TitleText = texts.TryLocalize(LOCKED_TITLE_KEY);
  hint.DescriptionText = level == -1 ? texts.LocalizeFormat(LOCKED_DESCR_KEY, {FormatArg("?")})
                                     : texts.LocalizeFormat(LOCKED_DESCR_KEY, {FormatArg(level)});
  hint.BGAlpha = 1.0f;
  element.Hint = hint;
}

void PetsStorageView::TryRefreshPetElement(int32_t petId) {
  // Bounded by both lists, which can differ in length. The loop doesn't stop at the first match;
  // for id 0 the matching empty slots return early from their refresh.
  for (size_t i = 0; i < _petsElements.size() && i < _elements.size(); ++i) {
    if (_petsElements[i] != petId) continue;
    if (PetStorageElement* element = _elements[i].Get()) element->RefreshStateData();
  }
}

void PetsStorageView::ResetPosition() {
  if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetNormalizedPosition({0, 1});
}

// Goes through every widget held, not just those for current slots, so no mark stays on one that
// is out of use.
void PetsStorageView::DeselectElements() {
  for (const auto& element : _elements)
    if (element) element->SetSelected(false);
}

void PetsStorageView::ResetHighlight() {
  for (const auto& element : _elements)
    if (element) element->SetHighlighted(false);
}

// Adds highlights without removing earlier ones; ResetHighlight does that. The dragged slot is
// skipped even if it could receive.
void PetsStorageView::HighlightReceivers(PetStorageElement& dragged) {
  for (int i = 0; i < ShownCount() && i < static_cast<int>(_elements.size()); ++i) {
    PetStorageElement* element = _elements[static_cast<size_t>(i)].Get();
    if (element != nullptr && element != &dragged && element->CanReceive(dragged)) element->SetHighlighted(true);
  }
}

// ---- the three storages ----

PetsEnclosureView::PetsEnclosureView(const PetsEnclosureView& o)
    : engine::Behaviour(o),
      _mainStorage(o._mainStorage),
      _guardStorage(o._guardStorage),
      _companionStorage(o._companionStorage),
      _noProvisionIndicator(o._noProvisionIndicator),
      _noProvisionLabel(o._noProvisionLabel) {}

// The processors are made before the storages are set up, because each storage receives their
// addresses. These point into this view.
void PetsEnclosureView::Init(const Controls& controls) {
  _controls = controls;
  _processor.emplace(*this);
  _lockedProcessor.emplace(GetWorld());
  const std::pair<PetsStorageView*, PetStorageType> storages[] = {{_mainStorage.Get(), PetStorageType::Main},
                                                                   {_guardStorage.Get(), PetStorageType::Guard},
                                                                   {_companionStorage.Get(), PetStorageType::Companion}};
  for (const auto& [view, type] : storages)
    if (view != nullptr) view->Setup(type, &*_processor, &*_lockedProcessor);
  // Clearing first keeps a repeated Init from making one click request the transfer twice. It also
  // drops listeners added elsewhere.
  for (engine::Button* button : {_controls.SetCompanionBtn.Get(), _controls.SetGuardBtn.Get(), _controls.SetMainBtn.Get()})
    if (button != nullptr) button->OnClick().RemoveAllListeners();
  // The companion button is left without a use: no grade gives the companion storage room.
  if (engine::Button* guard = _controls.SetGuardBtn.Get())
    guard->OnClick().AddListener([this] { TryTransferToStorage(PetStorageType::Guard); });
  if (engine::Button* main = _controls.SetMainBtn.Get())
    main->OnClick().AddListener([this] { TryTransferToStorage(PetStorageType::Main); });
}

void PetsEnclosureView::OnEnable() {
  // This handler list and the one in OnDisable must stay the same, or a handler would remain
  // subscribed while the view is disabled.
  hud::Subscribe<&PetsEnclosureView::OnStorageChanged, &PetsEnclosureView::OnWaterSupplyChanged,
                &PetsEnclosureView::OnFoodSupplyChanged, &PetsEnclosureView::OnPetStateChanged,
                &PetsEnclosureView::OnExhaustion>(*this, subscribed_);
}

void PetsEnclosureView::OnDisable() {
  hud::Unsubscribe<&PetsEnclosureView::OnStorageChanged, &PetsEnclosureView::OnWaterSupplyChanged,
                  &PetsEnclosureView::OnFoodSupplyChanged, &PetsEnclosureView::OnPetStateChanged,
                  &PetsEnclosureView::OnExhaustion>(*this, subscribed_);
}

// Leaves _toSelect alone, so after the storage change the selection is simply cleared.
void PetsEnclosureView::TryTransferToStorage(PetStorageType type) {
  PetStorageElement* selected = _selected.Get();
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  if (selected == nullptr || pets == nullptr) return;
  pets->TryTransferPetElement(static_cast<int32_t>(selected->StorageType), selected->ElementIndex,
                              static_cast<int32_t>(type));
}

// The full redraw also resets the scroll positions. Event handlers use RedrawStorages instead,
// which doesn't ask for that reset.
void PetsEnclosureView::Redraw() {
  DrawProvisionWarning();
  RedrawStorages();
  EachStorage([&](PetsStorageView& storage) { storage.ResetPosition(); });
}

void PetsEnclosureView::RedrawStorages() {
  EachStorage([&](PetsStorageView& storage) { storage.Redraw(); });
}

void PetsEnclosureView::DrawProvisionWarning() {
  const PetsModule* pets = PetsRead(GetWorld());
  if (pets == nullptr) return;
  const bool food = pets->GetProvisionInfoProvider().HasSupply(PetsProvisionType::Food);
  const bool water = pets->GetProvisionInfoProvider().HasSupply(PetsProvisionType::Water);
  SetShown(_noProvisionIndicator.Get(), !(food && water));
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  // The indicator above is set on each call, but the text only when language or supplies differ
  // from the last time. Food without water, for example, picks the no-water text.
  const std::tuple<int, bool, bool> warningOf{static_cast<int>(texts.CurrentLanguage()), food, water};
  if (_warningOf == warningOf) return;
  _warningOf = warningOf;
  if (engine::Text* label = _noProvisionLabel.Get()) {
    label->SetText(food && water ? std::string()
                   : food        ? texts.TryLocalize(NO_WATER_KEY)
                   : water       ? texts.TryLocalize(NO_FOOD_KEY)
                                 : texts.TryLocalize(NO_WATER_FOOD_KEY));
  }
}

// Ignores holders that aren't pet slots, empty slots and the slot already selected, the last
// without raising ElementChanged.
void PetsEnclosureView::Select(IItemHolder& holder) {
  auto* element = dynamic_cast<PetStorageElement*>(&holder);
  if (element == nullptr || !element->HasItem() || element == _selected.Get()) return;
  element->SetSelected(true);
  element->UpdateTimer();
  if (PetStorageElement* previous = _selected.Get()) previous->SetSelected(false);
  _selected = element;
  ChangeControlsActivity();
  // Raised last, so listeners find the new selection and the buttons already in place.
  ElementChanged.Raise(element);
}

// Clears the marks on the widgets themselves rather than just the remembered one. Listeners get
// null, and the transfer buttons keep their last state.
void PetsEnclosureView::Deselect() {
  EachStorage([&](PetsStorageView& storage) { storage.DeselectElements(); });
  _selected = nullptr;
  ElementChanged.Raise(nullptr);
}

void PetsEnclosureView::ChangeControlsActivity() {
  PetStorageElement* selected = _selected.Get();
  // With nothing selected the buttons stay as they were; otherwise the button for the pet's own
  // storage is hidden.
  if (selected == nullptr) return;
  SetShown(_controls.SetCompanionBtn.Get(), selected->StorageType != PetStorageType::Companion);
  SetShown(_controls.SetGuardBtn.Get(), selected->StorageType != PetStorageType::Guard);
  SetShown(_controls.SetMainBtn.Get(), selected->StorageType != PetStorageType::Main);
}

void PetsEnclosureView::HighlightSlots(IItemExchangeable& dragged) {
  auto* element = dynamic_cast<PetStorageElement*>(&dragged);
  if (element == nullptr) return;
  // The main storage is left out, so a drag never highlights its slots.
  for (PetsStorageView* storage : {_guardStorage.Get(), _companionStorage.Get()})
    if (storage != nullptr) storage->HighlightReceivers(*element);
}

void PetsEnclosureView::ResetHighlight() {
  EachStorage([&](PetsStorageView& storage) { storage.ResetHighlight(); });
}

// Handles a pet dropped on another slot. A slot dropped on itself is ignored, and a refused move
// is passed to CheckMovePetElement instead of being carried out.
void PetsEnclosureView::ProcessInteract(IItemExchangeable& senderItem, IItemExchangeable& receiverItem) {
  auto* sender = dynamic_cast<PetStorageElement*>(&senderItem);
  auto* receiver = dynamic_cast<PetStorageElement*>(&receiverItem);
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  if (sender == receiver || sender == nullptr || receiver == nullptr || pets == nullptr) return;
  if (!sender->CanSend(*receiver)) {
    pets->CheckMovePetElement(sender->StorageType, sender->ElementIndex, receiver->StorageType, true);
    return;
  }
  if (receiver->CanReceive(*sender)) {
    // Remembered before the swap, so it is in place for OnStorageChanged even if the event arrives
    // during the call.
    _toSelect = receiver;
    receiver->ReceiveItem(*sender);
    return;
  }
  pets->CheckMovePetElement(receiver->StorageType, receiver->ElementIndex, sender->StorageType, true);
}

void PetsEnclosureView::ProcessAutoInteract(IItemExchangeable& senderItem) {
  auto* sender = dynamic_cast<PetStorageElement*>(&senderItem);
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  if (sender == nullptr || !sender->HasItem() || pets == nullptr) return;
  // A pet in the guard storage has no automatic target.
  if (sender->StorageType == PetStorageType::Guard) return;
  const bool guardFull = _guardStorage && _guardStorage->IsFilled();
  // A missing companion storage counts as full, so it can't become the target.
  const bool companionFull = !_companionStorage || _companionStorage->IsFilled();
  // Guard is the usual target, even when both storages are full. A main pet goes to Companion if
  // Guard is filled and Companion isn't; a companion pet goes to Guard in either case.
  const PetStorageType target = guardFull && !companionFull && sender->StorageType != PetStorageType::Companion
                                    ? PetStorageType::Companion
                                    : PetStorageType::Guard;
  pets->TryTransferPetElement(static_cast<int32_t>(sender->StorageType), sender->ElementIndex,
                              static_cast<int32_t>(target));
}

// Redrawing comes first so that Select sees the pet now in the receiving slot. Deselect must
// precede Select, which would otherwise return early if that slot was already the selected one.
// Listeners therefore get null and then the new element.
void PetsEnclosureView::OnStorageChanged(const PetStorageChanged&) {
  RedrawStorages();
  Deselect();
  if (PetStorageElement* next = _toSelect.Get()) {
    // Cleared before Select, so that the request is used once.
    _toSelect = nullptr;
    Select(*next);
  }
  _toSelect = nullptr;
}

void PetsEnclosureView::OnWaterSupplyChanged(const WaterSupplyChanged&) { DrawProvisionWarning(); }
void PetsEnclosureView::OnFoodSupplyChanged(const FoodSupplyChanged&) { DrawProvisionWarning(); }
// Exhaustion moves no pets, so the selection is kept, unlike after a storage change.
void PetsEnclosureView::OnExhaustion(const EnclosureExhaustionEvent&) { RedrawStorages(); }

void PetsEnclosureView::OnPetStateChanged(const PetStateChanged& e) {
  if (PetStorageElement* selected = _selected.Get(); selected != nullptr && selected->PetId() == e.PetId)
    ChangeControlsActivity();
  // Refreshes just the slots showing this pet, without rebuilding the storages.
  EachStorage([&](PetsStorageView& storage) { storage.TryRefreshPetElement(e.PetId); });
}

}  // namespace cairn::ui
