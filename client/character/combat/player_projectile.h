#pragma once
// What the attacker hands a launched projectile: the hand it was shot from and the weapon. The
// projectile flies and asks the logic for its damage when it arrives (PlayerDistanceWeapon).

#include <cstdint>

namespace cairn {

class Weapon;
enum class EquipType : std::uint8_t;

class IPlayerProjectile {
 public:
  virtual ~IPlayerProjectile() = default;
  virtual void Setup(EquipType slot, const Weapon& weapon) = 0;
};

}  // namespace cairn
