#pragma once
// A core for the combat tests: the game's modules over the items tests' records with player
// levels, an experience table and boosts, plus fakes of what is built elsewhere: the item
// abilities (every attack, experience and stat source, with values the test sets), the travel
// destination, the home's decorations and the recipes' unlocks. Events of health, death and experience are recorded.
// The fakes, the library and the recorder are made in the test-support library.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logic/items/items_core.h"  // in tests/
#include "logic/survival/experience_module.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"

namespace cairn {
struct LevelUpModuleUpdateEvent;
struct PlayerDamageReceiveEvent;
struct ResetPlayerStatsEvent;
}  // namespace cairn

namespace cairn::combat_test {

using namespace items_test;  // NOLINT: the items tests' helpers

// What the fakes answer; the tests change it between commands.
struct FakeValues {
  List<ByTagsModifier> ByEnemy;
  List<ByTagsModifier> ByWeapon;
  List<std::pair<int32_t, float>> Buffs;
  AbsPctModificator LifeSteal;
  float LifeStealOver = 0;
  AbsPctModificator Reverse;
  AbsPctModificator Experience;
  float MaxHealthBonus = 0;
  std::string Destination;
  bool RegenDecoration = false;
  int FullRegens = 0;
  bool NewRecipes = false;
};

// The game's modules with the fakes, made once.
const CodeLibrary& CombatLibrary();

std::string ExperienceRow(int lvl, int xp);

// Levels 1 to 3 at 0, 100 and 250 experience unless another table is given; maximum health
// 100, 120 and 150; the boosts of the boost tests.
std::shared_ptr<Definitions> CombatDefs(const std::string& experience = ExperienceRow(1, 0) + "," +
                                                                        ExperienceRow(2, 100) + "," +
                                                                        ExperienceRow(3, 250));

// The events of health, death and experience by name, with their values.
class CombatRecorder {
 public:
  explicit CombatRecorder(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;
  std::vector<PlayerStatsHealthChangedEvent> HealthChanges;

 private:
  static std::string Num(float v);
  void OnHealth(const PlayerStatsHealthChangedEvent&);
  void OnHeal(const PlayerHealEvent&);
  void OnDie(const PlayerStatsDieEvent&);
  void OnReset(const ResetPlayerStatsEvent&);
  void OnReceive(const PlayerDamageReceiveEvent&);
  void OnXp(const XPUpdateEvent&);
  void OnLevel(const LevelUpEvent&);
  void OnLevelSeen(const LevelUpModuleUpdateEvent&);

  Lifetime lifetime_;
};

struct CombatCore {
  explicit CombatCore(std::shared_ptr<Definitions> defs = CombatDefs());

  template <class TRet = TVoid, class... A>
  CommandResult<TRet> Run(std::string_view module, std::string_view method, const A&... args) {
    return c.Run<TRet>(module, method, args...);
  }
  void Ok(CommandResultCode code) const { ASSERT_EQ(code, CommandResultCode::Success); }

  PlayerHealthModule& Health() const { return *c.Get<PlayerHealthModule>(); }
  ExperienceModule& Xp() const { return *c.Get<ExperienceModule>(); }
  PlayerAttackModule& Attack() const { return *c.Get<PlayerAttackModule>(); }
  FakeValues& Values() const { return *c.Get<FakeValues>(); }
  const DamageRandomObject& Streaks() const {
    return static_cast<PlayerAttackModuleState&>(Attack().ModuleState()).DamageRandomStatObject;
  }
  std::vector<std::string> TakeEvents() { return std::exchange(recorder->Names, {}); }

  // Draws the last command took from the logic random generator (-1 when none matches).
  int DrawsOfLastCommand() const;

  ItemsCore c;
  std::unique_ptr<CombatRecorder> recorder;
};

inline Damage Hit(float physical, float poison = 0, const char* source = "wolf_key") {
  Damage d;
  d.PhysicalDamage = physical;
  d.PoisonDamage = poison;
  d.Source = source;
  return d;
}

}  // namespace cairn::combat_test
