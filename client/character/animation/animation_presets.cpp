/*
 * Picks which clip a character plays for its weapon mode, item type and gender, from preset lists
 * that this code only reads. A caller first takes the preset of a mode with GetPreset, then asks
 * it for an attack, death, move or interaction entry. These lookups turn the type into a search
 * key, scan the list in order and fall back to its first entry, so the order of the data decides
 * the default. Results are references into the preset data and stay valid only while that data
 * lives unchanged.
 */
#include "client/character/animation/animation_presets.h"

#include <stdexcept>
#include <string>

#include "core/random/argument_errors.h"
#include "core/random/subtractive_random.h"

namespace cairn {
namespace {

using Object = CharacterAnimationObject;

std::string ModeText(EquippedWeaponMode mode) { return std::to_string(static_cast<std::int32_t>(mode)); }

// The key the entries are searched by, or false for a mode the presets do not cover.
bool SearchKey(ItemType type, EquippedWeaponMode mode, ItemType& key) {
  switch (mode) {
    case EquippedWeaponMode::Unarmed:
    case EquippedWeaponMode::TwoHadned:
    case EquippedWeaponMode::OneHanded: key = type; return true;
    // While dual wielding, the item's own type is dropped unless it is DualCrossbow, so a preset
    // needs one PairWeapon entry rather than one for each weapon.
    case EquippedWeaponMode::Dual: key = type == ItemType::DualCrossbow ? ItemType::DualCrossbow : ItemType::PairWeapon; return true;
    default: return false;
  }
}

template <typename Entry>
const Entry& First(const std::vector<Entry>& list, const char* what) {
  // Guards front(), which is undefined on an empty vector; what only fills the message.
  if (list.empty()) throw std::out_of_range(std::string("the preset has no ") + what + " entry");
  return list.front();
}

template <typename Entry>
const Entry& Lookup(const std::vector<Entry>& list, ItemType type, EquippedWeaponMode mode, const char* what) {
  // The mode is checked before the list, so an unsupported mode throws even when the list has a
  // first entry to fall back on.
  ItemType key{};
  if (!SearchKey(type, mode, key)) {
    throw ArgumentOutOfRangeError("weaponMode", "no animation preset serves weapon mode " + ModeText(mode));
  }
  for (const Entry& e : list) {
    // The first match wins: a later entry of the same type is never reached.
    if (e.ItemType == key) return e;
  }
  return First(list, what);
}

const GenderedAnimationClip& Draw(const std::vector<GenderedAnimationClip>& clips, SubtractiveRandom& random,
                                  const char* what) {
  // Must precede the draw, since a size of 0 leaves no valid index.
  if (clips.empty()) throw std::out_of_range(std::string("the ") + what + " entry has no clip");
  // The index follows from the generator's state and the list size alone, so adding a clip to an
  // entry can change what an existing seed picks.
  return clips[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(clips.size())))];
}

}  // namespace

Gender GenderFromLogic(int logicGender) { return logicGender == 2 ? Gender::Female : Gender::Male; }

const engine::ClipPtr& GenderedAnimationClip::GetClip(Gender gender) const {
  switch (gender) {
    case Gender::Male: return ManClip;
    // Lets data give one clip for both genders; the result is still empty when both are.
    case Gender::Female: return WomanClip ? WomanClip : ManClip;
  }
  throw ArgumentOutOfRangeError("gender", "no gender is " + std::to_string(static_cast<std::int32_t>(gender)));
}

const std::vector<std::string_view>& Object::BaseClipNames() {
  // Built once, on the first call. The views point at string constants, so they never dangle. A
  // base clip name added to the class must be added here too, or the rig check will not look for
  // it.
  static const std::vector<std::string_view> names = {
      SpecialIdleClipName, AttackClipName,      IdleClipName,           StunClipName,
      RunForwardClipName,  DeathClipName,       InMotorcycleName,       OutMotorcycleName,
      MotorcycleIdleName,  MotorcycleForwardName, MotorcycleBackName,   MotorcycleRightName,
      MotorcycleLeftName,  MotorcycleDeathName, MotorcycleCrashName,    LongPickUpEnd,
      LongPickUpProceed,   LongPickUp,          Dialogue,               PickUp,
      ChopPickAxe,         ChopAxe,             Kick};
  return names;
}

const Object::AnimationPreset& Object::GetPreset(EquippedWeaponMode weaponMode) const {
  switch (weaponMode) {
    case EquippedWeaponMode::Unarmed: return AnimationPresets.UnarmedPreset;
    case EquippedWeaponMode::TwoHadned: return AnimationPresets.TwoHandedPreset;
    case EquippedWeaponMode::Dual: return AnimationPresets.DualPreset;
    case EquippedWeaponMode::OneHanded: return AnimationPresets.OneHandedPreset;
    default: break;
  }
  throw ArgumentOutOfRangeError("weaponMode", "no animation preset serves weapon mode " + ModeText(weaponMode));
}

const GenderedAnimationClip& Object::AnimationPreset::GetRandomAttack(ItemType type, EquippedWeaponMode weaponMode,
                                                                      const engine::ClipPtr& previousAnim,
                                                                      Gender gender, std::int32_t seed) const {
  ItemType key{};
  const AttackAnimations* entry = nullptr;
  // Lookup is not used here because it throws for an unsupported mode; an attack then leaves entry
  // null and takes the list's first.
  if (SearchKey(type, weaponMode, key)) {
    for (const AttackAnimations& e : Attacks) {
      if (e.ItemType == key) {
        entry = &e;
        break;
      }
    }
  }
  if (entry == nullptr) entry = &First(Attacks, "attack");
  SubtractiveRandom random(seed);
  // Drawn before the size is tested, so that an entry without clips throws here.
  const GenderedAnimationClip* drawn = &Draw(entry->Attacks, random, "attack");
  // A lone clip is returned even if it equals previousAnim, as there is nothing to change to.
  if (entry->Attacks.size() == 1) return *drawn;
  // Ordinary data ends in a draw or two; data whose clips all resolve to the previous one would
  // draw for ever, so the draws are bounded and the first clip that differs is taken then.
  for (int attempt = 1; attempt < kMaxAttackDraws; ++attempt) {
    // The draw above counts as the first try, so with a limit of 8 this loop redraws at most 7
    // times. With clips A and B and A played last, draws of A, A, B return B on the third. The
    // clips are compared as resolved for the gender, so two pairs sharing a man clip count as
    // equal for a male.
    if (drawn->GetClip(gender) != previousAnim) return *drawn;
    drawn = &Draw(entry->Attacks, random, "attack");
  }
  // The last redraw leaves the loop uncompared, so it is tested here.
  if (drawn->GetClip(gender) != previousAnim) return *drawn;
  for (const GenderedAnimationClip& clip : entry->Attacks) {
    if (clip.GetClip(gender) != previousAnim) return clip;
  }
  // Reached only when each clip of the entry resolves to previousAnim, so a repeat cannot be
  // avoided.
  return *drawn;
}

const GenderedAnimationClip& Object::AnimationPreset::GetRandomDeath(ItemType type, EquippedWeaponMode weaponMode,
                                                                     std::int32_t seed) const {
  const DeathAnimations& entry = Lookup(DeathPreset, type, weaponMode, "death");
  SubtractiveRandom random(seed);
  // No previous clip is considered, so two deaths in a row may show the same one.
  return Draw(entry.Animations, random, "death");
}

const Object::MoveAnimations& Object::AnimationPreset::GetSafeMoveAnimations(ItemType itemType,
                                                                           EquippedWeaponMode weaponMode) const {
  return Lookup(MoveAnimationsPreset, itemType, weaponMode, "move");
}

const Object::InteractionAnimations& Object::AnimationPreset::GetInteractionAnimations(
    ItemType itemType, EquippedWeaponMode weaponMode) const {
  return Lookup(InteractionAnimations, itemType, weaponMode, "interaction");
}

const std::vector<InventoryAnimations>& InventoryAnimationSwitcherConfig::GetPreset(EquippedWeaponMode weaponMode) const {
  switch (weaponMode) {
    case EquippedWeaponMode::Unarmed: return UnarmedPreset.IdleAnimations;
    case EquippedWeaponMode::TwoHadned: return TwoHandedPreset.IdleAnimations;
    case EquippedWeaponMode::Dual: return DualPreset.IdleAnimations;
    case EquippedWeaponMode::OneHanded: return OneHandedPreset.IdleAnimations;
    default: break;
  }
  throw ArgumentOutOfRangeError("weaponMode", "no inventory preset serves weapon mode " + ModeText(weaponMode));
}

const engine::ClipPtr& InventoryAnimationSwitcherConfig::GetIdle(EquippedWeaponMode weaponMode,
                                                                ItemType weaponType) const {
  const std::vector<InventoryAnimations>& list = GetPreset(weaponMode);
  for (const InventoryAnimations& e : list) {
    if (e.WeaponType == weaponType) return e.IdleAnim;
  }
  return First(list, "inventory idle").IdleAnim;
}

}  // namespace cairn
