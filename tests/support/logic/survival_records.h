#pragma once
// The survival records every game document needs: the energy settings, the hunger-and-thirst
// settings with the stat maxima of hunger and thirst, and (apart, for tests that give their own
// levels) the level table the stat defaults are read from.

#include <string>

namespace cairn::testsupport {

// Energy: 10 points, one a minute (half a minute with premium), 3 advert points of an hour each.
// Hunger and thirst: a drop of 5 every minute, a hit of 2 every 10 s while empty.
inline std::string SurvivalCollections() {
  return "{\"TypeName\":\"CommonModules.EnergyModuleSettings\",\"Data\":[{\"defaultAdRecoveryPointsCount\":\"3\","
         "\"maxEnergy\":\"10\",\"energyRefreshTimer\":\"60000\",\"energyRefreshTimerPremium\":\"30000\","
         "\"adRecoveryPointRefreshTimer\":\"3600000\",\"adRewardEnergyAmount\":\"5\",\"fullEnergyRecoveryCost\":\"20\"}]},"
         "{\"TypeName\":\"CommonModules.HungerAndThirstDefinition\",\"Data\":[{\"hungerTimerSeconds\":\"60\","
         "\"thirstTimerSeconds\":\"60\",\"hungerReducePerTick\":\"5\",\"thirstReducePerTick\":\"5\","
         "\"hungerDamage\":\"2.0\",\"thirstDamage\":\"2.0\",\"damageTimerSeconds\":\"10\",\"criticalValue\":\"0.3\","
         "\"veryCriticalValue\":\"0.15\",\"overCriticalValue\":\"0.05\"}]},"
         "{\"TypeName\":\"CommonModules.CharacterStatsConfig\",\"Data\":[{\"statType\":\"26\",\"default\":\"100\"},"
         "{\"statType\":\"27\",\"default\":\"100\"}]}";
}

// One player level's maximum health and stamina, written as the bundled data writes numbers.
inline std::string PlayerLevelRecord(int lvl, int health, int stamina) {
  return "{\"lvl\":\"" + std::to_string(lvl) + "\",\"maxHealth\":\"" + std::to_string(health) +
         "\",\"maxStamina\":\"" + std::to_string(stamina) + "\"}";
}

// Level 1: health 100, stamina 100.
inline std::string PlayerLevelCollection() {
  return "{\"TypeName\":\"CommonModules.PlayerStatsDef\",\"Data\":[" + PlayerLevelRecord(1, 100, 100) + "]}";
}

}  // namespace cairn::testsupport
