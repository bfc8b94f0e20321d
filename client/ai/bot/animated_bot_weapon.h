#pragma once
// An enemy's animated weapon: plays its own attack whenever the enemy starts a magic cast
// ("InMagicCast" rising on the enemy's animator), at the speed of the enemy's cast (layer 1).

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AnimatedBotWeapon final : public engine::Behaviour {
 public:
  void SetAnimators(engine::Animator* weapon, engine::Animator* bot) {
    animator_ = weapon;
    botAnimator_ = bot;
  }

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Animator> botAnimator_;
  bool inMagicCast_ = false;
};

}  // namespace cairn
