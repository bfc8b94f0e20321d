/*
 * Behaviours that end or report an effect, either by counting frame time or by listening for the
 * particle system's stop, plus a runner that plays an effect description on a given object. The
 * stop listeners depend on their Start having set the particle system's stop action to Callback.
 */
#include "client/character/effects/effect_objects.h"

#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::effects {

// The timer is cleared, not reduced, at the limit: with 2.5 s and frames of 1 s it reads 1, 2, 3,
// switches off at 3 and restarts from 0, not 0.5.
void EffectObject::Update() {
  _timer += GetWorld().Time().DeltaTime();
  if (_timer < TimeToDisable) return;
  GetGameObject().SetActive(false);
  _timer = 0.0f;
}

void EffectObject::ResimulateEffect() {
  engine::ParticleSystem* particles = GetComponentInChildren<engine::ParticleSystem>(true);
  if (particles == nullptr) return;
  particles->Stop(true);
  particles->Play(true);
}

void DestroyableEffect::Start() {
  if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->SetStopAction(engine::ParticleStopAction::Callback);
}

void DestroyableEffect::OnParticleSystemStopped() {
  // The object goes at the end of the frame; a second stop before then says nothing more.
  if (finished_) return;
  // Set before Raise, so a stop caused by a Finished handler returns at the check above.
  finished_ = true;
  Finished.Raise();
  GetWorld().Destroy(GetGameObject());
}

void ParticleSystemStopHandler::Start() {
  if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->SetStopAction(engine::ParticleStopAction::Callback);
}

void EnableIfNeededVisualType::ChangeVisualByPreset(Preset preset) { GetGameObject().SetActive(preset == _neededPreset); }

namespace {

// The offset is added to the position without being turned by the object's rotation: at (10, 0, 5)
// an offset of (1, 0, 0) gives (11, 0, 5) whichever way the object faces.
void RunOne(engine::World& world, const engine::GameObject& effect, engine::GameObject& attachedGO, engine::Vector3 offset,
            engine::Vector3 rotation) {
  engine::Transform& at = attachedGO.GetTransform();
  engine::GameObject& copy = world.Instantiate(effect, at.Position() + offset, at.Rotation(), &at);
  copy.GetTransform().SetLocalEulerAngles(copy.GetTransform().LocalEulerAngles() + rotation);
  world.Destroy(copy, VfxRunTest::kLifeSeconds);
}

}  // namespace

void VfxRunTest::runTest(const VfxCairnUnit& vfxObj, engine::GameObject& attachedGO) {
  engine::World& world = GetWorld();
  if (engine::GameObject* primary = vfxObj._PrimaryEffect.Get()) {
    // Coloured before RunOne copies it, so the copy starts with the colour; the referenced effect
    // keeps it too.
    if (auto* particles = primary->GetComponent<engine::ParticleSystem>()) particles->SetStartColor(vfxObj._PrimaryEffectStartColor);
    RunOne(world, *primary, attachedGO, vfxObj._PrimaryEffectStartPosition, vfxObj._PrimaryEffectStartRotation);
  }
  if (engine::GameObject* secondary = vfxObj._SecondaryEffect.Get()) {
    RunOne(world, *secondary, attachedGO, vfxObj._SecondaryEffectStartPosition, vfxObj._SecondaryEffectStartRotation);
  }
}

}  // namespace cairn::effects
