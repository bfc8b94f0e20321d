/*
 * Carries out the player's uses of world objects: Using begins one, CancelUsing ends it early, and
 * for timed uses ProcessUse does the work. Boxes, factories and resources with a positive timer go
 * through StartTimedUse, whose Wait calls ProcessUse after the delay. A dialogue stays in use
 * until its window reports back or it is cancelled, while the placeholder and the decoration just
 * open a window. Subscribers follow a use through RaiseStartUse, RaiseUse and RaiseEndUse, and the
 * rest of the game through pushed events. Animator flags set at the start have to be cleared on
 * both the finishing and the cancelling path.
 */
#include "client/world/objects/usable_interactions.h"

#include <exception>
#include <string>

#include "client/core/core_reach.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/use_events.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/building/box_capacity_shower.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/dialogue_module_cmd.h"
#include "logic/commands/members/island_objects_interaction_resolver_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/dialogue_module.h"

namespace cairn {

// ---- the timed use ----

TimedUseInteraction::TimedUseInteraction(const TimedUseInteraction& original)
    : engine::Behaviour(original), User::UsableCallbacks(original), _proceedTimer(original._proceedTimer) {}

// Callers here test the result for null before they ask the logic anything.
Commands* TimedUseInteraction::Facade() const { return reach::Facade(GetWorld()); }

// The event is dropped silently when there is no core or it has no game events. The template's
// body is in this source file, so a call from another one would need an explicit instantiation
// here.
template <class E>
void TimedUseInteraction::Push(const E& event) const {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

void TimedUseInteraction::SetUseInProcess(AnimatorSyncContext& anim, bool on) const {
  anim.ExecuteSetBool(AnimatorHashes::UseInProcess, on);
}

// Start is raised before the animator flag is set and before the routine exists. The delay is
// copied, so a later change of _proceedTimer does not alter a wait already under way.
void TimedUseInteraction::StartTimedUse(AnimatorSyncContext& anim) {
  RaiseStartUse(_proceedTimer);
  SetUseInProcess(anim, true);
  const float delay = _proceedTimer;
  // The animator context may go away during the wait, so the routine keeps a Ref and looks it up
  // again at the end.
  engine::Ref<AnimatorSyncContext> context(&anim);
  _useDelay = StartRoutine([this, context, delay](async::CancellationToken stop) { return Wait(context, delay, stop); });
}

// With a delay of 2 seconds this pushes StartLongUseEvent{2}, waits, runs ProcessUse and then
// pushes EndLongUseEvent. If the animator context is gone by then, ProcessUse is skipped but the
// long use is still closed.
async::Task<void> TimedUseInteraction::Wait(engine::Ref<AnimatorSyncContext> anim, float delay, async::CancellationToken stop) {
  if (PushesLongUseEvents()) Push(StartLongUseEvent{delay});
  co_await WaitSeconds(delay, stop);
  if (AnimatorSyncContext* context = anim.Get()) ProcessUse(*context);
  // Clearing the handle lets a later StopWaiting see that nothing is running, so it does not push
  // a second end event.
  _useDelay = {};
  if (PushesLongUseEvents()) Push(EndLongUseEvent{});
}

// Pushes the end event on behalf of a wait that was cut short. The early return makes it harmless
// to call for a use that was never timed, has finished or was already stopped.
void TimedUseInteraction::StopWaiting() {
  if (!_useDelay.IsRunning()) return;
  _useDelay.Stop();
  _useDelay = {};
  if (PushesLongUseEvents()) Push(EndLongUseEvent{});
}

// ---- box ----

BoxInteraction::BoxInteraction() = default;
// The capacity label is not copied: a copy makes its own in Awake.
BoxInteraction::BoxInteraction(const BoxInteraction& original)
    : TimedUseInteraction(original),
      _inventoryId(original._inventoryId),
      _startItems(original._startItems),
      _boxInteractionType(original._boxInteractionType),
      _usableId(original._usableId) {}

void BoxInteraction::Using(AnimatorSyncContext& anim, bool, User::UseID) { StartTimedUse(anim); }

// A failure while stopping the wait is logged and goes no further, because the end of use must
// still be raised and the animator flag cleared; otherwise the figure would stay in its use
// animation.
void BoxInteraction::CancelUsing(AnimatorSyncContext& anim, User::UseID) {
  try {
    StopWaiting();
  } catch (const std::exception& e) {
    GetWorld().Log().LogError(std::string("the box's use could not be stopped: ") + e.what());
  }
  RaiseEndUse();
  SetUseInProcess(anim, false);
}

// Finishes the box's use: show the storage, clear the flag, raise the use, push the event, raise
// the end. The enemy config stays null for a box that is not a mob or whose config id has no
// EnemyConfig, and the window is then given null.
void BoxInteraction::ProcessUse(AnimatorSyncContext& anim) {
  Commands* commands = Facade();
  const IMob* mob = GetComponent<IMob>();
  const EnemyConfig* enemy = nullptr;
  if (mob != nullptr && commands != nullptr) {
    if (const auto& definitions = GameCore::Instance(GetWorld())->GetDefinitions()) {
      definitions->TryGetValue<EnemyConfig>(mob->ConfigId(), enemy);
    }
  }
  // Without the storage window (its screens not built yet) the ask is logged and the use ends
  // as it would once the window opened.
  if (auto* storage = ui::WindowByKey<OtherStorageUI>(GetWorld(), ui::window_keys::kOtherStorageUI, "a box's use"))
    storage->ShowForStorage(_inventoryId, enemy, _startItems, {});
  SetUseInProcess(anim, false);
  RaiseUse();
  std::string locationId;
  // The location id stays empty without the logic or a current location; the event below is pushed
  // all the same.
  if (commands != nullptr)
    locationId = MemberOf<LocationsGeneratorModuleCmd>(*commands)->GetCurrentLocationId().value_or("");
  // The event needs a mob's config id, so a box without an IMob component pushes none.
  if (mob != nullptr) Push(OnUseBox{mob->ConfigId(), locationId, _boxInteractionType});
  RaiseEndUse();
}

BoxCapacityShower* BoxInteraction::CapacityShower() const { return capacityShower_.Get(); }

// Only an object that holds a build container gets a capacity label. The label starts hidden and
// follows the aiming target's selection.
void BoxInteraction::Awake() {
  if (GetComponent<IBuildContainerHolder>() == nullptr) return;
  BoxCapacityShower* shower = BoxCapacityShower::Create(GetTransform());
  if (shower == nullptr) return;
  shower->GetGameObject().SetActive(false);
  capacityShower_ = shower;
  if (AimingTarget* target = GetComponent<AimingTarget>()) {
    engine::Ref<BoxCapacityShower> label(shower);
    // OnSetSelected holds a single function, so the handler already there is kept and called
    // first; plain assignment would cut it off.
    std::function<void(bool)> previous = target->OnSetSelected;
    target->OnSetSelected = [previous = std::move(previous), label](bool selected) {
      if (previous) previous(selected);
      if (BoxCapacityShower* s = label.Get()) s->GetGameObject().SetActive(selected);
    };
  }
}

// Does its work only while the label is shown. Contains guards the two queries below it, so for a
// storage the logic does not know the label keeps its last numbers.
void BoxInteraction::Update() {
  BoxCapacityShower* shower = capacityShower_.Get();
  if (shower == nullptr || !shower->GetGameObject().ActiveSelf()) return;
  Commands* commands = Facade();
  if (commands == nullptr || !MemberOf<StoragesModuleCmd>(*commands)->Contains(_inventoryId)) return;
  // The arguments are free stacks, then elements held: a storage with 3 free stacks and 5 elements
  // gives UpdateCapacity(3, 5).
  shower->UpdateCapacity(
      MemberOf<StoragesModuleCmd>(*commands)->GetFreeStacksCount(_inventoryId),
      static_cast<int32_t>(MemberOf<StoragesModuleCmd>(*commands)->GetAllElements(_inventoryId).size()));
}

// ---- factory ----

void FabriqueInteraction::Using(AnimatorSyncContext& anim, bool, User::UseID) {
  _currentAnim = &anim;
  StartTimedUse(anim);
}

void FabriqueInteraction::CancelUsing(AnimatorSyncContext& anim, User::UseID) {
  // The wait is stopped first, so ProcessUse cannot follow a cancelled use.
  StopWaiting();
  SetUseInProcess(anim, false);
  RaiseEndUse();
}

// Chooses the window by the factory's state: the trade window for a broken one, the parsing or the
// ordinary bench window for one with a work bench, and a log line for an id that is neither. The
// flag is cleared and the end raised on all three paths.
void FabriqueInteraction::ProcessUse(AnimatorSyncContext& anim) {
  Commands* commands = Facade();
  engine::World& world = GetWorld();
  constexpr const char* kAsker = "a factory's use";
  // Opened: the bench is one to open. A window that cannot be had is logged, and the use goes on
  // as it would once the window opened.
  bool opened = false;
  if (commands != nullptr) {
    // Tested before the bench lookup, so a broken factory shows its trade even if the logic also
    // has a bench for it.
    if (MemberOf<BrokenFactoriesModuleCmd>(*commands)->IsFabriqueBroken(_fabriqueId)) {
      if (auto* trade = ui::WindowByKey<TradeCompleteView>(world, ui::window_keys::kTradeCompleteView, kAsker))
        trade->ShowForTrade(MemberOf<BrokenFactoriesModuleCmd>(*commands)->GetTradeIdByFabrique(_fabriqueId), _configId);
      opened = true;
    } else if (const WorkBenchStateWrapper* bench = MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_fabriqueId)) {
      const FactoryDef* def = bench->Def();
      // A bench without a definition falls through to the ordinary work bench view.
      if (def != nullptr && def->IsParsingTable) {
        ui::ShowWindowByKey(world, ParsingWorkBenchData{_fabriqueId}, true, kAsker);
      } else if (auto* view = ui::WindowByKey<WorkBenchView>(world, ui::window_keys::kWorkBenchView, kAsker)) {
        view->ShowFor(_fabriqueId);
      }
      opened = true;
    }
  }
  // opened becomes true only inside the commands test above, which is what allows commands to be
  // dereferenced here without another one.
  if (opened) {
    MemberOf<IslandObjectsInteractionResolverModuleCmd>(*commands).ProcessInteractWithFactory(_fabriqueId, _configId);
    Push(OnUseFactory{_configId, false});
    RaiseUse();
  } else {
    // A bench the logic does not know: nothing to open or to tell it, but the use still ends.
    world.Log().LogError("the factory " + std::to_string(_fabriqueId) + " (" + _configId +
                         ") has no work bench and is not broken: its use opens nothing");
  }
  SetUseInProcess(anim, false);
  RaiseEndUse();
}

// ---- resource ----

void ResourceInteraction::Using(AnimatorSyncContext& anim, bool, User::UseID) {
  // Runs before _canUse is read, so the handler can still change the answer. A refused use calls
  // onFailUse_ and raises neither start nor end.
  if (onTryUse_) onTryUse_();
  if (!_canUse) {
    if (onFailUse_) onFailUse_();
    return;
  }
  if (_proceedTimer > 0.0f) {
    StartTimedUse(anim);
    return;
  }
  // Without a timer the use is raised at once, and neither ProcessUse nor RaiseEndUse is called
  // from here; the end comes with a later ProcessUse or CancelUsing.
  RaiseStartUse(_proceedTimer);
  RaiseUse();
}

// UseInProcess was set only for a timed use, so it is cleared only then; PickUp is cleared in both
// cases.
void ResourceInteraction::ClearFlags(AnimatorSyncContext& anim) const {
  if (_proceedTimer > 0.0f) SetUseInProcess(anim, false);
  anim.ExecuteSetBool(AnimatorHashes::PickUp, false);
}

void ResourceInteraction::CancelUsing(AnimatorSyncContext& anim, User::UseID) {
  StopWaiting();
  ClearFlags(anim);
  RaiseEndUse();
}

void ResourceInteraction::ProcessUse(AnimatorSyncContext& anim) {
  const bool timed = _proceedTimer > 0.0f;
  ClearFlags(anim);
  // Keeps the use from being raised twice: with a timer of 2 it is raised here after the wait,
  // with a timer of 0 Using has already raised it.
  if (timed) RaiseUse();
  Push(OnUseTargetWithProgressBar{_resourceId, SceneNames::Of(GetWorld()).CurrentSceneName()});
  RaiseEndUse();
}

// ---- dialogue ----

void DialogueInteraction::Using(AnimatorSyncContext& anim, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  // Kept because ForceStopUsing takes no animator argument and may run much later, from the
  // window's callback.
  _currentAnim = &anim;
  anim.ExecuteSetBool(AnimatorHashes::InDialogue, true);
  RaiseUse();
  // Read after RaiseUse, so a chain id changed by a subscriber counts for this use. Without a
  // chain there is nothing to show, and the use ends in the same call.
  if (_chainId.empty()) {
    ForceStopUsing();
    return;
  }
  const DialogueWindowSeam& dialogue = DialogueWindowSeam::Of(GetWorld());
  GameCore* core = GameCore::Instance(GetWorld());
  if (!dialogue.HasShow() || core == nullptr || !core->IsInitialized()) {
    GetWorld().Log().LogError("no dialogue window to show the chain " + _chainId);
    ForceStopUsing();
    return;
  }
  const DialogueChain& chain = MemberOf<DialogueModuleCmd>(core->SharedLogicCommands())->GetChain(_chainId);
  // The window may call back after this object is gone, so the callback holds a Ref instead of
  // this.
  dialogue.Show(chain, [self = engine::Ref<DialogueInteraction>(this)] {
    if (DialogueInteraction* use = self.Get()) use->ForceStopUsing();
  });
}

void DialogueInteraction::CancelUsing(AnimatorSyncContext&, User::UseID) { ForceStopUsing(); }

// The common end of a dialogue, reached from an empty chain, a missing window, a cancel or the
// window's callback. The end is raised even if the animator context no longer exists.
void DialogueInteraction::ForceStopUsing() {
  if (AnimatorSyncContext* anim = _currentAnim.Get()) anim->ExecuteSetBool(AnimatorHashes::InDialogue, false);
  RaiseEndUse();
}

// ---- a feature not yet playable ----

void FakeInteraction::Using(AnimatorSyncContext&, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  ui::GameLocalization& texts = ui::GameLocalization::Of(GetWorld());
  // The text keys are built from the interaction's name: "fishing" would look up "fishing_title"
  // and "fishing_desc".
  ui::YesNoDialog::Show(GetWorld(), texts.TryLocalize(_fakeInteractionName + "_title"),
                    texts.TryLocalize(_fakeInteractionName + "_desc"), texts.TryLocalize("ok_key"));
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(fake_interaction_events::InteractionWithFakeMechanicEvent{_fakeInteractionName});
    // This class does not raise the end of use itself; it pushes StopUseEvent after reporting the
    // interaction.
    core->GameEvents().PushEvent(StopUseEvent{});
  }
}

// ---- a built decoration ----

void DecorUpgradeInteraction::Initialize() {
  // A target already on the object keeps its own settings and icon; the defaults below apply only
  // to one added here. Either way the target is left disabled, so it has to be enabled elsewhere
  // before the decoration can be aimed at.
  AimingTarget* target = GetComponent<AimingTarget>();
  if (target == nullptr) {
    target = &GetGameObject().AddComponent<AimingTarget>();
    target->SetupSettings(AimingTarget::TargetType::Usable, 1.0f, engine::Vector3(0.0f, 1.5f, 0.0f), User::UseID::PickUp);
    target->SetOverrideInteractionSpriteName("Factory_interaction_icon");
  }
  target->Disable();
}

// Opens the upgrade window for the decoration's build container and raises no start, use or end,
// so subscribers to those callbacks hear nothing from it.
void DecorUpgradeInteraction::Using(AnimatorSyncContext&, bool, User::UseID) {
  const IBuildContainerHolder* unit = GetComponent<IBuildContainerHolder>();
  if (unit == nullptr) {
    GetWorld().Log().LogError("the decoration " + GetGameObject().Name() + " has no build unit to upgrade");
    return;
  }
  ui::ShowWindowByKey(GetWorld(), UpgradePopUpData{unit->BuildContainerId()}, true, "a decoration's use");
}

}  // namespace cairn
