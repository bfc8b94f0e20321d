// Reads the attack commands' arguments and the attack module's state from arbitrary bytes: an
// armour, an attack, a hit and the streaks. Any input either fails with a SerializationError or
// gives a record whose bytes read back to the same bytes; anything else is a finding. A hit
// that reads is also taken by the damage calculation as an attack would be.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/formats/formats.h"
#include "fuzz/fuzz_round_trip.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/player_attack_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  using fuzzing::RoundTrips;
  std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
  Damage damage;
  RoundTrips(input, damage);
  PlayerAttackModuleState state;
  RoundTrips(input, state);
  ArmorInfo armor;
  const bool armorRead = RoundTrips(input, armor);
  AttackInfo attack;
  if (RoundTrips(input, attack) && armorRead) {
    SharedLogicRandom random;
    random.ResetBySeed(static_cast<int32_t>(size));
    DamageRandomObject streaks = state.DamageRandomStatObject;
    DamageCalculator::ProceedDamage(attack, armor, random, streaks);
  }
  return 0;
}
