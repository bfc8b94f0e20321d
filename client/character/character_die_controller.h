#pragma once
// The death of the player's character in the scene. On the logic's death report it chooses where
// the corpse will lie (where the character stands; the last place outside a leave zone when it
// stands over one; the nearest "BodySpawnPoint" when the scene has any; a boss arena's corpse
// point while its boss fights the player), registers the death with the logic, switches the
// character into its dead state and, once the death animation has played, shows the death
// pop-up: after the state "Death" ("MotorcycleDeath" on the motorcycle) of the main animator's
// layer "Death" played once, or 1.5 s plus one length of whatever state plays when it never
// starts. A second report while dead only logs "already dead". A rig without the layer "Death"
// is a content error, logged once; its pop-up comes after 1.5 s plus one length of the state its
// first layer plays.

#include <functional>
#include <string>

#include "engine/async/task.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AnimatorSyncContext;
struct PlayerStatsDieEvent;

class CharacterDieController final : public engine::Behaviour {
 public:
  // The longest wait, in seconds, for the death animation to begin.
  static constexpr float kAnimationDelayTimer = 1.5f;

  CharacterDieController() = default;
  CharacterDieController(const CharacterDieController& original);

  bool IsDead() const { return _isDead; }
  // The stats ticker on the object is off while dead; the animator's "IsDead" follows.
  void SetDeadState(bool isDead);
  // Raised once when the character dies. Each listener (the ride, the sounds) keeps its own
  // connection and removes only that.
  engine::Signal<> OnDie;

  void OnPlayerStatsDie(const PlayerStatsDieEvent& e);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Vector3 CorpsePosition();
  int DeathLayerIndex(AnimatorSyncContext& anim);
  async::Task<void> Death(std::string deathCauseKey);

  engine::Ref<AnimatorSyncContext> _anim;
  bool _isDead = false;
  int _deathLayerIndex = -1;
  bool _deathLayerLooked = false;
  float _animationDelayTimer = kAnimationDelayTimer;
  bool _death = false;  // a death sequence runs
  bool _subscribed = false;
  Lifetime _lifetime;  // last: the bus sees the controller gone before its parts
};

}  // namespace cairn
