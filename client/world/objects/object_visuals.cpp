/*
 * Changes how location objects look as they are harvested, used or killed. Resource pieces follow
 * the drop count in the live state, death either destroys the object or leaves its remains to be
 * hidden, and the timed parts run as coroutines that look their targets up again after each wait.
 * SpecialEffectObject is a small state machine: SetPlay records the wish, the delayed routines
 * check it before playing, and the particle system's stop callback drives the next cycle of a
 * loop.
 */
#include "client/world/objects/object_visuals.h"

#include <algorithm>

#include "client/character/effects/effect_objects.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/audio/audio.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "logic/locations/location_object_states.h"

namespace cairn {

// ---- pieces ----

void ResourceVisualController::Awake() { _set = GetComponentInChildren<ResourceSet>(); }

void ResourceVisualController::Init(const LocationResourceObjectState* state) {
  // Keeps the pointer, not a copy, so later UpdateState calls see the current drop count; the
  // state has to outlive this use.
  _objectState = state;
  UpdateState();
}

void ResourceVisualController::UpdateState() {
  const ResourceSet* set = _set.Get();
  // The check for an empty set also protects the clamp below, whose upper bound would otherwise be
  // -1.
  if (_objectState == nullptr || set == nullptr || set->Visuals.empty()) return;
  const int pieces = static_cast<int>(set->Visuals.size());
  // With 4 pieces, 2 drops switch off pieces 0 and 1; 9 drops are clamped to 3, leaving the last
  // piece visible.
  const int off = std::clamp(_objectState->TimesDropGiven, 0, pieces - 1);
  for (int i = 0; i < off; ++i) {
    if (engine::GameObject* piece = set->Visuals[i].Get()) piece->SetActive(false);
  }
}

void ResourceVisualControllerPalm::Awake() { _set = GetComponentInChildren<ResourceSet>(); }

// ---- death ----

void SimpleIslandObjectDestroyer::Die(bool) {
  if (_destroyOnDie) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  for (const auto& object : _objectsToDeactivate) {
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
  }
}

void SimpleIslandObjectDestroyerPalm::Awake() {
  // Holds the trunk still until death, when Die hands it over to physics.
  if (engine::Rigidbody* trunk = rb.Get()) trunk->SetIsKinematic(true);
}

void SimpleIslandObjectDestroyerPalm::Die(bool immediately) {
  if (_destroyOnDie) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  engine::Rigidbody* trunk = rb.Get();
  if (trunk == nullptr) return;
  const bool lowestGraphics =
      ui::SettingsController::GetSettingsByType(GetWorld(), ui::SettingsController::SettingsType::GraphicSettings) == 0.0f;
  // Skips the fall both for a palm that should already look dead and on the lowest graphics
  // setting, whose value is 0.
  if (immediately || lowestGraphics) {
    trunk->GetGameObject().SetActive(false);
    return;
  }
  // Has to precede the push, since a kinematic body ignores forces.
  trunk->SetIsKinematic(false);
  trunk->AddForce(GetTransform().Forward() * palmManagerValues.force, engine::ForceMode::Impulse);
  for (const auto& particles : _objectsToPlay) {
    if (engine::ParticleSystem* p = particles.Get()) p->Play(true);
  }
  falling_ = true;
  StartRoutine(Fall());
}

// With the default settings the trunk topples for 1.5 s, then sinks to height -3 over 2 s, and is
// hidden 3.5 s after the push.
async::Task<void> SimpleIslandObjectDestroyerPalm::Fall() {
  co_await WaitSeconds(palmManagerValues.timeStartFall);
  if (engine::Rigidbody* trunk = rb.Get()) {
    // Physics lets go here so that the tween alone moves the trunk and the ground does not hold it
    // up.
    trunk->SetIsKinematic(true);
    trunk->SetDetectCollisions(false);
    trunk->SetUseGravity(false);
    engine::Tweens::Of(GetWorld()).MoveY(trunk->GetTransform(), palmManagerValues.depth, palmManagerValues.sinkingSpeed);
  }
  co_await WaitSeconds(palmManagerValues.timeRemovePalm);
  if (engine::Rigidbody* trunk = rb.Get()) trunk->GetGameObject().SetActive(false);
  falling_ = false;
}

// ---- use effect ----

void ResVfxOnUse::Start() {
  ResourceInteraction* interaction = GetComponent<ResourceInteraction>();
  if (interaction == nullptr) return;
  // The handler is stored with the interaction and may be called after this component is gone,
  // hence the Ref and the null check.
  User::AddOnUse(*interaction, [self = engine::Ref<ResVfxOnUse>(this)] {
    ResVfxOnUse* vfx = self.Get();
    if (vfx == nullptr) return;
    GameCore* core = GameCore::Instance(vfx->GetWorld());
    if (core == nullptr || !core->HasGameEvents()) return;
    core->GameEvents().PushEvent(::cairn::EffectsController::SpawnEffectEvent(
        vfx->_effectType, vfx->GetTransform().Position(), engine::Vector3(0, 0, 0), engine::Vector3(1, 1, 1)));
  });
}

// ---- special effect ----

void SpecialEffectObject::SetUp() {
  // Both Awake and SetPlay come here, whichever is first; running twice would add the stop handler
  // twice.
  if (_initialized) return;
  _initialized = true;
  if (engine::ParticleSystem* particles = _particleSystem.Get()) {
    particles->SetLoop(false);
    particles->SetPlayOnAwake(false);
    auto& stop = particles->GetGameObject().GetOrAddComponent<effects::ParticleSystemStopHandler>();
    // Makes the end of the particles call the stop handler, on which the loop cycle depends.
    particles->SetStopAction(engine::ParticleStopAction::Callback);
    stop.OnStop.Add([self = engine::Ref<SpecialEffectObject>(this)] {
      if (SpecialEffectObject* effect = self.Get()) effect->OnEffectStop();
    });
  }
  // The engine's sources never play on creation: only the loop is switched off.
  if (engine::AudioSource* sound = _soundSource.Get(); sound != nullptr && sound->Clip()) sound->SetLoop(false);
}

void SpecialEffectObject::SetPlay(bool isPlaying) {
  SetUp();
  _desiredState = isPlaying;
  CheckPlaying();
}

bool SpecialEffectObject::IsPlaying() const {
  const engine::ParticleSystem* particles = _particleSystem.Get();
  const engine::AudioSource* sound = _soundSource.Get();
  return (particles != nullptr && particles->IsPlaying()) || (sound != nullptr && sound->IsPlaying());
}

void SpecialEffectObject::CheckPlaying() {
  // An effect no longer desired is not cut: it plays to its end.
  if (!_desiredState) return;
  if (_isLoop) {
    TryStartLoop();
    return;
  }
  // A repeated request neither restarts a running effect nor starts a second one during the delay.
  if (IsPlaying() || _inDelay) return;
  StartEffect();
}

void SpecialEffectObject::TryStartLoop() {
  if (_loopStarted) return;
  // Stays set across cycles, so repeated requests do not start a second loop beside the first.
  _loopStarted = true;
  StartEffect();
}

void SpecialEffectObject::StartEffect() {
  _inDelay = true;
  StartRoutine(PlayParticlesAfter(_vfxPlayDelay));
  if (_soundSource.Get() != nullptr) StartRoutine(PlaySoundAfter(_sfxPlayDelay));
}

async::Task<void> SpecialEffectObject::PlayParticlesAfter(float delay) {
  co_await WaitSeconds(delay);
  // A wish withdrawn during the delay leaves the particles unplayed.
  if (_desiredState) {
    if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Play(true);
  }
  _inDelay = false;
}

async::Task<void> SpecialEffectObject::PlaySoundAfter(float delay) {
  co_await WaitSeconds(delay);
  if (_desiredState) {
    if (engine::AudioSource* sound = _soundSource.Get()) sound->Play();
  }
  _inDelay = false;
}

void SpecialEffectObject::OnEffectStop() {
  if (!_isLoop) return;
  if (_desiredState) {
    StartRoutine(RestartAfterCooldown());
  } else {
    // Reopens TryStartLoop, so the next SetPlay(true) begins a new loop.
    _loopStarted = false;
  }
}

async::Task<void> SpecialEffectObject::RestartAfterCooldown() {
  // The start delay is added to this pause: a cooldown of 2 s and a particle delay of 0.5 s give
  // 2.5 s between the stop and the next particles.
  co_await WaitSeconds(_loopCycleCooldown);
  if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Stop(true);
  if (engine::AudioSource* sound = _soundSource.Get()) sound->Stop();
  StartEffect();
}

}  // namespace cairn
