/*
 * Runs lever-driven traps and pressure plates on top of the logic's location objects. A plate
 * senses a matching body, sinks, and then sends its press as a command; when a lever event
 * arrives, LocationTrap asks the logic whether that lever concerns it before switching its
 * ITrapBehaviour. FlameBurstTrapBehaviour does the burning: trigger callbacks keep two lists of
 * what stands inside, and a coroutine walks them on each damage tick. Init has to run before a
 * trap can work, since it supplies the ids for those questions and the settings for the bursts.
 */
#include "client/world/objects/location_traps.h"

#include <algorithm>
#include <limits>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/player_controller.h"
#include "client/events/in_game_event_manager.h"
#include "client/sound/sound_player.h"
#include "core/defs/definitions.h"
#include "engine/async/task.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/location_objects_module.h"

namespace cairn {
namespace {

// Null while the world has no command facade, so callers check the result before they send
// anything.
LocationObjectsModuleCmd* TrapObjects(engine::World& world) {
  Commands* commands = reach::Facade(world);
  return commands != nullptr ? &MemberOf<LocationObjectsModuleCmd>(*commands) : nullptr;
}

bool Holds(const std::vector<InteractionTarget>& types, InteractionTarget type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Whether what the collider belongs to is among the target kinds; mobs count only with a body
// when withBody.
bool IsTargetOf(const std::vector<InteractionTarget>& types, engine::Collider& other, bool withBody) {
  // The lookups below go up through the parents, so a collider on a child object counts for the
  // character that owns it.
  engine::GameObject& object = other.GetGameObject();
  if (Holds(types, InteractionTarget::Player) && object.GetComponentInParent<PlayerController>() != nullptr) return true;
  const AimingTarget* aim = object.GetComponentInParent<AimingTarget>();
  if (aim == nullptr || (withBody && object.GetComponentInParent<BotController>() == nullptr)) return false;
  // A mob is tested against one kind only. With types {Neutral}, a mob that is not neutral is
  // looked up as Enemy, is not found, and is no target.
  return aim->IsNeutralMob() ? Holds(types, InteractionTarget::Neutral) : Holds(types, InteractionTarget::Enemy);
}

}  // namespace

// ---- trap ----

engine::Vector3 LocationTrap::Position() const { return GetTransform().Position(); }

// Reads the logic's state on each call instead of caching it; an object without a state counts as
// not alive.
bool LocationTrap::IsAlive() const {
  const LocationObjectState* state = IslandObjectState(GetWorld(), _islandName, _objectId);
  return state != nullptr && state->IsAlive;
}

void LocationTrap::Init(int32_t objectId, const std::string& islandName, const std::string&, const std::string& configId,
                        const std::string&) {
  _trapBehaviour = GetComponent<ITrapBehaviour>();
  if (_trapBehaviour == nullptr) {
    GetWorld().Log().LogError("Can't find TrapBehaviour (" + GetGameObject().Name() + ")");
    return;
  }
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  if (definitions == nullptr) return;
  // Definitions come from the network: a point whose id names no trap (or nothing) stays inert.
  const LocationTrapDef* config = nullptr;
  if (!definitions->TryGetValue<LocationTrapDef>(configId, config) || config == nullptr) {
    GetWorld().Log().LogError("the object " + std::to_string(objectId) + " of the island " + islandName + " names " +
                              configId + ", which is no trap: it stays inert");
    return;
  }
  _objectId = objectId;
  _islandName = islandName;
  // Has to come before Activate: the burst routine takes its delay, stage times and burst count
  // from here, and with the initial count of 0 it would end without a burst.
  _trapBehaviour->Initialize(*config);
  const LocationObjectState* state = IslandObjectState(GetWorld(), islandName, objectId);
  // A trap the logic already has as armed starts again without a lever event. Its bursts begin
  // afresh, with the activation delay and a count of zero.
  if (state != nullptr && state->AlreadyInteracted) _trapBehaviour->Activate();
}

void LocationTrap::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&LocationTrap::OnSwitchLever>(this));
    // Set only once the handler is really registered, so OnDisable does not remove a handler that
    // was never added when there was no event manager.
    _subscribed = true;
  }
}

void LocationTrap::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&LocationTrap::OnSwitchLever>(this));
  }
}

// Levers that have nothing to do with this trap arrive here too; both questions are then answered
// no and nothing changes. The arming question comes first, so a lever that would satisfy both only
// arms.
void LocationTrap::OnSwitchLever(const SwitchLocationLeverEvent& e) {
  LocationObjectsModuleCmd* objects = TrapObjects(GetWorld());
  if (_trapBehaviour == nullptr || objects == nullptr) return;
  if (objects->CheckProcessActivator(_islandName, _objectId, e.ObjectIndex)) {
    _trapBehaviour->Activate();
  } else if (objects->CheckProcessDeactivator(_islandName, _objectId, e.ObjectIndex)) {
    _trapBehaviour->Deactivate();
  }
}

// ---- flame burst ----

FlameBurstTrapBehaviour::FlameBurstTrapBehaviour() : _random(std::make_unique<SharedLogicRandom>()) {}
// Written by hand because the unique_ptr member cannot be copied. Only the template fields are
// carried over; targets, routine, settings and the active flag start fresh, and the copy gets its
// own random source. A new template field has to be added to this list, or copies will fall back
// to its default.
FlameBurstTrapBehaviour::FlameBurstTrapBehaviour(const FlameBurstTrapBehaviour& original)
    : engine::Behaviour(original),
      engine::PhysicsReceiver(original),
      _locationSoundSource(original._locationSoundSource),
      _soundFadeTime(original._soundFadeTime),
      _flameBursts(original._flameBursts),
      _random(std::make_unique<SharedLogicRandom>()) {}
// Defined here, where SharedLogicRandom is a complete type; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
FlameBurstTrapBehaviour::~FlameBurstTrapBehaviour() = default;

// Puts out flames and sound that the template may have left on. The pause length is still 0 at
// this point, so FadeSound clamps the fade to 0 seconds.
void FlameBurstTrapBehaviour::Awake() { DeactivateFlame(); }

void FlameBurstTrapBehaviour::Initialize(const LocationTrapDef& config) {
  _damageStageTime = config.DamageStageTime;
  _saveStageTime = config.SaveStageTime;
  _damageIntervalTime = config.DamageIntervalTime;
  _activationDelay = config.ActivationDelay;
  // A missing effect becomes an empty id, which TryAddBuff takes as no debuff.
  _effectID = config.EffectID.value_or("");
  _targetTypes.assign(config.Targets.begin(), config.Targets.end());
  // A negative count means practically endless: -1 becomes 2147483647 bursts, while 3 stays 3.
  _attackMaxCount = config.AttackMaxCount < 0 ? std::numeric_limits<int32_t>::max() : config.AttackMaxCount;
  if (engine::AudioSource* source = _locationSoundSource.Get()) {
    source->SetClip(client::LoadLocationClip(GetWorld(), config.SoundName));
    source->SetLoop(true);
    // The clip loops silently from the start; bursts only raise and lower its volume and do not
    // restart it.
    source->SetVolume(0.0f);
    source->Play();
  }
  _attackInfo = AttackInfo{};
  _attackInfo.ItemType = ItemType::None;
  _attackInfo.PhysD = config.DamageValue;
  _attackInfo.AttackSourceNameKey = config.Id + "_name";
  _attackInfo.EquipD = 1;
}

void FlameBurstTrapBehaviour::Activate() {
  // Keeps a second arming from starting a parallel routine. The flag also stays set after the last
  // burst, so a spent trap fires again only after Deactivate and a new Activate.
  if (_isActivate) return;
  _isActivate = true;
  _routine = StartRoutine([this](async::CancellationToken stop) { return Bursts(stop); });
}

void FlameBurstTrapBehaviour::Deactivate() {
  if (!_isActivate) return;
  _isActivate = false;
  _routine.Stop();
  // The stop can land in the middle of a burst, where the routine no longer reaches its own
  // DeactivateFlame, so the flames are put out here.
  DeactivateFlame();
}

// Waits out the delay once, then alternates flame and pause until the count is reached; each wait
// takes the stop token, which lets Deactivate end it.
async::Task<void> FlameBurstTrapBehaviour::Bursts(async::CancellationToken stop) {
  int32_t bursts = 0;
  co_await WaitSeconds(_activationDelay, stop);
  while (bursts < _attackMaxCount) {
    ActivateFlame();
    // The damage comes at the start of each interval, and the flame lasts for whole intervals.
    // With a stage of 1.0 s and an interval of 0.4 s, ticks fall at 0, 0.4 and 0.8, and the flame
    // goes out at 1.2 s.
    for (float t = 0.0f; t < _damageStageTime; t += _damageIntervalTime) {
      TryAttack();
      TryAddBuff();
      co_await WaitSeconds(_damageIntervalTime, stop);
    }
    DeactivateFlame();
    co_await WaitSeconds(_saveStageTime, stop);
    ++bursts;
  }
}

void FlameBurstTrapBehaviour::ActivateFlame() {
  for (const auto& flame : _flameBursts) {
    if (engine::ParticleSystem* p = flame.Get()) p->Play();
  }
  if (engine::AudioSource* source = _locationSoundSource.Get(); source != nullptr && source->Volume() < 1.0f) FadeSound(1.0f);
}

void FlameBurstTrapBehaviour::DeactivateFlame() {
  for (const auto& flame : _flameBursts) {
    if (engine::ParticleSystem* p = flame.Get()) p->Stop();
  }
  if (engine::AudioSource* source = _locationSoundSource.Get(); source != nullptr && source->Volume() > 0.0f) FadeSound(0.0f);
}

void FlameBurstTrapBehaviour::FadeSound(float volume) {
  InGameEventManager* events = reach::Events(GetWorld());
  if (events == nullptr) return;
  // Keeps the fade no longer than the pause between bursts: 0.25 s with a pause of 0.1 s gives 0.1
  // s. The inner max keeps the upper bound from going below zero, since clamp requires ordered
  // bounds.
  const float fade = std::clamp(_soundFadeTime, 0.0f, std::max(_saveStageTime, 0.0f));
  events->PushEvent(SetVolumeLocationSoundEvent(_locationSoundSource.Get(), volume, fade));
}

void FlameBurstTrapBehaviour::TryAttack() {
  // A target's damage may end it (and its colliders' exits): the list is walked as it was.
  const std::vector<IDamageable*> now = _damageTargets;
  for (IDamageable* target : now) {
    // Skips a target that an earlier hit in this same pass has caused to leave the list, as its
    // pointer may no longer be valid.
    if (std::find(_damageTargets.begin(), _damageTargets.end(), target) == _damageTargets.end()) continue;
    // Rolled anew for each target and tick, against that target's own armor.
    const Damage damage = DamageCalculator::ProceedDamage(_attackInfo, target->GetArmorInfo(), *_random, _damageRandomObject);
    target->Damage(damage, &GetTransform());
  }
}

void FlameBurstTrapBehaviour::TryAddBuff() {
  if (_effectID.empty()) return;
  const std::vector<ITemporaryEffectHandler*> now = _effectTargets;
  for (ITemporaryEffectHandler* target : now) target->AddEffect(_effectID);
}

bool FlameBurstTrapBehaviour::Targets(InteractionTarget type) const { return Holds(_targetTypes, type); }

// Passes false for withBody, so an aiming target without a BotController can burn too; a floor
// plate is stricter.
bool FlameBurstTrapBehaviour::Qualifies(engine::Collider& other) const { return IsTargetOf(_targetTypes, other, false); }

void FlameBurstTrapBehaviour::OnTriggerEnter(engine::Collider& other) {
  if (!Qualifies(other)) return;
  engine::GameObject& object = other.GetGameObject();
  // The two lists are filled independently, because an object may take damage without taking
  // effects, or the reverse.
  if (auto* damageable = object.GetComponentInParent<IDamageable>()) _damageTargets.push_back(damageable);
  if (auto* effects = object.GetComponentInParent<ITemporaryEffectHandler>()) _effectTargets.push_back(effects);
}

// Does not ask Qualifies: being listed is what counts, so a mob whose neutrality changed while
// inside is still removed. One exit takes out one entry, matching the one its enter added.
void FlameBurstTrapBehaviour::OnTriggerExit(engine::Collider& other) {
  engine::GameObject& object = other.GetGameObject();
  if (auto* damageable = object.GetComponentInParent<IDamageable>()) {
    if (auto it = std::find(_damageTargets.begin(), _damageTargets.end(), damageable); it != _damageTargets.end()) {
      _damageTargets.erase(it);
    }
  }
  if (auto* effects = object.GetComponentInParent<ITemporaryEffectHandler>()) {
    if (auto it = std::find(_effectTargets.begin(), _effectTargets.end(), effects); it != _effectTargets.end()) {
      _effectTargets.erase(it);
    }
  }
}

// ---- floor plate ----

engine::Vector3 FloorButton::Position() const { return GetTransform().Position(); }

bool FloorButton::IsAlive() const {
  const LocationObjectState* state = IslandObjectState(GetWorld(), _islandName, _objectId);
  return state != nullptr && state->IsAlive;
}

void FloorButton::Init(int32_t objectId, const std::string& islandName, const std::string&, const std::string& configId,
                       const std::string&) {
  _objectId = objectId;
  _islandName = islandName;
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  const LocationLever* lever = nullptr;
  // Without a lever definition or its Targets the list stays empty, and then nothing can press the
  // plate.
  if (definitions != nullptr && definitions->TryGetValue<LocationLever>(configId, lever) && lever->Targets) {
    _targetTypes.assign(lever->Targets->begin(), lever->Targets->end());
  }
  const LocationObjectState* state = IslandObjectState(GetWorld(), islandName, objectId);
  if (state != nullptr && state->AlreadyInteracted) {
    // Restores a plate pressed earlier: it is placed down at once, with no tween, sound or
    // command. At a local height of 0.1 the default offset of -0.225 puts it at -0.125.
    _isActivate = true;
    if (engine::GameObject* view = _floorButtonView.Get()) {
      engine::Transform& plate = view->GetTransform();
      plate.SetLocalPosition(plate.LocalPosition() + engine::Vector3{0, _animationMoveDeltaY, 0});
    }
  }
}

bool FloorButton::Qualifies(engine::Collider& other) const { return IsTargetOf(_targetTypes, other, true); }

void FloorButton::OnTriggerEnter(engine::Collider& other) {
  if (_isActivate || !Qualifies(other)) return;
  // Set before the movement starts, so a second body stepping on during the animation does not
  // press again. Nothing here clears it: a plate works once.
  _isActivate = true;
  if (auto* sounds = GetComponent<IObjectSoundController>()) sounds->PlaySound(kTriggerPlateActivate);
  engine::GameObject* view = _floorButtonView.Get();
  // With no view to move there is no animation end to wait for, so the press is sent immediately.
  if (view == nullptr) {
    Pressed();
    return;
  }
  engine::Transform& plate = view->GetTransform();
  // The tween may finish after the plate is gone, so the callback holds a Ref and checks it
  // instead of capturing this.
  const engine::Ref<FloorButton> self(this);
  engine::Tweens::Of(GetWorld())
      .LocalMoveY(plate, plate.LocalPosition().y + _animationMoveDeltaY, _animationTime)
      .OnComplete([self] {
        if (FloorButton* button = self.Get()) button->Pressed();
      });
}

// Runs when the plate has reached the bottom, so by default traps react about half a second after
// the step. It only sends the command; traps hear of it through the lever event.
void FloorButton::Pressed() {
  LocationObjectsModuleCmd* objects = TrapObjects(GetWorld());
  const LocationObjectState* state = IslandObjectState(GetWorld(), _islandName, _objectId);
  if (objects == nullptr || state == nullptr) return;
  objects->ProcessArmInteraction(_islandName, state->Id);
}

}  // namespace cairn
