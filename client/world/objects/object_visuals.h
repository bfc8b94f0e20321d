#pragma once
// The looks of location objects while their state changes: a resource that shows fewer pieces
// while it is harvested (ResourceVisualController over the ResourceSet among its children), what
// becomes of its body when it dies (SimpleIslandObjectDestroyer: destroyed, or parts switched
// off; SimpleIslandObjectDestroyerPalm: the trunk pushed over, sunk into the ground, then
// hidden), the effect spawned on each use (ResVfxOnUse) and a particle-and-sound effect played
// once or in cycles on request (SpecialEffectObject). The owning island object finds them on its
// object and calls them through IIslandObjectVisual, IIslandObjectDieController and IPlayable.

#include <vector>

#include "client/events/player_controller_events.h"
#include "client/world/objects/playable.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

struct LocationResourceObjectState;
namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class IIslandObjectVisual {
 public:
  virtual ~IIslandObjectVisual() = default;
  // state: the live state, or none for an object of another kind.
  virtual void Init(const LocationResourceObjectState* state) = 0;
  virtual void UpdateState() = 0;
};

class IIslandObjectDieController {
 public:
  virtual ~IIslandObjectDieController() = default;
  // immediately: the dead look at once, without the falling.
  virtual void Die(bool immediately) = 0;
};

// The ordered pieces of a resource's look.
class ResourceSet final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> Visuals;
};

// The first TimesDropGiven pieces (at most all but the last) are off: the last stays until the
// resource dies. Pieces are only ever switched off.
class ResourceVisualController final : public engine::Behaviour, public IIslandObjectVisual {
 public:
  void Init(const LocationResourceObjectState* state) override;
  void UpdateState() override;

 protected:
  void Awake() override;

 private:
  engine::Ref<ResourceSet> _set;
  const LocationResourceObjectState* _objectState = nullptr;
};

// A palm keeps all its pieces while it is chopped.
class ResourceVisualControllerPalm final : public engine::Behaviour, public IIslandObjectVisual {
 public:
  void Init(const LocationResourceObjectState* state) override { _objectState = state; }
  void UpdateState() override {}

 protected:
  void Awake() override;

 private:
  engine::Ref<ResourceSet> _set;
  const LocationResourceObjectState* _objectState = nullptr;
};

class SimpleIslandObjectDestroyer final : public engine::Behaviour, public IIslandObjectDieController {
 public:
  void Die(bool immediately) override;

  bool _destroyOnDie = true;
  std::vector<engine::Ref<engine::GameObject>> _objectsToDeactivate;
};

// The shared settings of falling palms.
struct PalmManagerSettings {
  float force = 4.0f;           // push impulse
  float timeStartFall = 1.5f;   // seconds before sinking
  float timeRemovePalm = 2.0f;  // seconds of sinking before the trunk is hidden
  float depth = -3.0f;          // world height the trunk sinks to
  float sinkingSpeed = 2.0f;    // seconds of the sinking move
};

class SimpleIslandObjectDestroyerPalm final : public engine::Behaviour, public IIslandObjectDieController {
 public:
  void Die(bool immediately) override;
  // The fall is under way (pushed, not yet hidden).
  bool IsFalling() const { return falling_; }

  bool _destroyOnDie = false;
  std::vector<engine::Ref<engine::ParticleSystem>> _objectsToPlay;
  PalmManagerSettings palmManagerValues;
  engine::Ref<engine::Rigidbody> rb;  // the trunk's

 protected:
  void Awake() override;

 private:
  async::Task<void> Fall();
  bool falling_ = false;
};

class ResVfxOnUse final : public engine::Behaviour {
 public:
  ::cairn::EffectsController::EffectType _effectType = ::cairn::EffectsController::EffectType::Blood;

 protected:
  void Start() override;
};

class SpecialEffectObject final : public engine::Behaviour, public IPlayable {
 public:
  void SetPlay(bool isPlaying) override;
  void TryStartLoop();

  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::Ref<engine::AudioSource> _soundSource;
  bool _isLoop = false;
  float _loopCycleCooldown = 0.0f;
  float _vfxPlayDelay = 0.0f;
  float _sfxPlayDelay = 0.0f;

  bool DesiredState() const { return _desiredState; }
  bool InDelay() const { return _inDelay; }
  bool LoopStarted() const { return _loopStarted; }

 protected:
  void Awake() override { SetUp(); }

 private:
  void SetUp();
  void CheckPlaying();
  void StartEffect();
  void OnEffectStop();
  bool IsPlaying() const;
  async::Task<void> PlayParticlesAfter(float delay);
  async::Task<void> PlaySoundAfter(float delay);
  async::Task<void> RestartAfterCooldown();

  bool _desiredState = false;
  bool _loopStarted = false;
  bool _inDelay = false;
  bool _initialized = false;
};

}  // namespace cairn
