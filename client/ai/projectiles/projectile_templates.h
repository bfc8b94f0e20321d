#pragma once
// The enemy projectiles' scene templates, one per type under "Projectiles/<type name>", and the
// controller's template listing them (kProjectileControllerTemplate). Every template's root is
// inactive, so a copy is free until it is started.
//
//   ShamanMagic, PoisonProjectile   a magic shot at chest height (MagicProjectile)
//   SpecialProjectile           the spider's web shot (SpecialProjectile)
//   BomberBomb                  a bomb (BomberProjectile) with its blast circle
//   Arrow, NewArrow             a straight shot a little above the ground (FixedHeightProjectile)
//   Remains, PlayerProjectile   a thrown object on a high arc with its target circle
//                               (TargetAreaProjectile); remains burst where they land
//
// The circles are copies of the cast indicators' circle (cast_indicators.h), installed with the
// game's content before the first projectile is built.

namespace cairn {
namespace engine {
class World;
}

inline constexpr const char* kProjectilesFolder = "Projectiles";

void InstallProjectileContent(engine::World& world);

}  // namespace cairn
