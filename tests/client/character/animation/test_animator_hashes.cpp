// Every hash of the table is the engine's hash of its listed name, the renamed ones included.

#include "client/character/animation/animator_hashes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

namespace cairn {
namespace {

// Pairs a constant with the exact parameter or state name it must hash. The views point at string
// literals, which outlive the table.
struct Row {
  // The hash is kept as a signed 32-bit number, so a value with its top bit set appears negative.
  std::int32_t Value;
  std::string_view Name;
};

// Recomputes every listed hash from its name with the engine's own function, then checks the set
// as a whole for collisions. The table is written by hand: a constant added to AnimatorHashes is
// covered only once it has a row here.
TEST(AnimatorHashesTest, EveryEntryIsTheHashOfItsName) {
  // The string is what counts for the hash, not the name of the constant, and the two differ in
  // places. AttackInProcess belongs to "AttackInProcces", TigerJumpStart to "JumpStart",
  // CastBleeding to "BleedingStart" and InStun to "inStun". Tidying the spelling of such a string
  // changes its hash, and the row then fails.
  const Row rows[] = {
      {AnimatorHashes::MoveSpeed, "MoveSpeed"},
      {AnimatorHashes::Vert, "Vert"},
      {AnimatorHashes::Hor, "Hor"},
      {AnimatorHashes::State, "State"},
      {AnimatorHashes::Rot, "Rot"},
      {AnimatorHashes::isAttack, "isAttack"},
      {AnimatorHashes::isSpecialAttack, "isSpecialAttack"},
      {AnimatorHashes::isSpecialStance, "isSpecialStance"},
      {AnimatorHashes::AttackID, "AttackID"},
      {AnimatorHashes::SpecialAttackID, "SpecialAttackID"},
      {AnimatorHashes::RHWeight, "RHWeight"},
      {AnimatorHashes::LHWeight, "LHWeight"},
      {AnimatorHashes::IsRightChange, "IsRightChange"},
      {AnimatorHashes::IsLeftChange, "IsLeftChange"},
      {AnimatorHashes::Impact, "Impact"},
      {AnimatorHashes::Sneak, "Sneak"},
      {AnimatorHashes::IsUse, "IsUse"},
      {AnimatorHashes::AttackInProcess, "AttackInProcces"},
      {AnimatorHashes::UseInProcess, "UseInProcces"},
      {AnimatorHashes::AttackGround, "AttackGround"},
      {AnimatorHashes::CastRage, "CastRage"},
      {AnimatorHashes::UseID, "UseID"},
      {AnimatorHashes::AttackSpeed, "AttackSpeed"},
      {AnimatorHashes::SpecialAttackSpeed, "SpecialAttackSpeed"},
      {AnimatorHashes::IsDead, "IsDead"},
      {AnimatorHashes::Dead, "Dead"},
      {AnimatorHashes::DeathType, "DeathType"},
      {AnimatorHashes::PickUp, "PickUp"},
      {AnimatorHashes::WeaponChange, "WeaponChange"},
      {AnimatorHashes::MoveDelta, "MoveDelta"},
      {AnimatorHashes::AggroState, "AggroState"},
      {AnimatorHashes::InStun, "inStun"},
      {AnimatorHashes::InKnockDown, "inKnockDown"},
      {AnimatorHashes::MagicStartCast, "MagicStartCast"},
      {AnimatorHashes::MagicCastProceed, "MagicCastProceed"},
      {AnimatorHashes::MagicAttackEnd, "MagicAttackEnd"},
      {AnimatorHashes::OnMotorcycle, "OnMotorcycle"},
      {AnimatorHashes::OnMotorcycleInstance, "OnMotorcycleInstance"},
      {AnimatorHashes::OutMotorcycleInstance, "OutMotorcycleInstance"},
      {AnimatorHashes::MotorcycleCrash, "MotorcycleCrash"},
      {AnimatorHashes::MotoMoveSpeed, "MotoMoveSpeed"},
      {AnimatorHashes::MotoRotateSpeed, "MotoRotateSpeed"},
      {AnimatorHashes::MotorcycleForwardAnimationName, "MotorcycleForward"},
      {AnimatorHashes::MotorcycleBackAnimationName, "MotorcycleBack"},
      {AnimatorHashes::MotorcycleRightAnimationName, "MotorcycleRight"},
      {AnimatorHashes::MotorcycleLeftAnimationName, "MotorcycleLeft"},
      {AnimatorHashes::AttackStartCast, "AttackStartCast"},
      {AnimatorHashes::AttackCastProceed, "AttackCastProceed"},
      {AnimatorHashes::AttackEnd, "AttackEnd"},
      {AnimatorHashes::MagicEndCast, "MagicEndCast"},
      {AnimatorHashes::StopCast, "StopCast"},
      {AnimatorHashes::IdleID, "IdleID"},
      {AnimatorHashes::TigerJumpStart, "JumpStart"},
      {AnimatorHashes::TigerJumpEnd, "JumpEnd"},
      {AnimatorHashes::CastBleeding, "BleedingStart"},
      {AnimatorHashes::IsTwoHanded, "IsTwoHanded"},
      {AnimatorHashes::ThrowGrenade, "ThrowGrenade"},
      {AnimatorHashes::ApplyCleave, "ApplyCleave"},
      {AnimatorHashes::BattleRoar, "BattleRoar"},
      {AnimatorHashes::JumpLoop, "JumpLoop"},
      {AnimatorHashes::IsWaitingBeforeCast, "IsWaitingBeforeCast"},
      {AnimatorHashes::InDialogue, "InDialogue"},
      {AnimatorHashes::BattelCry, "BattelCry"},
      {AnimatorHashes::IsMain, "IsMain"},
      {AnimatorHashes::WeaponAttack, "WeaponAttack"},
      {AnimatorHashes::InMagicCast, "InMagicCast"},
      {AnimatorHashes::General::Active, "Active"},
      {AnimatorHashes::UI::ForceOpened, "ForceOpened"},
      {AnimatorHashes::UI::ForceClosed, "ForceClosed"},
      {AnimatorHashes::UI::IsOpened, "IsOpened"},
      {AnimatorHashes::UI::FirstSee, "FirstSee"},
      {AnimatorHashes::UI::ForceCompleted, "ForceCompleted"},
      {AnimatorHashes::UI::ForceNotCompleted, "ForceNotCompleted"},
      {AnimatorHashes::UI::Completed, "Completed"},
      {AnimatorHashes::UI::IsNeedFuel, "IsNeedFuel"},
      {AnimatorHashes::UI::SlotCount, "SlotCount"},
  };
  // A set drops duplicates, so it ends up as large as the table only if all values differ. Two
  // names with one hash would make it smaller, and so would listing the same constant twice.
  std::set<std::int32_t> distinct;
  for (const Row& row : rows) {
    // The name is added to the failure message because two differing integers would not tell which
    // row is wrong.
    EXPECT_EQ(row.Value, engine::Animator::StringToHash(row.Name)) << row.Name;
    distinct.insert(row.Value);
  }
  // No two names collide, so no write lands on another parameter.
  EXPECT_EQ(distinct.size(), std::size(rows));
  // The hash is CRC-32 of the name: a fixed value pins the algorithm itself.
  EXPECT_EQ(AnimatorHashes::IsMain, 431611230);
  // Upper and lower case hash differently. The constant comes from "inStun", so asking for
  // "InStun" must give another value, which guards against matching the string to the constant's
  // own spelling.
  EXPECT_NE(AnimatorHashes::InStun, engine::Animator::StringToHash("InStun"));
}

}  // namespace
}  // namespace cairn
