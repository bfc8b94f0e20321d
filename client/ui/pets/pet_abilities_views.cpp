/*
 * Draws pet abilities as tiles in three places: one pet's slots, the grid of active abilities and
 * the catalogue grouped by ability type. Each view reads the pets module or the definitions, makes
 * sure enough tiles exist, then fills them. The slot view splits this in two: Setup creates the
 * tiles and a routine fills them a frame later, or once the view is enabled. An unseen ability
 * also starts a timed reveal on its tile. Hint processors are owned by the slot view and the
 * pop-up and lent to the tiles, so they have to outlive that use.
 */
#include "client/ui/pets/pet_abilities_views.h"

#include <algorithm>
#include <cmath>

#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/pets/pets_reach.h"
#include "client/ui/pets/pets_utils.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/pets/pets_abilities.h"
#include "logic/pets/pets_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

// A level of -1 means there is no number to show, so the text gets "?"; a level of 12 is passed on
// as 12.
FormatArg LevelArg(int level) { return level == -1 ? FormatArg("?") : FormatArg(level); }

// A duration of zero or less counts as finished, which avoids the division and jumps to the end
// state. Otherwise 0.15 of 0.3 seconds gives 0.5, and a late frame is capped at 1.
float Progress(float elapsed, float duration) { return duration <= 0.0f ? 1.0f : std::min(1.0f, elapsed / duration); }

}  // namespace

// ---- the reveal ----

NewPetAbilityIndication::NewPetAbilityIndication(const NewPetAbilityIndication& o)
    : engine::Behaviour(o),
      _elementToScale(o._elementToScale),
      _scaleDuration(o._scaleDuration),
      _lock(o._lock),
      _lockShakeStrength(o._lockShakeStrength),
      _lockShakeDuration(o._lockShakeDuration),
      _lockMovePosition(o._lockMovePosition),
      _lockMoveDuration(o._lockMoveDuration),
      _glint(o._glint),
      _startGlintPosition(o._startGlintPosition),
      _endGlintPosition(o._endGlintPosition),
      _glintDuration(o._glintDuration),
      _toChangeAlpha(o._toChangeAlpha),
      _changeAlphaDuration(o._changeAlphaDuration) {}

// Only the alpha is replaced, so each picture keeps its own tint.
void NewPetAbilityIndication::ChangeAlpha(float value) {
  for (const engine::Ref<engine::Image>& picture : _toChangeAlpha) {
    if (!picture) continue;
    engine::Color color = picture->GetColor();
    color.a = value;
    picture->SetColor(color);
  }
}

// Puts the tile in its starting pose before any frame of the routine: lock shown, pictures faint,
// scale zero. A reveal already under way is stopped, so two never drive the same parts. The
// counter rises even when the component is inactive and no routine starts.
void NewPetAbilityIndication::Play() {
  ++plays_;
  if (engine::Transform* lock = _lock.Get()) lock->GetGameObject().SetActive(true);
  ChangeAlpha(0.1f);
  if (engine::Transform* scaled = _elementToScale.Get()) scaled->SetLocalScale({0, 0, 1});
  sequence_.Stop();
  if (IsActiveAndEnabled()) sequence_ = StartRoutine([this](async::CancellationToken stop) { return Sequence(stop); });
}

async::Task<void> NewPetAbilityIndication::Sequence(async::CancellationToken stop) {
  co_await WaitSeconds(0.1f, stop);
  // This lambda is itself a coroutine and reads its captures from the closure, so the closure must
  // outlive each task it returns. Keeping it as a local and awaiting every call on the spot
  // ensures that.
  const auto over = [this, &stop](float duration, auto step) -> async::Task<void> {
    float elapsed = 0.0f;
    while (true) {
      // The step runs before the end test, so the last call gets exactly 1 and no phase stops
      // short. With a duration of 0.3 and frames of 0.125, t is 0, 0.42, 0.83 and 1. A zero
      // duration makes one call with 1 and waits no frame.
      step(Progress(elapsed, duration));
      if (elapsed >= duration) co_return;
      co_await WaitNextFrame(stop);
      elapsed += GetWorld().Time().DeltaTime();
    }
  };
  if (engine::Transform* scaled = _elementToScale.Get())
    co_await over(_scaleDuration, [scaled](float t) { scaled->SetLocalScale({t, t, 1}); });
  if (engine::Transform* lock = _lock.Get()) {
    // The drop below moves the lock away, so its resting place is kept for putting it back.
    const engine::Vector3 home = lock->LocalPosition();
    // With a strength of 15, t = 0.025 is the first peak: the sine is 1 and the angle 15 * 0.975,
    // about 14.6. At t = 1 the damping factor is zero, so the shake ends upright.
    co_await over(_lockShakeDuration, [this, lock](float t) {
      // Ten swings around the view axis, dying out with the shake.
      const float angle = _lockShakeStrength * std::sin(t * 10.0f * 2.0f * 3.14159265f) * (1.0f - t);
      lock->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
    });
    lock->SetLocalRotation(engine::Quaternion::Euler(0, 0, 0));
    // _lockMovePosition is a target height, not an offset: from a home of 20 to -100, the halfway
    // point is -40.
    co_await over(_lockMoveDuration, [this, lock, home](float t) {
      lock->SetLocalPosition({home.x, home.y + (_lockMovePosition - home.y) * t, home.z});
    });
    // Hidden first and moved home second, so the jump back is not seen and the next Play finds the
    // lock in place.
    lock->GetGameObject().SetActive(false);
    lock->SetLocalPosition(home);
  }
  engine::RectTransform* glint = _glint.Get();
  if (glint != nullptr) {
    // Placed before it is activated, so the glint does not appear for a moment where the last
    // sweep ended.
    glint->SetAnchoredPosition(_startGlintPosition);
    glint->GetGameObject().SetActive(true);
  }
  // One loop drives two effects of different length, so it runs for the longer one and turns t
  // back into seconds. With a glint of 0.4 and a fade of 0.8, t = 0.5 is 0.4 seconds: the glint
  // has arrived while the alpha is 0.1 + 0.9 * 0.5 = 0.55.
  const float both = std::max(_glintDuration, _changeAlphaDuration);
  co_await over(both, [this, glint, both](float t) {
    const float elapsed = t * both;
    if (glint != nullptr) {
      const float g = Progress(elapsed, _glintDuration);
      glint->SetAnchoredPosition({_startGlintPosition.x + (_endGlintPosition.x - _startGlintPosition.x) * g,
                                  _startGlintPosition.y + (_endGlintPosition.y - _startGlintPosition.y) * g});
    }
    ChangeAlpha(0.1f + 0.9f * Progress(elapsed, _changeAlphaDuration));
  });
  if (glint != nullptr) glint->GetGameObject().SetActive(false);
}

// ---- an ability tile ----

PetAbilityElement::PetAbilityElement(const PetAbilityElement& o)
    : engine::Behaviour(o),
      _touchHandler(o._touchHandler),
      _visibilitySwitchRoot(o._visibilitySwitchRoot),
      _icon(o._icon),
      _rarityImage(o._rarityImage) {}

// The tile keeps its own copy of the ability, so the caller's pointer is needed only during this
// call.
void PetAbilityElement::Setup(const PetAbility* ability) {
  _item = ability == nullptr ? std::nullopt : std::optional<PetAbility>(*ability);
  if (engine::GameObject* content = _visibilitySwitchRoot.Get()) content->SetActive(_item.has_value());
  if (!_item) return;
  const int32_t id = static_cast<int32_t>(_item->AbilityId.Value);
  // Emptying a tile does not reset the drawn id, so the same ability coming back finds its
  // pictures still valid. Any other ability reloads both.
  if (_drawnAbilityId != id) {
    PetsUtils::SetupIcon(GetWorld(), *_item, _icon.Get());
    PetsUtils::SetupRarity(GetWorld(), *_item, _rarityImage.Get());
    _drawnAbilityId = id;
  }
  // This depends on the seen flag and not on the drawn id, so a redraw of a still unseen ability
  // plays the reveal from the start again.
  if (!_item->IsSeen)
    if (auto* reveal = GetComponent<NewPetAbilityIndication>()) reveal->Play();
}

bool PetAbilityElement::HasHint() const {
  if (!_item) return false;
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  return definitions != nullptr && PetsUtils::FindAbility(*definitions, *_item) != nullptr;
}

// Without a touch handler the hint is placed at the zero position. An empty tile, or an ability
// that yields no hint data, gives a default HintData.
HintData PetAbilityElement::GetHint() {
  const engine::Vector2 at = _touchHandler ? _touchHandler->TouchPosition() : engine::Vector2{};
  return _item ? PetsUtils::GetAbilityHintData(GetWorld(), *_item, at).value_or(HintData{}) : HintData{};
}

// ---- one pet's slots ----

PetAbilitiesView::PetAbilitiesView(const PetAbilitiesView& o)
    : engine::Behaviour(o),
      _abilityElementsRoot(o._abilityElementsRoot),
      _abilityElementTemplate(o._abilityElementTemplate),
      _lockElementTemplate(o._lockElementTemplate),
      _manticoreElement(o._manticoreElement) {}

// StartFill picks up a Setup that was made while the view was disabled; with nothing pending it
// does nothing.
void PetAbilitiesView::OnEnable() {
  hud::Subscribe<&PetAbilitiesView::OnNewPetAbility, &PetAbilitiesView::OnPetStageChanged>(*this, subscribed_);
  StartFill();
}

void PetAbilitiesView::OnDisable() {
  hud::Unsubscribe<&PetAbilitiesView::OnNewPetAbility, &PetAbilitiesView::OnPetStageChanged>(*this, subscribed_);
}

void PetAbilitiesView::OnNewPetAbility(const NewPetAbilityEvent& e) { Redraw(e.PetId); }
void PetAbilitiesView::OnPetStageChanged(const PetStageChanged& e) { Redraw(e.PetId); }

// Events arrive for any pet, so others are ignored. The state is read afresh, and a pet that no
// longer exists leaves the slots as they were, because Setup returns on null.
void PetAbilitiesView::Redraw(int petId) {
  if (!_petId || *_petId != petId) return;
  const PetsModule* pets = PetsRead(GetWorld());
  if (pets != nullptr) Setup(pets->GetPetState(petId));
}

void PetAbilitiesView::Setup(const PetState* petState) {
  engine::World& world = GetWorld();
  // Both processors are created once and stay. Replacing them on a later Setup would destroy the
  // objects whose addresses were handed out with the earlier tiles.
  if (!_interactionProcessor) {
    _interactionProcessor.emplace(world);
    _lockedInteractionProcessor.emplace(world);
  }
  const PetsModule* pets = PetsRead(world);
  if (petState == nullptr || pets == nullptr) return;
  // Stored before the check for zero slots, so a later stage change of a pet without slots still
  // gets through Redraw and can bring the root back.
  _petId = petState->PetId;
  const int owned = petState->Abilities ? static_cast<int>(petState->Abilities->size()) : 0;
  const int most = pets->GetAbilitiesInfoProvider().GetMaxAbilities(*petState);
  if (engine::GameObject* root = _abilityElementsRoot.Get()) root->SetActive(most > 0);
  if (most < 1) return;
  engine::Transform* parent = _abilityElementsRoot ? &_abilityElementsRoot->GetTransform() : &GetTransform();
  if (PetAbilityElement* templ = _abilityElementTemplate.Get())
    PetsUtils::CreateElements<PetAbilityElement, IPetsAbilityElement>(_abilityElements, owned, *templ, *parent,
                                                                     &*_interactionProcessor, nullptr);
  // A pet with 2 abilities and room for 5 gets 2 ability tiles and 3 locked ones. The lower bound
  // of zero covers a pet that owns more than its current maximum.
  if (LockedElement* templ = _lockElementTemplate.Get())
    PetsUtils::CreateElements<LockedElement, LockedElement>(_lockedElements, std::max(0, most - owned), *templ, *parent,
                                                            &*_lockedInteractionProcessor, nullptr);
  if (LockedElement* special = _manticoreElement.Get()) _lockedInteractionProcessor->SetupElement(*special, nullptr);
  // A view set up while hidden (its window shows after its parameters) fills once it shows.
  fillPending_ = true;
  if (IsActiveAndEnabled()) StartFill();
}

// The pending flag is cleared before the routine starts, so one Setup leads to one fill, whether
// Setup itself or a later OnEnable gets here first.
void PetAbilitiesView::StartFill() {
  if (!fillPending_ || !_petId) return;
  fillPending_ = false;
  StartRoutine(Fill(*_petId));
}

// Takes an id and not a state pointer, because the pet can change or vanish during the frame it
// waits. Everything is read again after the wait, and a missing pet ends the fill.
async::Task<void> PetAbilitiesView::Fill(int petId) {
  co_await WaitNextFrame();
  engine::World& world = GetWorld();
  const PetsModule* pets = PetsRead(world);
  const PetState* pet = pets == nullptr ? nullptr : pets->GetPetState(petId);
  if (pet == nullptr) co_return;
  const PetsAbilitiesController& provider = pets->GetAbilitiesInfoProvider();
  const int owned = pet->Abilities ? static_cast<int>(pet->Abilities->size()) : 0;
  const int most = provider.GetMaxAbilities(*pet);
  PetsUtils::SetupElements<PetAbilityElement>(_abilityElements, owned, 0, [pet](PetAbilityElement& element, int i) {
    element.Setup(&(*pet->Abilities)[static_cast<std::size_t>(i)]);
  });
  GameLocalization& texts = GameLocalization::Of(world);
  PetsUtils::SetupElements<LockedElement>(
      _lockedElements, std::max(0, most - owned), static_cast<int>(_abilityElements.size()),
      [&](LockedElement& slot, int i) {
        // Locked slots continue the numbering after the owned ones: with 2 owned and a maximum of
        // 5, i runs from 0 to 2 and asks for the levels of abilities 2, 3 and 4. An answer of -1
        // shows as "?" in both texts.
        const int level = provider.GetPetLevelForAbility(*pet, i + owned);
        HintData hint;
        hint.TitleText = texts.Localize(LOCKED_TITLE_KEY);
        hint.DescriptionText = texts.LocalizeFormat(LOCKED_DESCR_KEY, {LevelArg(level)});
        hint.BGAlpha = 1.0f;
        slot.Hint = hint;
        slot.SetLock(texts.LocalizeFormat(LOCKED_SLOT_KEY, {LevelArg(level)}));
      });
  if (LockedElement* special = _manticoreElement.Get()) {
    // Repeated on each fill, since slots created since the last one may have been added behind the
    // special tile.
    special->GetTransform().SetAsLastSibling();
    HintData hint;
    hint.TitleText = texts.Localize(MANTICORE_TITLE_KEY);
    hint.DescriptionText = texts.Localize(MANTICORE_DESCR_KEY);
    hint.BGAlpha = 1.0f;
    special->Hint = hint;
  }
}

// ---- the active abilities ----

ActiveAbilitiesView::ActiveAbilitiesView(const ActiveAbilitiesView& o)
    : engine::Behaviour(o), _abilitiesRoot(o._abilitiesRoot), _abilityTemplate(o._abilityTemplate), _gridGroup(o._gridGroup) {}

// Enabling only subscribes and draws nothing; the first content comes from Setup, which the
// catalogue calls each time it is shown.
void ActiveAbilitiesView::OnEnable() { hud::Subscribe<&ActiveAbilitiesView::OnAbilitiesChanged>(*this, subscribed_); }
void ActiveAbilitiesView::OnDisable() { hud::Unsubscribe<&ActiveAbilitiesView::OnAbilitiesChanged>(*this, subscribed_); }

// The processor is borrowed and kept for later redraws triggered by events, so its owner has to
// keep it alive as long as this view may redraw.
void ActiveAbilitiesView::Setup(IItemsInteractionProcessor<IPetsAbilityElement>* processor) {
  _interactionProcessor = processor;
  Redraw();
}

// Rebuilds the list, sorts it, rounds the tile count up to whole rows and refills the tiles. If
// the module or the definitions are missing the list is empty and the tiles are drawn empty.
void ActiveAbilitiesView::Redraw() {
  engine::World& world = GetWorld();
  const PetsModule* pets = PetsRead(world);
  const IDefinitions* definitions = hud::Definitions(world);
  _activeAbilities.clear();
  if (pets != nullptr && definitions != nullptr) {
    for (const PetAbility& ability : pets->GetAbilitiesInfoProvider().GetActivePetsAbilities()) {
      const PetsAbility* record = PetsUtils::FindAbility(*definitions, ability);
      // Saves outlive definitions versions: an ability whose record left is not shown.
      if (record == nullptr) {
        world.Log().LogWarning("an active pet ability has no PetsAbility record: " + ability.AbilityId.ToString());
        continue;
      }
      // The ability is copied, but the record is only pointed to, so entries are valid while the
      // definitions that hold it live.
      if (record->ShowAsActive) _activeAbilities.emplace_back(ability, record);
    }
  }
  // Strongest rarity first, then the larger id; equal ones keep the logic's order. An insertion
  // sort: the list is short, and it needs no buffer (a redraw allocates nothing).
  const auto before = [](const auto& a, const auto& b) {
    if (a.second->RarityType != b.second->RarityType) return a.second->RarityType > b.second->RarityType;
    return a.first.AbilityId.Value > b.first.AbilityId.Value;
  };
  // Each entry moves forward until the one ahead is not weaker. Written as rarity and id, (2, 5),
  // (3, 1), (3, 9) becomes (3, 1), (2, 5), (3, 9) after the first pass and (3, 9), (3, 1), (2, 5)
  // after the second.
  for (std::size_t i = 1; i < _activeAbilities.size(); ++i) {
    for (std::size_t j = i; j > 0 && before(_activeAbilities[j], _activeAbilities[j - 1]); --j) {
      std::swap(_activeAbilities[j], _activeAbilities[j - 1]);
    }
  }
  const int size = static_cast<int>(_activeAbilities.size());
  int count = size;
  if (const engine::GridLayoutGroup* grid = _gridGroup.Get();
      grid != nullptr && grid->GetConstraint() == engine::GridLayoutGroup::Constraint::FixedColumnCount) {
    // At least one column, so the division below cannot be by zero.
    const int columns = std::max(1, grid->ConstraintCount());
    // Rounds up to full rows: 7 abilities in 3 columns give 3 * (9 / 3) = 9 tiles, two of them
    // empty, while 6 stay 6. No abilities would round to zero, so that case asks for one empty
    // row.
    count = size == 0 ? columns : columns * ((size + columns - 1) / columns);
  }
  engine::Transform* root = _abilitiesRoot ? _abilitiesRoot.Get() : &GetTransform();
  if (PetAbilityElement* templ = _abilityTemplate.Get())
    PetsUtils::CreateElements<PetAbilityElement, IPetsAbilityElement>(_elements, count, *templ, *root,
                                                                     _interactionProcessor, nullptr);
  // Walks the whole list, which can be longer than this redraw needs after a larger one.
  for (int i = 0; i < static_cast<int>(_elements.size()); ++i) {
    PetAbilityElement* element = _elements[static_cast<std::size_t>(i)].Get();
    if (element == nullptr) continue;
    // Activated before Setup, because Setup may start a reveal, and the reveal starts its routine
    // only on an active object.
    element->GetGameObject().SetActive(i < count);
    if (i < count) element->Setup(i < size ? &_activeAbilities[static_cast<std::size_t>(i)].first : nullptr);
  }
}

// ---- the catalogue ----

GroupAbilityElement::GroupAbilityElement(const GroupAbilityElement& o)
    : engine::Behaviour(o), _touchHandler(o._touchHandler), _icon(o._icon), _name(o._name), _description(o._description) {}

// The group id serves as the icon key, and with "_key" appended as the key of its name.
void GroupAbilityElement::Setup(const AbilityGroupItem& item) {
  _item = item;
  _withItem = true;
  engine::World& world = GetWorld();
  PetsUtils::SetupAbilityGroupIcon(world, item.Id, _icon.Get());
  if (engine::Text* name = _name.Get()) name->SetText(GameLocalization::Of(world).TryLocalize(item.Id + "_key"));
  if (engine::Text* description = _description.Get())
    description->SetText(PetsUtils::GetAbilityGroupDescription(world, item.Id));
}

// Does not look at _withItem: after Clear the old id is still stored, so callers are expected to
// ask HasHint first.
HintData GroupAbilityElement::GetHint() {
  return PetsUtils::GetAbilityGroupHintData(GetWorld(), _item.Id,
                                            _touchHandler ? _touchHandler->TouchPosition() : engine::Vector2{});
}

GroupedAbilitiesTypeView::GroupedAbilitiesTypeView(const GroupedAbilitiesTypeView& o)
    : engine::Behaviour(o), _title(o._title), _abilitiesRoot(o._abilitiesRoot), _abilityTemplate(o._abilityTemplate) {}

// Can be called again on a reused section. The group list is rebuilt from the definitions, and
// without definitions it is empty, which hides all the tiles.
void GroupedAbilitiesTypeView::Setup(PetAbilityType type, IItemsInteractionProcessor<IPetsAbilityElement>* processor) {
  _type = type;
  _interactionProcessor = processor;
  engine::World& world = GetWorld();
  _allGroupItems.clear();
  if (const IDefinitions* definitions = hud::Definitions(world)) {
    for (const PetsAbility* ability : AllOrNone<PetsAbility>(*definitions)) {
      if (ability->AbilityType != type) continue;
      // Several records can share a group, and each group gets one tile in the order first met:
      // records of groups A, B, A give A, B.
      const bool known = std::any_of(_allGroupItems.begin(), _allGroupItems.end(),
                                     [ability](const AbilityGroupItem& g) { return g.Id == ability->GroupId; });
      if (!known) _allGroupItems.push_back({ability->GroupId});
    }
  }
  if (engine::Text* title = _title.Get()) title->SetText(PetsUtils::GetAbilityTypeName(world, type));
  const int groups = static_cast<int>(_allGroupItems.size());
  engine::Transform* root = _abilitiesRoot ? _abilitiesRoot.Get() : &GetTransform();
  if (GroupAbilityElement* templ = _abilityTemplate.Get())
    PetsUtils::CreateElements<GroupAbilityElement, IPetsAbilityElement>(_elements, groups, *templ, *root, processor,
                                                                       nullptr);
  for (int i = 0; i < static_cast<int>(_elements.size()); ++i) {
    GroupAbilityElement* element = _elements[static_cast<std::size_t>(i)].Get();
    if (element == nullptr) continue;
    if (i < groups) {
      element->Setup(_allGroupItems[static_cast<std::size_t>(i)]);
      element->GetGameObject().SetActive(true);
    } else {
      // Hiding alone would leave the tile claiming an item; Clear makes HasItem and HasHint answer
      // false.
      element->Clear();
      element->GetGameObject().SetActive(false);
    }
  }
}

PetsAbilitiesPopUp::PetsAbilitiesPopUp(const PetsAbilitiesPopUp& o)
    : UiWindow<PetsAbilitiesPopUp, PopUp>(o),
      _closeBtn(o._closeBtn),
      _modalBlocker(o._modalBlocker),
      _abilitiesRoot(o._abilitiesRoot),
      _abilitiesTypeTemplate(o._abilitiesTypeTemplate),
      _activeAbilitiesView(o._activeAbilitiesView) {}

void PetsAbilitiesPopUp::Awake() {
  // Either button may be unassigned. Both do the same thing, so a tap on the blocker closes the
  // pop-up like the close button.
  for (engine::Button* button : {_closeBtn.Get(), _modalBlocker.Get()}) {
    if (button == nullptr) continue;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { DisableWindow(); });
  }
}

// Safe to repeat before every showing: sections are matched to the ability types by position, so
// the same section serves the same type each time.
void PetsAbilitiesPopUp::Setup() {
  // The processor keeps no state: one serves every opening, so tiles wired earlier stay valid.
  if (!_processor) _processor.emplace(GetWorld());
  engine::Transform* root = _abilitiesRoot ? _abilitiesRoot.Get() : &GetTransform();
  std::size_t index = 0;
  for (const auto& entry : EnumInfoOf<PetAbilityType>.Values) {
    // True only past the last section made so far, so the first call creates them and later calls
    // reuse them. Without a template the loop stops, as no further section could be made.
    if (index == _sections.size()) {
      GroupedAbilitiesTypeView* templ = _abilitiesTypeTemplate.Get();
      if (templ == nullptr) break;
      _sections.emplace_back(GetWorld().Instantiate(*templ, root));
    }
    if (GroupedAbilitiesTypeView* section = _sections[index].Get()) {
      section->GetGameObject().SetActive(true);
      section->Setup(entry.Value, &*_processor);
    }
    ++index;
  }
  if (ActiveAbilitiesView* active = _activeAbilitiesView.Get()) {
    active->Setup(&*_processor);
    // Done after the loop, when new sections have already been added, so the active abilities stay
    // ahead of them.
    active->GetTransform().SetAsFirstSibling();
  }
}

}  // namespace cairn::ui
