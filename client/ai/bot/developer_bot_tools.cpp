/*
 * Lets a developer hit an object or ask for a run target by hand, with the developer-build check
 * repeated in the calls because a disabled component's methods can still be called directly.
 */
#include "client/ai/bot/developer_bot_tools.h"

#include "client/character/combat/damageable.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

// ---- TestScript ----

void TestScript::Awake() {
  if (!GetWorld().App().IsDeveloperBuild()) SetEnabled(false);
}

// Filled only here, so FindPositionToRun answers with the object's own position until Start has
// run.
void TestScript::Start() { _playerTrans = &GetTransform(); }

engine::Vector3 TestScript::FindPositionToRun() const {
  const engine::Transform* from = _playerTrans.Get();
  if (from == nullptr || !GetWorld().App().IsDeveloperBuild()) return GetTransform().Position();
  return from->Position() + GetTransform().Forward() * (_runRaduis + 10.0f);
}

// ---- DamageTester ----

void DamageTester::Awake() {
  _damageable = GetComponent<IDamageable>();
  if (!Live()) SetEnabled(false);
}

bool DamageTester::Live() const { return GetWorld().App().IsDeveloperBuild(); }

void DamageTester::SetGetAttackInfoFromWeapon(const Weapon& weapon) {
  // Keeps its own record, which later hits reuse; until one is stored, DoDamageByAttackInfo does
  // nothing.
  if (Live()) _attackInfo = weapon.GetAttackInfo();
}

void DamageTester::DoDamageByAttackInfo() {
  if (Live() && _attackInfo.has_value()) DoDamage(*_attackInfo);
}

void DamageTester::DoDamageByWeapon(const Weapon& weapon) {
  if (Live()) DoDamage(weapon.GetAttackInfo());
}

void DamageTester::DoDamage(const AttackInfo& attack) {
  // An object without a damage receiver has nothing to hit.
  if (_damageable == nullptr) return;
  // Armour is read anew for each hit, so a change of equipment between two hits counts.
  const Damage damage = DamageCalculator::ProceedDamage(attack, _damageable->GetArmorInfo(), _random, _randomDamage);
  _damageable->Damage(damage, nullptr);
}

}  // namespace cairn
