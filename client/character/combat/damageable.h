#pragma once
// What everything that can be hit implements: the player, the component character and the
// enemies' controllers.

namespace cairn::engine {
class Transform;
}

namespace cairn {

struct ArmorInfo;
struct Damage;

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  // Applies one attack result; true when it was applied. attacker is the attacking object's
  // node, or null.
  virtual bool Damage(const cairn::Damage& attackStats, engine::Transform* attacker) = 0;
  // The defender's side of the damage calculation.
  virtual ArmorInfo GetArmorInfo() = 0;
};

}  // namespace cairn
