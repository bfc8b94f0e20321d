#pragma once
// Effect objects that end themselves, on the engine's particles on the clock:
//   - EffectObject: switches its object off TimeToDisable seconds (2.5 by default) after it was
//     switched on; the effects controller keeps these in its pools and reuses the ones that are
//     off. Its time runs only while it is on, so one switched on again before its time ran out
//     keeps what it had; one that switched itself off starts again from 0.
//   - DestroyableEffect: raises Finished once when its particles stop, then destroys its object.
//   - ParticleSystemStopHandler: raises OnStop each time its particles stop.
//   - EnableIfNeededVisualType: shows its object for one weapon visual preset only.
//   - VfxRunTest: plays an effect description once, for test scenes.
// Main thread only.

#include "client/character/combat/scene_weapons.h"
#include "client/events/player_controller_events.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/particles.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class GameObject;
}

namespace cairn::effects {

class EffectObject final : public engine::Behaviour {
 public:
  static constexpr float kDefaultTimeToDisable = 2.5f;

  EffectObject() = default;
  explicit EffectObject(EffectsController::EffectType type) : _effectType(type) {}

  EffectsController::EffectType EffectType() const { return _effectType; }
  // Plays the first particle system of the object or its children from the start, with its
  // children.
  void ResimulateEffect();
  // Seconds it has been on since it last started.
  float Timer() const { return _timer; }

  float TimeToDisable = kDefaultTimeToDisable;

 protected:
  void Update() override;

 private:
  EffectsController::EffectType _effectType = EffectsController::EffectType::Blood;
  float _timer = 0.0f;
};

class DestroyableEffect final : public engine::Behaviour, public engine::ParticleStopReceiver {
 public:
  engine::Signal<> Finished;
  void OnParticleSystemStopped() override;

 protected:
  void Start() override;

 private:
  bool finished_ = false;
};

class ParticleSystemStopHandler final : public engine::Behaviour, public engine::ParticleStopReceiver {
 public:
  engine::Signal<> OnStop;
  void OnParticleSystemStopped() override { OnStop.Raise(); }

 protected:
  void Start() override;
};

class EnableIfNeededVisualType final : public cairn::VisualPresetChangeHandler {
 public:
  using Preset = cairn::weapons::Weapon::WeaponVisualPreset;
  EnableIfNeededVisualType() = default;
  explicit EnableIfNeededVisualType(Preset needed) : _neededPreset(needed) {}
  void ChangeVisualByPreset(Preset preset) override;

  Preset _neededPreset = Preset::Standard;
};

// An effect description of the test harness: a primary effect and an optional secondary one,
// each with a start offset and rotation; only the primary's colour is set.
struct VfxCairnUnit {
  engine::Ref<engine::GameObject> _PrimaryEffect;
  engine::Vector3 _PrimaryEffectStartPosition;
  engine::Vector3 _PrimaryEffectStartRotation;  // Euler degrees, added to the local rotation
  engine::Color _PrimaryEffectStartColor = engine::Color::White();
  engine::Ref<engine::GameObject> _SecondaryEffect;
  engine::Vector3 _SecondaryEffectStartPosition;
  engine::Vector3 _SecondaryEffectStartRotation;
};

class VfxRunTest final : public engine::Behaviour {
 public:
  static constexpr float kLifeSeconds = 3.0f;
  // Copies of the effects at the object's place (plus their offsets) under it, gone after 3 s.
  void runTest(const VfxCairnUnit& vfxObj, engine::GameObject& attachedGO);
};

}  // namespace cairn::effects
