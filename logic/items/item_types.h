#pragma once
// The vocabulary of equipment: the equipment slots, the families of weapons, armour and bags,
// and the weapon mode a main-hand weapon puts the player in.

#include <cstdint>

#include "core/records/enum.h"

namespace cairn {

// One value per equipment slot; the equipment storage holds one stack per value, at the index
// equal to the value, None included.
enum class EquipType : uint8_t {
  None = 0,
  Helm = 1,
  Braces = 2,
  Plate = 3,
  Pants = 4,
  Boots = 5,
  MainWeapon = 6,
  OffhandWeapon = 7,
  Fastslot = 8,
  Bag = 9,
  Shield = 10,  // reserved: nothing equips it
  Ring1 = 11,   // reserved
  Ring2 = 12,   // reserved
  Amulet = 13,
  Fastslot2 = 14,
  Fastslot3 = 15,
};
CAIRN_ENUM(EquipType, "CommonModules.EquipType", None, Helm, Braces, Plate, Pants, Boots, MainWeapon, OffhandWeapon,
           Fastslot, Bag, Shield, Ring1, Ring2, Amulet, Fastslot2, Fastslot3)

struct EquipTypeExtensions {
  static bool IsFastSlot(EquipType t) {
    return t == EquipType::Fastslot || t == EquipType::Fastslot2 || t == EquipType::Fastslot3;
  }
  static bool IsArmor(EquipType t) {
    return (t >= EquipType::Helm && t <= EquipType::Boots) || t == EquipType::Amulet;
  }
};

// The family of a weapon, armour piece or bag. Swords, Axes, Clubs, OnehandedWeapon,
// TwohandedWeapon and DualWeapon are groups used in conditions; items carry the specific values.
enum class ItemType : int32_t {
  None = -1,
  All = 0,
  Swords = 1,
  Axes = 2,
  Clubs = 3,
  OnehandedWeapon = 4,
  TwohandedWeapon = 5,
  ArmorLight = 6,
  ArmorMedium = 7,
  ArmorHeavy = 8,
  OnehandedSword = 9,
  OnehandedAxe = 10,
  OnehandedClub = 11,
  TwohandedSword = 12,
  TwohandedAxe = 13,
  TwohandedClub = 14,
  Hands = 15,
  PairWeapon = 16,
  Bag = 17,
  Shield = 18,
  OnehandedDistance = 19,
  TwohandedDistance = 20,
  DualSword = 21,
  DualAxe = 22,
  DualClub = 23,
  DualDistance = 24,
  DualWeapon = 25,
  Bow = 26,
  Slingshot = 27,
  WindPipe = 28,
  Trident = 29,
  OnehandedCrossbow = 30,
  TwohandedCrossbow = 31,
  DualCrossbow = 32,
};
CAIRN_ENUM(ItemType, "CommonModules.ItemType", None, All, Swords, Axes, Clubs, OnehandedWeapon, TwohandedWeapon,
           ArmorLight, ArmorMedium, ArmorHeavy, OnehandedSword, OnehandedAxe, OnehandedClub, TwohandedSword,
           TwohandedAxe, TwohandedClub, Hands, PairWeapon, Bag, Shield, OnehandedDistance, TwohandedDistance,
           DualSword, DualAxe, DualClub, DualDistance, DualWeapon, Bow, Slingshot, WindPipe, Trident,
           OnehandedCrossbow, TwohandedCrossbow, DualCrossbow)

// How the main-hand weapon is held. Bow is never produced. "CommonModules.EquipedWeaponMode" and
// TwoHadned keep the spelling the saved type name and the definitions' enumerator names carry.
enum class EquippedWeaponMode : int32_t { Unarmed = 0, TwoHadned = 1, Dual = 2, OneHanded = 3, Bow = 4 };
CAIRN_ENUM(EquippedWeaponMode, "CommonModules.EquipedWeaponMode", Unarmed, TwoHadned, Dual, OneHanded, Bow)

// Family tests over the specific values.
struct ItemTypeExt {
  static bool IsHand(ItemType t);
  static bool IsDistance(ItemType t);  // the trident is not a distance weapon
  static bool IsDual(ItemType t);
  static bool IsTwoHanded(ItemType t);
  static bool IsOneHanded(ItemType t);
  static bool IsSword(ItemType t);
  static bool IsAxe(ItemType t);
  static bool IsClub(ItemType t);
  static bool IsCrossbow(ItemType t);
  // A group matches each of its members in either position; two specific values match only
  // when equal.
  static bool Compare(ItemType a, ItemType b);
  // The mode a weapon of this family puts the player in when it is in the main hand.
  static EquippedWeaponMode WeaponMode(ItemType t);
};

}  // namespace cairn
