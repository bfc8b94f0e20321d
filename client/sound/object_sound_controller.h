#pragma once
// The sounds of one scene object, by sound type: ObjectSoundController looks each type up once
// in the object's SoundSettingsObject and hands it to the sound service, either following the
// object (a sound that can be stopped, started only when it does not already play on it) or at
// the object's position at that moment (a one-shot that cannot be stopped). Each request rolls
// the entry's probability on the world's random source. An object that becomes inactive forgets
// its loops and stops every sound following it.
//
//   auto& sounds = mob.AddComponent<ObjectSoundController>();
//   sounds.SetSoundSettings(CrabSoundSettings());
//   sounds.PlayLoop(SoundType::BombBurning);   // once, until StopLoop
//
// The small binders beside it: PlayerSoundController (attacks, death and steps of the player's
// character), the projectile ones (start and hit), UsableObjectSoundController (a usable's use
// and breaking) and AmbientSoundController (an ambient loop held back until its group loaded).
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/ai/body/bot_body_hooks.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/world/objects/island_object.h"
#include "engine/render/renderer.h"  // island_object.h holds renderers by handle
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class CharacterAttacker;
class CharacterDieController;
class GenderSwitcher;
class IProjectile;
class PlayerController;
namespace engine {
class AmbientSound;
}

class ObjectSoundController : public engine::Behaviour, public IObjectSoundController {
 public:
  using SoundType = SoundSettingsObject::SoundType;

  ObjectSoundController() = default;
  ObjectSoundController(const ObjectSoundController& original) = default;

  void SetSoundSettings(std::shared_ptr<const SoundSettingsObject> settings) { _soundSettings = std::move(settings); }

  // True when a sound was handed to the sound service (also when the service then drops it
  // because its group is still loading).
  bool Play(SoundType soundType);
  // Plays once and remembers the loop; further calls do nothing until StopLoop. A failed roll
  // leaves it not playing, so the next call rolls again.
  void PlayLoop(SoundType soundType);
  void StopLoop(SoundType soundType);
  // Only a sound that follows the object can be stopped.
  void Stop(SoundType soundType);
  // By the type's name, as the clips' sound events give it; an unknown name is logged.
  void PlayBySoundType(const std::string& typeName);
  bool IsLoopPlaying(SoundType soundType) const;

  // The exact, case-sensitive name of a type.
  static std::optional<SoundType> TryGetSoundType(std::string_view typeName);

  // IObjectSoundController.
  void PlaySound(int32_t soundType) override { Play(static_cast<SoundType>(soundType)); }
  void PlaySoundByName(const std::string& type) override { PlayBySoundType(type); }

 protected:
  void OnDisable() override;
  // The inactive object's step: loops forgotten, its sounds stopped.
  void StopEverything();

 private:
  struct CachedSound {
    bool HasSound = false;
    SoundSettingsObject::Sound Sound;
  };
  const CachedSound* Lookup(SoundType soundType);

  std::shared_ptr<const SoundSettingsObject> _soundSettings;
  std::map<SoundType, CachedSound> _cachedSounds;
  std::map<SoundType, bool> _loopSounds;
};

// The player character's attacks and death (by gender) and steps. Becoming inactive only stops
// listening: the player's loops and sounds stay.
class PlayerSoundController final : public ObjectSoundController {
 public:
  PlayerSoundController() = default;
  PlayerSoundController(const PlayerSoundController& original) : ObjectSoundController(original) {}

  // Whether the character's steps should sound now: moving by joystick, or walking toward a
  // target and not using an object.
  static bool StepsShouldSound(bool movingByJoystick, bool walkingToTarget, bool usingObject) {
    return movingByJoystick || (walkingToTarget && !usingObject);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void OnSimpleAttack();
  void OnDeath();
  bool IsMale() const;

  engine::Ref<CharacterAttacker> _characterAttacker;
  engine::Ref<CharacterDieController> _dieController;
  engine::Ref<PlayerController> _playerController;
  engine::Ref<GenderSwitcher> _genderSwitcher;
  engine::Signal<>::Connection attackConnection_ = 0;
  engine::Signal<>::Connection dieConnection_ = 0;
};

// Any projectile: its start plays one type, its finish another.
class ProjectileSoundController final : public ObjectSoundController {
 public:
  ProjectileSoundController() = default;
  ProjectileSoundController(const ProjectileSoundController& original) = default;

  SoundType _startSound = SoundType::None;
  SoundType _hitSound = SoundType::None;

 protected:
  void Awake() override;
};

// The bomb: its fuse loops the burning sound, its explosion plays once.
class BombProjectileSoundController final : public ObjectSoundController {
 public:
  BombProjectileSoundController() = default;
  BombProjectileSoundController(const BombProjectileSoundController& original) = default;

 protected:
  void Awake() override;
};

// The magic shot: its flight loops, its hit plays once.
class MagicProjectileSoundController final : public ObjectSoundController {
 public:
  MagicProjectileSoundController() = default;
  MagicProjectileSoundController(const MagicProjectileSoundController& original) = default;

 protected:
  void Awake() override;
};

// A usable object's use and breaking sounds, through the object's ObjectSoundController (none:
// silent).
class UsableObjectSoundController final : public UsableSoundController {
 public:
  using SoundType = SoundSettingsObject::SoundType;

  UsableObjectSoundController() = default;
  UsableObjectSoundController(const UsableObjectSoundController& original) = default;

  // Each call adds one more listener to the usable's use.
  void Setup(User::IUsable& usable) override;
  void PlayOnUse();
  void PlayUseSound() override { PlayOnUse(); }
  void PlayOnDestroy() override;

  SoundType _onUseSoundType = SoundType::None;
  SoundType _onDestroySoundType = SoundType::None;

 private:
  engine::Ref<ObjectSoundController> _soundController;
};

// Holds the object's ambient loop off until its sound group is loaded, then lets it play.
class AmbientSoundController final : public engine::Behaviour {
 public:
  AmbientSoundController() = default;
  AmbientSoundController(const AmbientSoundController& original) = default;

  bool IsSoundLoaded() const { return _soundLoaded; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool _soundLoaded = false;
  engine::Ref<engine::AmbientSound> _ambientSound;
};

}  // namespace cairn
