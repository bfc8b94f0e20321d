/*
 * Sorts item types into families through fixed lists of their numeric values; group matching and
 * the choice of weapon mode both build on these lists.
 */
#include "logic/items/item_types.h"

#include <initializer_list>

namespace cairn {
namespace {

// The lists hold raw ItemType values, so renumbering an enumerator means changing them too.
bool OneOf(ItemType t, std::initializer_list<int32_t> values) {
  const int32_t v = static_cast<int32_t>(t);
  for (int32_t value : values)
    if (v == value) return true;
  return false;
}

// Matches(group, t): a group value stands for its members, any other value for itself.
bool Matches(ItemType group, ItemType t) {
  switch (group) {
    case ItemType::Swords: return ItemTypeExt::IsSword(t);
    case ItemType::Axes: return ItemTypeExt::IsAxe(t);
    case ItemType::Clubs: return ItemTypeExt::IsClub(t);
    case ItemType::OnehandedWeapon: return ItemTypeExt::IsOneHanded(t);
    case ItemType::TwohandedWeapon: return ItemTypeExt::IsTwoHanded(t);
    case ItemType::DualWeapon: return ItemTypeExt::IsDual(t);
    // All has no case of its own, so it does not act as a wildcard: Compare(All, Bow) is false.
    default: return group == t;
  }
}

}  // namespace

bool ItemTypeExt::IsHand(ItemType t) { return t == ItemType::Hands; }
bool ItemTypeExt::IsOneHanded(ItemType t) { return OneOf(t, {9, 10, 11, 19, 30}); }
bool ItemTypeExt::IsTwoHanded(ItemType t) { return OneOf(t, {12, 13, 14, 20, 29, 31}); }
bool ItemTypeExt::IsDual(ItemType t) { return OneOf(t, {21, 22, 23, 24, 32}); }
// Overlaps the hand lists: 19 is both one-handed and distance, while 26, 27 and 28 are in no hand
// list.
bool ItemTypeExt::IsDistance(ItemType t) { return OneOf(t, {19, 20, 24, 26, 27, 28, 30, 31, 32}); }
bool ItemTypeExt::IsSword(ItemType t) { return OneOf(t, {9, 12, 21}); }
bool ItemTypeExt::IsAxe(ItemType t) { return OneOf(t, {10, 13, 22}); }
bool ItemTypeExt::IsClub(ItemType t) { return OneOf(t, {11, 14, 23}); }
bool ItemTypeExt::IsCrossbow(ItemType t) { return OneOf(t, {30, 31, 32}); }

// Tried both ways because either side may be the group: for (OnehandedSword, Swords) the first
// test fails and the second succeeds.
bool ItemTypeExt::Compare(ItemType a, ItemType b) { return Matches(a, b) || Matches(b, a); }

EquippedWeaponMode ItemTypeExt::WeaponMode(ItemType t) {
  if (IsHand(t)) return EquippedWeaponMode::Unarmed;
  if (IsTwoHanded(t)) return EquippedWeaponMode::TwoHadned;
  if (IsDual(t)) return EquippedWeaponMode::Dual;
  // Also the fallback for types in no hand list, such as Bow.
  return EquippedWeaponMode::OneHanded;
}

}  // namespace cairn
