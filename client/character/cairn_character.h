#pragma once
// The character model's component: it holds the rig's animator sync context and its main
// animation switcher (both set in the scene), for the parts of the player above the model.

#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/animator_sync_context.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class CairnCharacter final : public engine::Behaviour {
 public:
  CairnCharacter() = default;
  CairnCharacter(const CairnCharacter& original) = default;

  // The scene's values.
  void SetUp(AnimatorSyncContext* animatorSync, MainGameAnimationSwitcher* animationSwitcher) {
    _animatorSync = animatorSync;
    _animationSwitcher = animationSwitcher;
  }
  AnimatorSyncContext* GetAnimatorSyncContext() const { return _animatorSync.Get(); }
  MainGameAnimationSwitcher* AnimationSwitcher() const { return _animationSwitcher.Get(); }

 private:
  engine::Ref<AnimatorSyncContext> _animatorSync;
  engine::Ref<MainGameAnimationSwitcher> _animationSwitcher;
};

}  // namespace cairn
