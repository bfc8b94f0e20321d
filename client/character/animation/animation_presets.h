#pragma once
// The character's animation presets: for each way of holding weapons and each weapon type, the
// clips it attacks, idles, runs, is stunned, dies, interacts and rides with, each in a male and
// a female version; and the inventory preview's idle clips. The switchers put the clips chosen
// here into their animators' override controllers, under the names of the base clips below.
//
// Random choices take a seed and the logic's generator (SubtractiveRandom), so every switcher of
// a rig given the same seed picks the same clip.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "logic/items/item_types.h"

namespace cairn {

enum class Gender : std::int32_t { Female = 0, Male = 1 };

// The logic keeps the gender as 0 (not chosen), 1 (male) or 2 (female); only 2 is female.
Gender GenderFromLogic(int logicGender);

struct GenderedAnimationClip {
  engine::ClipPtr ManClip;
  engine::ClipPtr WomanClip;

  // Male: the man clip, even when empty. Female: the woman clip, else the man clip. Any other
  // value: ArgumentOutOfRangeError naming "gender".
  const engine::ClipPtr& GetClip(Gender gender) const;
};

struct CharacterAnimationObject {
  // The names of the base clips the switchers override; a rig's controller must bear them.
  static constexpr std::string_view SpecialIdleClipName = "SpecialIdle";
  static constexpr std::string_view AttackClipName = "Attack";
  static constexpr std::string_view IdleClipName = "Idle";
  static constexpr std::string_view StunClipName = "Stun";
  static constexpr std::string_view RunForwardClipName = "RunForward";
  static constexpr std::string_view DeathClipName = "Death";
  static constexpr std::string_view InMotorcycleName = "InMotorcycle";
  static constexpr std::string_view OutMotorcycleName = "OutMotorcycle";
  static constexpr std::string_view MotorcycleIdleName = "MotorcycleIdle";
  static constexpr std::string_view MotorcycleForwardName = "MotorcycleForward";
  static constexpr std::string_view MotorcycleBackName = "MotorcycleBack";
  static constexpr std::string_view MotorcycleRightName = "MotorcycleRight";
  static constexpr std::string_view MotorcycleLeftName = "MotorcycleLeft";
  static constexpr std::string_view MotorcycleDeathName = "MotorcycleDeath";
  static constexpr std::string_view MotorcycleCrashName = "MotorcycleCrash";
  static constexpr std::string_view LongPickUpEnd = "LongPickUpEnd";
  static constexpr std::string_view LongPickUpProceed = "LongPickUpProceed";
  static constexpr std::string_view LongPickUp = "LongPickUp";
  static constexpr std::string_view Dialogue = "Dialogue";
  static constexpr std::string_view PickUp = "PickUp";
  static constexpr std::string_view ChopPickAxe = "ChopPickAxe";
  static constexpr std::string_view ChopAxe = "ChopAxe";
  static constexpr std::string_view Kick = "Kick";
  // Every name above, for the load-time check of a rig's controller.
  static const std::vector<std::string_view>& BaseClipNames();

  struct AttackAnimations {
    cairn::ItemType ItemType = cairn::ItemType::All;
    std::vector<GenderedAnimationClip> Attacks;
  };
  struct DeathAnimations {
    cairn::ItemType ItemType = cairn::ItemType::All;
    std::vector<GenderedAnimationClip> Animations;
  };
  struct SafeMoveAnimations {
    std::vector<GenderedAnimationClip> Idle;
    GenderedAnimationClip RunForward;
    GenderedAnimationClip OverrideStun;
  };
  struct MoveAnimations {
    cairn::ItemType ItemType = cairn::ItemType::All;
    SafeMoveAnimations SafeStateAnimations;
    bool OnlyForUIBool = false;
  };
  struct InteractionAnimations {
    cairn::ItemType ItemType = cairn::ItemType::All;
    GenderedAnimationClip LongPickUpEnd, LongPickUpProceed, LongPickUp, Dialogue, PickUp, ChopPickAxe, ChopAxe, Kick;
  };
  struct MotorcycleAnimations {
    GenderedAnimationClip InMotorcycle, OutMotorcycle, MotorcycleIdle, MotorcycleForward, MotorcycleBack,
        MotorcycleRight, MotorcycleLeft, MotorcycleDeath, MotorcycleCrash;
  };

  // When every clip of an attack entry resolves to the previous one, the draw stops after this
  // many tries and takes the first clip that differs (else the one drawn).
  static constexpr int kMaxAttackDraws = 8;

  struct AnimationPreset {
    std::vector<AttackAnimations> Attacks;
    std::vector<MoveAnimations> MoveAnimationsPreset;
    std::vector<DeathAnimations> DeathPreset;
    std::vector<CharacterAnimationObject::InteractionAnimations> InteractionAnimations;

    // The entry of the weapon type (Dual: PairWeapon, but DualCrossbow its own), else the
    // list's first; a draw from it with a generator seeded with seed that differs, for the
    // gender, from previousAnim whenever the entry has another clip. Errors: an empty list or
    // entry (std::out_of_range); an unsupported mode for all but the attack draw, which then
    // takes the first entry (ArgumentOutOfRangeError naming "weaponMode").
    const GenderedAnimationClip& GetRandomAttack(cairn::ItemType type, EquippedWeaponMode weaponMode,
                                                 const engine::ClipPtr& previousAnim, Gender gender,
                                                 std::int32_t seed) const;
    const GenderedAnimationClip& GetRandomDeath(cairn::ItemType type, EquippedWeaponMode weaponMode,
                                                std::int32_t seed) const;
    const MoveAnimations& GetSafeMoveAnimations(cairn::ItemType itemType, EquippedWeaponMode weaponMode) const;
    const CharacterAnimationObject::InteractionAnimations& GetInteractionAnimations(
        cairn::ItemType itemType, EquippedWeaponMode weaponMode) const;
  };

  struct AnimationSwitcherConfig {
    AnimationPreset UnarmedPreset, OneHandedPreset, DualPreset, TwoHandedPreset;
  };

  AnimationSwitcherConfig AnimationPresets;
  GenderedAnimationClip DefaultIdle;
  GenderedAnimationClip Stun;
  MotorcycleAnimations Motorcycle;

  // Bow (and any other mode): ArgumentOutOfRangeError naming the mode.
  const AnimationPreset& GetPreset(EquippedWeaponMode weaponMode) const;
};

struct InventoryAnimations {
  cairn::ItemType WeaponType = cairn::ItemType::All;
  engine::ClipPtr IdleAnim;
};

struct InventoryAnimationPreset {
  static constexpr std::string_view IdleClipName = "Idle";
  std::vector<InventoryAnimations> IdleAnimations;
};

struct InventoryAnimationSwitcherConfig {
  InventoryAnimationPreset UnarmedPreset, OneHandedPreset, DualPreset, TwoHandedPreset;

  const std::vector<InventoryAnimations>& GetPreset(EquippedWeaponMode weaponMode) const;
  // The idle of the first entry of the weapon type (no PairWeapon stand-in), else of the first.
  const engine::ClipPtr& GetIdle(EquippedWeaponMode weaponMode, cairn::ItemType weaponType) const;
};

}  // namespace cairn
