/*
 * Runs the player character: camera, stick, target choice, fighting, using and walking. Update
 * moves the camera, lets a running attack or use hold the character, then takes the auto-harvest
 * or the manual path into ControllingCharacter. There FindTarget selects, and Attacking or Using
 * lock a target and store _actionWhenReach; AutomaticMove walks to the lock in later frames and
 * runs that action on arrival. Selections change through SetCurrentEnemyTarget and
 * SetNewUsableTarget, which keep marks and events in step. Facade throws until the game core is
 * initialised, so damage and target search cannot run before that.
 */
#include "client/character/player_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "client/ai/senses/in_sense_block.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/boot/tick_controllers.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/auto_play.h"
#include "client/character/cairn_character.h"
#include "client/character/character_die_controller.h"
#include "client/character/character_interaction_controller.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/events/sound_events.h"
#include "client/events/use_events.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/hud/auto_harvest_ui.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/default_stats_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/stats.h"

namespace cairn {
namespace {

using engine::Vector2;
using engine::Vector3;
using Reason = auto_harvest_ui_events::DisableReason;

// Held in the world's statics rather than in globals, so separate worlds do not share a player or
// its flag.
struct PlayerControllerStatics {
  engine::Ref<PlayerController> Instance;
  bool IsTriggetActive = false;
};

// The world's slot for the tick controllers: the player lives while its controller says so.
class ControllerScenePlayer final : public IScenePlayer {
 public:
  explicit ControllerScenePlayer(PlayerController& controller) : controller_(&controller) {}
  // The slot can outlive the controller; once the controller is gone the player reads as dead.
  bool IsDead() const override {
    const PlayerController* c = controller_.Get();
    return c == nullptr || c->IsDead();
  }

 private:
  engine::Ref<PlayerController> controller_;
};

// A squared length of 1e-10 is a length of 0.00001, so only a stick practically at rest counts as
// zero.
bool IsZero(Vector2 v) { return (v - Vector2()).SqrMagnitude() < 1e-10f; }

// False for null and for targets that are not resources: it asks whether this is a used-up
// resource, not whether the target is usable.
bool IsDeadResource(const AimingTarget* target) {
  const IIslandResource* resource = target != nullptr ? target->AsIslandRes() : nullptr;
  return resource != nullptr && resource->IsDead();
}


}  // namespace

PlayerController* PlayerController::Instance(engine::World& world) {
  return world.Statics().Get<PlayerControllerStatics>().Instance.Get();
}

bool& PlayerController::IsTriggetActive(engine::World& world) {
  return world.Statics().Get<PlayerControllerStatics>().IsTriggetActive;
}

PlayerController::PlayerController(CharacterObject characterObject, CairnCharacter* cairnCharacter)
    : _characterObject(std::move(characterObject)), _cairnCharacter(cairnCharacter) {}

// A copy (an instance of a template) starts from the scene's values alone.
PlayerController::PlayerController(const PlayerController& original)
    : engine::Behaviour(original),
      IDamageable(original),
      _characterObject(original._characterObject),
      _cairnCharacter(original._cairnCharacter) {
  // Targets, timers and the subscribed and hooked flags are not taken over, so a copy never
  // believes it holds registrations that belong to the original. A new scene-set field has to be
  // copied here as well.
  IgnoreDamage = original.IgnoreDamage;
  StopAutoMovingIfHasInput = original.StopAutoMovingIfHasInput;
}

PlayerController::~PlayerController() = default;

// Throws instead of returning null, so callers use the reference without a check.
Commands& PlayerController::Facade() const {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) {
    throw std::logic_error("the player controller runs before the game core is initialised");
  }
  return core->SharedLogicCommands();
}

// Null once the model is gone. Start insists on a context; the other callers here check and skip
// the animation.
AnimatorSyncContext* PlayerController::Anim() const {
  const CairnCharacter* model = _cairnCharacter.Get();
  return model != nullptr ? model->GetAnimatorSyncContext() : nullptr;
}

// Without a core or its events the event is dropped silently, unlike Facade, which throws.
template <class Event>
void PlayerController::Push(const Event& e) {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(e);
}

// ---- lifecycle ----

void PlayerController::Awake() {
  // The last controller to wake takes the slot, even when another one holds it.
  GetWorld().Statics().Get<PlayerControllerStatics>().Instance = this;
  CairnCharacter* model = _cairnCharacter.Get();
  if (model == nullptr) throw std::logic_error("the player controller has no character model");
  engine::GameObject& modelObject = model->GetGameObject();
  _characterAttacker = modelObject.GetComponent<CharacterAttacker>();
  if (!_characterAttacker) throw std::logic_error("the player's model carries no CharacterAttacker");
  if (GetComponent<StatsTicker>() == nullptr) GetGameObject().AddComponent<StatsTicker>();
  _characterInteractionController = modelObject.GetComponent<CharacterInteractionController>();
  // The interaction component lives on the model's object, not on this one. It is found or added
  // here because Start hooks its callbacks.
  if (!_characterInteractionController) {
    _characterInteractionController = &modelObject.AddComponent<CharacterInteractionController>();
  }
}

void PlayerController::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&PlayerController::OnPlayerStatsDie>(this));
  events.SubscribeTo(BindEventHandler<&PlayerController::StartUsingCurrentUsable>(this));
  // Set only when the subscriptions were really made, so OnDisable undoes nothing that never
  // happened. If there was no core at that moment, the next enable is the next try.
  _subscribed = true;
}

void PlayerController::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  // Bound with the same method and object as in OnEnable, so that the pair names the same handler.
  events.UnSubscribeTo(BindEventHandler<&PlayerController::OnPlayerStatsDie>(this));
  events.UnSubscribeTo(BindEventHandler<&PlayerController::StartUsingCurrentUsable>(this));
}

void PlayerController::TryInitCameras() {
  if (_camerasInitialized || !_lookForMainCamera) return;
  // Cleared before the search, so a scene without a main camera is searched once and not every
  // frame. The scene-loaded listener sets it again; after a success _camerasInitialized ends the
  // attempts.
  _lookForMainCamera = false;
  engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (camera == nullptr) return;
  _topDownCamera.Init(GetTransform(), camera->GetTransform(), _characterObject.TopDownCamera);
  _dragCamera.Init(GetTransform(), *camera, _characterObject.DragCamera);
  _cutSceneCamera.Init(GetTransform(), *camera, _characterObject.CutSceneCamera);
  _camerasInitialized = true;
}

void PlayerController::Start() {
  // The lambda captures this directly, so OnDestroy has to remove it through the stored id.
  _sceneLoadedListener = GetWorld().SceneLoaded().Add([this](const engine::SceneInfo&, engine::LoadSceneMode) {
    _lookForMainCamera = true;
  });
  TryInitCameras();
  HookInteraction();
  _characterController = GetComponent<engine::CharacterController>();
  _characterDieController = GetComponent<CharacterDieController>();
  AnimatorSyncContext* anim = Anim();
  // The mover below is built from references to both, so neither may be missing.
  if (anim == nullptr || !_characterController) {
    throw std::logic_error("the player needs the model's animator sync context and a character controller");
  }
  _mover.emplace(GetTransform(), *anim, *_characterController, _characterObject.TopDownInput, _characterObject.DefaultSpeed,
                 true);
  _negativeState = false;
  AutoHarvestUI::DisableAutoHarvest(GetWorld(), Reason::ResetOnLocationEnter, std::string());
  _navAgent = GetComponent<engine::NavMeshAgent>();
  // A request raised before this player started must not reset it in its first manual frame.
  IsTriggetActive(GetWorld()) = false;
  _path = engine::NavMeshPath();
  // Paths are searched for the agent's own type; without an agent, type 0 is used.
  _navMeshFilter = engine::NavMeshQueryFilter{_navAgent ? _navAgent->AgentTypeId() : 0, engine::kAllAreas};
  _scenePlayer = std::make_shared<ControllerScenePlayer>(*this);
  PlayerOnScene::Of(GetWorld()).Player = _scenePlayer;
  _isInitialized = true;
  // Pushed last, when the mover, the path filter and the scene slot are in place for whoever
  // reacts to it.
  Push(TutorialsLaunchEvent{});
}

void PlayerController::OnDestroy() {
  UnhookInteraction();
  if (_sceneLoadedListener != 0) GetWorld().SceneLoaded().Remove(_sceneLoadedListener);
  _sceneLoadedListener = 0;
}

void PlayerController::HookInteraction() {
  CharacterInteractionController* interaction = _characterInteractionController.Get();
  if (interaction == nullptr) return;
  // The callbacks hold a Ref and not this, so a call after the controller is gone finds null and
  // returns.
  engine::Ref<PlayerController> self(this);
  interaction->OnStartUsing = [self] {
    PlayerController* c = self.Get();
    if (c == nullptr) return;
    CharacterInteractionController* i = c->_characterInteractionController.Get();
    if (i == nullptr) return;
    // With no usable target selected (a use an unlock started) the kind started is named.
    const User::UseID kind = StartedUseKind(c->_currentUsableTarget.Get(), *i);
    c->Push(StartUseEvent{kind});
  };
  interaction->OnStopUsing = [self] {
    PlayerController* c = self.Get();
    if (c == nullptr) return;
    c->Push(StopUseEvent{});
  };
  interaction->OnEndUsing = [self] {
    PlayerController* c = self.Get();
    if (c == nullptr) return;
    c->Push(EndUseEvent{});
    // SetNewUsableTarget pushes nothing when the selection is already null, so the listeners are
    // told here explicitly.
    if (c->_currentUsableTarget.Get() == nullptr) c->Push(SetCurrentUseAimingTarget(nullptr));
  };
  _hooked = true;
}

void PlayerController::UnhookInteraction() {
  if (!_hooked) return;
  _hooked = false;
  if (CharacterInteractionController* interaction = _characterInteractionController.Get()) {
    // Replaced by callables that do nothing, so the interaction component can go on calling them.
    interaction->OnStartUsing = [] {};
    interaction->OnStopUsing = [] {};
    interaction->OnEndUsing = [] {};
  }
}

// ---- reads and settings ----

Vector3 PlayerController::GetCurrentPosition() const { return GetTransform().Position(); }
AimingTarget* PlayerController::GetCurrentUsableTarget() const { return _currentUsableTarget.Get(); }
AimingTarget* PlayerController::CurrentEnemyTarget() const { return _currentEnemyTarget.Get(); }
AimingTarget* PlayerController::LockedTarget() const { return _lockedTarget.Get(); }
CairnCharacter* PlayerController::GetCairnCharacter() const { return _cairnCharacter.Get(); }
CharacterDieController* PlayerController::GetCharacterDieController() const { return _characterDieController.Get(); }
CharacterInteractionController* PlayerController::Interaction() const { return _characterInteractionController.Get(); }

bool PlayerController::IsUsing() {
  CharacterInteractionController* interaction = _characterInteractionController.Get();
  return interaction != nullptr && interaction->IsUsing();
}

bool PlayerController::IsAttacking() {
  CharacterAttacker* attacker = _characterAttacker.Get();
  return attacker != nullptr && attacker->IsAttacking();
}

// Tells whether the stick was deflected when Update last read it, not whether the character
// changes place: during an automatic walk with the stick at rest this is false.
bool PlayerController::IsMoving() const { return !IsZero(_currentInput); }

// The agent and the collider follow the input switch, and both selections are dropped on switching
// on as well as off. Cameras keep moving, because Update handles them before it checks
// _enableInput.
void PlayerController::SetInputEnable(bool value) {
  _enableInput = value;
  if (engine::NavMeshAgent* agent = _navAgent.Get()) agent->SetEnabled(value);
  if (engine::CharacterController* collider = _characterController.Get()) collider->SetEnabled(value);
  SetNewUsableTarget(nullptr);
  SetCurrentEnemyTarget(nullptr);
}

void PlayerController::SetCameraType(CameraType type, bool autoAimOnPlayer) {
  // Asking for the current type again does not re-aim either; AimOnPlayer does that.
  if (type == _cameraType) return;
  _cameraType = type;
  if (autoAimOnPlayer) AimOnPlayer();
}

void PlayerController::AimOnPlayer() {
  if (!_camerasInitialized) return;
  switch (_cameraType) {
    case CameraType::Drag: _dragCamera.StartTrack(); break;
    case CameraType::CutScene: _cutSceneCamera.StartTrack(); break;
    // Nothing to aim: this camera works out its target from the player in each PosChange.
    case CameraType::TopDown: break;
  }
}

void PlayerController::AimOnTransform(const engine::Transform& target) {
  if (!_camerasInitialized) return;
  switch (_cameraType) {
    case CameraType::Drag: _dragCamera.MoveToTransformPosition(target); break;
    case CameraType::CutScene: _cutSceneCamera.MoveToTransformPosition(target); break;
    case CameraType::TopDown: break;
  }
}

// ---- damage, stun, death ----

bool PlayerController::Damage(const cairn::Damage& damage, engine::Transform* attacker) {
  Commands& commands = Facade();
  // A refused hit leaves no trace: no aggro, no reflected damage, no effects.
  if (MemberOf<PlayerStatModuleCmd>(commands)->GetStatValue(Stats::Health) <= 0.0f || _isDead || IgnoreDamage)
    return false;
  // Aggro starts before the damage is worked out, so a hit that ProceedDamage turns down still
  // puts the character on guard and restarts the timer.
  _currentWaitAggroTimer = 0.0f;
  SetInAggroState(true);
  if (!MemberOf<PlayerDamageReceiveModuleCmd>(commands).ProceedDamage(damage, false)) return false;
  // Reflection, blood and the hit event follow only when the damage went through.
  if (CharacterAttacker* own = _characterAttacker.Get()) own->TryReflectDamage(damage, attacker);
  const Vector3 at = GetTransform().Position();
  const Vector3 attackerAngles = attacker != nullptr ? attacker->EulerAngles() : Vector3();
  // Each component of a point in the unit sphere lies in -1..1, so the effect turns at most 45
  // degrees per axis away from the attacker's angles, or from zero without an attacker.
  const Vector3 rotation = attackerAngles + GetWorld().Random().InsideUnitSphere() * 45.0f;
  Push(EffectsController::SpawnEffectEvent(EffectsController::EffectType::Blood, at, rotation));
  Push(OnHitEvent{damage.ItemType, at});
  return true;
}

// Applies the damage alone: no aggro, reflection or effects, and IgnoreDamage and _isDead are not
// asked.
bool PlayerController::Damage(const cairn::Damage& attackStats) {
  return MemberOf<PlayerDamageReceiveModuleCmd>(Facade()).ProceedDamage(attackStats, false);
}

ArmorInfo PlayerController::GetArmorInfo() { return MemberOf<PlayerStatModuleCmd>(Facade())->GetPlayerArmorInfo(); }

void PlayerController::SetStun(bool inStun) { SetHold(AnimatorHashes::InStun, inStun); }

// Shares _inStun with the stun, so the latest call of either one decides whether the character is
// held.
void PlayerController::SetKnockDown(bool inKnockDown) { SetHold(AnimatorHashes::InKnockDown, inKnockDown); }

// The stun and the knock-down: the character stands, leaves its aggro pose and stops attacking;
// the aggro itself stays.
void PlayerController::SetHold(std::int32_t animatorBool, bool value) {
  _inStun = value;
  if (AnimatorSyncContext* anim = Anim()) {
    anim->ExecuteSetBool(animatorBool, value);
    // ControllingCharacter returns before Move while the character is held, so the walk values are
    // brought to rest here.
    anim->ExecuteSetFloat(AnimatorHashes::Hor, 0.0f);
    anim->ExecuteSetFloat(AnimatorHashes::Vert, 0.0f);
    anim->ExecuteSetBool(AnimatorHashes::AggroState, false);
  }
  StopAttacking();
}

void PlayerController::OnPlayerStatsDie(const PlayerStatsDieEvent&) { _isDead = true; }

void PlayerController::StartUsingCurrentUsable(const StartUsingUsableObject& e) {
  // A selected enemy goes first: the request is dropped and the current selection stays.
  if (_currentEnemyTarget.Get() != nullptr) return;
  // Also runs for a null target, which clears the selection before the return below.
  SetNewUsableTarget(e.AimingTarget);
  CharacterInteractionController* interaction = _characterInteractionController.Get();
  if (interaction == nullptr || e.AimingTarget == nullptr) return;
  interaction->SetUsable(e.AimingTarget);
  interaction->StartUse(e.AimingTarget->InteractionID());
}

// ---- helpers ----

void PlayerController::Move(Vector2 input, float multiplier) {
  _lastMultiplier = multiplier;
  if (_mover) _mover->CharacterMoving(input, multiplier);
}

void PlayerController::SetInAggroState(bool value) {
  // Only the change from aggro to calm drops the enemy. A repeated false leaves alone an enemy
  // that FindTarget has selected while the character is calm.
  if (_isInAggro && !value) SetCurrentEnemyTarget(nullptr);
  _isInAggro = value;
  if (AnimatorSyncContext* anim = Anim()) anim->ExecuteSetBool(AnimatorHashes::AggroState, value);
}

void PlayerController::StopAttacking() {
  if (CharacterAttacker* attacker = _characterAttacker.Get()) attacker->SetAttackState(false, nullptr);
}

// The reason is an auto_harvest_ui_events::DisableReason carried as an int.
void PlayerController::DisableAutoHarvest(int reason) {
  AutoHarvestUI::DisableAutoHarvest(GetWorld(), static_cast<Reason>(reason), std::string());
}

bool PlayerController::AimingBlocked(Vector3 from, Vector3 to) const {
  return InSenseBlock::IsInAimingBlock(GetWorld(), from, to, 0.0f);
}

void PlayerController::SetCurrentEnemyTarget(AimingTarget* target) {
  // The same target again ends here, so the event is pushed on changes only, although FindTarget
  // calls this every frame it runs.
  if (target == _currentEnemyTarget.Get()) return;
  if (AimingTarget* old = _currentEnemyTarget.Get()) old->SetSelected(false);
  _currentEnemyTarget = target;
  if (target != nullptr) target->SetSelected(true);
  Push(SetCurrentEnemyAimingTarget(target));
}

void PlayerController::SetNewUsableTarget(AimingTarget* target) {
  if (target == _currentUsableTarget.Get()) return;
  if (AimingTarget* old = _currentUsableTarget.Get()) old->SetSelected(false);
  _currentUsableTarget = target;
  if (target != nullptr) target->SetSelected(true);
  // Auto-play learns of the new selection before the event goes out, null included.
  AutoPlay::SetToUseResource(target, _isAutoPlay);
  Push(SetCurrentUseAimingTarget(target));
}

void PlayerController::SetUsableTarget(AimingTarget* target) {
  // In aggro the old selection is dropped first, so choosing a usable again then counts as a
  // change and is announced.
  if (_isInAggro) {
    if (AimingTarget* current = _currentUsableTarget.Get()) {
      current->SetSelected(false);
      SetNewUsableTarget(nullptr);
    }
  }
  if (_isAutoPlay) {
    // During auto-play the argument does not decide the selection: _newRes, chosen by FindLess,
    // does. The argument goes to the interaction component alone.
    SetNewUsableTarget(_newRes.Get());
    if (CharacterInteractionController* interaction = _characterInteractionController.Get()) interaction->SetUsable(target);
  } else {
    SetNewUsableTarget(target);
  }
  // Checked after the selection, because _newRes may have been used up since FindLess picked it.
  if (IsDeadResource(_currentUsableTarget.Get())) SetNewUsableTarget(nullptr);
  // A usable and an enemy are not kept selected together; the one just chosen pushes out the
  // other.
  if (_currentUsableTarget.Get() != nullptr) SetCurrentEnemyTarget(nullptr);
}

// ---- the frame ----

void PlayerController::Update() {
  const float dt = GetWorld().Time().DeltaTime();
  // Start may have run before there was a main camera, so the setup is tried again here.
  TryInitCameras();
  if (_camerasInitialized) {
    switch (_cameraType) {
      case CameraType::TopDown: _topDownCamera.PosChange(dt); break;
      case CameraType::Drag: _dragCamera.PosChange(dt); break;
      case CameraType::CutScene: _cutSceneCamera.PosChange(dt); break;
    }
  }
  if (!_enableInput) return;

  const engine::Input& input = engine::Input::Of(GetWorld());
  _currentInput = Vector2(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
  const bool deflected = IsMoving();

  // Moving the stick takes control back from an automatic approach or a locked attack. The
  // character turns to the target once more, then auto-harvest, the approach and the lock all end,
  // and the rest of the frame goes on as manual control.
  if ((_movingTowardsTarget || IsAttacking()) && _lockedTarget.Get() != nullptr && deflected) {
    if (_mover) _mover->LookAtTarget(_lockedTarget->GetTransform().Position());
    _isAutoPlay = false;
    _useSwitch = false;
    _attackSwitch = false;
    DisableAutoHarvest(static_cast<int>(Reason::BtnClick));
    _movingTowardsTarget = false;
    _lockedTarget.Reset();
  }
  if (IsAttacking() && _currentEnemyTarget.Get() != nullptr && _mover) {
    _mover->LookAtTarget(_currentEnemyTarget->GetTransform().Position());
  }
  if (IsAttacking()) {
    // An attack roots the character: the mover gets no direction, and the return skips target
    // search and buttons until the attack ends.
    Move(Vector2(), _isInAggro ? 0.5f : 0.8f);
    return;
  }
  if (IsUsing()) {
    // The stick or a stun breaks off the use, and the frame goes on below, so walking can start at
    // once. Otherwise the use holds the character in place.
    if (deflected || _inStun) {
      // Needs no null check: IsUsing returned true, which takes an interaction component.
      _characterInteractionController->StopUse();
    } else {
      // The used object is no longer selected, so the next one is looked for while the use runs
      // out.
      if (_currentUsableTarget.Get() == nullptr && AutoHarvestUI::IsAutoHarvestActive(GetWorld())) ChekAutoPlayState();
      Move(Vector2(), _isInAggro ? 0.5f : 0.8f);
      return;
    }
  }
  if (AutoHarvestUI::IsAutoHarvestActive(GetWorld()) && deflected) {
    DisableAutoHarvest(static_cast<int>(Reason::BtnClick));
  }
  // Asked again rather than remembered, because the call above may just have switched auto-harvest
  // off.
  if (AutoHarvestUI::IsAutoHarvestActive(GetWorld())) {
    // Fills the resource and enemy lists that the next line tests, so it has to come first.
    FindLess();
    if (!AutoPlay::Resources(GetWorld()).empty() || !AutoPlay::EnemyList(GetWorld()).empty()) {
      _isAutoPlay = true;
      if (_newRes.Get() == nullptr && !_isInAggro) ChekAutoPlayState();
      ControllingCharacter(_currentInput);
      return;
    }
    // Nothing left to gather or fight. The frame ends here, and with auto-harvest off the next one
    // takes the manual path below.
    DisableAutoHarvest(static_cast<int>(Reason::LocationEmpty));
    _isAutoPlay = false;
    _useSwitch = false;
    return;
  }
  // A reference into the world's statics, so the assignment at the end of the reset clears the
  // flag for everyone.
  bool& trigger = IsTriggetActive(GetWorld());
  // Runs once when auto-play has just ended or the flag was raised: targets, lock, approach, aggro
  // and attack are dropped so that nothing automatic carries over into manual control.
  if (_isAutoPlay || trigger) {
    SetNewUsableTarget(nullptr);
    SetCurrentEnemyTarget(nullptr);
    _lockedTarget.Reset();
    _movingTowardsTarget = false;
    SetInAggroState(false);
    _isAutoPlay = false;
    _useSwitch = false;
    if (AnimatorSyncContext* anim = Anim()) anim->ExecuteSetBool(AnimatorHashes::AggroState, false);
    StopAttacking();
    trigger = false;
  }
  ControllingCharacter(_currentInput);
}

void PlayerController::ControllingCharacter(Vector2 input) {
  // With StopAutoMovingIfHasInput off, the stick does not end an approach at this point.
  if (!IsZero(input) && StopAutoMovingIfHasInput) _movingTowardsTarget = false;
  const CharacterDieController* die = _characterDieController.Get();
  // A stunned or dead character neither searches nor moves; its aggro and attack are ended in each
  // such frame.
  if (_inStun || (die != nullptr && die->IsDead())) {
    SetInAggroState(false);
    StopAttacking();
    return;
  }
  // Comes before the aggro timer, which judges the enemy chosen in this frame.
  FindTarget();
  if (_isInAggro) AggroTimerStep();
  // While an approach runs, the attack and use buttons are not read and the stick does not reach
  // the mover.
  if (_movingTowardsTarget) {
    AutomaticMove();
    return;
  }
  // Either call may start an approach, but the walk itself begins with the next frame's
  // AutomaticMove.
  Attacking();
  Using();
  if (_isAutoPlay) {
    // Lets Using start the next resource without a button press, except during an attack. The
    // return keeps the stick from the mover, as auto-play walks through AutomaticMove.
    _useSwitch = !IsAttacking();
    return;
  }
  if (_negativeState) {
    // The mover still receives the direction, with a speed factor of 0.
    Move(input, 0.0f);
    return;
  }
  if (!IsZero(input)) ui::TutorialController::PlayerMoved(GetWorld());
  Move(input, _isInAggro ? 0.8f : 1.0f);
}

// Aggro ends when the time since the last hit or the last started attack reaches
// _timerTillAggroDisappeared, or earlier when the enemy is gone or disabled. Damage and
// AttackAction set the timer back to 0.
void PlayerController::AggroTimerStep() {
  _currentWaitAggroTimer += GetWorld().Time().DeltaTime();
  const AimingTarget* enemy = _currentEnemyTarget.Get();
  if (_currentWaitAggroTimer >= _timerTillAggroDisappeared || enemy == nullptr || !enemy->IsActiveAndEnabled()) {
    SetInAggroState(false);
  }
}

// The order of the branches is the order of preference: a hostile, then the auto-play resource,
// then a neutral mob, then the nearest usable, then nothing. A hostile within its radius therefore
// wins over a tree right beside the player, however near the tree is.
void PlayerController::FindTarget() {
  Commands& commands = Facade();
  CharacterAttacker* attacker = _characterAttacker.Get();
  // Without an attacker the enemy search gets a radius of 0.
  const float enemyRadius = attacker != nullptr ? attacker->GetFindEnemyTargetRadius() : 0.0f;
  const float neutralRadius = MemberOf<DefaultStatsModuleCmd>(commands)->GetDefaultValue(Stats::FindNeutralRadius);
  const float interactRadius = MemberOf<DefaultStatsModuleCmd>(commands)->GetDefaultValue(Stats::InteractRadius);
  AimingTarget* current = _currentEnemyTarget.Get();
  // Two searches, because hostile and neutral mobs have different radii: the first comes from the
  // attacker, the second from a default stat. The filters keep the groups apart.
  AimingTarget* enemy = AutoPlay::FindTargetEnemy(current, GetTransform(), enemyRadius, _isAutoPlay,
                                                  [](AimingTarget& t) { return !t.IsNeutralMob(); });
  AimingTarget* neutral = AutoPlay::FindTargetEnemy(current, GetTransform(), neutralRadius, _isAutoPlay,
                                                    [](AimingTarget& t) { return t.IsNeutralMob(); });
  AimingTarget* usable = AutoPlay::FindNearestUsable(GetWorld(), GetTransform().Position(), interactRadius);
  if (enemy != nullptr && !enemy->IsNeutralMob()) {
    SetNewUsableTarget(nullptr);
    SetCurrentEnemyTarget(enemy);
  } else if (_isAutoPlay) {
    // Passes the present selection on to the interaction component, while SetUsableTarget itself
    // selects _newRes.
    SetUsableTarget(_currentUsableTarget.Get());
  } else if (neutral != nullptr) {
    SetNewUsableTarget(nullptr);
    SetCurrentEnemyTarget(neutral);
  } else if (usable != nullptr) {
    SetUsableTarget(usable);
  } else {
    SetNewUsableTarget(nullptr);
    SetCurrentEnemyTarget(nullptr);
  }
}

void PlayerController::Attacking() {
  const engine::Input& input = engine::Input::Of(GetWorld());
  // A press arms the switch; auto-harvest arms it every time this runs. The enemy's id is kept so
  // that a change of enemy can be noticed below.
  if ((input.GetButtonDown("Fire3") || AutoHarvestUI::IsAutoHarvestActive(GetWorld())) && !_inStun) {
    _attackSwitch = true;
    if (AimingTarget* enemy = _currentEnemyTarget.Get()) _oldId = enemy->GetGameObject().InstanceId();
  }
  AimingTarget* enemy = _currentEnemyTarget.Get();
  if (_attackSwitch && enemy != nullptr) {
    // The switch can outlast an approach that broke off. If another enemy is selected by then, it
    // is spent on this one approach.
    if (enemy->GetGameObject().InstanceId() != _oldId) _attackSwitch = false;
    // AutomaticMove waits while something is being used, so the use has to end before the approach
    // can move.
    if (CharacterInteractionController* interaction = _characterInteractionController.Get()) interaction->StopUse();
    // The attack does not start here but on arrival, when AutomaticMove runs this action.
    _actionWhenReach = [this] { AttackAction(); };
    _lockedTarget = enemy;
    _movingTowardsTarget = true;
    return;
  }
  _attackSwitch = false;
  // Reached without an armed switch or without an enemy: the attack then lasts exactly as long as
  // the button is held, and with no enemy the attacker is given null.
  const bool attacking = input.GetButton("Fire3") && !_inStun;
  if (CharacterAttacker* attacker = _characterAttacker.Get()) attacker->SetAttackState(attacking, enemy);
  if (attacking && enemy != nullptr && _mover) _mover->LookAtTarget(enemy->GetTransform().Position());
}

void PlayerController::Using() {
  const engine::Input& input = engine::Input::Of(GetWorld());
  const bool down = input.GetButtonDown("Using");
  const bool up = input.GetButtonUp("Using");
  AimingTarget* usable = _currentUsableTarget.Get();
  // Starts on a press, a release or auto-play's switch, and never in aggro or on a used-up
  // resource. The cases below narrow down which of the button edges counts.
  if (!(down || up || (_isAutoPlay && _useSwitch)) || _isInAggro || usable == nullptr || IsDeadResource(usable)) return;
  _lockedTarget = usable;
  CharacterInteractionController* interaction = _characterInteractionController.Get();
  if (interaction != nullptr) interaction->SetUsable(usable);
  User::IUsable* object = usable->GetUsable();
  const std::string id = object != nullptr ? object->GetUsableID() : std::string();
  Commands& commands = Facade();
  // Asked only by the kinds that gather something; a dialogue starts whatever the inventory holds.
  const auto canCollect = [&] {
    return MemberOf<LocationObjectsModuleCmd>(commands).CheckCanStartCollectResource(id, false) ==
           LocationObjectsModule::CanCollectCheckCase::CanCollect;
  };
  const int kind = static_cast<int>(usable->InteractionID());
  switch (usable->InteractionID()) {
    case User::UseID::ChopAxe:
    case User::UseID::ChopPickAxe:
    case User::UseID::Kick:
      if (!canCollect()) {
        // Auto-harvest would run into the same refusal again, so it is switched off with the
        // reason.
        DisableAutoHarvest(static_cast<int>(Reason::FullInventory));
        return;
      }
      // These kinds also have to pass the door check for the same id.
      if (!MemberOf<LocationObjectsModuleCmd>(commands).CanStartDoorInteraction(id, false)) return;
      _actionWhenReach = [this] { PickUpAction(); };
      break;
    case User::UseID::PickUp:
    case User::UseID::LongPickUp:
      // Picking up waits for the button's release, while chopping and kicking already start on the
      // press. Auto-play needs neither.
      if (!(up || (_isAutoPlay && _useSwitch))) return;
      if (!canCollect()) {
        DisableAutoHarvest(static_cast<int>(Reason::FullInventory));
        return;
      }
      _actionWhenReach = [this] { UseAction(); };
      break;
    case User::UseID::Dialogue:
      // Only a real release counts, so auto-play does not open a dialogue by itself.
      if (!up) return;
      _actionWhenReach = [this] { UseAction(); };
      break;
    // A new interaction id needs its own case here; without one it throws before any approach
    // begins.
    default:
      throw std::out_of_range("the usable target's interaction id " + std::to_string(kind) + " is outside 0..5");
  }
  // Only kinds that passed their checks get here. The returns above leave _movingTowardsTarget
  // untouched, so a refused use starts no walk.
  SetCurrentEnemyTarget(nullptr);
  _movingTowardsTarget = true;
}

// Runs on arrival. Aggro starts with a full timer, and the switch is cleared so that Attacking
// does not begin the same approach again.
void PlayerController::AttackAction() {
  if (CharacterAttacker* attacker = _characterAttacker.Get()) attacker->SetAttackState(true, _currentEnemyTarget.Get());
  SetInAggroState(true);
  _currentWaitAggroTimer = 0.0f;
  _attackSwitch = false;
}

// Uses the present selection and not the lock: FindTarget runs during the walk too and may have
// cleared it, in which case nothing starts.
void PlayerController::PickUpAction() {
  AimingTarget* usable = _currentUsableTarget.Get();
  CharacterInteractionController* interaction = _characterInteractionController.Get();
  if (usable != nullptr && interaction != nullptr) interaction->StartUse(usable->InteractionID());
}

void PlayerController::UseAction() {
  AimingTarget* usable = _currentUsableTarget.Get();
  CharacterInteractionController* interaction = _characterInteractionController.Get();
  if (usable == nullptr || interaction == nullptr) return;
  // Set again just before the use, since auto-play may have handed the component another target
  // during the walk.
  interaction->SetUsable(usable);
  interaction->StartUse(usable->InteractionID());
}

void PlayerController::AutomaticMove() {
  AimingTarget* locked = _lockedTarget.Get();
  // A target that dies or disappears on the way ends the approach, and its action does not run.
  if (locked == nullptr || !locked->IsAlive()) {
    _lockedTarget.Reset();
    _movingTowardsTarget = false;
    return;
  }
  // The lock stays, so the walk goes on once the use has ended.
  if (IsUsing()) return;
  engine::World& world = GetWorld();
  const Vector3 position = GetTransform().Position();
  const engine::Navigation& navigation = engine::Navigation::Of(world);
  // The character may stand slightly off the navigation mesh, so the path starts at a mesh point
  // near it.
  const auto sampled = navigation.SamplePosition(position, kPathStartSampleDistance, engine::kAllAreas);
  const Vector3 start = sampled ? sampled->Position : Vector3();
  std::optional<float> overrideReach;
  if (locked->GetTargetType() == AimingTarget::TargetType::Enemy && _characterAttacker) {
    // The attacker's own reach, where it gives one, replaces the target's, and for enemies only:
    // with an override of 6 and a target reach of 2, an enemy counts as reached at 6 and a usable
    // at 2.
    overrideReach = _characterAttacker->GetOverrideReachDistance();
  }
  const Vector3 targetPoint = locked->GetInteractPoint(position);
  navigation.CalculatePath(start, targetPoint, _navMeshFilter, _path);
  const float reach = overrideReach.value_or(locked->ReachDistance());
  Vector3 pathEnd;
  const float pathLength = NavMeshUtils::GetDistance(world, _path, pathEnd);
  // Written as a negation, so a length that is NaN counts as not yet there.
  _movingTowardsTarget = !(pathLength <= reach);
  // The path has to end near the target as well. With a reach of 2, a path of length 1 that stops
  // 5 short of the target is no arrival, so neither the action nor a step follows.
  if (!(Vector3::Distance(targetPoint, pathEnd) < reach)) return;

  const Vector3 targetPosition = locked->GetTransform().Position();
  // Two ways to be near enough: a short path, or a short straight line that no aiming block cuts.
  // The second lets an attacker with a long reach stop early although the way around is long.
  const bool candidate = pathLength <= reach ||
                         (Vector3::Distance(position, targetPosition) <= reach && !AimingBlocked(position, targetPosition));
  bool arrived = false;
  if (candidate) {
    // A usable needs no clear line; being near is enough.
    if (locked->GetTargetType() == AimingTarget::TargetType::Usable) {
      arrived = true;
    } else {
      const Vector3 toTarget = targetPosition - position;
      const auto hit = engine::PhysicsWorld::Of(world).Raycast(position, toTarget, reach, engine::LayerMask::Everything(),
                                                               engine::QueryTriggerInteraction::Ignore);
      // Others need one: the ray must hit nothing within reach, or hit the target itself. Anything
      // else in between keeps the character walking.
      arrived = !hit || &hit->GetTransform() == &locked->GetTransform();
    }
  }
  if (arrived) {
    if (_mover) _mover->LookAtTarget(locked->GetInteractPosition());
    // The action runs while the target is still locked (what it starts may ask for it); both are
    // cleared after it. It runs from a local, so one that stores another action is not destroyed
    // while it runs.
    const std::function<void()> action = std::move(_actionWhenReach);
    if (action) action();
    _actionWhenReach = nullptr;
    // After an arrival by straight line _movingTowardsTarget is still true; the next call finds no
    // lock and clears it.
    _lockedTarget.Reset();
    return;
  }

  // The share of the path covered in this frame: at speed 5 and 0.02 s on a path of 10 it is 0.01,
  // a step of 0.1.
  const float t = std::clamp(GetWorld().Time().DeltaTime() * (_mover ? _mover->Speed() : 0.0f) / pathLength, 0.0f, 1.0f);
  Vector3 segment;
  const Vector3 next = NavMeshUtils::PathLerp(world, _path, t, segment);
  // A point that is not finite or lies too far off would give a wild direction, so this frame's
  // step is left out and the lock stays.
  if (!std::isfinite(next.x) || !std::isfinite(next.y) || !std::isfinite(next.z) ||
      Vector3::Distance(next, position) > kMaxNextPointDistance) {
    return;
  }
  Vector2 direction(next.x - position.x, next.z - position.z);
  const float length = std::sqrt(direction.SqrMagnitude());
  // Only the direction is passed on, since the mover applies the speed. A zero length is kept out
  // of the division and gives no movement.
  direction = length > 0.0f ? direction * (1.0f / length) : Vector2();
  float multiplier = 0.0f;
  if (!_negativeState) {
    // The two factors multiply: in aggro, with an AutoMoveSpeed of 1.2, the result is 0.6.
    multiplier = (_isInAggro ? 0.5f : 1.0f) *
                 (_isAutoPlay ? MemberOf<PlayerStatModuleCmd>(Facade())->GetStatValue(Stats::AutoMoveSpeed) : 1.0f);
  }
  Move(direction, multiplier);
}

// ---- auto-harvest ----

void PlayerController::FindLess() {
  engine::World& world = GetWorld();
  const std::int64_t frame = world.Time().FrameCount();
  // Update and ChekAutoPlayState may both ask in one frame; the second call keeps the first one's
  // choice.
  if (_lastFrameFindLess == frame) return;
  _lastFrameFindLess = frame;
  Commands& commands = Facade();
  const Vector3 position = GetTransform().Position();
  // Refreshes the two lists read below, so it has to come before them.
  AutoPlay::SearchResources(world, position,
                            MemberOf<DefaultStatsModuleCmd>(commands)->GetDefaultValue(Stats::InteractRadius));
  auto& enemies = AutoPlay::EnemyList(world);
  auto& resources = AutoPlay::Resources(world);
  AimingTarget* first = enemies.empty() ? nullptr : enemies.front().Get();
  // A hostile at the head of the list settles the matter: it is selected and locked, and no
  // resource is chosen in this frame.
  if (first != nullptr && !first->IsNeutralMob()) {
    _newEnemy = first;
    SetNewUsableTarget(nullptr);
    SetCurrentEnemyTarget(first);
    _lockedTarget = first;
    _movingTowardsTarget = true;
    const Vector3 at = first->GetTransform().Position();
    // Near enough with a clear line, the attack starts at once and does not wait for AutomaticMove
    // to arrive.
    if (Vector3::Distance(position, at) < kAutoAttackDistance && !AimingBlocked(position, at)) {
      if (_characterAttacker) _characterAttacker->SetAttackState(true, first);
    }
    return;
  }
  if (first != nullptr) {
    // The neutral first entry: a nearer live hostile mob wins, a dead or neutral one ends the
    // choice with none.
    float d = Vector3::Distance(position, first->GetTransform().Position());
    AimingTarget* candidate = nullptr;
    for (const engine::Ref<AimingTarget>& entry : enemies) {
      AimingTarget* e = entry.Get();
      if (e == nullptr) continue;
      const IMob* mob = e->AsIMob();
      if ((mob != nullptr && mob->IsDead()) || e->IsNeutralMob()) {
        candidate = nullptr;
        StopAttacking();
        continue;
      }
      const float de = Vector3::Distance(position, e->GetTransform().Position());
      if (de < d) {
        // With the neutral first entry at 5, d starts at 5. A hostile at 3 becomes the candidate
        // and sets d to 3, and a hostile at 4 after it is passed over.
        candidate = e;
        d = de;
      } else if (candidate == nullptr) {
        // A hostile no nearer than the first entry makes that first entry the candidate while none
        // is chosen: at 5 against 8, the neutral one is taken.
        candidate = first;
      }
    }
    const IMob* mob = candidate != nullptr ? candidate->AsIMob() : nullptr;
    if (candidate != nullptr && !(mob != nullptr && mob->IsDead())) {
      _newEnemy = candidate;
      SetNewUsableTarget(nullptr);
      SetCurrentEnemyTarget(candidate);
      _lockedTarget = candidate;
      _movingTowardsTarget = true;
      std::optional<float> reach = _characterAttacker ? _characterAttacker->GetOverrideReachDistance() : std::nullopt;
      // The same choice of reach as in AutomaticMove, so both agree on what is near enough.
      const float r = reach.value_or(candidate->ReachDistance());
      const Vector3 at = candidate->GetTransform().Position();
      if (Vector3::Distance(position, at) < r && !AimingBlocked(position, at) && _characterAttacker) {
        _characterAttacker->SetAttackState(true, candidate);
      }
    } else {
      // Forgotten, so that ChekAutoPlayState does not select an enemy from an earlier search.
      _newEnemy.Reset();
      StopAttacking();
    }
  }
  // Resources wait while an approach is running, including one just started above; _newRes then
  // keeps its value.
  if (resources.empty() || _movingTowardsTarget) return;
  AimingTarget* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const engine::Ref<AimingTarget>& entry : resources) {
    AimingTarget* r = entry.Get();
    if (r == nullptr || IsDeadResource(r)) continue;
    const float distance = Vector3::Distance(position, r->GetTransform().Position());
    // Strictly nearer, so of two resources at the same distance the earlier one in the list stays.
    if (best == nullptr || distance < bestDistance) {
      best = r;
      bestDistance = distance;
    }
  }
  // Null when the list holds only used-up or vanished entries, which also clears the previous
  // choice.
  _newRes = best;
  AutoPlay::SetToUseResource(best, true);
}

void PlayerController::ChekAutoPlayState() {
  // The switch is set by ControllingCharacter in auto-play frames without an attack, so this does
  // nothing until one has passed.
  if (!(_isAutoPlay && _useSwitch)) return;
  if (_currentUsableTarget.Get() == nullptr) {
    // Returns at once if the search already ran in this frame; _newRes then comes from that run.
    FindLess();
    AimingTarget* res = _newRes.Get();
    if (res == nullptr || IsDeadResource(res)) {
      SetNewUsableTarget(nullptr);
    } else if (!AutoPlay::Resources(GetWorld()).empty()) {
      SetNewUsableTarget(res);
    }
  }
  if (_currentEnemyTarget.Get() != nullptr) return;
  if (_newEnemy.Get() == nullptr) {
    SetCurrentEnemyTarget(nullptr);
    return;
  }
  // The enemy takes precedence over the resource chosen above, so the usable selection is dropped
  // again.
  if (!AutoPlay::EnemyList(GetWorld()).empty()) {
    SetCurrentEnemyTarget(_newEnemy.Get());
    SetNewUsableTarget(nullptr);
  }
}

}  // namespace cairn
