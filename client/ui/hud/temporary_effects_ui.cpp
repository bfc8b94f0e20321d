/*
 * Keeps a row of effect icons, one view per effect id, together with one pop-up that explains the
 * icon last clicked. PlayerBuffsEffectsUI hears game events, turns hashes and need values into ids
 * and states, and calls the row, which reads durations afresh from the bound effect handler. Each
 * view calls back into the row when it ends, is clicked or updates. The player's row adds icons
 * for hunger, thirst, the experience boost and decor abilities, which are read from other modules,
 * so they must be added again after a full rebuild.
 */
#include "client/ui/hud/temporary_effects_ui.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/character/effects/temporary_effects.h"
#include "client/core/game_core.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn::ui::hud {

namespace {

// The need states are converted by number, here and in StateOf, so both enums must number their
// states alike.
constexpr auto kOverCritical = static_cast<NeedState>(HungerAndThirstModule::StatState::OverCritical);

float Seconds(std::chrono::milliseconds ms) { return static_cast<float>(ms.count()) / 1000.0f; }

}  // namespace

// ---- TemporaryEffectsUIContainer -------------------------------------------------------------

std::vector<ActiveBuff> TemporaryEffectsUIContainer::GetActiveBuffsData() const {
  // With no handler bound the list is empty, so a rebuild then just clears the row.
  return _effectHandler != nullptr ? _effectHandler->GetActiveEffects() : std::vector<ActiveBuff>{};
}

void TemporaryEffectsUIContainer::SetActive(bool active) {
  // Only the icons' container is switched. In a row built by AddEffectRow that is a child object,
  // so the row component itself stays enabled.
  if (_elementsContainer) _elementsContainer->GetGameObject().SetActive(active);
}

void TemporaryEffectsUIContainer::Update() {
  if (_rectTransform) UIExtensions::ForceLayoutRebuild(*this, *_rectTransform, false);
}

void TemporaryEffectsUIContainer::OnDisable() {
  // The pop-up need not be a child of the row; the player's hangs from the HUD's root and would
  // otherwise stay open after the row is gone.
  if (_popUp) _popUp->Hide();
}

void TemporaryEffectsUIContainer::UpdateAllBuffView() {
  // This clears every view, including those that do not come from the handler, such as hunger or
  // the experience boost. A caller that wants them back has to add them afterwards, as
  // OnRegisterPlayerHandler does.
  RemoveAllBuffViews();
  for (const ActiveBuff& effect : GetActiveBuffsData()) InstantiateBuffView(effect.Buff->Id, effect);
}

void TemporaryEffectsUIContainer::RemoveAllBuffViews() {
  // The ids are copied first because RemoveBuffView erases from the map, which would invalidate
  // the iterator of a loop running over it.
  std::vector<std::string> ids;
  for (const auto& entry : _buffViews) ids.push_back(entry.first);
  for (const std::string& id : ids) RemoveBuffView(id);
}

std::pair<float, float> TemporaryEffectsUIContainer::GetDuration(const ActiveBuff& entry) const {
  return ActiveBuffDuration(entry, LogicNowMs(GetWorld()));
}

// Every icon of the row is made here. The id must have no view yet: the map entry is overwritten,
// and an older icon would stay in the row with nothing tracking it. Callers therefore check View
// or remove first.
EffectView& TemporaryEffectsUIContainer::CreateView(const std::string& id, EffectSprite icon, int32_t stackCount,
                                                    float left, float full, BuffClassification classification) {
  if (!_elementTemplate || !_elementsContainer) throw std::logic_error("the effect row has no icon template");
  EffectView& view = GetWorld().Instantiate(*_elementTemplate, &_elementsContainer->GetTransform());
  view.GetGameObject().SetActive(true);
  // Anything that is not negative gets the positive colour.
  const engine::Color color = classification == BuffClassification::Negative ? _negativeColor : _positiveColor;
  view.Initialize(id, std::move(icon), stackCount, left, full, classification, color);
  // The view that calls this is itself the one removed. That works because RemoveBuffView only
  // switches it off and leaves the destruction to the end of the frame.
  view.OnDeactivate = [this](const std::string& gone) { RemoveBuffView(gone); };
  view.OnClick = [this](const EffectData& data) { SwitchPopUp(data); };
  view.OnUpdate = [this](const EffectData& data) { UpdatePopUp(data); };
  _buffViews[id] = &view;
  return view;
}

void TemporaryEffectsUIContainer::InstantiateBuffView(const std::string& id, const ActiveBuff& entry) {
  const auto [left, full] = GetDuration(entry);
  CreateView(id, EffectIcon(GetWorld(), *entry.Buff), entry.Count, left, full,
             entry.Buff->BuffClassification);
}

// The result points into the vector passed in, so callers keep that vector in a local for as long
// as they use the effect.
const ActiveBuff* TemporaryEffectsUIContainer::FindActive(const std::vector<ActiveBuff>& effects,
                                                          const std::string& id) const {
  const auto found =
      std::find_if(effects.begin(), effects.end(), [&](const ActiveBuff& e) { return e.Buff != nullptr && e.Buff->Id == id; });
  return found == effects.end() ? nullptr : &*found;
}

void TemporaryEffectsUIContainer::AddBuffView(const std::string& buffID) {
  // Without a handler yet there is nothing to read: its registration rebuilds the row.
  if (_effectHandler == nullptr) return;
  const std::vector<ActiveBuff> effects = GetActiveBuffsData();
  const ActiveBuff* effect = FindActive(effects, buffID);
  if (effect == nullptr) {
    // Logged, not thrown: the bridge's other listeners still hear the event.
    GetWorld().Log().LogError("TemporaryEffectsUIContainer: no active effect " + buffID + " to show");
    return;
  }
  // An add event for an effect already in the row counts as one more stack and renews its
  // duration, instead of making a second icon.
  if (EffectView* view = View(buffID)) {
    const auto [left, full] = GetDuration(*effect);
    view->UpdateDuration(left, full, false);
    view->AddStack();
    return;
  }
  InstantiateBuffView(buffID, *effect);
}

void TemporaryEffectsUIContainer::AddBuffViewStack(const std::string& buffID) {
  EffectView* view = View(buffID);
  if (view == nullptr) return;
  // The experience boost takes its times from ExpBoostModuleCmd and not from the effect handler,
  // so only its count is raised here.
  if (buffID != kXPBoostEffectId) {
    const std::vector<ActiveBuff> effects = GetActiveBuffsData();
    if (const ActiveBuff* effect = FindActive(effects, buffID)) {
      const auto [left, full] = GetDuration(*effect);
      view->UpdateDuration(left, full, false);
    }
  }
  view->AddStack();
}

void TemporaryEffectsUIContainer::RemoveBuffViewStack(const std::string& buffID) {
  if (EffectView* view = View(buffID)) view->RemoveStack();
}

void TemporaryEffectsUIContainer::RemoveBuffView(const std::string& buffID) {
  const auto found = _buffViews.find(buffID);
  if (found != _buffViews.end()) {
    // The entry may outlive its view; in that case only the entry is erased.
    if (EffectView* view = found->second.Get()) {
      // Out of the row's layout at once; gone at the end of the frame.
      view->GetGameObject().SetActive(false);
      GetWorld().Destroy(view->GetGameObject());
    }
    _buffViews.erase(found);
  }
  // Done even when no view was found, so a pop-up never goes on describing a removed effect. The
  // target id is kept, and a later click on the same effect takes the second branch of
  // SwitchPopUp, which shows the pop-up again.
  if (_targetPopUpBuffID == buffID && _popUp) _popUp->Hide();
}

void TemporaryEffectsUIContainer::SwitchPopUp(const EffectData& data) {
  if (!_popUp) return;
  // Clicking A opens the pop-up, A again closes it, and A once more reopens it. Clicking B while A
  // is open moves it to B without closing.
  if (_targetPopUpBuffID != data.Id) {
    _targetPopUpBuffID = data.Id;
    _popUp->Show();
  } else {
    if (_popUp->IsShown()) {
      _popUp->Hide();
      return;
    }
    _popUp->Show();
  }
  // Filled after Show, because a pop-up built by AddBuffPopUp is hidden and wakes only when first
  // shown.
  _popUp->Initialize({data}, _positiveColor, _negativeColor, true);
  _popUp->ResetTimer();
}

void TemporaryEffectsUIContainer::UpdatePopUp(const EffectData& data) {
  // Only the effect the pop-up is open for may refill it. Unlike a click, this leaves the timer
  // running, so frequent updates do not hold the pop-up open.
  if (!_popUp || !_popUp->IsShown() || _targetPopUpBuffID != data.Id) return;
  _popUp->Initialize({data}, _positiveColor, _negativeColor, true);
}

// Null both for an id without an entry and for an entry whose view is gone, so callers need a
// single test.
EffectView* TemporaryEffectsUIContainer::View(const std::string& id) const {
  const auto found = _buffViews.find(id);
  return found == _buffViews.end() ? nullptr : found->second.Get();
}

std::vector<std::string> TemporaryEffectsUIContainer::ShownIds() const {
  std::vector<std::string> ids;
  if (!_elementsContainer) return ids;
  engine::Transform& row = _elementsContainer->GetTransform();
  // Walks the row's children to give the ids in display order, which the map does not know. A
  // removed view can still be a child until the frame ends, hence the tests for an active object
  // and for being the view now tracked under its id.
  for (std::size_t i = 0; i < row.ChildCount(); ++i) {
    const auto* view = row.GetChild(i).GetGameObject().GetComponent<EffectView>();
    if (view == nullptr || !view->GetGameObject().ActiveSelf()) continue;
    if (View(view->Id()) == view) ids.push_back(view->Id());
  }
  return ids;
}

// ---- PlayerTemporaryEffectsUIContainer -------------------------------------------------------

void PlayerTemporaryEffectsUIContainer::UpdateStarveIndicator(const std::string& id, NeedState state) {
  // Only the worst state has an icon. This may run again with an unchanged state: AddStarveView
  // returns when the icon is there, and RemoveBuffView finds none to remove.
  if (state == kOverCritical) {
    AddStarveView(id);
  } else {
    RemoveBuffView(id);
  }
}

void PlayerTemporaryEffectsUIContainer::AddStarveView(const std::string& id) {
  if (View(id) != nullptr) return;
  InstantiateEffectView(id, FixedEffectIcon(GetWorld(), id), BuffClassification::Negative);
}

void PlayerTemporaryEffectsUIContainer::UpdateXPBoostIndicator() {
  Commands* facade = reach::Facade(GetWorld());
  // Without a facade the boost counts as inactive and its icon is removed.
  if (facade != nullptr && MemberOf<ExpBoostModuleCmd>(*facade)->IsActive()) {
    AddXPBoostView(kXPBoostEffectId);
  } else {
    RemoveBuffView(kXPBoostEffectId);
  }
}

void PlayerTemporaryEffectsUIContainer::AddXPBoostView(const std::string& id) {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  // The icon is always rebuilt, so its count and times are read anew; a pop-up open for the boost
  // closes with the old icon.
  RemoveBuffView(id);
  auto& boost = MemberOf<ExpBoostModuleCmd>(*facade);
  // The count shown is one above the module's, so a module count of 0 appears as 1. The times go
  // from milliseconds to seconds: 1500 ms becomes 1.5.
  InstantiateEffectView(id, FixedEffectIcon(GetWorld(), kXPBoostEffectId), boost->GetStackCount() + 1,
                        Seconds(boost->TimeToEnd()), Seconds(boost->Duration()), BuffClassification::Positive);
}

void PlayerTemporaryEffectsUIContainer::UpdateXPBoostViewDurationValues(const std::string& buffID) {
  if (EffectView* view = View(buffID)) view->UpdateExpBoostDurationValues();
}

void PlayerTemporaryEffectsUIContainer::UpdateDecorAbilitiesIndicators(
    const std::vector<const DecorAbilitiesDef*>& current) {
  // In any other scene the row is left as it is: decor icons are neither added nor removed.
  if (SceneNames::Of(GetWorld()).CurrentSceneName() != SceneNames::HomeScene) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->GetDefinitions()) return;
  // Goes through every defined ability and not just the current ones, since that is how an ability
  // that has ended is found and its icon removed.
  for (const DecorAbilitiesDef* ability : core->GetDefinitions()->GetAll<DecorAbilitiesDef>()) {
    const bool on = std::any_of(current.begin(), current.end(),
                                [&](const DecorAbilitiesDef* c) { return c != nullptr && c->Id == ability->Id; });
    if (on) {
      AddAbilityView(ability->Id);
    } else {
      RemoveBuffView(ability->Id);
    }
  }
}

void PlayerTemporaryEffectsUIContainer::AddAbilityView(const std::string& id) {
  if (View(id) != nullptr) return;
  GameCore* core = GameCore::Instance(GetWorld());
  const DecorAbilitiesDef* ability = nullptr;
  if (core == nullptr || !core->GetDefinitions() || !core->GetDefinitions()->TryGetValue(std::string_view(id), ability)) {
    return;
  }
  // An ability may be active and still ask for no icon. It then never gets a view, so each update
  // comes through here again.
  if (ability->DisableIcon) return;
  InstantiateEffectView(id, EffectIcon(GetWorld(), *ability), BuffClassification::Positive);
}

void PlayerTemporaryEffectsUIContainer::InstantiateEffectView(const std::string& id, EffectSprite icon,
                                                              BuffClassification classification) {
  // Hunger, thirst and decor effects bring no times; they are passed on with a count of 1 and -1
  // for both durations.
  InstantiateEffectView(id, std::move(icon), 1, -1.0f, -1.0f, classification);
}

void PlayerTemporaryEffectsUIContainer::InstantiateEffectView(const std::string& id, EffectSprite icon,
                                                              int32_t stackCount, float durationLeft, float maxDuration,
                                                              BuffClassification classification) {
  CreateView(id, std::move(icon), stackCount, durationLeft, maxDuration, classification);
}

// ---- PlayerBuffsEffectsUI --------------------------------------------------------------------

namespace {

// Subscribes one member function to its event. With no event manager at that moment nothing is
// subscribed, and Awake, the only caller, does not try again.
template <auto Method, typename T>
void Hear(T& component) {
  if (InGameEventManager* events = reach::Events(component.GetWorld())) {
    events->SubscribeTo(BindEventHandler<Method>(&component));
  }
}

NeedState StateOf(Commands& facade, float normalized) {
  return static_cast<NeedState>(MemberOf<HungerAndThirstModuleCmd>(facade)->GetState(normalized));
}

// Events carry a hash while the row is keyed by id. The result is empty when there is no game
// core, no definitions or no string for the hash; otherwise it is a copy that does not depend on
// the definitions' storage.
std::string BuffIdOf(engine::World& world, int32_t hash) {
  GameCore* core = GameCore::Instance(world);
  std::optional<std::string_view> id;
  if (core == nullptr || !core->GetDefinitions() || !core->GetDefinitions()->TryGetStringFromHash(hash, id) || !id) {
    return {};
  }
  return std::string(*id);
}

}  // namespace

void PlayerBuffsEffectsUI::Awake() {
  using U = PlayerBuffsEffectsUI;
  Hear<&U::OnRegisterPlayerHandler>(*this);
  // Each instantiation of a handler template is a subscription of its own, and the handler picks
  // its branch from the event type at compile time.
  Hear<&U::OnBuffEvent<BuffAddEvent>>(*this);
  Hear<&U::OnBuffEvent<BuffRemoveEvent>>(*this);
  Hear<&U::OnBuffEvent<BuffAddStackEvent>>(*this);
  Hear<&U::OnBuffEvent<BuffRemoveStackEvent>>(*this);
  Hear<&U::OnNeedChange<HungerAndThirstModule::HungerChangeEvent>>(*this);
  Hear<&U::OnNeedChange<HungerAndThirstModule::ThirstChangeEvent>>(*this);
  Hear<&U::OnDecorAbilitiesChanged>(*this);
  Hear<&U::OnBoostEvent<BoostExpAddEvent>>(*this);
  Hear<&U::OnBoostEvent<BoostExpRemoveEvent>>(*this);
  Hear<&U::OnBoostEvent<BoostExpAddStackEvent>>(*this);
  Hear<&U::OnBoostEvent<BoostExpRemoveStackEvent>>(*this);
}

void PlayerBuffsEffectsUI::OnEnable() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr || !_temporaryEffectsUI) return;
  // Only hunger and thirst are read again on enabling; the other icons are filled when the handler
  // registers and then follow their events.
  auto& needs = MemberOf<HungerAndThirstModuleCmd>(*facade);
  _temporaryEffectsUI->UpdateHungerIndicator(StateOf(*facade, needs->GetNormalizedHunger()));
  _temporaryEffectsUI->UpdateThirstIndicator(StateOf(*facade, needs->GetNormalizedThirst()));
}

void PlayerBuffsEffectsUI::OnRegisterPlayerHandler(const RegisterPlayerStatusEffectHandlerEvent& e) {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr || !_temporaryEffectsUI) return;
  _effectHandler = e.Handler;
  // The row needs the handler before UpdateAllBuffView reads it. That call clears the whole row,
  // so the boost, decor, hunger and thirst icons have to come after it.
  _temporaryEffectsUI->_effectHandler = e.Handler;
  _temporaryEffectsUI->Setup(e.Handler);
  _temporaryEffectsUI->UpdateAllBuffView();
  _temporaryEffectsUI->UpdateXPBoostIndicator();
  _temporaryEffectsUI->UpdateDecorAbilitiesIndicators(MemberOf<DecorAbilitiesModuleCmd>(*facade)->GetAllAbilities());
  auto& needs = MemberOf<HungerAndThirstModuleCmd>(*facade);
  _temporaryEffectsUI->UpdateHungerIndicator(static_cast<NeedState>(needs->GetHungerState()));
  _temporaryEffectsUI->UpdateThirstIndicator(static_cast<NeedState>(needs->GetThirstState()));
}

template <class E>
void PlayerBuffsEffectsUI::OnBuffEvent(const E& e) {
  // Events for containers other than the player's are dropped here, so their effects do not reach
  // the player's row.
  if (e.ContainerID != PlayerTemporaryEffectsHandler::kContainerId || !_temporaryEffectsUI) return;
  const std::string id = BuffIdOf(GetWorld(), e.BuffId.Value);
  if constexpr (std::is_same_v<E, BuffAddEvent>) {
    _temporaryEffectsUI->AddBuffView(id);
  } else if constexpr (std::is_same_v<E, BuffRemoveEvent>) {
    _temporaryEffectsUI->RemoveBuffView(id);
  } else if constexpr (std::is_same_v<E, BuffAddStackEvent>) {
    _temporaryEffectsUI->AddBuffViewStack(id);
  } else {
    // This branch takes every remaining type. A new event bound to this handler needs its own
    // branch, or it would remove a stack.
    _temporaryEffectsUI->RemoveBuffViewStack(id);
  }
}

template <class E>
void PlayerBuffsEffectsUI::OnNeedChange(const E& e) {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr || !_temporaryEffectsUI) return;
  if constexpr (std::is_same_v<E, HungerAndThirstModule::HungerChangeEvent>) {
    _temporaryEffectsUI->UpdateHungerIndicator(StateOf(*facade, e.NormalizedHunger));
  } else {
    _temporaryEffectsUI->UpdateThirstIndicator(StateOf(*facade, e.NormalizedThirst));
  }
}

template <class E>
void PlayerBuffsEffectsUI::OnBoostEvent(const E&) {
  if (!_temporaryEffectsUI) return;
  if constexpr (std::is_same_v<E, BoostExpAddStackEvent>) {
    _temporaryEffectsUI->AddBuffViewStack(kXPBoostEffectId);
  } else if constexpr (std::is_same_v<E, BoostExpRemoveStackEvent>) {
    _temporaryEffectsUI->RemoveBuffViewStack(kXPBoostEffectId);
    _temporaryEffectsUI->UpdateXPBoostViewDurationValues(kXPBoostEffectId);
  } else {
    // Adding and removing both end here, because the module's active state decides what is shown
    // and the event only prompts the check.
    _temporaryEffectsUI->UpdateXPBoostIndicator();
  }
}

void PlayerBuffsEffectsUI::OnDecorAbilitiesChanged(const DecorAbilitiesChangedEvent& e) {
  // A missing list is ignored, whereas an empty one removes all decor icons when in the home
  // scene.
  if (_temporaryEffectsUI && e.CurrentDefs != nullptr) _temporaryEffectsUI->UpdateDecorAbilitiesIndicators(*e.CurrentDefs);
}

// ---- TemporaryEffectUIElement ----------------------------------------------------------------

void TemporaryEffectUIElement::Activate(EffectSprite sprite, std::string count) {
  GetGameObject().SetActive(true);
  // The arguments are moved into the members first, so the widgets must be fed from the members.
  // Both values are kept even when there is no icon or label to show them.
  _sprite = std::move(sprite);
  _count = std::move(count);
  if (_icon) _icon->SetSprite(_sprite);
  if (_countText) ShowText(*_countText, _count);
}

void TemporaryEffectUIElement::Activate(EffectSprite sprite, int count) { Activate(std::move(sprite), std::to_string(count)); }

void TemporaryEffectUIElement::Deactivate() { GetGameObject().SetActive(false); }

}  // namespace cairn::ui::hud
