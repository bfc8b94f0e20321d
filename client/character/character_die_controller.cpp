/*
 * Carries a death reported by the logic through to the pop-up the player sees. The event handler
 * works in a fixed order: corpse position, registration with the logic, dead state, OnDie, and
 * last a routine that waits for the animation over several frames. Two flags guard it: _isDead
 * refuses a second report until SetDeadState(false), and _death keeps a second routine from
 * starting while one still runs. The animator is held by a Ref that may be empty, so each use
 * checks it.
 */
#include "client/character/character_die_controller.h"

#include <limits>
#include <utility>

#include "client/boot/tick_controllers.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/cairn_character.h"
#include "client/character/player_seams.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/ui_windows_manager.h"
#include "core/events/event_handler.h"
#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/locations/shared_vector3.h"
#include "logic/survival/player_health_module.h"

namespace cairn {

namespace {

const char* const kBodySpawnPointTag = "BodySpawnPoint";
const char* const kDeathLayer = "Death";

}  // namespace

// A copy (an instance of a template) starts alive, with its own collaborators found when it wakes.
CharacterDieController::CharacterDieController(const CharacterDieController& original)
    : engine::Behaviour(original), _animationDelayTimer(original._animationDelayTimer) {}

// A model without a CairnCharacter leaves _anim empty; the death then still registers and shows
// its pop-up, only without animation.
void CharacterDieController::Awake() {
  if (const CairnCharacter* model = GetComponentInChildren<CairnCharacter>()) _anim = model->GetAnimatorSyncContext();
}

void CharacterDieController::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) {
    GetWorld().Log().LogError("CharacterDieController: no game core to hear the player's death from");
    return;
  }
  core->GameEvents().SubscribeTo(BindEventHandler<&CharacterDieController::OnPlayerStatsDie>(this));
  // Set only after a real subscription, so OnDisable does nothing for a component that found no
  // core.
  _subscribed = true;
}

void CharacterDieController::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  // The core may be gone or have dropped its events by the time this object is disabled, so it is
  // looked up again instead of being remembered.
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&CharacterDieController::OnPlayerStatsDie>(this));
  }
}

// Also the way back to life: false re-enables the ticker and clears the animator's flag. It does
// not stop a running Death routine, which still shows its pop-up.
void CharacterDieController::SetDeadState(bool isDead) {
  _isDead = isDead;
  if (StatsTicker* ticker = GetComponent<StatsTicker>()) ticker->SetEnabled(!isDead);
  if (AnimatorSyncContext* anim = _anim.Get()) anim->ExecuteSetBool(AnimatorHashes::IsDead, isDead);
}

// Each later source overrides the earlier ones. Standing over a leave zone with spawn points 12 m
// and 30 m away gives the point at 12 m, and an active arena corpse point would replace even that.
engine::Vector3 CharacterDieController::CorpsePosition() {
  const engine::Vector3 at = GetTransform().Position();
  engine::Vector3 p = at;
  if (ILocationLeave* leave = GetComponent<ILocationLeave>(); leave != nullptr && leave->IsOverLeaveZone()) {
    p = leave->LastPositionOutsideZones();
  }
  float best = std::numeric_limits<float>::max();
  for (const engine::GameObject* point : GetWorld().FindGameObjectsWithTag(kBodySpawnPointTag)) {
    const engine::Vector3 spawn = point->GetTransform().Position();
    // Measured from where the character stands, not from the place outside the leave zone chosen
    // above.
    const float distance = engine::Vector3::Distance(spawn, at);
    if (distance < best) {
      best = distance;
      p = spawn;
    }
  }
  // The first arena that reports a position wins; the others are not asked.
  for (const IArenaCorpsePoint* arena : GetWorld().FindObjectsOfType<IArenaCorpsePoint>()) {
    if (const auto corpse = arena->ActiveCorpsePosition()) {
      p = *corpse;
      break;
    }
  }
  return p;
}

void CharacterDieController::OnPlayerStatsDie(const PlayerStatsDieEvent& e) {
  if (_isDead) {
    GetWorld().Log().LogError("already dead");
    return;
  }
  GameCore* core = GameCore::Instance(GetWorld());
  // Returning here leaves _isDead false, so a later report can still be handled.
  if (core == nullptr || !core->IsInitialized()) {
    GetWorld().Log().LogError("CharacterDieController: no game core to register the death with");
    return;
  }
  const engine::Vector3 p = CorpsePosition();
  MemberOf<DeathModuleCmd>(core->SharedLogicCommands())
      .RegisterDeath(e.DeathCauseLocKey, SharedVector3::FromFloats(p.x, p.y, p.z));
  // Set before OnDie is raised, so listeners already see IsDead() as true.
  SetDeadState(true);
  OnDie.Raise();
  // If the character is revived and dies again while the routine waits, the second death is
  // registered but shares the first one's pop-up.
  if (!_death) {
    _death = true;
    StartRoutine(Death(e.DeathCauseLocKey));
  }
}

// Looks the layer up once and keeps the answer, a failed -1 included, which is why a separate flag
// is needed and the error is logged a single time.
int CharacterDieController::DeathLayerIndex(AnimatorSyncContext& anim) {
  if (!_deathLayerLooked) {
    _deathLayerLooked = true;
    _deathLayerIndex = anim.ExecuteForMainGetLayerIndex(kDeathLayer);
    if (_deathLayerIndex < 0) {
      const engine::Animator* main = anim.GetMainAnimator();
      GetWorld().Log().LogError("CharacterDieController: the rig of \"" + (main ? main->GetGameObject().Name() : std::string("?")) +
                                "\" has no layer \"Death\"; the death pop-up comes after the longest wait");
    }
  }
  return _deathLayerIndex;
}

// Takes the key by value because the routine outlives the event that carried it.
async::Task<void> CharacterDieController::Death(std::string deathCauseKey) {
  engine::World& world = GetWorld();
  ui::UiWindowsManager::Instance(world).HideAll();
  GameCore* core = GameCore::Instance(world);
  // Read once at the start, so leaving the motorcycle during the wait does not change the state
  // name waited for.
  const bool onMotorcycle = core != nullptr && core->IsInitialized() &&
                            MemberOf<MotorcycleModuleCmd>(core->SharedLogicCommands())->IsPlayerOnMotorcycle();
  const char* const expected = onMotorcycle ? "MotorcycleDeath" : "Death";

  // The death state's layer, or (a rig without one) its first layer, whose state never counts as
  // the death state.
  AnimatorSyncContext* anim = _anim.Get();
  const int deathLayer = anim != nullptr ? DeathLayerIndex(*anim) : -1;
  // Fetches the animator anew at each call, since the model may be destroyed between two frames of
  // the wait.
  const auto state = [&]() -> engine::AnimatorStateInfo {
    AnimatorSyncContext* a = _anim.Get();
    if (a == nullptr || a->GetMainAnimator() == nullptr) return {};
    return a->ExecuteForMainGetCurrentAnimatorStateInfo(deathLayer >= 0 ? deathLayer : 0);
  };

  float timer = 0.0f;
  // Without a death layer the name test cannot succeed, so the loop runs out its timer: at 0.5 s a
  // frame it ends after three frames, at 1.5 s.
  while (!(deathLayer >= 0 && state().IsName(expected)) && timer < _animationDelayTimer) {
    timer += world.Time().DeltaTime();
    co_await WaitEndOfFrame();
  }
  // Taken once, for whichever state plays now. A death state of 2 s that began after 0.3 s puts
  // the pop-up at about 2.3 s.
  const float length = state().Length;
  timer = 0.0f;
  while (timer < length) {
    timer += world.Time().DeltaTime();
    co_await WaitNextFrame();
  }
  if (const std::shared_ptr<IDeathPopUp> popUp = PlayerSeams::Of(world).DeathPopUp) {
    popUp->Show(deathCauseKey);
  } else {
    world.Log().LogError("CharacterDieController: no death pop-up to show \"" + deathCauseKey + "\"");
  }
  // Cleared only at the very end, which lets the next death start its own routine.
  _death = false;
}

}  // namespace cairn
