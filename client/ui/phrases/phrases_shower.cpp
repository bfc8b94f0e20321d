/*
 * Turns a request for a pool's phrase into a bubble on screen. A request passes the checks on its
 * pool, gets a random key localised and joins the queue; Update later moves one queued phrase into
 * a free bubble, and Restack then sets the height of the busy ones. The order of _elements is the
 * stacking order, newest first, so Update reorders that vector each time it shows something. The
 * remaining components feed a shower from game events, create one from the template or hide it.
 */
#include "client/ui/phrases/phrases_shower.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/phrases/phrase_elements.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/items/storage_events.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/progression/phrases_module.h"

namespace cairn::ui {

namespace {

// Null without a game core; the shower then knows no pools and refuses each pool request as not
// existing.
const IDefinitions* DefinitionsOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr ? core->GetDefinitions().get() : nullptr;
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // the bytes of non-ASCII text can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// ---- PhrasesShower ----

PhrasesShower::PhrasesShower(const PhrasesShower& original)
    : engine::Behaviour(original),
      _elements(original._elements),
      _elementsOffset(original._elementsOffset),
      _elementsOffsetY(original._elementsOffsetY),
      _startPosition(original._startPosition),
      _is2D(original._is2D) {}

void PhrasesShower::Awake() {
  for (const auto& element : _elements) {
    // An active bubble counts as busy, so bubbles left on by the template would never be picked by
    // Update.
    if (PhraseElementBase* bubble = element.Get()) bubble->GetGameObject().SetActive(false);
  }
  const IDefinitions* definitions = DefinitionsOf(GetWorld());
  if (definitions == nullptr) return;
  for (const PhrasePoolDef* pool : AllOrNone<PhrasePoolDef>(*definitions)) {
    if (!_states.emplace(pool->Id, PhraseState{pool, 0.0f}).second) {
      throw std::logic_error("two phrase pools have the id \"" + pool->Id + "\"");
    }
  }
}

float PhrasesShower::Now() { return GetWorld().Time().Time(); }

// The pointer leads into _states, whose map nodes stay in place, so it remains valid while the
// caller picks a phrase. The filter is asked last, only for a known pool outside its cool-down,
// and must not be an empty function, since calling one throws.
PhrasesShower::PhraseState* PhrasesShower::GetPhraseState(const std::string& poolId) {
  const auto found = _states.find(poolId);
  if (found == _states.end()) {
    GetWorld().Log().Log(poolId + " not exists");
    return nullptr;
  }
  PhraseState& state = found->second;
  // A time of 0 means that nothing was queued yet, so the first request passes. With a CoolDown of
  // 10 and a phrase queued at 20, requests are refused until the clock reaches 30.
  if (state.LastEnqueueTime > 0.0f && Now() < state.LastEnqueueTime + state.Pool->CoolDown) {
    GetWorld().Log().Log(poolId + " in cool down");
    return nullptr;
  }
  return _checkCanShow(state) ? &state : nullptr;
}

std::string PhrasesShower::GetPhrase(PhraseState& state) {
  std::string key = state.Pool->GetRandomPhraseKey(_random);
  state.LastEnqueueTime = Now();
  return key;
}

void PhrasesShower::Enqueue(std::string text, const PhraseState& state, const GameItemDef* item, const std::string& poolId) {
  // Four floats stand in a row here, with the hide time before the text time; a swapped pair would
  // still compile.
  _showQueue.emplace_back(std::move(text), _startPosition, state.Pool->WaitForHudVisible, poolId, item,
                          kShowBgAnimDuration, kPhraseDuration, kHideAnimDuration, kShowTextAnimDuration);
}

void PhrasesShower::TryEnqueuePhrase(const std::string& phrasePoolId) { TryEnqueuePhrase(PhraseRequest{phrasePoolId, nullptr, {}}); }

void PhrasesShower::TryEnqueuePhrase(const PhraseRequest& request) {
  PhraseState* state = GetPhraseState(request.PoolId);
  if (state == nullptr) return;
  // Tested before GetPhrase, so an empty pool neither draws a key nor starts its cool-down.
  if (state->Pool->_phrasesKeys.empty()) {
    GetWorld().Log().LogError("the phrase pool \"" + request.PoolId + "\" has no phrases");
    return;
  }
  const std::string key = GetPhrase(*state);
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  std::string text = texts.TryLocalize(key);
  if (!request.PhraseParams.empty()) text = texts.Format(key, text, request.PhraseParams);
  Enqueue(std::move(text), *state, request.Item, request.PoolId);
}

void PhrasesShower::EnqueueText(const PhraseShowData& showData) { _showQueue.push_back(showData); }

bool PhrasesShower::HudOnTop() {
  const WindowType hud = WindowTypes::Of(GetWorld()).Find(window_keys::kHUDView);
  // Without a windows manager the answer is false, and phrases that wait for the HUD stay queued.
  return UiWindowsManager::HasInstance(GetWorld()) && UiWindowsManager::Instance(GetWorld()).IsLastActiveSibling(hud);
}

void PhrasesShower::Update() {
  if (_showQueue.empty()) return;
  auto free = std::find_if(_elements.begin(), _elements.end(), [](const engine::Ref<PhraseElementBase>& element) {
    const PhraseElementBase* bubble = element.Get();
    return bubble != nullptr && !bubble->IsBusy();
  });
  if (free == _elements.end()) return;
  // With the HUD on top every phrase may show: the queue's order holds. Otherwise those that wait
  // for the HUD stay queued behind the others.
  auto phrase = HudOnTop() ? _showQueue.begin()
                           : std::find_if(_showQueue.begin(), _showQueue.end(),
                                          [](const PhraseShowData& d) { return !d.WaitForHudVisible; });
  if (phrase == _showQueue.end()) return;

  // Both copies are needed: the erasures below invalidate the two iterators, and the pool id is
  // still used for the signal at the end.
  const engine::Ref<PhraseElementBase> bubble = *free;
  const std::string poolId = phrase->Id;
  // Show has to come before Restack, which passes over bubbles that are not busy and reads the
  // size of the text just set.
  bubble.Get()->Show(*phrase);
  _showQueue.erase(phrase);
  _elements.erase(free);
  _elements.insert(_elements.begin(), bubble);
  Restack();
  // Raised last, when the queue and the stack are already in their new state, so a handler may ask
  // for another phrase.
  OnShowPhraseFromPool.Raise(poolId);
}

void PhrasesShower::Restack() {
  int n = 0;
  float h = 0.0f;
  for (const auto& element : _elements) {
    PhraseElementBase* bubble = element.Get();
    if (bubble == nullptr || !bubble->IsBusy()) continue;
    if (_is2D) {
      // With the default offsets the flat bubbles stand at y 33, 108 and 183; free ones take no
      // place, so n counts busy bubbles only.
      const engine::Vector3 at = _startPosition + _elementsOffset * static_cast<float>(n);
      bubble->DoUp({at.x, at.y}, kShowBgAnimDuration);
    } else {
      // While h is 0 the bubble is the lowest and is lifted just by its own rise; the next one is
      // placed by its half height. With a start of 0, a rise of 0.2, two heights of 0.6 and a gap
      // of 0.1, the first goes to 0.2 and the second to 0.2 + 0.3 + 0.1 + 0.3 = 0.9.
      const float u = h == 0.0f ? bubble->YSizeDelta() : bubble->GetSizeY() * 0.5f;
      const float y = _startPosition.y + h + _elementsOffsetY * static_cast<float>(n) + u;
      bubble->DoUp({_startPosition.x, y}, kShowBgAnimDuration);
    }
    if (h == 0.0f) h += bubble->YSizeDelta();
    h += bubble->GetSizeY() * 0.5f;
    ++n;
  }
}

// ---- HudPhrasesShower ----

void HudPhrasesShower::Awake() {
  _shower = GetComponent<PhrasesShower>();
  // Every pool may show on the HUD.
  if (PhrasesShower* shower = _shower.Get()) shower->SetCheckCanShow([](const PhrasesShower::PhraseState&) { return true; });
}

void HudPhrasesShower::OnEnable() {
  InGameEventManager* events = hud::Events(GetWorld());
  // The flag keeps the handlers from being subscribed twice. Without an event manager it stays
  // false, so a later enable tries again.
  if (events == nullptr || subscribed_) return;
  events->SubscribeTo(BindEventHandler<&HudPhrasesShower::OnGetItem>(this));
  events->SubscribeTo(BindEventHandler<&HudPhrasesShower::OnNotHarvestItem>(this));
  subscribed_ = true;
}

void HudPhrasesShower::OnDisable() {
  if (!subscribed_) return;
  // Cleared even if the event manager is already gone, so that the next enable subscribes afresh.
  subscribed_ = false;
  if (InGameEventManager* events = hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&HudPhrasesShower::OnGetItem>(this));
    events->UnSubscribeTo(BindEventHandler<&HudPhrasesShower::OnNotHarvestItem>(this));
  }
}

void HudPhrasesShower::Request(const char* pool, const std::string& itemId, int32_t count) {
  PhrasesShower* shower = _shower.Get();
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (shower == nullptr || definitions == nullptr) return;
  const GameItemDef* item = nullptr;
  // An item id without a definition gives no phrase at all, and the pool's cool-down is not
  // touched.
  if (!definitions->TryGetValue(itemId, item) || item == nullptr) return;
  const std::string name = Lower(GameLocalization::Of(GetWorld()).Localize(item->Id + "_key"));
  // The order of the arguments is fixed by the localised pattern: the count is argument 0, the
  // name argument 1. A pattern "+{0} {1}" with 3 and "Wood" reads "+3 wood".
  shower->TryEnqueuePhrase(PhrasesShower::PhraseRequest{pool, item, {FormatArg(count), FormatArg(name)}});
}

void HudPhrasesShower::OnGetItem(const OnGetItemEvent& e) {
  // Only items that go into storage 0 are announced.
  if (e.StorageId != 0) return;
  Request(kAddItemPool, e.ItemId, e.Count);
}

void HudPhrasesShower::OnNotHarvestItem(const NotHarvestItemEvent& e) { Request(kNotAddItemPool, e.ItemId, e.Count); }

// ---- PhrasesShowerHelper and PhrasesShowerInitializer ----

PhrasesShower* PhrasesShowerHelper::GetNew(engine::GameObject& owner, engine::Vector3 offset) {
  engine::World& world = owner.GetWorld();
  // Relies on InstallPhrasesShowerTemplate having registered this path for the app.
  const auto original = world.App().Resources().Load<engine::GameObject>(PhrasesShower::kTemplatePath);
  if (original == nullptr) {
    world.Log().LogError(std::string("no template \"") + PhrasesShower::kTemplatePath + "\"");
    return nullptr;
  }
  engine::GameObject& made = world.Instantiate(*original, &owner.GetTransform());
  made.GetTransform().SetLocalPosition(offset);
  return made.GetComponent<PhrasesShower>();
}

void PhrasesShowerInitializer::Initialize() {
  if (_initialized) return;
  // Set before the attempt, so a missing template is logged once and not tried again on later
  // calls.
  _initialized = true;
  _phrasesShower = PhrasesShowerHelper::GetNew(GetGameObject(), _phrasesIndicatorOffset);
}

void PhrasesShowerInitializer::OnEnable() {
  InGameEventManager* events = hud::Events(GetWorld());
  if (events == nullptr || subscribed_) return;
  events->SubscribeTo(BindEventHandler<&PhrasesShowerInitializer::OnActivateBuildMode>(this));
  events->SubscribeTo(BindEventHandler<&PhrasesShowerInitializer::OnDeactivateBuildMode>(this));
  subscribed_ = true;
}

void PhrasesShowerInitializer::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&PhrasesShowerInitializer::OnActivateBuildMode>(this));
    events->UnSubscribeTo(BindEventHandler<&PhrasesShowerInitializer::OnDeactivateBuildMode>(this));
  }
}

void PhrasesShowerInitializer::OnActivateBuildMode(const ActivateBuildMode&) {
  // Before Initialize there is nothing to hide, and after it the reference can still be null if
  // the template was missing; hence both checks.
  if (!_initialized) return;
  if (PhrasesShower* shower = _phrasesShower.Get()) shower->GetGameObject().SetActive(false);
}

void PhrasesShowerInitializer::OnDeactivateBuildMode(const DeactivateBuildMode&) {
  if (!_initialized) return;
  if (PhrasesShower* shower = _phrasesShower.Get()) shower->GetGameObject().SetActive(true);
}

// ---- PhrasesTester ----

void PhrasesTester::Awake() { _shower = GetComponent<PhrasesShower>(); }

void PhrasesTester::Test() {
  // Takes the ordinary path, so a second call within the pool's cool-down only writes to the log.
  if (PhrasesShower* shower = _shower.Get()) shower->TryEnqueuePhrase(_phrasePoolId);
}

}  // namespace cairn::ui
