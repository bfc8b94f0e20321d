/*
 * Turns the state of a work bench into switched objects, material properties and icons. The free
 * helpers at the top answer the shared questions (broken, running, results waiting, kind of
 * product) and treat a missing facade as no bench. Two of the progress visuals redraw every frame
 * and use events only to force a redraw, while the product type visual and the minimap switcher
 * have no frame update and depend on events. ConfigureBuiltFactoryLooks, at the end, attaches the
 * pieces and hands them the factory's id, without which they have no bench to read.
 */
#include "client/world/building/factory_visuals.h"

#include <algorithm>

#include "client/core/core_reach.h"
#include "client/character/components/world_object_indicators.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/factory_motorcycle.h"
#include "client/world/building/foundation_region.h"
#include "client/world/minimap/mini_map.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/island_object.h"
#include "core/events/event_handler.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_bench_events.h"

namespace cairn {

namespace {

using RecipeCache = std::map<std::string, const RecipeDef*, std::less<>>;
// Each visual class keeps its own cache, as each kept its own static map.
struct PercentlessProductRecipes {
  // Maps an item id to a recipe it does not own. The transparent std::less<> lets a string_view be
  // looked up without building a string first.
  RecipeCache Recipes;
};
// A type of its own although it looks the same: the world's statics are fetched by type, so
// sharing one struct would merge the two caches.
struct ProgressVisualProductRecipes {
  RecipeCache Recipes;
};

// The bench's state, or none (no facade yet, or no such bench).
const WorkBenchStateWrapper* Bench(const Commands* commands, int32_t factoryId) {
  return commands != nullptr ? MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(factoryId) : nullptr;
}

// Without a facade the answer is false, not broken. The progress visuals still draw nothing then,
// because Bench returns null in the same case; FabriqueStateSwitcher, which asks only this, shows
// the repaired look.
bool IsBroken(const Commands* commands, int32_t factoryId) {
  return commands != nullptr && MemberOf<BrokenFactoriesModuleCmd>(*commands)->IsFabriqueBroken(factoryId);
}

bool HasResults(const WorkBenchStateWrapper& bench) { return bench.ResourcesCompleted() != 0; }
// The running recipe is an enum whose value 0 means that nothing is being made.
bool IsRunning(const WorkBenchStateWrapper& bench) { return static_cast<int32_t>(bench.RecipeInProcess()) != 0; }

// An empty list contains nothing, so an entry that names no status or no product type is never
// switched on.
template <class T>
bool Contains(const std::vector<T>& values, T value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Writes to the material the renderer hands out as its own, so the value belongs to this renderer;
// a renderer without a material is skipped.
void SetFloatOnOwnMaterial(engine::Renderer& renderer, const std::string& property, float value) {
  if (std::shared_ptr<engine::Material> material = renderer.GetMaterial()) material->SetFloat(property, value);
}

// The kind of product: the running recipe's; without one, the recipe of the first waiting result.
CraftProductType ProductTypeOf(RecipeCache& cache, const Commands& commands, const WorkBenchStateWrapper& bench) {
  // The running recipe decides even while results wait. If its definition is missing the answer is
  // None, with no fallback to the results.
  if (IsRunning(bench)) {
    const RecipeDef* running = bench.RecipeDef();
    return running != nullptr ? running->CraftProductType : CraftProductType::None;
  }
  if (!HasResults(bench)) return CraftProductType::None;
  const RecipeDef* recipe = FactoryRecipeForFirstResult(cache, commands, bench);
  return recipe != nullptr ? recipe->CraftProductType : CraftProductType::None;
}

}  // namespace

const RecipeDef* FactoryRecipeForFirstResult(RecipeCache& cache, const Commands& commands,
                                             const WorkBenchStateWrapper& bench) {
  // Only the first slot is looked at; if it holds no item id there is nothing to search for and
  // the cache stays untouched.
  const std::optional<std::string_view> item = bench.Results().GetAt(0).ItemId();
  if (!item) return nullptr;
  if (auto found = cache.find(*item); found != cache.end()) return found->second;
  for (const RecipeDef* recipe : MemberOf<RecipesModuleCmd>(commands)->GetAllRecipesFor(bench.FactoryName())) {
    if (recipe != nullptr && recipe->CanCraftProduct(std::string(*item))) {
      // The id is only a view, so the cache gets a string of its own as the key. The recipe
      // pointer is stored as it is, without ownership.
      cache.emplace(std::string(*item), recipe);
      return recipe;
    }
  }
  return nullptr;
}

// ---- FactoryPercentProgressVisual ----

void FactoryPercentProgressVisual::SetProgress(CraftStatus status, float progress) {
  // Entries are applied in order, so for an object listed twice the last entry wins. With the
  // status FirstCompleted, an object named first under FirstCompleted and then under
  // FirstInProcess is switched on and then off again.
  for (const FactoryCraftStatusVFX& entry : _vfx) {
    const bool on = Contains(entry.CraftStatuses, status);
    for (const engine::Ref<engine::GameObject>& object : entry.VfxObjects)
      if (engine::GameObject* o = object.Get()) o->SetActive(on);
  }
  for (const engine::Ref<engine::MeshRenderer>& renderer : _progressMeshRenderers)
    if (engine::MeshRenderer* r = renderer.Get()) SetFloatOnOwnMaterial(*r, _shaderPropertyName, progress);
}

// ---- FactoryCraftProgressPercentVisual ----

void FactoryCraftProgressPercentVisual::Setup(int32_t factoryID) {
  _factoryID = factoryID;
  // The facade is fetched here and kept. Where there was none, UpdateVisual finds no bench and
  // draws nothing until Setup runs again.
  _commands = reach::Facade(GetWorld());
  UpdateVisual(true);
}

// Redraws a running craft on every call, since its progress moves, but an idle or finished bench
// only when the status changes or the caller forces it. While the factory is broken or has no
// bench it returns early and leaves both the objects and the stored status as they were.
void FactoryCraftProgressPercentVisual::UpdateVisual(bool isForce) {
  if (_factoryID == -1 || IsBroken(_commands, _factoryID)) return;
  const WorkBenchStateWrapper* bench = Bench(_commands, _factoryID);
  if (bench == nullptr) return;
  CraftStatus status;
  // Running is tested before waiting results, the reverse of FactoryProgressVisual: with one
  // result waiting and the next craft at 0.4, this visual shows 0.4 and that one shows a full 1.0.
  if (IsRunning(*bench)) {
    status = CraftStatus::FirstInProcess;
    // The limits allow a model whose level should not use the full range: with 0.1 and 0.9, a
    // value of 0.95 is drawn as 0.9. std::clamp requires that _progressMin is not above
    // _progressMax.
    _visual.SetProgress(status, std::clamp(bench->NormalizedTimeToEnd(), _progressMin, _progressMax));
  } else {
    status = HasResults(*bench) ? CraftStatus::FirstCompleted : CraftStatus::QueueEmpty;
    // When a craft ends with a result, the stored status is still FirstInProcess, so this runs
    // once with _progressToCompleted; the following frames find the same status and skip it.
    if (status != _craftStatus || isForce)
      _visual.SetProgress(status, status == CraftStatus::FirstCompleted ? _progressToCompleted : _progressReadyToCraft);
  }
  // Stored last, because the comparison above needs the status of the previous call.
  _craftStatus = status;
}

void FactoryCraftProgressPercentVisual::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&FactoryCraftProgressPercentVisual::OnRecovery>(this));
    subscribed_ = true;
  }
}

void FactoryCraftProgressPercentVisual::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld()))
    events->UnSubscribeTo(BindEventHandler<&FactoryCraftProgressPercentVisual::OnRecovery>(this));
}

// Polling catches the start and end of a craft, which is why this class subscribes to the recovery
// event alone.
void FactoryCraftProgressPercentVisual::Update() { UpdateVisual(false); }

// Forced, because nothing was drawn while the factory was broken. The stored status may still be
// the initial QueueEmpty, and an unforced update of an idle bench would then see no change and
// skip the drawing.
void FactoryCraftProgressPercentVisual::OnRecovery(const FactoryRecoveryEvent& e) {
  if (e.FabriqueID == _factoryID) UpdateVisual(true);
}

// ---- FactoryProgressVFX ----

void FactoryProgressVFX::SetProgress(float progress) {
  for (const engine::Ref<engine::Renderer>& renderer : _renderers)
    if (engine::Renderer* r = renderer.Get()) SetFloatOnOwnMaterial(*r, _shaderPropertyName, progress);
}

// Acts on the renderers' objects, not on the object that carries this component, unless a renderer
// sits on that same object.
void FactoryProgressVFX::SetActive(bool active) {
  for (const engine::Ref<engine::Renderer>& renderer : _renderers)
    if (engine::Renderer* r = renderer.Get()) r->GetGameObject().SetActive(active);
}

bool FactoryProgressVFX::IsCorrectStatusType(CraftStatus status) const { return Contains(_craftStatuses, status); }

bool FactoryProgressVFX::IsCorrectProductType(CraftProductType type) const { return Contains(_productTypes, type); }

// ---- FactoryProgressVisual ----

void FactoryProgressVisual::Setup(int32_t factoryID) {
  _factoryId = factoryID;
  _commands = reach::Facade(GetWorld());
  // Emptied first so that a second Setup does not list the same effects twice.
  _progressVfx.clear();
  for (FactoryProgressVFX* vfx : GetComponentsInChildren<FactoryProgressVFX>(true)) _progressVfx.emplace_back(*vfx);
  UpdateVisual(true);
}

// Works out status, product type and progress anew on each call, but matches the effects again
// only when the status or type changed or the caller forces it. The chosen effect is remembered,
// so an ordinary frame only passes on the progress.
void FactoryProgressVisual::UpdateVisual(bool isForce) {
  const WorkBenchStateWrapper* bench =
      _factoryId == -1 || IsBroken(_commands, _factoryId) ? nullptr : Bench(_commands, _factoryId);
  // Not set up, broken, no facade and no such bench all end here. Only a forced call hides the
  // effects; an ordinary frame leaves them as they are, so the objects are not switched again
  // every frame.
  if (bench == nullptr) {
    if (isForce) {
      for (const engine::Ref<FactoryProgressVFX>& vfx : _progressVfx)
        if (FactoryProgressVFX* v = vfx.Get()) v->SetActive(false);
      _currentVfx = {};
      _isVfxActive = false;
    }
    return;
  }
  CraftStatus status;
  CraftProductType type = CraftProductType::None;
  float progress = 0.0f;
  // Waiting results come before a running craft, so the effect stays on FirstCompleted with
  // progress 1 until the results are taken, even if the next craft is already under way.
  if (HasResults(*bench)) {
    status = CraftStatus::FirstCompleted;
    progress = 1.0f;
  } else if (!IsRunning(*bench)) {
    status = CraftStatus::QueueEmpty;
  } else {
    status = CraftStatus::FirstInProcess;
    progress = std::clamp(bench->NormalizedTimeToEnd(), 0.0f, 1.0f);
  }
  // An empty bench keeps the type None without a lookup. The facade can be dereferenced here,
  // since a bench is only found through one.
  if (status != CraftStatus::QueueEmpty)
    type = ProductTypeOf(GetWorld().Statics().Get<ProgressVisualProductRecipes>().Recipes, *_commands, *bench);
  if (isForce || status != _craftStatus || type != _productType) {
    // Forgotten before the search, so that when nothing matches no earlier effect goes on
    // receiving progress.
    _currentVfx = {};
    _isVfxActive = false;
    for (const engine::Ref<FactoryProgressVFX>& vfx : _progressVfx) {
      FactoryProgressVFX* v = vfx.Get();
      if (v == nullptr) continue;
      const bool on = v->IsCorrect(status, type);
      v->SetActive(on);
      // Every matching effect is shown, but only the last match is remembered. If the second and
      // fourth effects match, both are on and only the fourth receives the progress below.
      if (on) {
        _currentVfx = vfx;
        _isVfxActive = true;
      }
    }
  }
  _craftStatus = status;
  _productType = type;
  // Runs on every call, also when the match was skipped, which is what keeps a running craft
  // moving.
  if (FactoryProgressVFX* current = _currentVfx.Get()) current->SetProgress(progress);
}

// One flag covers all three subscriptions, so they have to be added and removed together; an event
// added here needs its counterpart in OnDisable.
void FactoryProgressVisual::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&FactoryProgressVisual::OnRecovery>(this));
    events->SubscribeTo(BindEventHandler<&FactoryProgressVisual::OnCraftStart>(this));
    events->SubscribeTo(BindEventHandler<&FactoryProgressVisual::OnCraftComplete>(this));
    subscribed_ = true;
  }
}

void FactoryProgressVisual::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&FactoryProgressVisual::OnRecovery>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryProgressVisual::OnCraftStart>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryProgressVisual::OnCraftComplete>(this));
  }
}

void FactoryProgressVisual::Update() { UpdateVisual(false); }

void FactoryProgressVisual::OnRecovery(const FactoryRecoveryEvent& e) {
  if (e.FabriqueID == _factoryId) UpdateVisual(true);
}

// Forced, because a craft that follows another of the same kind leaves status and type equal, and
// an ordinary update would then not match the effects again.
void FactoryProgressVisual::OnCraftStart(const work_bench_events::CraftStartEvent& e) {
  if (e.Factory == _factoryId) UpdateVisual(true);
}

void FactoryProgressVisual::OnCraftComplete(const work_bench_events::CraftCompleteEvent& e) {
  if (e.Factory == _factoryId) UpdateVisual(true);
}

// ---- FactoryCraftProgressProductTypeVisual ----

void FactoryCraftProgressProductTypeVisual::Setup(int32_t factoryID) {
  _factoryID = factoryID;
  _commands = reach::Facade(GetWorld());
  // Draws the present state at once; with no frame update here, the next change comes only with an
  // event.
  UpdateCraftStatus();
}

// Reads the bench afresh instead of trusting the event's data, so the three handlers can share it.
// A broken factory or a missing bench leaves the objects as they are.
void FactoryCraftProgressProductTypeVisual::UpdateCraftStatus() {
  if (_factoryID == -1 || IsBroken(_commands, _factoryID)) return;
  const WorkBenchStateWrapper* bench = Bench(_commands, _factoryID);
  if (bench == nullptr) return;
  // An idle bench without results gives None, which switches off the objects of each entry that
  // does not list None itself.
  UpdateVisual(ProductTypeOf(GetWorld().Statics().Get<PercentlessProductRecipes>().Recipes, *_commands, *bench));
}

void FactoryCraftProgressProductTypeVisual::UpdateVisual(CraftProductType type) {
  for (const FactoryProductTypeVisual& entry : _factoryProductTypeVisuals) {
    const bool on = Contains(entry.CraftProductTypes, type);
    for (const engine::Ref<engine::GameObject>& object : entry.Objects)
      if (engine::GameObject* o = object.Get()) o->SetActive(on);
  }
}

// The three events cover the changes that can alter the kind of product: a craft starts, a craft
// ends, or a result leaves the bench.
void FactoryCraftProgressProductTypeVisual::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&FactoryCraftProgressProductTypeVisual::OnCraftStart>(this));
    events->SubscribeTo(BindEventHandler<&FactoryCraftProgressProductTypeVisual::OnCraftComplete>(this));
    events->SubscribeTo(BindEventHandler<&FactoryCraftProgressProductTypeVisual::OnTakeResult>(this));
    subscribed_ = true;
  }
}

void FactoryCraftProgressProductTypeVisual::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&FactoryCraftProgressProductTypeVisual::OnCraftStart>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryCraftProgressProductTypeVisual::OnCraftComplete>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryCraftProgressProductTypeVisual::OnTakeResult>(this));
  }
}

void FactoryCraftProgressProductTypeVisual::OnCraftStart(const work_bench_events::CraftStartEvent& e) {
  if (e.Factory == _factoryID) UpdateCraftStatus();
}

void FactoryCraftProgressProductTypeVisual::OnCraftComplete(const work_bench_events::CraftCompleteEvent& e) {
  if (e.Factory == _factoryID) UpdateCraftStatus();
}

// Taking a result can empty the first slot or bring another item into it, and without a running
// craft that slot decides the type.
void FactoryCraftProgressProductTypeVisual::OnTakeResult(const work_bench_events::TakeCraftResultEvent& e) {
  if (e.FactoryId == _factoryID) UpdateCraftStatus();
}

// ---- FactoryMiniMapSpriteSwitcher ----

std::string FactoryMiniMapSpriteSwitcher::GetSpriteName() const {
  // Broken is tested first, so it hides whatever the bench is doing. Otherwise only a running
  // craft counts as busy: waiting results, a missing bench and a missing facade all give the idle
  // icon.
  if (IsBroken(_commands, _factoryId)) return kBrokenIcon;
  const WorkBenchStateWrapper* bench = Bench(_commands, _factoryId);
  return bench != nullptr && IsRunning(*bench) ? kBusyIcon : kIdleIcon;
}

// Setup stores only the id, so it has to come before Start, where the first icon is chosen. Events
// that arrive earlier do no harm: the receiver reference is still empty and UpdateState returns.
void FactoryMiniMapSpriteSwitcher::Start() {
  _commands = reach::Facade(GetWorld());
  MiniMapReceiver* receiver = GetComponent<MiniMapReceiver>();
  // A receiver already on the object is reused; one is added only when there is none.
  if (receiver == nullptr) receiver = &GetGameObject().AddComponent<MiniMapReceiver>();
  _miniMapReceiver = *receiver;
  _spriteName = GetSpriteName();
  receiver->OverrideSprite(_spriteName);
  receiver->SetEnabled(true);
  receiver->SetRotationLocked(true);
  receiver->SetIconSize({40.0f, 40.0f});
  UpdateState();
}

void FactoryMiniMapSpriteSwitcher::UpdateState() {
  const std::string name = GetSpriteName();
  MiniMapReceiver* receiver = _miniMapReceiver.Get();
  // Nothing is stored when the receiver or the minimap is missing, so the next event compares
  // against the old name again and retries.
  if (name == _spriteName || receiver == nullptr || MiniMapMain::Instance(GetWorld()) == nullptr) return;
  receiver->OverrideSprite(name);
  receiver->Reset();
  // Remembered only after the receiver has the new sprite. When a craft starts on an idle factory,
  // yellow differs from green and the icon changes once; further events during that craft find
  // green and return above.
  _spriteName = name;
}

// With no frame update, the icon is only as current as these events, so any new cause for a change
// of state needs a subscription here and its removal in OnDisable.
void FactoryMiniMapSpriteSwitcher::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnRecovery>(this));
    events->SubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnCraftStart>(this));
    events->SubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnCraftComplete>(this));
    events->SubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnTakeResult>(this));
    events->SubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnSwap>(this));
    subscribed_ = true;
  }
}

void FactoryMiniMapSpriteSwitcher::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnRecovery>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnCraftStart>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnCraftComplete>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnTakeResult>(this));
    events->UnSubscribeTo(BindEventHandler<&FactoryMiniMapSpriteSwitcher::OnSwap>(this));
  }
}

void FactoryMiniMapSpriteSwitcher::OnRecovery(const FactoryRecoveryEvent& e) {
  if (e.FabriqueID == _factoryId) UpdateState();
}

// A craft on any factory makes every switcher look again; only its own state changes its icon.
void FactoryMiniMapSpriteSwitcher::OnCraftStart(const work_bench_events::CraftStartEvent&) { UpdateState(); }

void FactoryMiniMapSpriteSwitcher::OnCraftComplete(const work_bench_events::CraftCompleteEvent&) { UpdateState(); }

void FactoryMiniMapSpriteSwitcher::OnTakeResult(const work_bench_events::TakeCraftResultEvent& e) {
  if (e.FactoryId == _factoryId) UpdateState();
}

void FactoryMiniMapSpriteSwitcher::OnSwap(const work_bench_events::SwapInWorkbenchEvent& e) {
  if (e.FactoryId == _factoryId) UpdateState();
}

// ---- FactoryResultShower ----

void FactoryResultShower::Setup(const FabriqueContainer& container) {
  // A second Setup replaces the icon, so the old one's object is destroyed before the reference to
  // it is overwritten.
  if (WordObjectInteractionIcon* old = _spriteRenderer.Get()) GetWorld().Destroy(old->GetGameObject());
  WordObjectInteractionIcon* icon = WordObjectInteractionIcon::Get(GetTransform());
  _spriteRenderer = icon;
  _fabriqueId = container.FabriqueID;
  _isSetUp = true;
  // Cleared so that the new icon gets its sprite on the next Update, even if the waiting product
  // is the same as before.
  shownItem_ = nullptr;
}

void FactoryResultShower::Update() {
  if (!_isSetUp) return;
  WordObjectInteractionIcon* icon = _spriteRenderer.Get();
  if (icon == nullptr) return;
  const WorkBenchStateWrapper* bench = Bench(reach::Facade(GetWorld()), _fabriqueId);
  const GameItemsStack* first = bench != nullptr ? &bench->Results().GetAt(0) : nullptr;
  if (first == nullptr || first->IsEmpty()) {
    icon->GetGameObject().SetActive(false);
    // Forgotten along with the hidden icon, so the same product loads its sprite again when it
    // next appears.
    shownItem_ = nullptr;
    return;
  }
  icon->GetGameObject().SetActive(true);
  // Compares the definition's address, so a change in the amount alone loads nothing.
  if (first->Item() == shownItem_) return;
  // Stored before loading: a product whose sprite cannot be loaded is not tried again each frame,
  // only after the first item changes or the slot empties.
  shownItem_ = first->Item();
  ui::GameItemExtensions::SpriteRef sprite = ui::GameItemExtensions::LoadIcon(GetWorld(), first->Item());
  // Has to be noted before the move below, which hands the sprite over and leaves this variable
  // without it.
  const bool shown = sprite != nullptr;
  icon->Show(std::move(sprite));
  // Without a sprite only the renderer's object is switched off, so that no blank picture shows.
  if (engine::SpriteRenderer* renderer = icon->Icon()) renderer->GetGameObject().SetActive(shown);
}

// ---- FabriqueStateSwitcher ----

void FabriqueStateSwitcher::InitWithID(int32_t fabriqueID) {
  // Stored before SetState, which passes this id on to OnSwitch.
  _fabriqueID = fabriqueID;
  SetState(IsBroken(reach::Facade(GetWorld()), fabriqueID));
}

// Switches both sets of objects before calling OnSwitch, so a listener finds the new look in
// place. It does not compare with the previous state: each call notifies, even if nothing changed.
void FabriqueStateSwitcher::SetState(bool isBroken) {
  for (const engine::Ref<engine::GameObject>& object : _brokeneObjects)
    if (engine::GameObject* o = object.Get()) o->SetActive(isBroken);
  for (const engine::Ref<engine::GameObject>& object : _normalObjects)
    if (engine::GameObject* o = object.Get()) o->SetActive(!isBroken);
  OnSwitch(isBroken, _fabriqueID);
}

void FabriqueStateSwitcher::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !subscribed_) {
    events->SubscribeTo(BindEventHandler<&FabriqueStateSwitcher::OnRecovery>(this));
    subscribed_ = true;
  }
}

void FabriqueStateSwitcher::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = reach::Events(GetWorld()))
    events->UnSubscribeTo(BindEventHandler<&FabriqueStateSwitcher::OnRecovery>(this));
}

void FabriqueStateSwitcher::OnRecovery(const FactoryRecoveryEvent& e) {
  if (e.FabriqueID != _fabriqueID) return;
  // The sound belongs to the recovery event and not to SetState, so InitWithID stays silent when a
  // factory is loaded.
  if (UsableSoundController* sound = _soundController.Get()) sound->PlayUseSound();
  SetState(false);
}

}  // namespace cairn

namespace cairn {

// Expects one call per unit: each call adds another FactoryResultShower and wraps OnSwitch once
// more.
void ConfigureBuiltFactoryLooks(BuildUnit& unit, const FabriqueContainer& container) {
  engine::GameObject& object = unit.GetGameObject();
  const int32_t fabriqueId = container.FabriqueID;
  object.AddComponent<FactoryResultShower>().Setup(container);
  // Only hands over the id; the switcher reads the facade and picks its icon later, in Start.
  object.GetOrAddComponent<FactoryMiniMapSpriteSwitcher>().Setup(fabriqueId);
  // A factory without this component has no separate broken look, and the build effects on
  // recovery are then left out too.
  if (FabriqueStateSwitcher* looks = object.GetComponent<FabriqueStateSwitcher>()) {
    looks->InitWithID(fabriqueId);
    looks->SetEnabled(true);
    // Extended after the first state, so that loading a repaired factory plays no effect.
    engine::Ref<BuildUnit> owner = unit;
    // The previous handler is captured by value and called first, so listeners set earlier keep
    // working. The unit is held through a Ref and checked on each call, since the handler may
    // outlive it. On recovery SetState(false) arrives here and the effects play; a switch to
    // broken plays none.
    looks->OnSwitch = [before = looks->OnSwitch, owner](bool isBroken, int32_t id) {
      before(isBroken, id);
      if (BuildUnit* u = owner.Get(); u != nullptr && !isBroken) BuildHelper::ActivateBuildEffects(*u);
    };
  }
  // Reaches the progress visuals through their shared interface, so a new kind needs no change
  // here. Each Setup draws the current state straight away.
  for (IFactoryCraftProgressVisual* visual : object.GetComponentsInChildren<IFactoryCraftProgressVisual>()) visual->Setup(fabriqueId);
}

}  // namespace cairn
