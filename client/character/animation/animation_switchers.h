#pragma once
// Animation switchers: each owns the clip choices of one animator. It reads the equipped weapon
// from the logic (the command facade's direct reads), picks clips from the presets and writes
// them into the animator's override controller through an AnimatorOverrider. Every rig has one
// main switcher beside its sync context, which decides when clips change and draws the seeds,
// and any number of dependent switchers on attached models (hair, beard), which bind to the
// context when enabled and unbind when disabled; a late one is brought to the rig's current
// clips by the main switcher's OnBind listener, replaying its seeds.
//
//   the player in the world   MainGameAnimationSwitcher       DependentGameAnimationSwitcher
//   the player's corpse       MainDeadPlayerAnimationSwitcher DependentDeadPlayerAnimationSwitcher
//   the inventory preview     MainInventoryCharacterAnimationSwitcher
//                                                              DependentInventoryCharacterAnimationSwitcher
//
// The presets, the corpse's death clip and the dependent switchers' controllers are set by the
// code that builds the rig (Set...), before the switcher starts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "client/ai/bosses/animation_clip_overrides.h"
#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/animation/animation_presets.h"
#include "client/character/animation/animator_sync_context.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

struct GameCoreInitializeEvent;
struct OnSwitchWeaponSlotEvent;
struct WeaponChangeEvent;
class Commands;

// Puts an override controller over an animator's controller and swaps its clips by base clip
// name; changes are pending until ApplyOverrides.
class AnimatorOverrider {
 public:
  explicit AnimatorOverrider(engine::Animator& animator);
  // Installs controller on the animator first.
  AnimatorOverrider(engine::Animator& animator, engine::ControllerPtr controller);
  virtual ~AnimatorOverrider() = default;

  static engine::Animator& Proceed(engine::Animator& animator, engine::ControllerPtr controller);
  engine::Animator* GetAnimator() const { return anim_.Get(); }
  void Rebind();
  // The clip the override controller plays now for that base clip (null when none).
  engine::ClipPtr Get(std::string_view overrideName) const;
  void Override(std::string_view overrideName, engine::ClipPtr clip) { clipOverrides_.Set(overrideName, std::move(clip)); }
  void ApplyOverrides();

 protected:
  engine::ClipPtr Pending(std::string_view name) const { return clipOverrides_.Get(name); }

 private:
  void Wrap(engine::Animator& animator);

  engine::Ref<engine::Animator> anim_;
  std::shared_ptr<engine::AnimatorOverrideController> animatorOverrideController_;
  AnimationClipOverrides clipOverrides_{0};
};

class SwitcherAnimatorOverrider final : public AnimatorOverrider {
 public:
  explicit SwitcherAnimatorOverrider(engine::Animator& animator);
  void OverrideAttack(engine::ClipPtr clip);
  engine::ClipPtr GetAttackAnimationClip() const;

 private:
  engine::ClipPtr currentAttackAnimationClip_;
};

// Shows the female or the male model of a rig and tells its listeners after every SetGender.
class GenderSwitcher final : public engine::Behaviour {
 public:
  void SetModels(engine::GameObject* female, engine::GameObject* male);
  void SetGender(Gender gender);
  void SetFemale() { SetGender(Gender::Female); }
  void SetMale() { SetGender(Gender::Male); }
  Gender CurrentGender() const { return currentGender_; }
  void AddOnGenderSwitch(std::function<void()> listener) { onGenderSwitch_.push_back(std::move(listener)); }

 private:
  engine::Ref<engine::GameObject> female_;
  engine::Ref<engine::GameObject> male_;
  Gender currentGender_ = Gender::Female;
  std::vector<std::function<void()>> onGenderSwitch_;
};

// ---- the game family ----

class BaseGameAnimationSwitcher : public engine::Behaviour, public IAnimationSwitcher {
 public:
  BaseGameAnimationSwitcher() = default;
  // A copy (an instance of a template) keeps the scene's presets and makes its own overrider
  // when first asked.
  BaseGameAnimationSwitcher(const BaseGameAnimationSwitcher& original)
      : engine::Behaviour(original),
        IAnimationSwitcher(original),
        characterAnimationObject_(original.characterAnimationObject_),
        genderSwitcher_(original.genderSwitcher_) {}
  void SetPresets(std::shared_ptr<const CharacterAnimationObject> presets) { characterAnimationObject_ = std::move(presets); }

  engine::Animator* GetAnimator() override;
  void UpdateAnimationsByPreset(std::int32_t seed) override;
  void ChangeIdleAnimations(std::int32_t seed) override;
  void ChangeWeaponHandler(std::int32_t seed) override;

  engine::ClipPtr GetAttackAnimationClip();
  const CharacterAnimationObject::AnimationPreset& GetPreset(EquippedWeaponMode mode) const;
  SwitcherAnimatorOverrider& GetOverrider();
  EquippedWeaponMode WeaponMode() const { return weaponMode_; }
  ItemType WeaponType() const { return weaponType_; }

 protected:
  void Awake() override;
  Gender CurrentGender() const;
  const CharacterAnimationObject& Presets() const;
  std::shared_ptr<const CharacterAnimationObject> characterAnimationObject_;
  engine::Ref<GenderSwitcher> genderSwitcher_;

 private:
  void UpdateWeaponMode();
  EquippedWeaponMode weaponMode_ = EquippedWeaponMode::Unarmed;
  ItemType weaponType_ = ItemType::Hands;
  std::unique_ptr<SwitcherAnimatorOverrider> overrider_;
};

class MainGameAnimationSwitcher final : public BaseGameAnimationSwitcher {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void SetNeedForceAnimationRebuild(bool force) { needForceAnimationRebuild_ = force; }
  // True while the player rides the motorcycle (unless forced): weapon events rebuild nothing.
  bool NeedRebuildAnimation() const;
  // A full rebuild of the rig.
  void UpdateAnimsByPreset();
  // Starts a new attack-clip change, replacing the pending one.
  void StartChangeWeaponAnim();

  std::int32_t UpdateAnimsByPresetSeed() const { return updateAnimsByPresetSeed_; }
  std::int32_t AttackSeed() const { return attackSeed_; }
  std::int32_t IdleSeed() const { return idleSeed_; }

  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  void OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&);
  void OnWeaponChange(const WeaponChangeEvent& e);
  void OnChangeWeaponAnim(const AttackStateBehaviour::ChangeWeaponAnim&);

 protected:
  void Start() override;

 private:
  async::Task<void> ChangeWeaponRoutine(async::CancellationToken stop);
  bool MainInAttackState();

  bool needForceAnimationRebuild_ = false;
  engine::Ref<GameAnimatorSyncContext> animatorSyncContext_;
  std::int32_t updateAnimsByPresetSeed_ = 0;
  std::int32_t idleSeed_ = 0;
  std::int32_t attackSeed_ = 0;
  engine::Routine changeWeaponCoroutine_;
  Lifetime lifetime_;  // last: the bus sees the switcher gone before its parts
};

class DependentGameAnimationSwitcher final : public BaseGameAnimationSwitcher {
 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<GameAnimatorSyncContext> animatorSyncContext_;
};

// Preview rigs outside the world: only the unarmed idle, following the gender.
class CustomizationAnimatorSwitcher final : public BaseGameAnimationSwitcher {
 public:
  void UpdateIdle();

 protected:
  void Start() override;
};

class MotorcycleAnimationSwitcher final : public BaseGameAnimationSwitcher {};

// ---- the corpse ----

class BaseDeadPlayerAnimationSwitcher : public engine::Behaviour, public IAnimationSwitcher {
 public:
  static constexpr std::string_view DeathClipName = "Death";
  BaseDeadPlayerAnimationSwitcher() = default;
  // A copy (a look model's instance) keeps the death clip and makes its own overrider when
  // first asked.
  BaseDeadPlayerAnimationSwitcher(const BaseDeadPlayerAnimationSwitcher& original)
      : engine::Behaviour(original), IAnimationSwitcher(original), deadAnimationClip_(original.deadAnimationClip_) {}
  void SetDeadAnimationClip(engine::ClipPtr clip) { deadAnimationClip_ = std::move(clip); }

  engine::Animator* GetAnimator() override;
  void UpdateAnimationsByPreset(std::int32_t seed) override;
  // Not supported: std::logic_error.
  void ChangeIdleAnimations(std::int32_t seed) override;
  void ChangeWeaponHandler(std::int32_t seed) override;
  virtual AnimatorOverrider& GetOverrider();

 protected:
  std::unique_ptr<AnimatorOverrider> overrider_;

 private:
  engine::ClipPtr deadAnimationClip_;
};

class MainDeadPlayerAnimationSwitcher final : public BaseDeadPlayerAnimationSwitcher {
 public:
  void UpdateAnimsByPreset();
  std::int32_t Seed() const { return seed_; }

 protected:
  void Start() override;

 private:
  engine::Ref<DeadPlayerAnimatorSyncContext> animatorSyncContext_;
  std::int32_t seed_ = 0;
};

// A dependent model of the corpse or the preview: it installs its own controller before the
// override goes over it, and binds to the context of its family above it while enabled.
template <class Base, class Context>
class DependentSwitcherWithController : public Base {
 public:
  void SetAnimatorController(engine::ControllerPtr controller) { animatorController_ = std::move(controller); }
  AnimatorOverrider& GetOverrider() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ControllerPtr animatorController_;
  engine::Ref<Context> animatorSyncContext_;
};

class DependentDeadPlayerAnimationSwitcher final
    : public DependentSwitcherWithController<BaseDeadPlayerAnimationSwitcher, DeadPlayerAnimatorSyncContext> {};

// ---- the inventory preview ----

class BaseInventoryAnimationSwitcher : public engine::Behaviour, public IAnimationSwitcher {
 public:
  BaseInventoryAnimationSwitcher() = default;
  // A copy (a look model's instance) keeps the presets and makes its own overrider when first
  // asked.
  BaseInventoryAnimationSwitcher(const BaseInventoryAnimationSwitcher& original)
      : engine::Behaviour(original), IAnimationSwitcher(original), animationPresets_(original.animationPresets_) {}
  void SetPresets(std::shared_ptr<const InventoryAnimationSwitcherConfig> presets) { animationPresets_ = std::move(presets); }

  engine::Animator* GetAnimator() override;
  void UpdateAnimationsByPreset(std::int32_t seed) override;
  void ChangeIdleAnimations(std::int32_t seed) override;
  void ChangeWeaponHandler(std::int32_t seed) override;
  virtual AnimatorOverrider& GetOverrider();

 protected:
  std::unique_ptr<AnimatorOverrider> overrider_;

 private:
  std::shared_ptr<const InventoryAnimationSwitcherConfig> animationPresets_;
  EquippedWeaponMode weaponMode_ = EquippedWeaponMode::Unarmed;
  ItemType weaponType_ = ItemType::Hands;
};

class MainInventoryCharacterAnimationSwitcher final : public BaseInventoryAnimationSwitcher {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void UpdateAnimsByPreset();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  void OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&);
  void OnWeaponChange(const WeaponChangeEvent&);

 protected:
  void Start() override;

 private:
  engine::Ref<InventoryAnimatorSyncContext> animatorSyncContext_;
  std::int32_t seed_ = 0;
  Lifetime lifetime_;  // last: the bus sees the switcher gone before its parts
};

class DependentInventoryCharacterAnimationSwitcher final
    : public DependentSwitcherWithController<BaseInventoryAnimationSwitcher, InventoryAnimatorSyncContext> {};

}  // namespace cairn
