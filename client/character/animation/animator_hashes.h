/*
 * Hashes each animator name once, when its constant is initialised, and keeps the integer for the
 * code that drives the animators. Because the members are inline, many source files can include
 * the header while the program still holds one copy of each. No object of these structs is needed:
 * a caller writes AnimatorHashes::Vert, or AnimatorHashes::UI::IsOpened for a name in a nested
 * group. A hash tells nothing about whether its name is a parameter or a state.
 */
#pragma once
// The animator parameter and state names the character, enemy, vehicle and screen code drive,
// each hashed once (the engine's name hash), so that every write passes an integer. Some fields
// carry a name other than their own ("inStun", "JumpStart", "MotorcycleForward", "AttackInProcces",
// "UseInProcces"): the controllers were authored with those names.

#include <cstdint>

#include "engine/animation/animator.h"

namespace cairn {

// The compiler cannot tell a bool, a trigger, a float or a state apart here, since each constant
// is a std::int32_t: ExecuteSetBool compiles as readily with Vert as with isAttack. Whoever adds
// or uses a name has to pick the setter that matches the parameter as the controller declares it.
struct AnimatorHashes {
  static inline const std::int32_t MoveSpeed = engine::Animator::StringToHash("MoveSpeed");
  static inline const std::int32_t Vert = engine::Animator::StringToHash("Vert");
  static inline const std::int32_t Hor = engine::Animator::StringToHash("Hor");
  static inline const std::int32_t State = engine::Animator::StringToHash("State");
  static inline const std::int32_t Rot = engine::Animator::StringToHash("Rot");
  // These three names begin with a small letter in field and string alike. Only the string is
  // hashed, so renaming a field leaves the integer as it was, while changing a letter of the
  // string makes it the hash of another name.
  static inline const std::int32_t isAttack = engine::Animator::StringToHash("isAttack");
  static inline const std::int32_t isSpecialAttack = engine::Animator::StringToHash("isSpecialAttack");
  static inline const std::int32_t isSpecialStance = engine::Animator::StringToHash("isSpecialStance");
  static inline const std::int32_t AttackID = engine::Animator::StringToHash("AttackID");
  static inline const std::int32_t SpecialAttackID = engine::Animator::StringToHash("SpecialAttackID");
  static inline const std::int32_t RHWeight = engine::Animator::StringToHash("RHWeight");
  static inline const std::int32_t LHWeight = engine::Animator::StringToHash("LHWeight");
  static inline const std::int32_t IsRightChange = engine::Animator::StringToHash("IsRightChange");
  static inline const std::int32_t IsLeftChange = engine::Animator::StringToHash("IsLeftChange");
  static inline const std::int32_t Impact = engine::Animator::StringToHash("Impact");
  static inline const std::int32_t Sneak = engine::Animator::StringToHash("Sneak");
  static inline const std::int32_t IsUse = engine::Animator::StringToHash("IsUse");
  // Respelling the string to match the field would still compile, but the integer would then
  // belong to "AttackInProcess", a name the controllers were not authored with. The same holds for
  // UseInProcess below.
  static inline const std::int32_t AttackInProcess = engine::Animator::StringToHash("AttackInProcces");
  static inline const std::int32_t UseInProcess = engine::Animator::StringToHash("UseInProcces");
  static inline const std::int32_t AttackGround = engine::Animator::StringToHash("AttackGround");
  static inline const std::int32_t CastRage = engine::Animator::StringToHash("CastRage");
  static inline const std::int32_t UseID = engine::Animator::StringToHash("UseID");
  static inline const std::int32_t AttackSpeed = engine::Animator::StringToHash("AttackSpeed");
  static inline const std::int32_t SpecialAttackSpeed = engine::Animator::StringToHash("SpecialAttackSpeed");
  // IsDead and Dead come from two different strings, so a write to one does not touch the other.
  static inline const std::int32_t IsDead = engine::Animator::StringToHash("IsDead");
  static inline const std::int32_t Dead = engine::Animator::StringToHash("Dead");
  static inline const std::int32_t DeathType = engine::Animator::StringToHash("DeathType");
  static inline const std::int32_t PickUp = engine::Animator::StringToHash("PickUp");
  static inline const std::int32_t WeaponChange = engine::Animator::StringToHash("WeaponChange");
  static inline const std::int32_t MoveDelta = engine::Animator::StringToHash("MoveDelta");
  static inline const std::int32_t AggroState = engine::Animator::StringToHash("AggroState");
  // Field and string differ only in the case of the first letter, as with InKnockDown below, so a
  // search for the controller's name has to ignore case to find the field.
  static inline const std::int32_t InStun = engine::Animator::StringToHash("inStun");
  static inline const std::int32_t InKnockDown = engine::Animator::StringToHash("inKnockDown");
  static inline const std::int32_t MagicStartCast = engine::Animator::StringToHash("MagicStartCast");
  static inline const std::int32_t MagicCastProceed = engine::Animator::StringToHash("MagicCastProceed");
  static inline const std::int32_t MagicAttackEnd = engine::Animator::StringToHash("MagicAttackEnd");
  static inline const std::int32_t OnMotorcycle = engine::Animator::StringToHash("OnMotorcycle");
  static inline const std::int32_t OnMotorcycleInstance = engine::Animator::StringToHash("OnMotorcycleInstance");
  static inline const std::int32_t OutMotorcycleInstance = engine::Animator::StringToHash("OutMotorcycleInstance");
  static inline const std::int32_t MotorcycleCrash = engine::Animator::StringToHash("MotorcycleCrash");
  static inline const std::int32_t MotoMoveSpeed = engine::Animator::StringToHash("MotoMoveSpeed");
  static inline const std::int32_t MotoRotateSpeed = engine::Animator::StringToHash("MotoRotateSpeed");
  // The ending AnimationName on these four fields is not part of the string: this one holds the
  // hash of "MotorcycleForward".
  static inline const std::int32_t MotorcycleForwardAnimationName = engine::Animator::StringToHash("MotorcycleForward");
  static inline const std::int32_t MotorcycleBackAnimationName = engine::Animator::StringToHash("MotorcycleBack");
  static inline const std::int32_t MotorcycleRightAnimationName = engine::Animator::StringToHash("MotorcycleRight");
  static inline const std::int32_t MotorcycleLeftAnimationName = engine::Animator::StringToHash("MotorcycleLeft");
  static inline const std::int32_t AttackStartCast = engine::Animator::StringToHash("AttackStartCast");
  static inline const std::int32_t AttackCastProceed = engine::Animator::StringToHash("AttackCastProceed");
  static inline const std::int32_t AttackEnd = engine::Animator::StringToHash("AttackEnd");
  static inline const std::int32_t MagicEndCast = engine::Animator::StringToHash("MagicEndCast");
  static inline const std::int32_t StopCast = engine::Animator::StringToHash("StopCast");
  static inline const std::int32_t IdleID = engine::Animator::StringToHash("IdleID");
  // The string lacks the field's Tiger prefix, so this is the hash of plain "JumpStart" and fits
  // any controller that uses that name. TigerJumpEnd is likewise the hash of "JumpEnd".
  static inline const std::int32_t TigerJumpStart = engine::Animator::StringToHash("JumpStart");
  static inline const std::int32_t TigerJumpEnd = engine::Animator::StringToHash("JumpEnd");
  // The field name does not lead to the string here: in a controller, look for "BleedingStart".
  static inline const std::int32_t CastBleeding = engine::Animator::StringToHash("BleedingStart");
  static inline const std::int32_t IsTwoHanded = engine::Animator::StringToHash("IsTwoHanded");
  static inline const std::int32_t ThrowGrenade = engine::Animator::StringToHash("ThrowGrenade");
  static inline const std::int32_t ApplyCleave = engine::Animator::StringToHash("ApplyCleave");
  static inline const std::int32_t BattleRoar = engine::Animator::StringToHash("BattleRoar");
  static inline const std::int32_t JumpLoop = engine::Animator::StringToHash("JumpLoop");
  static inline const std::int32_t IsWaitingBeforeCast = engine::Animator::StringToHash("IsWaitingBeforeCast");
  static inline const std::int32_t InDialogue = engine::Animator::StringToHash("InDialogue");
  static inline const std::int32_t BattelCry = engine::Animator::StringToHash("BattelCry");
  static inline const std::int32_t IsMain = engine::Animator::StringToHash("IsMain");
  static inline const std::int32_t WeaponAttack = engine::Animator::StringToHash("WeaponAttack");
  static inline const std::int32_t InMagicCast = engine::Animator::StringToHash("InMagicCast");

  // The nesting groups names for the caller only. The hash is taken from "Active" alone, without
  // the name of the struct, so the same string in another group would give the same integer.
  struct General {
    static inline const std::int32_t Active = engine::Animator::StringToHash("Active");
  };

  // ForceCompleted, ForceNotCompleted and Completed are three separate names, and so are
  // ForceOpened, ForceClosed and IsOpened; setting one does not write its counterpart.
  struct UI {
    static inline const std::int32_t ForceOpened = engine::Animator::StringToHash("ForceOpened");
    static inline const std::int32_t ForceClosed = engine::Animator::StringToHash("ForceClosed");
    static inline const std::int32_t IsOpened = engine::Animator::StringToHash("IsOpened");
    static inline const std::int32_t FirstSee = engine::Animator::StringToHash("FirstSee");
    static inline const std::int32_t ForceCompleted = engine::Animator::StringToHash("ForceCompleted");
    static inline const std::int32_t ForceNotCompleted = engine::Animator::StringToHash("ForceNotCompleted");
    static inline const std::int32_t Completed = engine::Animator::StringToHash("Completed");
    static inline const std::int32_t IsNeedFuel = engine::Animator::StringToHash("IsNeedFuel");
    static inline const std::int32_t SlotCount = engine::Animator::StringToHash("SlotCount");
  };
};

}  // namespace cairn
