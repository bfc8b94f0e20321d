#pragma once
// What an enemy's body reaches on its object besides the effect handler and the AI: the melee
// attacker and the mover it sets up and drives, the dismemberable part a slicing blow cuts, and
// the object's sounds. Each is a component of the object found at set-up (or at start for the
// dismemberable part); a missing one is simply not driven.

#include <cstdint>
#include <functional>
#include <string>

#include "client/character/components/character_components.h"

namespace cairn {

struct AttackInfo;
class BotTemporaryEffectHandler;
class Weapon;
namespace engine {
class Animator;
class Transform;
}  // namespace engine

// The timing of an enemy's melee attacks against its animator and their damage.
class IBotAttacker {
 public:
  virtual ~IBotAttacker() = default;
  virtual void Init(engine::Animator* animator, const Weapon& weapon, const AttackInfo& attack,
                    BotTemporaryEffectHandler* effects, const std::string& nameKey, engine::Transform& body) = 0;
  virtual void OnUpdate() = 0;
  // One melee hit with the current attack (the clips' hit event).
  virtual void AttackCurrent() = 0;
};

// The animator's movement inputs and turning of an enemy.
class IBotMover {
 public:
  virtual ~IBotMover() = default;
  virtual void Init(engine::Transform& body, engine::Animator* animator, const Move& move) = 0;
  virtual void OnUpdate(float deltaTime) = 0;
};

// A part of an enemy's model that a slicing blow cuts off.
class IDismemberedElement {
 public:
  virtual ~IDismemberedElement() = default;
  virtual void Slice() = 0;
};

// A body that tells of the damage it takes: each listener hears the total of every hit taken
// while alive, after the health was lowered, in the order they joined.
class IDamageReceiver {
 public:
  virtual ~IDamageReceiver() = default;
  virtual void ListenToDamage(std::function<void(float)> listener) = 0;
};

// The sounds of one object.
class IObjectSoundController {
 public:
  virtual ~IObjectSoundController() = default;
  // A SoundSettingsObject::SoundType.
  virtual void PlaySound(int32_t soundType) = 0;
  // By the type's name, as the clips' sound events give it.
  virtual void PlaySoundByName(const std::string& type) = 0;
};

}  // namespace cairn
